#pragma once

#include <QObject>

class Languages;
class TServer;

// The operator's log: one readable line per notable event on standard error, the same in both
// programs: stations admitted, refused and gone, sessions started or restored and ended (with their
// length and cost), every booking of money once it is stored, refused requests with the name tried
// and what their code means, bills, orders and messages for the operator.
//
// No cash desk answers here. A bill a session asks for is logged and nothing is sold: the session
// stays as it was (a logged-out session keeps waiting for payment, its row stays in the database)
// until a cash desk bills it.
class ServerLog final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerLog)

public:
    // The meanings of refusals come from the current language where it has them.
    ServerLog(TServer &server, const Languages &languages, QObject *parent = nullptr);

    // The form of every line the program logs: time, severity of warnings and errors, the text.
    static void installLineFormat();
};
