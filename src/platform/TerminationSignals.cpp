/*
 * Carries termination and watched signals from their handlers to the event loop through a socket
 * pair. The handler writes the signal number as one byte into one end. A QSocketNotifier on the
 * other end reads it and emits terminationRequested for SIGTERM and SIGINT, and signalReceived for
 * the rest.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The self-pipe: the handler only writes the signal number, the event loop reads it.
int pipeEnds[2] = {-1, -1};

void handleSignal(int signalNumber)
{
    const char byte = char(signalNumber);
    // write is among the calls allowed inside a signal handler, and the handler does nothing else.
    [[maybe_unused]] const auto written = ::write(pipeEnds[0], &byte, 1);
}

void install(int signalNumber, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupted instead of failing them with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT_X(pipeEnds[0] < 0, "TerminationSignals", "one instance per process");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeEnds) != 0)
        qFatal("cannot create the signal pipe");
    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(pipeEnds[1], &byte, 1) != 1)
            return;
        if (byte == SIGTERM || byte == SIGINT)
            emit terminationRequested(byte);
        else
            emit signalReceived(byte);
    });
    install(SIGTERM, handleSignal);
    install(SIGINT, handleSignal);
}

void TerminationSignals::watch(int signalNumber)
{
    m_watched.append(signalNumber);
    install(signalNumber, handleSignal);
}

TerminationSignals::~TerminationSignals()
{
    // Handlers go back to the default before the descriptors close, so no later signal writes into
    // a closed end.
    install(SIGTERM, SIG_DFL);
    install(SIGINT, SIG_DFL);
    for (const int signalNumber : std::as_const(m_watched))
        install(signalNumber, SIG_DFL);
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // Reset so that a later instance passes the assertion in the constructor.
    pipeEnds[0] = pipeEnds[1] = -1;
}
