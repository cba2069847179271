#pragma once

#include <QObject>

class Languages;
class TServer;

// The headless server's account of what happens, one readable line per notable event on standard
// error: stations admitted, refused and gone, sessions started or restored and ended (with their
// length and cost), every booking of money once it is stored, refused requests with the name tried
// and what their code means, bills, orders and messages for the operator.
//
// Nobody sits at a cash desk here. A bill a session asks for is logged and nothing is sold: the
// session stays as it was (a logged-out session keeps waiting for payment, its row stays in the
// database), and the console bills it when it runs on the same data.
class ServerLog final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerLog)

public:
    // The meanings of refusals come from the current language where it has them.
    ServerLog(TServer &server, const Languages &languages, QObject *parent = nullptr);
};
