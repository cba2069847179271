#pragma once

#include "data/Sql.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class DataChanges;
struct sqlite3;

// What this connection last wrote into (or found in) rows it writes again and again, so that a
// compare-before-write need not read the row when nothing has changed: a running session's row and
// its account are compared every second and differ about once a minute.
//
// A row is forgotten as soon as any statement on the connection inserts, updates or deletes it
// (SQLite's update hook), so what is remembered is what the row holds. Rows are known by their
// rowid: the key column must be the table's INTEGER PRIMARY KEY. Changes made through other
// connections are not seen: the rows remembered are those the server alone writes (running
// sessions and the accounts logged in on them). An undo is not reported row by row: whoever rolls
// back calls clear(), and a rolled back transaction clears by itself (SQLite's rollback hook).
//
// Every remember() is a write with a number of its own, never given twice: a writer that keeps the
// number knows, while its row is still remembered from that write, that the row holds what it
// wrote, without comparing the fields (RowStamp).
class WrittenRows final
{
public:
    // Watches the connection's changes for as long as this object lives. The connection has one
    // such watch: every change is also noted in uncommitted, if given, which a rolled back
    // transaction clears.
    explicit WrittenRows(sqlite3 *connection, DataChanges *uncommitted = nullptr);
    ~WrittenRows();
    WrittenRows(const WrittenRows &) = delete;
    WrittenRows &operator=(const WrittenRows &) = delete;

    // Whether every field matches what the row holds (times with Match::ToTheSecond to the
    // second); nothing when the row is not remembered. With write, also which write that was.
    std::optional<bool> holds(const char *table, qint64 rowId, const Sql::Fields &fields, quint64 *write = nullptr) const;
    // The row now holds the fields; the number of this write, never 0.
    quint64 remember(const char *table, qint64 rowId, const Sql::Fields &fields);
    // Whether the row is still remembered from that write.
    bool holdsWrite(const char *table, qint64 rowId, quint64 write) const;
    void forget(const char *table, qint64 rowId);
    void clear() { m_tables.clear(); }
    // The update and rollback hooks of the connection.
    void rowChanged(const char *table, qint64 rowId);
    void rolledBack();

private:
    // By table, then by rowid: a lookup every second for every running session compares no names
    // beyond the table's. Rows of only a few tables are remembered, so they are searched in order.
    struct Row
    {
        Sql::Fields fields;
        quint64 write;
    };
    using TableRows = QHash<qint64, Row>;

    // The rows of the table, if any are remembered; table is not copied.
    template<typename Tables>
    static auto *rowsOf(Tables &tables, const char *table);

    sqlite3 *m_connection;
    DataChanges *m_uncommitted;
    quint64 m_lastWrite = 0;
    std::vector<std::pair<QByteArray, TableRows>> m_tables;
};
