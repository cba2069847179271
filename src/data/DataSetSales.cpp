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
    // The owner field comes first, so a Transactions row carries its ReceiptID and a DebitSales
    // row its SessionID; the line columns after it are the same for both tables, and PercentVAT is
    // wrapped by Sql::Value::percent before binding.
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
    " CASE WHEN r.PayType = 1 THEN -t.Amount ELSE t.Amount END AS Amount1, t.PercentVAT, t.PayAmount,"
    " t.Amount, e.UserName"
    " FROM Receipts r INNER JOIN Transactions t ON r.ReceiptID = t.ReceiptID"
    " LEFT JOIN Employees e ON e.EmployeeID = r.AdminID"
    " WHERE r.PayType <> 2 AND (r.PayType <> 0 OR t.WareType = 3) AND ";

// Unlike StatementSql, this reads every line of one receipt in booking order, keeping each line's
// stored sign and its WareID; LoadReceiptTransactions uses it.
constexpr char ReceiptTransactionsSql[] =
    "SELECT r.ReceiptDate, r.PayType, t.WareType, t.WareID, t.WareName, t.Quantity, t.PercentVAT, t.Amount, t.PayAmount"
    " FROM Receipts r INNER JOIN Transactions t ON r.ReceiptID = t.ReceiptID"
    " WHERE r.ReceiptID = ? ORDER BY t.TransID";

// A statement's or a receipt's line from the row's columns of the same names; Amount from the
// column named.
TSaleRec SaleOf(const SQLite::Statement &row, const char *amountColumn)
{
    // Columns are read by name, so each query may order them freely. WareID is left unset because
    // StatementSql does not select it.
    TSaleRec sale;
    sale.Date = Sql::time(row.getColumn("ReceiptDate"));
    sale.PayType = Sql::enumeration<TPayType>(row.getColumn("PayType"));
    sale.WareType = Sql::enumeration<TWareType>(row.getColumn("WareType"));
    sale.WareName = Sql::text(row.getColumn("WareName"));
    sale.Quantity = Sql::integer(row.getColumn("Quantity"));
    // LoadStatement passes Amount1, the sign-adjusted amount; LoadReceiptTransactions passes
    // Amount, the stored one.
    sale.Amount = Sql::money(row.getColumn(amountColumn));
    sale.PercentVAT = Sql::percent(row.getColumn("PercentVAT"));
    sale.PayAmount = Sql::money(row.getColumn("PayAmount"));
    return sale;
}

// Keeps only each row's sale, in the rows' order, and drops the contained VAT and the employee
// name.
TSaleList SalesOf(const QList<AccountStatementRow> &rows)
{
    TSaleList sales;
    sales.reserve(rows.size());
    for (const AccountStatementRow &row : rows)
        sales.append(row.Sale);
    return sales;
}

// ?1 the session, ?2 the print ware type. Billed jobs first, then the open ones.
constexpr char BilledPrintJobsSql[] =
    "SELECT t.WareName, t.WareID, t.Quantity, t.Amount, t.PercentVAT"
    " FROM Receipts r INNER JOIN Transactions t ON r.ReceiptID = t.ReceiptID"
    " WHERE r.SessionID = ?1 AND t.WareType = ?2 AND t.Quantity > 0 ORDER BY t.TransID";
constexpr char OpenPrintJobsSql[] =
    "SELECT WareName, WareID, Quantity, Amount, PercentVAT FROM DebitSales"
    " WHERE SessionID = ?1 AND WareType = ?2 AND Quantity > 0 ORDER BY SaleID";

} // namespace

// The key SQLite assigns is written back into receipt.ReceiptID. The lines that AddTransaction
// stores take their ReceiptID from the item, so a receipt is added before its lines. IdStr is a
// fresh GUID text, and AdminID is the data set's current admin rather than a field of receipt.
void TkxDataSet::AddReceipt(TReceipt &receipt)
{
    Write("AddReceipt", [&](SQLite::Database &database) {
        const qint64 id = Sql::insert(database, "Receipts",
                                      {{"ClientID", receipt.ClientID},
                                       {"IdStr", NewGuidText()},
                                       {"SessionID", receipt.SessionID},
                                       {"AdminID", AdminId()},
                                       {"AccountID", receipt.AccountID},
                                       {"SessionType", receipt.SessionType},
                                       {"AccountType", receipt.AccountType},
                                       {"ReceiptDate", receipt.ReceiptDate},
                                       {"PayType", receipt.PayType}});
        receipt.ReceiptID = int(id);
    });
}

void TkxDataSet::AddTransaction(TSaleItem &item)
{
    // A transfer's second line is the first one's money seen from the code.
    if (item.WareType() != TWareType::wtCreditTransfer)
        TallyAmount(item.Amount());
    // Write reports whether the callback ran through; the amount above is tallied either way. The
    // new TransID goes back into the item.
    const bool stored = Write("AddTransaction", [&](SQLite::Database &database) {
        item.setId(int(Sql::insert(database, "Transactions", saleFields({"ReceiptID", item.ReceiptID()}, item))));
    });
    // Stock falls only for a stored product line. A failed write takes nothing, and other ware
    // types never touch stock.
    if (stored && item.WareType() == TWareType::wtProduct)
        TakeFromStock(item.WareID(), item.Quantity());
}

void TkxDataSet::LoadDebitSales(int sessionId, TSaleItems &items)
{
    // When disconnected, items stays as it was. Otherwise it is cleared and refilled with the
    // session's open debit sales in SaleID order.
    if (!IsConnected())
        return;
    items.Clear();
    Sql::forEachRow(db(), "SELECT * FROM DebitSales WHERE SessionID = ? ORDER BY SaleID", {sessionId}, [&](const SQLite::Statement &row) {
        TSaleItem &item = items.Add();
        item.setId(Sql::integer(row.getColumn("SaleID")));
        item.setWareType(Sql::enumeration<TWareType>(row.getColumn("WareType")));
        item.setWareID(Sql::integer(row.getColumn("WareID")));
        item.setWareName(Sql::text(row.getColumn("WareName")));
        item.setQuantity(Sql::integer(row.getColumn("Quantity")));
        item.setPercentVAT(Sql::percent(row.getColumn("PercentVAT")));
        item.setAmount(Sql::money(row.getColumn("Amount")));
        item.setPayAmount(Sql::money(row.getColumn("PayAmount")));
        // No PayType column is read, so every item loaded here is marked ptDebit, and no ReceiptID
        // is set.
        item.setPayType(TPayType::ptDebit);
    });
}

void TkxDataSet::AddDebitSale(int sessionId, TSaleItem &item)
{
    // The amount is tallied before the write, whatever its outcome. Unlike AddTransaction, no ware
    // type is skipped and no stock is taken.
    TallyAmount(item.Amount());
    Write("AddDebitSale", [&](SQLite::Database &database) {
        item.setId(int(Sql::insert(database, "DebitSales", saleFields({"SessionID", sessionId}, item))));
    });
}

void TkxDataSet::LoadAccountSales(TAccountType accountType, int accountId, TSaleList &list)
{
    QList<AccountStatementRow> rows;
    LoadAccountStatement(accountType, accountId, rows);
    // LoadAccountStatement returns early when disconnected and leaves rows empty; this check then
    // keeps list as it was instead of emptying it.
    if (IsConnected())
        list = SalesOf(rows);
}

void TkxDataSet::LoadSessionReceiptSales(int clientId, int sessionId, TSaleList &list)
{
    QList<AccountStatementRow> rows;
    // Picks the lines of the receipts that one station booked in one session, bound in the order
    // ClientID, then SessionID.
    LoadStatement("r.ClientID = ? AND r.SessionID = ?", clientId, sessionId, rows);
    if (IsConnected())
        list = SalesOf(rows);
}

void TkxDataSet::LoadAccountStatement(TAccountType accountType, int accountId, QList<AccountStatementRow> &rows)
{
    // The account type is bound as its ordinal, ahead of the account id.
    LoadStatement("r.AccountType = ? AND r.AccountID = ?", Ordinal(accountType), accountId, rows);
}

void TkxDataSet::LoadStatement(const char *condition, int first, int second, QList<AccountStatementRow> &rows)
{
    if (!IsConnected())
        return;
    // The condition names two parameters, bound as first and then second. Example: "r.AccountType
    // = ? AND r.AccountID = ?" with the type's ordinal and the account id.
    const std::string sql = std::string(StatementSql) + condition + " ORDER BY t.TransID";
    QList<AccountStatementRow> read;
    Sql::forEachRow(db(), sql.c_str(), {first, second}, [&](const SQLite::Statement &row) {
        const TSaleRec sale = SaleOf(row, "Amount1");
        // Amount1 gives the line its sign, negative when paid from credit, while the contained VAT
        // is figured from the t.Amount column. UserName comes through the left join, so a receipt
        // whose AdminID matches no employee still yields a line.
        read.append({sale, VatContained(Sql::money(row.getColumn("Amount")), sale.PercentVAT), Sql::text(row.getColumn("UserName"))});
    });
    // rows is replaced only after every row was read; if the read throws, rows keeps what it held.
    rows = read;
}

void TkxDataSet::LoadReceiptTransactions(int receiptId, TSaleList &list)
{
    if (!IsConnected())
        return;
    TSaleList read;
    Sql::forEachRow(db(), ReceiptTransactionsSql, {receiptId}, [&](const SQLite::Statement &row) {
        // WareID is the one column SaleOf leaves unset, and this query selects it.
        TSaleRec &sale = read.emplace_back(SaleOf(row, "Amount"));
        sale.WareID = Sql::integer(row.getColumn("WareID"));
    });
    // As in LoadStatement, list changes only once the whole receipt has been read.
    list = read;
}

void TkxDataSet::LoadSessionPrintJobs(int sessionId, TSaleList &list)
{
    if (!IsConnected())
        return;
    // The station gets what could be read: its print list is informative, the session goes on.
    try {
        // Both queries select the same five columns in the same order, so one reader fills billed
        // and open jobs alike, with billed jobs first.
        for (const char *sql : {BilledPrintJobsSql, OpenPrintJobsSql}) {
            // ?1 and ?2 are bound from this list: the session and the print ware type. Only lines
            // with a positive quantity are read.
            Sql::forEachRow(db(), sql, {sessionId, TWareType::wtPrint}, [&](const SQLite::Statement &row) {
                // Jobs are appended to whatever list already holds. Date, PayType and PayAmount
                // keep their defaults.
                TSaleRec &job = list.emplace_back();
                job.WareName = Sql::text(row.getColumn(0));
                job.WareID = Sql::integer(row.getColumn(1));
                job.Quantity = Sql::integer(row.getColumn(2));
                job.Amount = Sql::money(row.getColumn(3));
                job.PercentVAT = Sql::percent(row.getColumn(4));
            });
        }
    } catch (const std::exception &error) {
        // Jobs read before the error stay in list.
        qWarning() << "The print jobs of session" << sessionId << "could not all be read:" << error.what();
    }
}
