#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal delivered on the event loop, so that a program can
// close its connections and its database in order instead of dying in the middle of a write.
// Further signals a program wants on its event loop (a reload on SIGHUP) can be watched too.
// One instance per process.
class TerminationSignals final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminationSignals)

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Delivers signalNumber as signalReceived from now on, until this object goes.
    void watch(int signalNumber);

signals:
    void terminationRequested(int signalNumber);
    void signalReceived(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
    QList<int> m_watched;
};
