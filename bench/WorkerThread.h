#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <functional>

// A thread with an event loop of its own, for the load tests' parts that stand for other computers:
// work is run there while the caller waits. Objects made there must be gone before it ends.
class WorkerThread final
{
    Q_DISABLE_COPY_MOVE(WorkerThread)

public:
    WorkerThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
    }

    ~WorkerThread()
    {
        m_thread.quit();
        m_thread.wait();
    }

    void run(const std::function<void()> &work) { QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection); }

private:
    QThread m_thread;
    QObject m_context;
};
