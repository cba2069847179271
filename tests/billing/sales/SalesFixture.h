#pragma once

// A data set on a fresh database in memory, a clock that stands still, a language with the texts
// of the cash desk, and makers of sale records, shared by the sales, cash desk and order tests.

#include "base/Clock.h"
#include "base/MessageMonitorList.h"
#include "billing/sales/TSales.h"
#include "common/Money.h"
#include "common/QtPrinters.h"
#include "common/Sql.h"
#include "data/Database.h"
#include "data/DataRecords.h"
#include "data/TDBConnection.h"
#include "data/TkxDataSet.h"
#include "texts/Languages.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

class SalesFixture : public ::testing::Test, public SqlAccess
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

    SQLite::Database &db() override { return connection.database()->connection(); }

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
        languages = std::make_unique<Languages>(languageDir.path(), notifications, clock);
    }
};
