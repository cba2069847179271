// TkxDataSet: receipts with their transactions, debit sales, and the statements read from them.

#include "data/TkxDataSet.h"

#include "base/TextUtils.h"
#include "data/Sql.h"

#include <QtDebug>

#include <string>

namespace {

// The columns a booked line shares between Transactions and DebitSales, after the column that
// ties it to its receipt or session.
Sql::Fields saleFields(Sql::Field owner, const TSaleItem &item)
{
    return {
        owner,
        {"WareType", item.WareType()},
        {"WareID", item.WareID()},
        {"WareName", item.WareName()},
        {"Quantity", item.Quantity()},
        {"PercentVAT", Sql::Value::percent(item.PercentVAT())},
        {"Amount", item.Amount()},
        {"PayAmount", item.PayAmount()},
    };
}

// The transactions of an account or a session as its statement shows them: open debit items never
// (they have no receipt), cash payments only when they bought credit, and what was paid from credit
// as a negative amount. The caller appends the condition that picks the account or session.
constexpr char StatementSql[] =
    "SELECT r.ReceiptDate, r.PayType, t.WareType, t.WareName, t.Quantity,"
    " CASE WHEN r.PayType = 1 THEN -t.Amount ELSE t.Amount END AS Amount1, t.PercentVAT, t.PayAmount"
    " FROM Receipts r INNER JOIN Transactions t ON r.ReceiptID = t.ReceiptID"
    " WHERE r.PayType <> 2 AND (r.PayType <> 0 OR t.WareType = 3) AND ";

// ?1 the session, ?2 the print ware type. Billed jobs first, then the open ones.
constexpr char BilledPrintJobsSql[] =
    "SELECT t.WareName, t.WareID, t.Quantity, t.Amount, t.PercentVAT"
    " FROM Receipts r INNER JOIN Transactions t ON r.ReceiptID = t.ReceiptID"
    " WHERE r.SessionID = ?1 AND t.WareType = ?2 AND t.Quantity > 0 ORDER BY t.TransID";
constexpr char OpenPrintJobsSql[] =
    "SELECT WareName, WareID, Quantity, Amount, PercentVAT FROM DebitSales"
    " WHERE SessionID = ?1 AND WareType = ?2 AND Quantity > 0 ORDER BY SaleID";

} // namespace

void TkxDataSet::AddReceipt(TReceipt &Receipt)
{
    Write("AddReceipt", [&](SQLite::Database &database) {
        const qint64 id = Sql::insert(database, "Receipts",
                                      {{"ClientID", Receipt.ClientID},
                                       {"IdStr", NewGuidText()},
                                       {"SessionID", Receipt.SessionID},
                                       {"AdminID", AdminId()},
                                       {"AccountID", Receipt.AccountID},
                                       {"SessionType", Receipt.SessionType},
                                       {"AccountType", Receipt.AccountType},
                                       {"ReceiptDate", Receipt.ReceiptDate},
                                       {"PayType", Receipt.PayType}});
        Receipt.ReceiptID = int(id);
    });
}

void TkxDataSet::AddTransaction(TSaleItem &Item)
{
    // A transfer's second line is the first one's money seen from the code.
    if (Item.WareType() != TWareType::wtCreditTransfer)
        TallyAmount(Item.Amount());
    const bool stored = Write("AddTransaction", [&](SQLite::Database &database) {
        Item.setId(int(Sql::insert(database, "Transactions", saleFields({"ReceiptID", Item.ReceiptID()}, Item))));
    });
    if (stored && Item.WareType() == TWareType::wtProduct)
        TakeFromStock(Item.WareID(), Item.Quantity());
}

void TkxDataSet::LoadDebitSales(int SessionID, TSaleItems &Items)
{
    if (!IsConnected())
        return;
    Items.Clear();
    Sql::forEachRow(db(), "SELECT * FROM DebitSales WHERE SessionID = ? ORDER BY SaleID", {SessionID}, [&](const SQLite::Statement &row) {
        TSaleItem &item = Items.Add();
        item.setId(Sql::integer(row.getColumn("SaleID")));
        item.setWareType(Sql::enumeration<TWareType>(row.getColumn("WareType")));
        item.setWareID(Sql::integer(row.getColumn("WareID")));
        item.setWareName(Sql::text(row.getColumn("WareName")));
        item.setQuantity(Sql::integer(row.getColumn("Quantity")));
        item.setPercentVAT(Sql::percent(row.getColumn("PercentVAT")));
        item.setAmount(Sql::money(row.getColumn("Amount")));
        item.setPayAmount(Sql::money(row.getColumn("PayAmount")));
        item.setPayType(TPayType::ptDebit);
    });
}

void TkxDataSet::AddDebitSale(int SessionID, TSaleItem &Item)
{
    TallyAmount(Item.Amount());
    Write("AddDebitSale", [&](SQLite::Database &database) {
        Item.setId(int(Sql::insert(database, "DebitSales", saleFields({"SessionID", SessionID}, Item))));
    });
}

void TkxDataSet::LoadAccountSales(TAccountType AccountType, int AccountID, TSaleList &List)
{
    LoadStatement("r.AccountType = ? AND r.AccountID = ?", Ordinal(AccountType), AccountID, List);
}

void TkxDataSet::LoadSessionReceiptSales(int ClientID, int SessionID, TSaleList &List)
{
    LoadStatement("r.ClientID = ? AND r.SessionID = ?", ClientID, SessionID, List);
}

void TkxDataSet::LoadStatement(const char *condition, int first, int second, TSaleList &List)
{
    if (!IsConnected())
        return;
    const std::string sql = std::string(StatementSql) + condition + " ORDER BY t.TransID";
    TSaleList sales;
    Sql::forEachRow(db(), sql.c_str(), {first, second}, [&](const SQLite::Statement &row) {
        TSaleRec &sale = sales.emplace_back();
        sale.Date = Sql::time(row.getColumn("ReceiptDate"));
        sale.PayType = Sql::enumeration<TPayType>(row.getColumn("PayType"));
        sale.WareType = Sql::enumeration<TWareType>(row.getColumn("WareType"));
        sale.WareName = Sql::text(row.getColumn("WareName"));
        sale.Quantity = Sql::integer(row.getColumn("Quantity"));
        sale.Amount = Sql::money(row.getColumn("Amount1"));
        sale.PercentVAT = Sql::percent(row.getColumn("PercentVAT"));
        sale.PayAmount = Sql::money(row.getColumn("PayAmount"));
    });
    List = sales;
}

void TkxDataSet::LoadSessionPrintJobs(int SessionID, TSaleList &List)
{
    if (!IsConnected())
        return;
    // The station gets what could be read: its print list is informative, the session goes on.
    try {
        for (const char *sql : {BilledPrintJobsSql, OpenPrintJobsSql}) {
            Sql::forEachRow(db(), sql, {SessionID, TWareType::wtPrint}, [&](const SQLite::Statement &row) {
                TSaleRec &job = List.emplace_back();
                job.WareName = Sql::text(row.getColumn(0));
                job.WareID = Sql::integer(row.getColumn(1));
                job.Quantity = Sql::integer(row.getColumn(2));
                job.Amount = Sql::money(row.getColumn(3));
                job.PercentVAT = Sql::percent(row.getColumn(4));
            });
        }
    } catch (const std::exception &error) {
        qWarning() << "The print jobs of session" << SessionID << "could not all be read:" << error.what();
    }
}
