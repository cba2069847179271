#include "ServerProcess.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>

namespace {

// The real binary starts and stops in its own time: each wait ends on the event it waits for (the
// serving line, the exit), and the timeout only bounds a hung process.
constexpr int TimeoutMs = 60000;

bool LimitFileSize(qint64 processId, rlim_t bytes)
{
    rlimit limit{};
    if (processId <= 0 || prlimit(pid_t(processId), RLIMIT_FSIZE, nullptr, &limit) != 0)
        return false;
    limit.rlim_cur = std::min(bytes, limit.rlim_max);
    return prlimit(pid_t(processId), RLIMIT_FSIZE, &limit, nullptr) == 0;
}

} // namespace

ServerProcess::ServerProcess(const QString &dataDirectory)
    : m_dataDirectory(dataDirectory)
{
}

ServerProcess::~ServerProcess()
{
    if (running())
        kill();
}

bool ServerProcess::start(const QStringList &extraArguments)
{
    launch(extraArguments);
    return waitUntilServing();
}

void ServerProcess::launch(const QStringList &extraArguments)
{
    // A restarted server names its new port after what the last run wrote.
    m_runStart = log().size();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLON_ADMIN_PASSWORD"), QStringLiteral("admin"));
    m_process.setProcessEnvironment(environment);
    const QStringList arguments{QStringLiteral("--data-dir"), m_dataDirectory,        QStringLiteral("--port"),       QStringLiteral("0"),
                                QStringLiteral("--listen"),   QStringLiteral("127.0.0.1"), QStringLiteral("--no-announce")};
    m_process.start(QStringLiteral(QUILLON_SERVER_BINARY), arguments + extraArguments);
}

bool ServerProcess::waitUntilServing()
{
    static const QRegularExpression servingLine(QStringLiteral("serving stations on port (\\d+)"));
    QRegularExpressionMatch match;
    const bool serving = QTest::qWaitFor(
        [&] {
            match = servingLine.match(QString::fromUtf8(log().sliced(m_runStart)));
            return match.hasMatch() || !running();
        },
        TimeoutMs);
    if (!serving || !match.hasMatch())
        return false;
    m_port = quint16(match.captured(1).toUInt());
    return true;
}

int ServerProcess::startRefused(const QStringList &extraArguments)
{
    launch(extraArguments);
    if (waitUntilServing() || (running() && !m_process.waitForFinished(TimeoutMs))) {
        kill();
        return -1;
    }
    log();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int ServerProcess::stop()
{
    m_process.terminate();
    if (!m_process.waitForFinished(TimeoutMs)) {
        kill();
        return -1;
    }
    log();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void ServerProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(TimeoutMs);
}

QByteArray ServerProcess::log()
{
    // A process that has ended and been read to its end is closed.
    if (m_process.isOpen())
        m_log.append(m_process.readAllStandardError());
    return m_log;
}

bool ServerProcess::fillDisk()
{
    return LimitFileSize(processId(), 1);
}

bool ServerProcess::freeDisk()
{
    return LimitFileSize(processId(), RLIM_INFINITY);
}
