/*
 * Builds INSERT, UPDATE and SELECT statements from Field lists, naming only the given columns, and
 * binds every value by its variant alternative. The compare-before-write path reads the stored
 * row, compares it column by column with matches(), and writes only at a difference. The
 * WrittenRows overload first asks rows whether the row still holds these fields, and then skips
 * both the read and the write. The column readers convert SQLite columns into the program's types.
 */
#include "data/Sql.h"

#include "data/WrittenRows.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>

namespace Sql {

namespace {

// The separator goes only between names, so fields a and b with ", " and " = ?" give "a = ?, b =
// ?".
std::string columnList(const Fields &fields, const char *separator, const char *suffix)
{
    std::string list;
    for (const Field &field : fields) {
        if (!list.empty())
            list += separator;
        list += field.column;
        list += suffix;
    }
    return list;
}

void bindFields(SQLite::Statement &statement, const Fields &fields)
{
    // SQLite parameter indexes start at 1 and follow the same field order as columnList, so each
    // "?" lines up with its field.
    int index = 1;
    for (const Field &field : fields)
        field.value.bindTo(statement, index++);
}

bool matches(const Field &field, const SQLite::Column &stored)
{
    // getInt64, getDouble and text read a stored NULL as 0, 0.0 and "", which is how a NULL
    // matches the empty value of its kind.
    return std::visit(
        [&](const auto &value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return stored.isNull();
            else if constexpr (std::is_same_v<T, qint64>)
                return qint64(stored.getInt64()) == value;
            else if constexpr (std::is_same_v<T, double>) {
                if (field.match == Match::ToTheSecond)
                    return DateTime::replaceMilliseconds(stored.getDouble(), 0) == DateTime::replaceMilliseconds(value, 0);
                return stored.getDouble() == value;
            } else
                return text(stored) == value;
        },
        field.value.variant());
}

} // namespace

void Value::bindTo(SQLite::Statement &statement, int index) const
{
    std::visit(
        [&](const auto &value) {
            using T = std::decay_t<decltype(value)>;
            // The monostate alternative, made from Sql::null, binds SQL NULL.
            if constexpr (std::is_same_v<T, std::monostate>)
                statement.bind(index);
            else if constexpr (std::is_same_v<T, qint64>)
                statement.bind(index, static_cast<std::int64_t>(value));
            else if constexpr (std::is_same_v<T, double>)
                statement.bind(index, value);
            else
                statement.bind(index, value.toStdString());
        },
        m_value);
}

SQLite::Statement query(SQLite::Database &database, const char *sql, Parameters parameters)
{
    // Parameters are bound in the order given, starting at index 1.
    SQLite::Statement statement(database, sql);
    int index = 1;
    for (const Value &value : parameters)
        value.bindTo(statement, index++);
    return statement;
}

int exec(SQLite::Database &database, const char *sql, Parameters parameters)
{
    // exec() gives the number of rows the statement changed.
    return query(database, sql, parameters).exec();
}

int firstInteger(SQLite::Database &database, const char *sql, Parameters parameters, int whenNone)
{
    SQLite::Statement statement = query(database, sql, parameters);
    // Only the first column of the first row is read.
    return statement.executeStep() ? integer(statement.getColumn(0)) : whenNone;
}

qint64 insert(SQLite::Database &database, const char *table, const Fields &fields)
{
    std::string placeholders;
    // Three fields give "?, ?, ?".
    for (std::size_t i = 0; i < fields.size(); ++i)
        placeholders += i == 0 ? "?" : ", ?";
    SQLite::Statement statement(database, std::string("INSERT INTO ") + table + " (" + columnList(fields, ", ", "") + ") VALUES (" + placeholders + ")");
    bindFields(statement, fields);
    statement.exec();
    // This is the rowid of the latest insert on this connection, which is the row just written.
    return database.getLastInsertRowid();
}

int update(SQLite::Database &database, const char *table, const Fields &fields, const char *keyColumn, const Value &key)
{
    SQLite::Statement statement(database, std::string("UPDATE ") + table + " SET " + columnList(fields, ", ", " = ?") + " WHERE " + keyColumn + " = ?");
    bindFields(statement, fields);
    // The key's "?" comes after all the field placeholders, so with 3 fields it is bound at index
    // 4.
    key.bindTo(statement, int(fields.size()) + 1);
    return statement.exec();
}

std::optional<qint64> updateOrInsert(SQLite::Database &database, const char *table, const Fields &fields, const char *keyColumn, const Value &key)
{
    // A count of 0 means no row has the key, and only then is the row inserted. nullopt tells the
    // caller that an existing row was written.
    if (update(database, table, fields, keyColumn, key) > 0)
        return std::nullopt;
    return insert(database, table, fields);
}

bool updateIfChanged(SQLite::Database &database, const char *table, const Fields &fields, const char *keyColumn, const Value &key)
{
    SQLite::Statement stored(database, std::string("SELECT ") + columnList(fields, ", ", "") + " FROM " + table + " WHERE " + keyColumn + " = ?");
    key.bindTo(stored, 1);
    // A missing row is neither written nor inserted.
    if (!stored.executeStep())
        return false;
    bool differs = false;
    // Comparison stops at the first differing column.
    for (int i = 0; !differs && i < int(fields.size()); ++i)
        differs = !matches(fields[std::size_t(i)], stored.getColumn(i));
    // The read is done before the row is written.
    stored.reset();
    if (differs)
        update(database, table, fields, keyColumn, key);
    return true;
}

quint64 updateIfChanged(SQLite::Database &database, WrittenRows &rows, const char *table, const Fields &fields, const char *keyColumn, qint64 key)
{
    quint64 write = 0;
    // An empty optional means rows knows nothing of the row, so it is read and compared first.
    const std::optional<bool> holds = rows.holds(table, key, fields, &write);
    if (holds == true)
        return write;
    // A row remembered holds what was remembered: it need not be read to know that it differs.
    const bool exists = holds ? update(database, table, fields, keyColumn, Value(key)) > 0 : updateIfChanged(database, table, fields, keyColumn, Value(key));
    // Only a row that exists is remembered. If the update touched no rows, 0 is returned.
    return exists ? rows.remember(table, key, fields) : 0;
}

QString text(const SQLite::Column &column)
{
    const char *characters = column.getText();
    // The byte count is passed along with the text, so the text is not cut at an embedded NUL.
    return QString::fromUtf8(characters, column.getBytes());
}

int integer(const SQLite::Column &column)
{
    return column.getInt();
}

bool flag(const SQLite::Column &column)
{
    return column.getInt() != 0;
}

TDateTime time(const SQLite::Column &column)
{
    return column.getDouble();
}

Currency money(const SQLite::Column &column)
{
    // Money is stored as the raw integer amount, matching Value(Currency).
    return Currency::fromRaw(column.getInt64());
}

Currency percent(const SQLite::Column &column)
{
    // The stored value is the float percent written by Value::percent.
    return Currency::fromDouble(column.getDouble());
}

} // namespace Sql
