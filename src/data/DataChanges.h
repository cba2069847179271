#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// What one commit changed: for each table the rowids inserted, updated or deleted, or the whole
// table when a commit changed more of its rows than a model would rather update one by one (and
// more than are worth remembering).
class DataChanges final
{
public:
    // The rowid that stands for every row of a table.
    static constexpr qint64 WholeTable = -1;
    // Beyond this many rows of one table in one commit the table counts as changed whole.
    static constexpr qsizetype MaxRowsPerTable = 256;

    // Called for every row SQLite changes: table is compared, and copied only the first time.
    void add(const char *table, qint64 rowId);
    void clear() { m_tables.clear(); }

    bool isEmpty() const { return m_tables.empty(); }
    // The tables changed, in the order of their first change.
    QStringList tables() const;
    bool contains(const QString &table) const;
    bool isWholeTable(const QString &table) const;
    // The changed rows of the table, ascending; empty when none or the whole table changed.
    QList<qint64> rows(const QString &table) const;

private:
    struct TableChanges
    {
        QByteArray table;
        bool whole = false;
        QSet<qint64> rows;
    };

    TableChanges &changesOf(const char *table);
    const TableChanges *find(const QString &table) const;

    std::vector<TableChanges> m_tables;
};
