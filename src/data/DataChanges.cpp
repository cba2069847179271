/*
 * Collects the rows each commit changes, per table, in a vector kept in first-change order. add
 * records rowids until a table passes MaxRowsPerTable, then marks it whole and drops its set.
 * Readers look a table up by a QString turned into UTF-8 and compared with the stored name.
 */
#include "data/DataChanges.h"

#include <algorithm>
#include <cstring>

DataChanges::TableChanges &DataChanges::changesOf(const char *table)
{
    // A commit changes rows of a few tables: a search in order beats hashing the name every row.
    const auto found = std::find_if(m_tables.begin(), m_tables.end(),
                                    [table](const TableChanges &changes) { return std::strcmp(changes.table.constData(), table) == 0; });
    if (found != m_tables.end())
        return *found;
    // The name is copied into a QByteArray only the first time the table is seen.
    return m_tables.emplace_back(TableChanges{QByteArray(table), false, {}});
}

void DataChanges::add(const char *table, qint64 rowId)
{
    TableChanges &changes = changesOf(table);
    // Once a table counts as whole, further rows are ignored.
    if (changes.whole)
        return;
    changes.rows.insert(rowId);
    // Example: repeated rowids do not grow the set, so it takes the 257th distinct rowid (size 257
    // > 256) to mark the table whole.
    if (changes.rows.size() > MaxRowsPerTable) {
        changes.whole = true;
        // The set is emptied to free its memory, which is also why rows() returns an empty list
        // for a whole table.
        changes.rows = {};
    }
}

QStringList DataChanges::tables() const
{
    QStringList names;
    names.reserve(qsizetype(m_tables.size()));
    for (const TableChanges &changes : m_tables)
        names.append(QString::fromUtf8(changes.table));
    return names;
}

const DataChanges::TableChanges *DataChanges::find(const QString &table) const
{
    const QByteArray name = table.toUtf8();
    const auto found = std::find_if(m_tables.begin(), m_tables.end(), [&name](const TableChanges &changes) { return changes.table == name; });
    return found == m_tables.end() ? nullptr : &*found;
}

bool DataChanges::contains(const QString &table) const
{
    return find(table) != nullptr;
}

bool DataChanges::isWholeTable(const QString &table) const
{
    const TableChanges *changes = find(table);
    return changes && changes->whole;
}

QList<qint64> DataChanges::rows(const QString &table) const
{
    const TableChanges *changes = find(table);
    if (!changes)
        return {};
    QList<qint64> rows(changes->rows.cbegin(), changes->rows.cend());
    // A QSet has no order, so the list is sorted to give ascending rowids.
    std::sort(rows.begin(), rows.end());
    return rows;
}
