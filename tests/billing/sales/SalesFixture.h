#pragma once

// A data set on a fresh database in memory, a clock that stands still, a language with the texts
// of the cash desk, and makers of sale records, shared by the sales, cash desk and order tests.

#include "base/Clock.h"
#include "base/MessageMonitorList.h"
#include "billing/sales/TSales.h"
#include "common/QtPrinters.h"
#include "data/Database.h"
#include "data/DataRecords.h"
#include "data/TDBConnection.h"
#include "data/TkxDataSet.h"
#include "texts/Languages.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>

inline void PrintTo(const Currency &amount, std::ostream *out)
{
    *out << amount.toDouble() << " (raw " << amount.raw() << ')';
}

inline Currency money(double amount)
{
    return Currency::fromDouble(amount);
}

// Every event of a sales object, by name in the order raised, each passed on to the handler that
// was set before.
struct SalesEventLog
{
    QStringList names;

    void attach(TSales &sales)
    {
        wrap(sales.OnNewReceipt, u"NewReceipt");
        wrap(sales.OnNewItem, u"NewItem");
        wrap(sales.OnNewReceipt1, u"NewReceipt1");
        wrap(sales.OnAfterSelling, u"AfterSelling");
        wrap(sales.OnSellingComplete, u"SellingComplete");
    }

private:
    template<typename... Args>
    void wrap(std::function<void(TSales *, Args...)> &event, QStringView name)
    {
        event = [this, name = name.toString(), inner = event](TSales *sender, Args... args) {
            names.append(name);
            if (inner)
                inner(sender, std::forward<Args>(args)...);
        };
    }
};

class SalesFixture : public ::testing::Test
{
protected:
    // Monday, 2 March 2026.
    static TDateTime at(int hours, int minutes)
    {
        return DateTime::fromDate(QDate(2026, 3, 2)) + DateTime::encodeTime(hours, minutes, 0);
    }

    SalesFixture()
    {
        dataSet.setDBConnection(&connection);
        dataSet.setActive(true);
        writeLanguage();
    }

    SQLite::Database &db() { return connection.database()->connection(); }
    // Runs a statement of the test's own, its "?" bound to the values in order.
    template<typename... Values>
    void sql(const char *statement, const Values &...values)
    {
        SQLite::Statement query(db(), statement);
        int index = 0;
        (query.bind(++index, bindable(values)), ...);
        query.exec();
    }
    // qint64 is long long, which SQLiteCpp's overloads do not take as they stand.
    template<typename T>
    static auto bindable(const T &value)
    {
        if constexpr (std::is_integral_v<T> && sizeof(T) == sizeof(int64_t))
            return static_cast<int64_t>(value);
        else
            return value;
    }
    int count(const char *table) { return db().execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt(); }

    ManualClock clock{at(10, 0)};
    TDBConnection connection{TDBConnection::MemoryPath()};
    TkxDataSet dataSet{clock};

    // A language whose ware texts show which text was taken.
    QTemporaryDir languageDir;
    MessageMonitorList notifications;
    std::unique_ptr<Languages> languages;

private:
    void writeLanguage()
    {
        const auto write = [this](const char *name, const QByteArray &contents) {
            QFile file(QDir(languageDir.path()).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents);
        };
        write("Language", "[Language]\nCurrentLanguage=Test\n");
        write("Test", "[1]\n66=Final bill\n67=Bill\n"
                      "[2]\n33=Credit\n34=Time\n35=Print\n36=Code\n37=App\n38=Web\n39=All groups\n42=Transfer\n");
        languages = std::make_unique<Languages>(languageDir.path(), notifications);
    }
};
