#pragma once

// Statements of a test's own on a database, each "?" bound to the next value: texts as UTF-8,
// amounts as a money column holds them.

#include "base/Currency.h"

#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <string>
#include <type_traits>

namespace TestSql {

inline std::string bindable(const QString &text)
{
    return text.toStdString();
}

inline int64_t bindable(Currency amount)
{
    return amount.raw();
}

// qint64 is long long, which SQLiteCpp's overloads do not take as they stand.
template<typename T>
auto bindable(const T &value)
{
    if constexpr (std::is_integral_v<T> && sizeof(T) == sizeof(int64_t))
        return static_cast<int64_t>(value);
    else
        return value;
}

template<typename... Values>
SQLite::Statement prepared(SQLite::Database &database, const char *statement, const Values &...values)
{
    SQLite::Statement query(database, statement);
    int index = 0;
    (query.bind(++index, bindable(values)), ...);
    return query;
}

} // namespace TestSql

// The statements a fixture runs on the database it names in db().
class SqlAccess
{
public:
    virtual SQLite::Database &db() = 0;

    template<typename... Values>
    void sql(const char *statement, const Values &...values)
    {
        TestSql::prepared(db(), statement, values...).exec();
    }
    // Every row, its columns joined by blanks.
    template<typename... Values>
    QStringList rows(const char *statement, const Values &...values)
    {
        SQLite::Statement query = TestSql::prepared(db(), statement, values...);
        QStringList found;
        while (query.executeStep()) {
            QStringList columns;
            for (int column = 0; column < query.getColumnCount(); ++column)
                columns.append(QString::fromUtf8(query.getColumn(column).getText()));
            found.append(columns.join(u' '));
        }
        return found;
    }
    // The first column of the first row; -1 without a row or when it is NULL.
    template<typename... Values>
    qint64 value(const char *statement, const Values &...values)
    {
        SQLite::Statement query = TestSql::prepared(db(), statement, values...);
        return query.executeStep() && !query.getColumn(0).isNull() ? query.getColumn(0).getInt64() : -1;
    }
    // The same for a real number: a time, a duration.
    template<typename... Values>
    double real(const char *statement, const Values &...values)
    {
        SQLite::Statement query = TestSql::prepared(db(), statement, values...);
        return query.executeStep() && !query.getColumn(0).isNull() ? query.getColumn(0).getDouble() : -1;
    }
    int count(const char *table) { return db().execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt(); }

protected:
    ~SqlAccess() = default;
};
