#include "data/TkxDataSet.h"

#include "data/Database.h"
#include "data/SqlSavepoint.h"
#include "data/TDBConnection.h"
#include "data/WrittenRows.h"

#include <QtDebug>

#include <SQLiteCpp/Database.h>

#include <sqlite3.h>

#include <exception>
#include <utility>

namespace {

constexpr const char *BatchSavepoint = "batch";

// The tables of the server's settings (TkxDataSet::LoadServerSettings).
const QString SettingTable = QStringLiteral("Setting");
const QString TaxTable = QStringLiteral("Taxes");

// Stations keep the last list they received; a stale cache serves them better than an error.
void refillIgnoringErrors(const char *cache, const std::function<void()> &refill)
{
    try {
        refill();
    } catch (const std::exception &error) {
        qWarning() << "The" << cache << "could not be read:" << error.what();
    }
}

} // namespace

TkxDataSet::TkxDataSet(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

TkxDataSet::~TkxDataSet() = default;

void TkxDataSet::setDBConnection(TDBConnection *connection)
{
    if (connection == m_connection)
        return;
    disconnect(m_afterConnect);
    disconnect(m_afterDisconnect);
    m_connection = connection;
    if (!connection)
        return;
    m_afterConnect = connect(connection, &TDBConnection::afterConnect, this, &TkxDataSet::DoAfterDBConnect);
    // The file is gone: every operation is a no-op until the next activation. Closing it undid an
    // open batch.
    m_afterDisconnect = connect(connection, &TDBConnection::afterDisconnect, this, [this] {
        m_active = false;
        if (std::exchange(m_batchOpen, false)) {
            m_batchFailed = true;
            m_storeError = QStringLiteral("the database was closed");
        }
    });
}

void TkxDataSet::setActive(bool value)
{
    if (m_connection)
        m_connection->setConnected(value);
    m_active = value;
}

bool TkxDataSet::IsConnected() const
{
    return m_connection && m_connection->Connected();
}

SQLite::Database &TkxDataSet::db() const
{
    return m_connection->database()->connection();
}

WrittenRows &TkxDataSet::writtenRows() const
{
    return m_connection->database()->writtenRows();
}

bool TkxDataSet::Write(const char *operation, const std::function<void(SQLite::Database &)> &body)
{
    if (!IsConnected())
        return false;
    ++m_tally.writes;
    // After a failure SQLite may have ended the batch's transaction itself: a write now would be
    // a transaction of its own, stored while the rest of its step is not.
    if (m_batchDepth > 0 && m_batchFailed)
        return false;
    try {
        StartTrackingChanges();
        JoinBatch();
        SqlSavepoint write(db(), "write");
        body(db());
        write.release();
        if (m_batchDepth == 0)
            AnnounceCommitted();
        return true;
    } catch (const std::exception &error) {
        // Its savepoint undid what it wrote, which may be rows remembered as written.
        writtenRows().clear();
        if (m_batchDepth > 0) {
            // The batch's owner tells of it, with what its step was about.
            m_batchFailed = true;
            m_storeError = QString::fromUtf8(error.what());
        } else {
            qWarning() << "Database write" << operation << "failed:" << error.what();
        }
    }
    return false;
}

quint64 TkxDataSet::UpdateRow(const char *operation, const char *table, const Sql::Fields &fields, const char *keyColumn, qint64 key)
{
    if (!IsConnected())
        return 0;
    quint64 write = 0;
    if (writtenRows().holds(table, key, fields, &write) == true)
        return write;
    const bool written = Write(operation, [&](SQLite::Database &database) { write = Sql::updateIfChanged(database, writtenRows(), table, fields, keyColumn, key); });
    return written ? write : 0;
}

bool TkxDataSet::HoldsWrite(const char *table, qint64 key, quint64 write) const
{
    return IsConnected() && writtenRows().holdsWrite(table, key, write);
}

void TkxDataSet::JoinBatch()
{
    if (m_batchDepth == 0 || m_batchOpen)
        return;
    db().exec(std::string("SAVEPOINT ") + BatchSavepoint);
    m_batchOpen = true;
}

bool TkxDataSet::CommitBatch()
{
    const bool failed = std::exchange(m_batchFailed, false);
    if (!std::exchange(m_batchOpen, false) || !IsConnected())
        return !failed;
    if (!failed) {
        try {
            db().exec(std::string("RELEASE ") + BatchSavepoint);
            AnnounceCommitted();
            return true;
        } catch (const std::exception &error) {
            m_storeError = QString::fromUtf8(error.what());
        }
    }
    SqlSavepoint::undo(db(), BatchSavepoint);
    writtenRows().clear();
    return false;
}

void TkxDataSet::StartTrackingChanges()
{
    if (sqlite3_get_autocommit(db().getHandle()))
        m_connection->database()->uncommittedChanges().clear();
}

void TkxDataSet::AnnounceCommitted()
{
    DataChanges &uncommitted = m_connection->database()->uncommittedChanges();
    if (uncommitted.isEmpty() || !sqlite3_get_autocommit(db().getHandle()))
        return;
    // Taken first: a receiver may write, and its commit tells of its own changes.
    const DataChanges changes = std::exchange(uncommitted, {});
    emit dataChanged(changes);
    const QStringList tables = changes.tables();
    for (const QString &table : tables) {
        if (changes.isWholeTable(table)) {
            emit rowChanged(table, DataChanges::WholeTable);
            continue;
        }
        for (const qint64 rowId : changes.rows(table))
            emit rowChanged(table, rowId);
    }
    if (changes.contains(SettingTable) || changes.contains(TaxTable))
        emit settingsChanged();
}

void TkxDataSet::DoAfterDBConnect()
{
    emit afterDBConnect();
    RefreshCaches();
}

void TkxDataSet::RefreshCaches()
{
    if (!IsConnected())
        return;
    RefreshProductList();
    refillIgnoringErrors("flat-rate list", [this] { LoadFlatRateList(m_flatRates); });
}

void TkxDataSet::RefreshProductList()
{
    refillIgnoringErrors("product list", [this] { LoadProductList(m_products); });
}

void TkxDataSet::GetProductList(TProductList &list) const
{
    if (IsConnected())
        list = m_products;
}

void TkxDataSet::GetFlatRateList(TFlatPricingList &list) const
{
    if (IsConnected())
        list = m_flatRates;
}
