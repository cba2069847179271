// Receipts printed through a real CUPS scheduler: a private cupsd in a temporary directory, on a
// free loopback port, with one queue on the cups-pdf backend whose PDFs land in that directory.
// This program runs alone because the CUPS client library keeps the first server it talks to for
// the whole process: CUPS_SERVER has to name the private scheduler before anything prints.

#include "gui/receipts/ReceiptPrinter.h"

#include "gui/receipts/PrintedReceipt.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int StartTimeoutMs = 30000;
constexpr int CommandTimeoutMs = 30000;
constexpr int JobTimeoutMs = 120000;

// A cupsd of its own with one queue, QuillonPDF, whose PDFs are moved into its folder printed/ once
// cups-pdf has finished them. start() tells why the scheduler cannot run here, if it cannot; the
// destructor stops the scheduler with its filters and backends and removes the queue's settings.
class PrivateScheduler
{
public:
    static constexpr auto Queue = "QuillonPDF";

    ~PrivateScheduler()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(CommandTimeoutMs)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(CommandTimeoutMs);
            }
        }
        if (!m_backendSettings.isEmpty())
            QFile::remove(m_backendSettings);
    }

    // Empty when the scheduler runs with its queue; else why it does not.
    QString start()
    {
        const QString cupsd = QStandardPaths::findExecutable(u"cupsd"_s, {u"/usr/sbin"_s, u"/sbin"_s});
        if (cupsd.isEmpty())
            return u"cupsd is not installed (package cups, see scripts/setup)"_s;
        if (QStandardPaths::findExecutable(u"lpadmin"_s, {u"/usr/sbin"_s, u"/usr/bin"_s}).isEmpty())
            return u"lpadmin is not installed (package cups-client)"_s;
        if (!QFile::exists(u"/usr/lib/cups/backend/cups-pdf"_s))
            return u"the cups-pdf backend is not installed (package printer-driver-cups-pdf)"_s;
        // cups-pdf reads its settings only from /etc/cups, and the scheduler runs it as root only
        // when it runs as root itself.
        if (geteuid() != 0)
            return u"the cups-pdf backend runs only under a scheduler started as root"_s;
        if (!m_root.isValid())
            return u"no temporary directory: "_s + m_root.errorString();
        const QString instance = u"quillon-test-%1"_s.arg(QCoreApplication::applicationPid());
        const int port = freePort();
        if (port == 0)
            return u"no free loopback port"_s;
        if (QString error = configure(instance, port); !error.isEmpty())
            return error;
        if (QString error = launch(cupsd, port); !error.isEmpty())
            return error;
        // The queue as the package's documentation sets it up: PostScript for cups-pdf made by cairo,
        // whose fonts keep the text behind their glyphs (poppler's and Ghostscript's lose it for the
        // fonts Qt embeds, and the PDF would read as nonsense).
        const QString added = run(u"lpadmin"_s, {u"-p"_s, QString::fromLatin1(Queue), u"-E"_s, u"-v"_s, u"cups-pdf:/"_s + instance, u"-m"_s,
                                                 u"lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd"_s, u"-o"_s, u"pdftops-renderer-default=pdftocairo"_s});
        return added.isEmpty() ? QString() : u"the queue was not added: "_s + added;
    }

    // The next PDF the queue printed, waiting for it; empty when none came in time.
    QString nextPrinted()
    {
        QFileSystemWatcher watcher({path(u"printed"_s)});
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, &QEventLoop::quit);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        timeout.start(JobTimeoutMs);
        for (;;) {
            const QStringList printed = QDir(path(u"printed"_s)).entryList({u"*.pdf"_s}, QDir::Files);
            if (!printed.isEmpty())
                return QDir(path(u"printed"_s)).filePath(printed.first());
            if (!timeout.isActive())
                return {};
            loop.exec();
        }
    }

    // The scheduler's and the backend's logs, for a job that did not come out.
    QString log() const
    {
        QString text;
        for (const QFileInfo &file : QDir(path(u"log"_s)).entryInfoList(QDir::Files)) {
            QFile opened(file.filePath());
            if (opened.open(QIODevice::ReadOnly))
                text += u"--- "_s + file.fileName() + u'\n' + QString::fromUtf8(opened.readAll().right(6000));
        }
        return text;
    }

private:
    // The scheduler's directories and configuration, and the backend's settings; empty when all is
    // written, else what was not.
    QString configure(const QString &instance, int port)
    {
        // The scheduler's filters run as lp and walk into the spool and temporary directories.
        QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                                 | QFile::ReadOther | QFile::ExeOther);
        for (const char *directory : {"conf", "spool", "cache", "state", "tmp", "log", "pdf", "pdf-spool", "printed"})
            QDir(m_root.path()).mkpath(QString::fromLatin1(directory));
        // Like /tmp: the filters, running as lp, make their temporary files there.
        ::chmod(QFile::encodeName(path(u"tmp"_s)).constData(), 01777);

        const QString backendSettings = u"/etc/cups/cups-pdf-%1.conf"_s.arg(instance);
        // cups-pdf hands each PDF it has finished to this script, which moves it where the test
        // waits: a PDF that shows up there is whole.
        const QString finished = path(u"finished.sh"_s);
        if (!write(finished, u"#!/bin/sh\nexec mv \"$1\" '%1/'\n"_s.arg(path(u"printed"_s)))
            || !QFile::setPermissions(finished, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return u"cannot write "_s + finished;
        if (!write(backendSettings, u"Out %1\nAnonDirName %1\nSpool %2\nLog %3\nGrp lp\nLogType 7\nPostProcessing %4\n"_s.arg(
                                        path(u"pdf"_s), path(u"pdf-spool"_s), path(u"log"_s), finished)))
            return u"cannot write the cups-pdf settings "_s + backendSettings;
        m_backendSettings = backendSettings;

        const QString conf = path(u"conf/cupsd.conf"_s);
        const QString files = path(u"conf/cups-files.conf"_s);
        // No browsing, sharing or web pages; anyone on the loopback may do anything, so that lpadmin
        // needs no password.
        const bool written = write(conf, u"Listen 127.0.0.1:%1\nBrowsing No\nBrowseLocalProtocols none\nDefaultShared No\n"
                                          "WebInterface No\nLogLevel debug\nErrorPolicy abort-job\n"
                                          "<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                                          "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"_s.arg(port))
                             && write(files, u"User lp\nGroup lp\nSystemGroup root\nServerRoot %1\nRequestRoot %2\nCacheDir %3\n"
                                             "StateDir %4\nTempDir %5\nErrorLog %6\nAccessLog %7\nPageLog %8\nPrintcap %9\n"_s.arg(
                                                 path(u"conf"_s), path(u"spool"_s), path(u"cache"_s), path(u"state"_s), path(u"tmp"_s),
                                                 path(u"log/error_log"_s), path(u"log/access_log"_s), path(u"log/page_log"_s),
                                                 path(u"state/printcap"_s)));
        return written ? QString() : u"cannot write the scheduler's configuration"_s;
    }

    // Starts the scheduler and waits until it listens; empty when it does, else why not.
    QString launch(const QString &cupsd, int port)
    {
        const QString server = u"127.0.0.1:%1"_s.arg(port);
        qputenv("CUPS_SERVER", server.toUtf8());
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd, {u"-f"_s, u"-c"_s, path(u"conf/cupsd.conf"_s), u"-s"_s, path(u"conf/cups-files.conf"_s)});
        if (!m_cupsd.waitForStarted(StartTimeoutMs))
            return u"cupsd did not start: "_s + m_cupsd.errorString();
        const QDeadlineTimer deadline(StartTimeoutMs);
        for (;;) {
            QTcpSocket probe;
            probe.connectToHost(u"127.0.0.1"_s, quint16(port));
            if (probe.waitForConnected(1000))
                break;
            // Also the pause before the next try: ends at once when cupsd gives up.
            if (m_cupsd.waitForFinished(200) || deadline.hasExpired())
                return u"cupsd does not listen on %1 (exit code %2): %3\n%4"_s.arg(server).arg(m_cupsd.exitCode()).arg(QString::fromLocal8Bit(m_cupsd.readAll()), log());
        }
        return {};
    }

    QString path(const QString &name) const { return m_root.filePath(name); }

    static bool write(const QString &file, const QString &text)
    {
        QFile out(file);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text.toUtf8()) >= 0;
    }

    static int freePort()
    {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
    }

    // Runs a CUPS command; empty when it succeeded, else what it said.
    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (process.waitForFinished(CommandTimeoutMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return {};
        process.kill();
        process.waitForFinished(CommandTimeoutMs);
        return program + u": "_s + process.errorString() + u' ' + QString::fromLocal8Bit(process.readAll());
    }

    QTemporaryDir m_root{QDir::tempPath() + u"/quillon-cups-XXXXXX"_s};
    QString m_backendSettings;
    QProcess m_cupsd;
};

class ReceiptCupsTest : public ReceiptFixture
{
protected:
    void SetUp() override
    {
        const QString reason = scheduler.start();
        if (!reason.isEmpty())
            GTEST_SKIP() << "no private CUPS scheduler: " << reason.toStdString();
    }

    PrivateScheduler scheduler;
    ReceiptPrinter printer{context};
};

TEST_F(ReceiptCupsTest, TheQueueNamedInTheSettingsPrintsTheReceiptCentredOnItsPaper)
{
    const struct
    {
        int setting;
        double width;
    } cases[] = {{80, 80}, {40, 57}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        setReceiptSettings(c.setting, QString::fromLatin1(PrivateScheduler::Queue));
        printer.printReceipt(lines());
        ASSERT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown[0].text.toStdString();

        const QString printed = scheduler.nextPrinted();
        ASSERT_FALSE(printed.isEmpty()) << "no PDF came out of the queue:\n" << scheduler.log().toStdString();
        ExpectPrintedReceipt(PrintedPdf::read(printed), c.width, receiptTexts());
        QFile::remove(printed);
    }
}

} // namespace
