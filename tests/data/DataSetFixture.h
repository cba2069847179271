#pragma once

#include "base/Clock.h"
#include "data/Database.h"
#include "data/TDBConnection.h"
#include "data/TkxServerDataSet.h"

#include <QDate>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

// A data set connected to a fresh database in memory, with a clock that stands still at Monday
// 2 March 2026, 10:00.
class DataSetFixture : public ::testing::Test
{
protected:
    static TDateTime at(int day, int hours, int minutes, int seconds = 0, int msecs = 0)
    {
        return DateTime::fromDate(QDate(2026, 3, day)) + DateTime::encodeTime(hours, minutes, seconds, msecs);
    }

    DataSetFixture()
    {
        dataSet.setDBConnection(&connection);
        dataSet.setActive(true);
    }

    SQLite::Database &db() { return connection.database()->connection(); }
    // Rows inserted, updated or deleted since the connection opened.
    int writes() { return sqlite3_total_changes(db().getHandle()); }
    // Runs one statement of the test's own, its "?" bound to the values in order.
    template<typename... Values>
    void sql(const char *statement, const Values &...values)
    {
        SQLite::Statement query(db(), statement);
        int index = 0;
        (query.bind(++index, values), ...);
        query.exec();
    }
    int count(const char *table) { return db().execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt(); }

    ManualClock clock{at(2, 10, 0)};
    TDBConnection connection{TDBConnection::MemoryPath()};
    TkxServerDataSet dataSet{clock};
};
