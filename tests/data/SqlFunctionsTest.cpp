/*
 * Checks the SQL functions the in-memory Database adds to its connection by running each one as a
 * one-row SELECT with bound times. The times are TDateTime day numbers. The functions cover taking
 * the date or the hour out of a time, formatting a time as text, passing NULL through, and the
 * signed number of whole seconds between two times.
 */
#include "base/DateTime.h"
#include "data/Database.h"

#include <QDateTime>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

namespace {

class SqlFunctions : public ::testing::Test
{
protected:
    // Prepares "SELECT " plus the expression and binds `first` to the first parameter. It binds
    // `second` only when the expression has a second parameter, so one-argument functions take a
    // single value. It steps once and returns column 0. The statement stays in the member until
    // the next call replaces it.
    SQLite::Column evaluate(const std::string &expression, double first, double second = 0)
    {
        statement = std::make_unique<SQLite::Statement>(db->connection(), "SELECT " + expression);
        statement->bind(1, first);
        if (statement->getBindParameterCount() > 1)
            statement->bind(2, second);
        EXPECT_TRUE(statement->executeStep());
        return statement->getColumn(0);
    }

    std::unique_ptr<Database> db = Database::openInMemory();
    std::unique_ptr<SQLite::Statement> statement;
};

TEST_F(SqlFunctions, DatesHoursAndTheirTextForm)
{
    const TDateTime t = DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 13), QTime(21, 5, 9, 999)));
    EXPECT_EQ(evaluate("DateValue(?)", t).getDouble(), DateTime::fromDate(QDate(2026, 12, 13)));
    EXPECT_EQ(evaluate("Hour(?)", t).getInt(), 21);
    EXPECT_EQ(evaluate("StatisticTime(?)", t).getString(), "2026.12.13 21:05:09");
    // NULL + ? is NULL in SQL, so DateValue receives NULL and its result must be NULL too.
    EXPECT_TRUE(evaluate("DateValue(NULL + ?)", t).isNull());
}

TEST_F(SqlFunctions, SecondsBetweenCountsWholeSecondsEitherWay)
{
    const TDateTime start = DateTime::fromQDateTime(QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)));
    // 90.5 seconds, given as a fraction of a day, yields 90: the half second is dropped.
    EXPECT_EQ(evaluate("SecondsBetween(?, ?)", start, start + 90.5 / 86400).getInt64(), 90);
    // The later time comes first here, so the result is negative: one day is -86400.
    EXPECT_EQ(evaluate("SecondsBetween(?, ?)", start + 1, start).getInt64(), -86400);
    // A hair below a whole second counts as that second.
    EXPECT_EQ(evaluate("SecondsBetween(?, ?)", start, start + 60.0 / 86400 - 1e-12).getInt64(), 60);
}

} // namespace
