#pragma once

#include "base/Clock.h"
#include "common/Sql.h"
#include "data/Database.h"
#include "data/TDBConnection.h"
#include "data/TkxServerDataSet.h"

#include <QDate>

#include <gtest/gtest.h>
#include <sqlite3.h>

// A data set connected to a fresh database in memory, with a clock that stands still at Monday
// 2 March 2026, 10:00.
class DataSetFixture : public ::testing::Test, public SqlAccess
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

    SQLite::Database &db() override { return connection.database()->connection(); }
    // Rows inserted, updated or deleted since the connection opened.
    int writes() { return sqlite3_total_changes(db().getHandle()); }

    ManualClock clock{at(2, 10, 0)};
    TDBConnection connection{TDBConnection::MemoryPath()};
    TkxServerDataSet dataSet{clock};
};
