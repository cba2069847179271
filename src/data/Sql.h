#pragma once

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/EnumSet.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

class WrittenRows;

namespace SQLite {
class Column;
class Database;
class Statement;
} // namespace SQLite

// Statements with bound parameters and the readers of their columns. Every value that reaches a
// statement goes through Value and is bound, never pasted into the text: names and codes come from
// stations and may hold anything. Only our own table and column names are put into statement text.
namespace Sql {

struct Null
{
};
inline constexpr Null null;

// One parameter value in the form the column keeps it: flags as 0/1, money as the raw amount,
// enumerations as their ordinal, times and percentages as floating point.
class Value
{
public:
    using Variant = std::variant<std::monostate, qint64, double, QString>;

    Value(Null) {}
    Value(int value) : m_value(qint64(value)) {}
    Value(qint64 value) : m_value(value) {}
    Value(bool value) : m_value(qint64(value ? 1 : 0)) {}
    // A time (TDateTime) or a floating-point column.
    Value(double value) : m_value(value) {}
    Value(const QString &value) : m_value(value) {}
    Value(Currency value) : m_value(value.raw()) {}
    template<typename E>
        requires std::is_enum_v<E>
    Value(E value) : m_value(qint64(Ordinal(value)))
    {
    }
    // A C string would silently become a flag.
    Value(const char *) = delete;

    // A percentage held as Currency (19 % as 19.0000) is stored as the float percent.
    static Value percent(Currency value) { return Value(static_cast<double>(value.raw()) / Currency::Scale); }

    const Variant &variant() const { return m_value; }
    void bindTo(SQLite::Statement &statement, int index) const;

private:
    Variant m_value;
};

using Parameters = std::initializer_list<Value>;

// How a compare-before-write matches a stored value with the one about to be written.
enum class Match {
    Exact,
    // Times whose milliseconds are ignored.
    ToTheSecond,
};

// A column and the value written into it.
struct Field
{
    const char *column;
    Value value;
    Match match = Match::Exact;
};
using Fields = std::vector<Field>;

// A statement with its "?" parameters bound in order; step through it with executeStep().
SQLite::Statement query(SQLite::Database &database, const char *sql, Parameters parameters = {});
// Runs a statement that returns no rows; the number of rows it changed.
int exec(SQLite::Database &database, const char *sql, Parameters parameters = {});
// Calls onRow for every row of a query, in its order.
template<typename OnRow>
void forEachRow(SQLite::Database &database, const char *sql, Parameters parameters, OnRow onRow);
// Calls onRow for the first row of a query; false when it yields none.
template<typename OnRow>
bool firstRow(SQLite::Database &database, const char *sql, Parameters parameters, OnRow onRow);
// The first column of the first row as an integer, or whenNone when the query yields no row.
int firstInteger(SQLite::Database &database, const char *sql, Parameters parameters, int whenNone);

// Inserts one row and returns its key (the counter the database assigned).
qint64 insert(SQLite::Database &database, const char *table, const Fields &fields);
// Writes the fields into the row whose keyColumn equals key; the number of rows written.
int update(SQLite::Database &database, const char *table, const Fields &fields, const char *keyColumn, const Value &key);

// Writes the fields into the row whose keyColumn equals key, or inserts them as a new row when
// there is none; the new row's key when it inserted.
std::optional<qint64> updateOrInsert(SQLite::Database &database, const char *table, const Fields &fields, const char *keyColumn, const Value &key);

// Compare-before-write: reads the row, compares it with the fields in their order and writes all of
// them at the first difference; a missing row is left missing (false). A stored NULL matches the
// empty value of its kind (0, 0.0, "").
bool updateIfChanged(SQLite::Database &database, const char *table, const Fields &fields, const char *keyColumn, const Value &key);
// The same for a row known by its rowid (keyColumn is the INTEGER PRIMARY KEY), without reading
// it when rows knows what it holds. The write rows remembers the row holding the fields from
// (WrittenRows::remember), 0 when there is no such row.
quint64 updateIfChanged(SQLite::Database &database, WrittenRows &rows, const char *table, const Fields &fields, const char *keyColumn, qint64 key);

// Column readers. A NULL reads as the empty value of its kind: 0, false, "", the unset time 0.
QString text(const SQLite::Column &column);
int integer(const SQLite::Column &column);
bool flag(const SQLite::Column &column);
TDateTime time(const SQLite::Column &column);
Currency money(const SQLite::Column &column);
// The float percent as Currency (19 → 19.0000), rounded to the raw unit, ties to even.
Currency percent(const SQLite::Column &column);
// An ordinal outside the enumeration reads as its first value.
template<typename E>
E enumeration(const SQLite::Column &column)
{
    return EnumFromOrdinal<E>(integer(column)).value_or(E{});
}

} // namespace Sql

// The templates above step through statements and read their columns.
#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

template<typename OnRow>
void Sql::forEachRow(SQLite::Database &database, const char *sql, Parameters parameters, OnRow onRow)
{
    SQLite::Statement statement = query(database, sql, parameters);
    while (statement.executeStep())
        onRow(statement);
}

template<typename OnRow>
bool Sql::firstRow(SQLite::Database &database, const char *sql, Parameters parameters, OnRow onRow)
{
    SQLite::Statement statement = query(database, sql, parameters);
    if (!statement.executeStep())
        return false;
    onRow(statement);
    return true;
}
