#pragma once

#include <QtGlobal>

#include <vector>

class TkxMessageMonitor;

// Every TkxMessageMonitor of the program, in registration order, and the broadcast that reaches
// them. The console creates one list and hands it to everything that takes part.
class MessageMonitorList final
{
    Q_DISABLE_COPY_MOVE(MessageMonitorList)

public:
    MessageMonitorList() = default;
    // Monitors that outlive the list are detached from it.
    ~MessageMonitorList();

    // Calls OnMessage of every monitor in registration order, each with the number and a result of
    // 0. Returns false when a handler set the result to 1, true otherwise. An exception thrown by a
    // handler ends the broadcast there and goes no further.
    //
    // Monitors created during a broadcast first hear the next one; monitors destroyed during it are
    // skipped. Handlers may broadcast in turn.
    bool broadcast(int message);

private:
    friend class TkxMessageMonitor;

    void add(TkxMessageMonitor *monitor);
    void remove(TkxMessageMonitor *monitor);

    // Registration order. A monitor that leaves during a broadcast leaves a nullptr, so that the
    // running broadcasts keep their places; the gaps are closed when the last broadcast ends.
    std::vector<TkxMessageMonitor *> m_monitors;
    int m_broadcastDepth = 0;
};
