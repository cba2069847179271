/*
 * Runs the station. Commands queue in m_pending, and runPending executes them one at a time while
 * the station is connected and neither waiting nor sleeping; the wait and sleep timers clear those
 * states and resume the loop. Received messages collect in m_unmatched, from which a wait takes
 * the first message of its types and drops everything before it. Connection events either schedule
 * a reconnect (interactive use) or end the run with an exit code. finish stops every timer and
 * closes the socket, and finished is emitted once the socket is unconnected, either from finish
 * itself or from onDisconnected.
 */
#include "station/StationSimulator.h"

#include "base/Clock.h"
#include "link/MessageCodec.h"
#include "link/MessageDescription.h"
#include "link/StationMessages.h"

#include <QTextStream>

#include <algorithm>
#include <utility>

namespace {

// A station left running for hours collects a few messages a second that no wait will ever ask
// for; the oldest are forgotten beyond this many.
constexpr qsizetype MaxUnmatchedMessages = 10000;

QString typeNames(const QList<quint8> &types)
{
    // Two types come out as "A or B", for the timeout message.
    QStringList names;
    for (const quint8 type : types)
        names.append(StationMessageTypeName(type));
    return names.join(QStringLiteral(" or "));
}

} // namespace

StationSimulator::StationSimulator(StationSettings settings, const Clock &clock, QTextStream &out, QTextStream &errors, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_clock(clock)
    , m_out(out)
    , m_errors(errors)
{
    m_keepAlive.setInterval(m_settings.keepAliveIntervalMs);
    // Sent on every tick while the timer runs; it runs only between onConnected and a disconnect
    // or finish.
    connect(&m_keepAlive, &QTimer::timeout, this, [this] { m_connection.send(StationMessages::keepAlive()); });
    // One timer, so that an error followed by a disconnect schedules one attempt, not two.
    m_reconnect.setSingleShot(true);
    m_reconnect.setInterval(m_settings.reconnectDelayMs);
    connect(&m_reconnect, &QTimer::timeout, this, &StationSimulator::connectToServer);
    m_waitTimer.setSingleShot(true);
    connect(&m_waitTimer, &QTimer::timeout, this, &StationSimulator::waitTimedOut);
    m_sleepTimer.setSingleShot(true);
    connect(&m_sleepTimer, &QTimer::timeout, this, [this] {
        m_sleeping = false;
        runPending();
    });

    connect(&m_connection, &StationConnection::connected, this, &StationSimulator::onConnected);
    connect(&m_connection, &StationConnection::disconnected, this, &StationSimulator::onDisconnected);
    connect(&m_connection, &StationConnection::errorOccurred, this, &StationSimulator::onError);
    connect(&m_connection, &StationConnection::messageReceived, this, &StationSimulator::onMessage);
}

void StationSimulator::start()
{
    m_started = true;
    // Typed commands can run as soon as the connection is up; a script connects only through
    // startScript, after endInput.
    if (m_settings.interactive)
        connectToServer();
    else
        startScript();
}

void StationSimulator::addLine(const QString &line)
{
    // Blank and comment lines count too, so "line N" matches the script's own numbering.
    ++m_lineNumber;
    PendingCommand command;
    // A split error is kept with the command and reported when it is parsed, with the same origin
    // as any other bad command.
    command.words = StationCommands::splitLine(line, &command.error);
    if (!m_settings.interactive)
        command.origin = QStringLiteral("line %1").arg(m_lineNumber);
    enqueue(std::move(command));
}

void StationSimulator::addCommand(const QStringList &words)
{
    // No origin, so errors are reported without a line prefix.
    enqueue(PendingCommand{words, QString(), QString()});
}

void StationSimulator::endInput()
{
    m_inputEnded = true;
    if (m_settings.interactive)
        runPending();
    else
        startScript();
}

void StationSimulator::stop()
{
    finish(StationExitCode::Success);
}

void StationSimulator::enqueue(PendingCommand command)
{
    if (command.words.isEmpty() && command.error.isEmpty())
        return; // a blank line or a comment
    m_pending.append(std::move(command));
    runPending();
}

// A typo found halfway through would leave the server with half a script's requests: every line
// is checked before the station connects, and one bad line keeps it from connecting.
void StationSimulator::startScript()
{
    // Called from both start and endInput; it proceeds only on the second of the two, and not once
    // finishing has begun.
    if (!m_started || !m_inputEnded || m_finishing)
        return;
    bool sound = true;
    for (const PendingCommand &pending : std::as_const(m_pending)) {
        // Only a check: each command is parsed again when it runs.
        const StationCommandParse parsed = parse(pending);
        if (!parsed.command) {
            reportBadCommand(pending.origin, parsed.error);
            sound = false;
        }
    }
    if (sound)
        connectToServer();
    else
        finish(StationExitCode::BadCommand);
}

void StationSimulator::runPending()
{
    if (m_running)
        return; // a command that ends at once continues the loop below
    m_running = true;
    // Each condition may be changed by the command just executed: a wait, sleep, quit or bad
    // script line stops the loop.
    while (!m_finishing && m_connected && !m_waiting && !m_sleeping && !m_pending.isEmpty())
        execute(m_pending.takeFirst());
    m_running = false;
    // A drained queue ends the station only after endInput; before that it idles until another
    // line arrives.
    if (!m_finishing && m_connected && !m_waiting && !m_sleeping && m_pending.isEmpty() && m_inputEnded)
        finish(StationExitCode::Success);
}

void StationSimulator::execute(const PendingCommand &pending)
{
    // Parsed (again, for a script) only now, so that a sale is dated when it is sent.
    const StationCommandParse parsed = parse(pending);
    if (!parsed.command) {
        reportBadCommand(pending.origin, parsed.error);
        // A typed bad command is reported and skipped, and the loop goes on to the next one.
        if (!m_settings.interactive)
            finish(StationExitCode::BadCommand);
        return;
    }
    const StationCommand &command = *parsed.command;
    switch (command.action) {
    case StationCommand::Action::Send:
        send(command.payload);
        break;
    case StationCommand::Action::Wait:
        beginWait(command);
        break;
    case StationCommand::Action::Sleep:
        // m_sleeping holds the loop back until the sleep timer clears it and calls runPending.
        m_sleeping = true;
        m_sleepTimer.start(command.milliseconds);
        break;
    case StationCommand::Action::Print:
        m_out << command.text << Qt::endl;
        break;
    case StationCommand::Action::Help:
        m_out << StationCommands::help() << Qt::endl;
        break;
    case StationCommand::Action::Quit:
        finish(StationExitCode::Success);
        break;
    }
}

StationCommandParse StationSimulator::parse(const PendingCommand &pending) const
{
    if (!pending.error.isEmpty())
        return {std::nullopt, pending.error};
    // The context dates a sale that names no date with the clock's time at this moment.
    return StationCommands::parse(pending.words, {m_settings.name, m_clock.now()});
}

void StationSimulator::beginWait(const StationCommand &command)
{
    m_waitTypes = command.messageTypes;
    m_waiting = true;
    // A stored message may meet the wait at once; then no timer starts and the loop goes on with
    // the next command.
    if (!takeWaitedMessage())
        m_waitTimer.start(command.milliseconds);
}

bool StationSimulator::takeWaitedMessage()
{
    // Payloads without a readable type byte never meet a wait.
    const auto match = std::find_if(m_unmatched.cbegin(), m_unmatched.cend(), [this](const QByteArray &payload) {
        const auto type = MessageCodec::typeByte(payload);
        return type && m_waitTypes.contains(*type);
    });
    if (match == m_unmatched.cend())
        return false;
    const QByteArray payload = *match;
    // Everything up to and including the match goes: with [A, B, C] and a wait for B's type, A and
    // B are dropped and C stays for a later wait.
    m_unmatched.erase(m_unmatched.cbegin(), match + 1);
    m_waiting = false;
    m_waitTimer.stop();
    // A quiet station shows what its script waited for; otherwise it was shown on arrival.
    if (m_settings.quiet)
        printReceived(payload);
    return true;
}

void StationSimulator::waitTimedOut()
{
    m_waiting = false;
    // The interval is shown in seconds: 5000 ms prints "5 s".
    m_errors << "wait: no " << typeNames(m_waitTypes) << " within " << m_waitTimer.interval() / 1000.0 << " s" << Qt::endl;
    if (m_settings.interactive)
        runPending();
    else
        finish(StationExitCode::WaitTimedOut);
}

void StationSimulator::reportBadCommand(const QString &origin, const QString &error)
{
    m_errors << (origin.isEmpty() ? error : origin + QStringLiteral(": ") + error) << Qt::endl;
}

void StationSimulator::connectToServer()
{
    // Cleared so that a later disconnect reports only an error of this attempt.
    m_connectionError.clear();
    m_connection.connectToServer(m_settings.host, m_settings.port);
}

void StationSimulator::onConnected()
{
    m_connected = true;
    // From now on a failed connection attempt is retried in interactive use.
    m_everConnected = true;
    if (!m_settings.quiet)
        m_out << "connected to " << m_settings.host << ':' << m_settings.port << " as " << m_settings.hello.Guid.text() << Qt::endl;
    // The hello goes out before any queued command, since runPending runs only after it.
    send(StationMessages::hello(m_settings.hello));
    m_keepAlive.start();
    runPending();
}

void StationSimulator::onDisconnected()
{
    m_connected = false;
    m_keepAlive.stop();
    if (m_finishing) {
        // The disconnect that finish started completes the run; no reconnect and no loss is
        // reported.
        emitFinished();
        return;
    }
    const QString reason = m_connectionError.isEmpty() ? QStringLiteral("closed") : m_connectionError;
    if (m_settings.interactive) {
        m_errors << "connection lost (" << reason << "); reconnecting in " << m_settings.reconnectDelayMs / 1000.0 << " s" << Qt::endl;
        m_reconnect.start();
    } else {
        m_errors << "connection lost (" << reason << ')' << Qt::endl;
        finish(StationExitCode::ConnectionFailed);
    }
}

void StationSimulator::onError(const QString &message)
{
    if (m_finishing)
        return;
    m_connectionError = message;
    if (m_connected)
        return; // the disconnect that follows reports it
    m_errors << "cannot connect to " << m_settings.host << ':' << m_settings.port << ": " << message << Qt::endl;
    // Only a station that was connected before tries again: a wrong address is not worth waiting for.
    if (m_settings.interactive && m_everConnected)
        m_reconnect.start();
    else
        finish(StationExitCode::ConnectionFailed);
}

void StationSimulator::onMessage(const QByteArray &payload)
{
    if (!m_settings.quiet)
        printReceived(payload);
    m_unmatched.append(payload);
    // Drops the oldest message, keeping the list at MaxUnmatchedMessages.
    if (m_unmatched.size() > MaxUnmatchedMessages)
        m_unmatched.removeFirst();
    // Only a running wait consumes a message; otherwise it stays in the list for a later wait.
    if (m_waiting && takeWaitedMessage())
        runPending();
}

void StationSimulator::send(const QByteArray &payload)
{
    if (!m_settings.quiet)
        m_out << "> " << DescribeStationMessage(payload) << Qt::endl;
    m_connection.send(payload);
}

void StationSimulator::printReceived(const QByteArray &payload)
{
    m_out << "< " << DescribeServerMessage(payload) << Qt::endl;
    // typeByte yields an optional; a payload without a type byte compares unequal and prints no
    // configuration.
    if (m_settings.showConfiguration && MessageCodec::typeByte(payload) == quint8(TStationMessageType::smConfiguration))
        m_out << Windows1252::decode(StationMessages::readConfiguration(payload)) << Qt::endl;
}

void StationSimulator::finish(StationExitCode code)
{
    if (m_finishing)
        return;
    // Set first, so the error and disconnect signals caused by closing the socket below end
    // nothing a second time.
    m_finishing = true;
    m_exitCode = code;
    m_keepAlive.stop();
    m_reconnect.stop();
    m_waitTimer.stop();
    m_sleepTimer.stop();
    QTcpSocket &socket = m_connection.socket();
    // A clean close sends what is still queued first; the disconnect then reports the end.
    if (socket.state() == QAbstractSocket::ConnectedState)
        m_connection.disconnectFromServer();
    else
        socket.abort();
    // disconnectFromHost may close at once and abort leaves the socket unconnected; then finished
    // is emitted here rather than from onDisconnected.
    if (socket.state() == QAbstractSocket::UnconnectedState)
        emitFinished();
}

void StationSimulator::emitFinished()
{
    // Both finish and onDisconnected can get here for the same close; the flag keeps finished to
    // one emission.
    if (m_finishedEmitted)
        return;
    m_finishedEmitted = true;
    emit finished(int(m_exitCode));
}
