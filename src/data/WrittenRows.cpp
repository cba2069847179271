/*
 * Remembers, per table and rowid, the fields last written to a row together with a write number,
 * and drops the row whenever SQLite's update hook reports a change to it. holds() compares the
 * given fields with those remembered. remember() stores them and hands out the next number.
 * holdsWrite() checks a number without comparing fields. The rollback hook clears every row and
 * the uncommitted change list. The constructor installs both hooks and the destructor removes
 * them.
 */
#include "data/WrittenRows.h"

#include "base/DateTime.h"
#include "data/DataChanges.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace {

void rowChangedHook(void *rows, int, const char *, const char *table, sqlite3_int64 rowId)
{
    static_cast<WrittenRows *>(rows)->rowChanged(table, qint64(rowId));
}

// Column names are literals of the code that writes the row: mostly the very same pointer.
bool sameColumn(const char *remembered, const char *column)
{
    // Pointer equality settles the usual case; strcmp covers equal names kept at different
    // addresses.
    return remembered == column || std::strcmp(remembered, column) == 0;
}

// The same test as the compare-before-write makes against the stored value.
bool sameValue(const Sql::Field &remembered, const Sql::Field &field)
{
    const auto &was = remembered.value.variant();
    const auto &now = field.value.variant();
    // Values of different kinds never match; for example, an integer 5 and a double 5.0 differ.
    if (was.index() != now.index())
        return false;
    // Only a double in the new field is compared this way, so two times that differ only in their
    // milliseconds count as equal.
    if (field.match == Sql::Match::ToTheSecond) {
        if (const double *time = std::get_if<double>(&now))
            return DateTime::replaceMilliseconds(std::get<double>(was), 0) == DateTime::replaceMilliseconds(*time, 0);
    }
    return was == now;
}

void rolledBackHook(void *rows)
{
    static_cast<WrittenRows *>(rows)->rolledBack();
}

} // namespace

WrittenRows::WrittenRows(sqlite3 *connection, DataChanges *uncommitted)
    : m_connection(connection)
    , m_uncommitted(uncommitted)
{
    sqlite3_update_hook(m_connection, &rowChangedHook, this);
    sqlite3_rollback_hook(m_connection, &rolledBackHook, this);
}

WrittenRows::~WrittenRows()
{
    sqlite3_update_hook(m_connection, nullptr, nullptr);
    sqlite3_rollback_hook(m_connection, nullptr, nullptr);
}

template<typename Tables>
auto *WrittenRows::rowsOf(Tables &tables, const char *table)
{
    const auto found = std::find_if(tables.begin(), tables.end(), [table](const auto &rows) { return std::strcmp(rows.first.constData(), table) == 0; });
    return found == tables.end() ? nullptr : &found->second;
}

std::optional<bool> WrittenRows::holds(const char *table, qint64 rowId, const Sql::Fields &fields, quint64 *write) const
{
    const TableRows *rows = rowsOf(m_tables, table);
    if (!rows)
        return std::nullopt;
    const auto found = rows->find(rowId);
    // A different number of fields is treated as an unknown row rather than a mismatch, so the
    // caller reads the row.
    if (found == rows->end() || found->fields.size() != fields.size())
        return std::nullopt;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Fields are compared pairwise in order, so the same columns listed in another order count
        // as a mismatch.
        if (!sameColumn(found->fields[i].column, fields[i].column) || !sameValue(found->fields[i], fields[i]))
            return false;
    }
    // write is set only on a full match.
    if (write)
        *write = found->write;
    return true;
}

// This must be called after the statement that writes the row, because that statement's update
// hook forgets the row and would erase an earlier remember().
quint64 WrittenRows::remember(const char *table, qint64 rowId, const Sql::Fields &fields)
{
    // The pre-increment makes the first number 1, so 0 never occurs. insert replaces any entry
    // already held for the rowid.
    const Row row{fields, ++m_lastWrite};
    if (TableRows *rows = rowsOf(m_tables, table))
        rows->insert(rowId, row);
    else
        m_tables.emplace_back(QByteArray(table), TableRows{{rowId, row}});
    return row.write;
}

bool WrittenRows::holdsWrite(const char *table, qint64 rowId, quint64 write) const
{
    const TableRows *rows = rowsOf(m_tables, table);
    if (!rows)
        return false;
    const auto found = rows->find(rowId);
    // A later remember() gives the row a new number, and any change drops the row, so either makes
    // an older number fail here.
    return found != rows->end() && found->write == write;
}

void WrittenRows::forget(const char *table, qint64 rowId)
{
    if (TableRows *rows = rowsOf(m_tables, table))
        rows->remove(rowId);
}

void WrittenRows::rowChanged(const char *table, qint64 rowId)
{
    forget(table, rowId);
    // The change is recorded even when the row was not remembered.
    if (m_uncommitted)
        m_uncommitted->add(table, rowId);
}

void WrittenRows::rolledBack()
{
    // A rollback clears every remembered row, not only those the transaction touched.
    clear();
    if (m_uncommitted)
        m_uncommitted->clear();
}
