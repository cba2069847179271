#pragma once

#include <QObject>

class Languages;
class TServer;

// The headless server's account of what happens, one readable line per notable event on standard
// error: stations admitted, refused and gone, sessions started and ended, refused requests with
// their code, bills, orders and messages for the operator.
//
// Nobody sits at a cash desk here. A bill a session asks for is logged and nothing is sold: the
// session stays as it was (a logged-out session keeps waiting for payment, its row stays in the
// database), and the console bills it when it runs on the same data.
class ServerLog final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerLog)

public:
    // The texts of refusals come from the current language.
    ServerLog(TServer &server, const Languages &languages, QObject *parent = nullptr);
};
