// The console binary at start and at its end, on the offscreen platform: one console per data
// directory, and a second one ends without a word to the operator.

#include "common/QtPrinters.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The real binary starts and stops in its own time: each wait ends on the event it waits for (a
// line of its log, its exit), and the timeout only bounds a hung process.
constexpr int TimeoutMs = 60000;

// The console on a data directory, without the splash's wait, its station server (once activated)
// on loopback.
class ConsoleProcess final
{
public:
    explicit ConsoleProcess(const QString &dataDirectory)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QUILLON_ADMIN_PASSWORD"), QStringLiteral("admin"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(QUILLON_CONSOLE_BINARY),
                        {QStringLiteral("--data-dir"), dataDirectory, QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--listen"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("--no-announce"), QStringLiteral("--splash-ms"), QStringLiteral("0")});
    }
    ~ConsoleProcess()
    {
        if (running()) {
            m_process.kill();
            m_process.waitForFinished(TimeoutMs);
        }
    }
    ConsoleProcess(const ConsoleProcess &) = delete;
    ConsoleProcess &operator=(const ConsoleProcess &) = delete;

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    QString log()
    {
        m_log += m_process.readAll();
        return QString::fromUtf8(m_log);
    }
    // False when the console ended, or hung, before logging text.
    bool waitForLog(const QString &text)
    {
        return QTest::qWaitFor([&] { return log().contains(text) || !running(); }, TimeoutMs) && log().contains(text);
    }
    // The exit code once the console has ended by itself, or -1 when it crashed or hung.
    int waitForExit()
    {
        if (!QTest::qWaitFor([this] { return !running(); }, TimeoutMs))
            return -1;
        log();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    void terminate() { m_process.terminate(); }

private:
    QProcess m_process;
    QByteArray m_log;
};

TEST(ConsoleStartup, ASecondConsoleOnTheDirectoryEndsQuietlyAndTheFirstStopsOnSigterm)
{
    QTemporaryDir root;
    const QString dataDirectory = root.filePath(QStringLiteral("quillon"));
    ConsoleProcess first(dataDirectory);
    ASSERT_TRUE(first.waitForLog(QStringLiteral("stations are served from the first employee login on"))) << first.log().toStdString();

    ConsoleProcess second(dataDirectory);
    EXPECT_EQ(second.waitForExit(), 0) << second.log().toStdString();
    EXPECT_TRUE(second.log().contains(QStringLiteral("the data directory %1 is served by quillon (pid %2) already").arg(dataDirectory).arg(first.processId())))
        << second.log().toStdString();
    EXPECT_TRUE(first.running()) << first.log().toStdString();

    first.terminate();
    EXPECT_EQ(first.waitForExit(), 0) << first.log().toStdString();
    EXPECT_TRUE(first.log().trimmed().endsWith(QStringLiteral(" stopped"))) << first.log().toStdString();
}

} // namespace
