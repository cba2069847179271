#include "WrittenRows.h"

#include "DateTime.h"

#include <sqlite3.h>

#include <cstring>

namespace {

void rowChanged(void *rows, int, const char *, const char *table, sqlite3_int64 rowId)
{
    static_cast<WrittenRows *>(rows)->forget(table, qint64(rowId));
}

// The same test as the compare-before-write makes against the stored value.
bool sameValue(const Sql::Field &remembered, const Sql::Field &field)
{
    const auto &was = remembered.value.variant();
    const auto &now = field.value.variant();
    if (was.index() != now.index())
        return false;
    if (field.match == Sql::Match::ToTheSecond) {
        if (const double *time = std::get_if<double>(&now))
            return DateTime::replaceMilliseconds(std::get<double>(was), 0) == DateTime::replaceMilliseconds(*time, 0);
    }
    return was == now;
}

void rolledBack(void *rows)
{
    static_cast<WrittenRows *>(rows)->clear();
}

} // namespace

WrittenRows::WrittenRows(sqlite3 *connection)
    : m_connection(connection)
{
    sqlite3_update_hook(m_connection, &rowChanged, this);
    sqlite3_rollback_hook(m_connection, &rolledBack, this);
}

WrittenRows::~WrittenRows()
{
    sqlite3_update_hook(m_connection, nullptr, nullptr);
    sqlite3_rollback_hook(m_connection, nullptr, nullptr);
}

std::optional<bool> WrittenRows::holds(const char *table, qint64 rowId, const Sql::Fields &fields) const
{
    const auto found = m_rows.constFind(lookupKey(table, rowId));
    if (found == m_rows.cend() || found->size() != fields.size())
        return std::nullopt;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (std::strcmp((*found)[i].column, fields[i].column) != 0 || !sameValue((*found)[i], fields[i]))
            return false;
    }
    return true;
}

void WrittenRows::remember(const char *table, qint64 rowId, const Sql::Fields &fields)
{
    m_rows.insert(RowKey(QByteArray(table), rowId), fields);
}

void WrittenRows::forget(const char *table, qint64 rowId)
{
    m_rows.remove(lookupKey(table, rowId));
}

WrittenRows::RowKey WrittenRows::lookupKey(const char *table, qint64 rowId)
{
    // Looked up every second for every running session: the name is not copied.
    return {QByteArray::fromRawData(table, qsizetype(std::strlen(table))), rowId};
}
