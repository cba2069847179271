// Books cash-desk receipts in a loop on a data directory, as the console's cash desk does, for the
// crash test to kill at random moments. Each receipt sells a product, an other item and a prepaid
// code (whose mark is written with the sale); "booked <ReceiptID>" is printed once its booking
// was confirmed, never before. Usage: cashdesk_crash_driver DATA_DIR (QUILLON_ADMIN_PASSWORD
// for a fresh directory).

#include "base/Clock.h"
#include "base/MessageMonitorList.h"
#include "billing/sales/SalesHandlers.h"
#include "billing/sales/TSales.h"
#include "cashdesk/CashDeskModel.h"
#include "data/DataDirectory.h"
#include "data/Database.h"
#include "data/TDBConnection.h"
#include "data/TkxServerDataSet.h"
#include "texts/Languages.h"

#include <QCoreApplication>
#include <QLocale>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <cstdio>
#include <exception>

namespace {

// The product the receipts sell, and how many unsold codes are kept in stock for them.
constexpr int ProductId = 900;
constexpr int CodeStock = 500;

// Adds the product (once) and a stock of unsold codes.
void StockWares(SQLite::Database &database)
{
    SQLite::Transaction transaction(database);
    SQLite::Statement product(database, "INSERT OR IGNORE INTO Products (ProdID, TaxID, ProdName, Price, Quantity, Show)"
                                        " VALUES (?, 1, 'Crash cola', 12000, 1000000, 1)");
    product.bind(1, ProductId);
    product.exec();
    SQLite::Statement codes(database, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                      " INSERT INTO CodeAccounts (Code, Active, Credit, Sold, SessionPricingID)"
                                      " SELECT 'crash-' || hex(randomblob(8)), 1, 10000 * (1 + i % 4), 0, 1 FROM n");
    codes.bind(1, CodeStock);
    codes.exec();
    transaction.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: cashdesk_crash_driver DATA_DIR\n");
        return 2;
    }
    const DataDirectory directory(QString::fromLocal8Bit(argv[1]));
    if (const DataDirectory::Creation creation = directory.create(); !creation.ok()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(creation.error));
        return 1;
    }
    if (const DataDirectory::Result prepared = directory.prepare(qEnvironmentVariable("QUILLON_ADMIN_PASSWORD"), QLocale::c()); !prepared.ok()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(prepared.error));
        return 1;
    }

    const SystemClock clock;
    TDBConnection connection(directory.databaseFile());
    TkxServerDataSet dataSet(clock);
    dataSet.setDBConnection(&connection);
    dataSet.setProfileFolder(directory.profileFolder());
    MessageMonitorList notifications;
    const Languages languages(directory.languagesFolder(), notifications, clock);
    try {
        dataSet.setActive(true);
        dataSet.RefreshCaches();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "cannot open the database: %s\n", error.what());
        return 1;
    }
    dataSet.setAdminId(1);

    TSales cashSales(clock);
    ConnectCashSales(cashSales, dataSet);
    int receiptId = -1;
    const auto storeReceipt = cashSales.OnNewReceipt;
    cashSales.OnNewReceipt = [&](TSales *sender, TReceipt &receipt) {
        storeReceipt(sender, receipt);
        receiptId = receipt.ReceiptID;
    };
    CashDeskModel cashDesk(dataSet, languages, clock, {QStringLiteral("0.00"), QLocale::c(), Currency()});
    TProductRec product;
    dataSet.LoadProduct(ProductId, product);
    if (product.ProdID != ProductId) {
        StockWares(connection.database()->connection());
        dataSet.LoadProduct(ProductId, product);
    }
    std::printf("ready\n");
    std::fflush(stdout);

    for (int number = 1;; ++number) {
        cashDesk.Open(cashSales, {}, TBillType::bltProduct);
        QList<UnsoldCodeRow> codes = cashDesk.Codes();
        if (codes.isEmpty()) {
            StockWares(connection.database()->connection());
            codes = cashDesk.Codes();
        }
        cashDesk.AddProduct(product, QString::number(1 + number % 3));
        cashDesk.AddOtherItem(QStringLiteral("Crash item %1").arg(number), Currency::fromRaw(qint64(number % 97 + 1) * 100),
                              Currency::fromUnits(19));
        cashDesk.AddCode(codes.first());
        receiptId = -1;
        if (const OperationResult booked = cashDesk.Book(); !booked) {
            std::fprintf(stderr, "a booking failed: %s\n", qUtf8Printable(booked.Error));
            return 1;
        }
        std::printf("booked %d\n", receiptId);
        std::fflush(stdout);
    }
}
