#include "console/ServerRuntime.h"

#include "base/MessageMonitorList.h"
#include "console/ServerLog.h"
#include "console/ServerOptions.h"
#include "data/TDBConnection.h"
#include "data/TdmModule.h"
#include "data/TkxServerDataSet.h"
#include "platform/OpenFileLimit.h"
#include "server/TServer.h"
#include "texts/Languages.h"

#include <QDir>
#include <QLocale>

#include <algorithm>
#include <csignal>
#include <exception>

namespace {

// Descriptors kept free of station connections: the database and its journal, the log, the
// listening and announcement sockets, backups, and the connections accepted in one batch after
// the bound is reached.
constexpr long DescriptorsKeptFree = 64;

// The connections the server may hold: no more than the open-file limit leaves room for.
ConnectionLimits BoundedByOpenFiles(ConnectionLimits limits)
{
    const long openFileLimit = RaiseOpenFileLimit();
    if (openFileLimit > 0)
        limits.maxConnections = std::min(limits.maxConnections, qsizetype(openFileLimit - std::min(DescriptorsKeptFree, openFileLimit / 2)));
    return limits;
}

} // namespace

// What serves once the directory is locked and prepared, in the order it is built and the reverse
// order it goes.
struct ServerRuntime::Parts
{
    Parts(const DataDirectory &directory, const Clock &clock, SoundPlayer &sounds)
        : database(directory.databaseFile())
        , dataSet(clock)
        , module(database)
        , languages(directory.languagesFolder(), notifications, clock)
        , server(clock, sounds)
        , log(server, languages)
    {
    }

    TDBConnection database;
    TkxServerDataSet dataSet;
    TdmModule module;
    MessageMonitorList notifications;
    Languages languages;
    TServer server;
    ServerLog log;
};

ServerRuntime::ServerRuntime(const QString &dataDirectory)
    : m_dataDirectory(dataDirectory)
    , m_lock(dataDirectory)
{
}

ServerRuntime::~ServerRuntime()
{
    // The folders go after the database has closed, while this process still holds the lock.
    m_parts.reset();
    if (!m_madeFolder.isEmpty())
        QDir(m_madeFolder).removeRecursively();
}

ServerRuntime::Start ServerRuntime::start(const ServerOptions &options, const Clock &clock, SoundPlayer &sounds)
{
    // A write beyond the file-size limit must fail as a full disk does (the step that made it is
    // not stored, and the server goes on), not end the process.
    std::signal(SIGXFSZ, SIG_IGN);

    std::unique_ptr<ServerRuntime> runtime(new ServerRuntime(options.dataDirectory));
    // The lock comes before the database, and before listening, so that a second start on the same
    // directory names the process that serves it rather than a port in use. It lives in the
    // directory, so the directory is made first.
    const DataDirectory::Creation creation = runtime->m_dataDirectory.create();
    if (!creation.ok())
        return {nullptr, Start::Outcome::Failed, creation.error};
    // Whatever this start made may hold the other process's files already: it stays.
    if (const QString refusal = runtime->m_lock.acquire(); !refusal.isEmpty())
        return {nullptr, runtime->m_lock.heldElsewhere() ? Start::Outcome::HeldElsewhere : Start::Outcome::Failed, refusal};
    runtime->m_madeFolder = creation.outermost;
    Start started = runtime->serve(options, clock, sounds);
    if (started.outcome == Start::Outcome::Started) {
        runtime->m_madeFolder.clear();
        started.runtime = std::move(runtime);
    }
    return started;
}

ServerRuntime::Start ServerRuntime::serve(const ServerOptions &options, const Clock &clock, SoundPlayer &sounds)
{
    const auto failed = [](const QString &error) { return Start{nullptr, Start::Outcome::Failed, error}; };
    QString administratorPassword = options.administratorPassword;
    if (administratorPassword.isEmpty() && options.askAdministratorPassword && !m_dataDirectory.hasDatabase()) {
        const std::optional<QString> chosen = options.askAdministratorPassword();
        if (!chosen || chosen->isEmpty())
            return {nullptr, Start::Outcome::Cancelled,
                    QStringLiteral("no administrator's password was given for the new data directory %1: nothing was made").arg(m_dataDirectory.path())};
        administratorPassword = *chosen;
    }
    if (options.onOpening)
        options.onOpening();
    const DataDirectory::Result prepared = m_dataDirectory.prepare(administratorPassword, QLocale::system());
    if (!prepared.ok())
        return failed(prepared.error);

    m_parts = std::make_unique<Parts>(m_dataDirectory, clock, sounds);
    TkxServerDataSet &dataSet = m_parts->dataSet;
    dataSet.setDBConnection(&m_parts->database);
    dataSet.setProfileFolder(m_dataDirectory.profileFolder());
    try {
        // After every connect (a restore among them) the alert sounds are made to point at files
        // that exist: a data directory moved elsewhere keeps its sounds.
        QObject::connect(&dataSet, &TkxDataSet::afterDBConnect, &m_parts->module,
                         [this] { m_parts->module.EnsureWarningSounds(m_dataDirectory.audioFolder()); });
        dataSet.setActive(true);
    } catch (const std::exception &error) {
        return failed(QStringLiteral("cannot open the database %1: %2").arg(m_parts->database.FilePath(), QString::fromUtf8(error.what())));
    }
    dataSet.setAdminId(AutostartEmployeeId);

    TServer &server = m_parts->server;
    // Money in receipts and the log is written as the machine's locale writes numbers.
    server.setLocale(QLocale::system());
    server.setPort(options.port);
    server.setListenAddress(options.listenAddress);
    server.setAnnounce(options.announce);
    server.setLimits(BoundedByOpenFiles(options.limits));
    server.setDataSet(&dataSet);
    m_listenText = options.listenText;
    if (options.serveAtStart) {
        if (const QString error = activateServer(); !error.isEmpty())
            return failed(error);
    }

    if (prepared.created)
        qInfo("initialised a new data directory in %s", qUtf8Printable(m_dataDirectory.path()));
    if (!options.serveAtStart)
        qInfo("data in %s; stations are served from the first employee login on", qUtf8Printable(m_dataDirectory.path()));
    return {nullptr, Start::Outcome::Started, QString()};
}

QString ServerRuntime::activateServer()
{
    TServer &server = m_parts->server;
    if (server.Active())
        return {};
    if (!server.setActive(true))
        return QStringLiteral("cannot listen on port %1 at %2: %3").arg(server.Port()).arg(m_listenText, server.ListenError());
    qInfo("serving stations on port %u at %s, data in %s, up to %lld connections", server.ListeningPort(), qUtf8Printable(m_listenText),
          qUtf8Printable(m_dataDirectory.path()), static_cast<long long>(server.Limits().maxConnections));
    return {};
}

TDBConnection &ServerRuntime::database()
{
    return m_parts->database;
}

TkxServerDataSet &ServerRuntime::dataSet()
{
    return m_parts->dataSet;
}

MessageMonitorList &ServerRuntime::notifications()
{
    return m_parts->notifications;
}

const Languages &ServerRuntime::languages() const
{
    return m_parts->languages;
}

Languages &ServerRuntime::languages()
{
    return m_parts->languages;
}

TServer &ServerRuntime::server()
{
    return m_parts->server;
}

void ServerRuntime::stop()
{
    const auto passingOver = [](const auto &step) {
        try {
            step();
        } catch (const std::exception &error) {
            qWarning("while stopping: %s", error.what());
        }
    };
    passingOver([this] { m_parts->server.setActive(false); });
    passingOver([this] { m_parts->dataSet.setActive(false); });
    qInfo("stopped");
}
