#pragma once

#include <QtGlobal>

#include <functional>

class MessageMonitorList;

// The record a monitor receives: the notification number, two parameter words and the result word
// through which a handler can answer.
struct TMessage
{
    int Msg = 0;
    quintptr WParam = 0;
    qintptr LParam = 0;
    qintptr Result = 0;
};

// Takes part in the program-wide notifications: registered with its list from construction to
// destruction, it hands every broadcast to OnMessage. A monitor may be destroyed at any time, also
// from inside a broadcast (its own handler included).
class TkxMessageMonitor final
{
    Q_DISABLE_COPY_MOVE(TkxMessageMonitor)

public:
    explicit TkxMessageMonitor(MessageMonitorList &list);
    ~TkxMessageMonitor();

    std::function<void(TkxMessageMonitor &sender, TMessage &message)> OnMessage;

private:
    friend class MessageMonitorList;

    MessageMonitorList *m_list; // nullptr once the list is gone
};
