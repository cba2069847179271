#include "data/Database.h"

#include "data/Schema.h"
#include "data/SqlFunctions.h"
#include "data/WalCheckpointer.h"
#include "data/WrittenRows.h"

#include <QFile>

#include <SQLiteCpp/Database.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// SQLite creates a missing file with the process umask; the file holds accounts and receipts, so
// create it first with owner-only permissions (the -wal and -shm files take the same mode).
void createOwnerOnly(const QString &filePath)
{
    const QByteArray path = QFile::encodeName(filePath);
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0)
        ::close(descriptor);
    else if (errno != EEXIST)
        throw std::runtime_error("cannot create the database file " + path.toStdString() + ": " + std::strerror(errno));
}

} // namespace

Database::Database(std::unique_ptr<SQLite::Database> connection, const QString &filePath)
    : m_connection(std::move(connection))
    , m_writtenRows(std::make_unique<WrittenRows>(m_connection->getHandle(), &m_uncommittedChanges))
    , m_filePath(filePath)
{
    if (!filePath.isEmpty())
        m_checkpointer = std::make_unique<WalCheckpointer>(m_connection->getHandle(), QFile::encodeName(filePath).toStdString());
}

Database::~Database() = default;

std::unique_ptr<Database> Database::open(const QString &filePath)
{
    createOwnerOnly(filePath);
    auto connection = std::make_unique<SQLite::Database>(QFile::encodeName(filePath).toStdString(), SQLite::OPEN_READWRITE);
    connection->exec("PRAGMA journal_mode = WAL");
    connection->exec("PRAGMA synchronous = FULL");
    return prepare(std::move(connection), filePath);
}

std::unique_ptr<Database> Database::openInMemory()
{
    return prepare(std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE), QString());
}

std::unique_ptr<Database> Database::prepare(std::unique_ptr<SQLite::Database> connection, const QString &filePath)
{
    // Another program (a backup, a second console) may hold the file for a moment.
    connection->setBusyTimeout(5000);
    RegisterSqlFunctions(connection->getHandle());
    Schema::Upgrade(*connection);
    return std::unique_ptr<Database>(new Database(std::move(connection), filePath));
}
