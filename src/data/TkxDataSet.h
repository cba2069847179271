#pragma once

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/Enums.h"
#include "data/DataChanges.h"
#include "data/DataRecords.h"
#include "data/DocumentFileCache.h"
#include "data/RowStamp.h"
#include "data/Sql.h"
#include "data/TClientItem.h"
#include "data/TDBConnection.h"
#include "data/TSaleItem.h"
#include "profiles/TKorvaneDocument.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <tuple>

class Clock;
class TCodeItem;
class TEmployeeItem;
class TSessionItem;
class TSessionPricing;
class TTallyra;
class TUserItem;
class WrittenRows;

namespace SQLite {
class Database;
}

// The only way of the server, the sessions and the cash desk into the database: the statements of
// every entity, the keys of new rows, and the product and flat-rate lists that stations ask for.
//
// Rules every operation keeps:
// - while no connection is assigned or it is closed, an operation does nothing: a load leaves its
//   target as it was, a lookup returns 0, a Boolean false;
// - a read lets database errors (SQLite::Exception) reach its caller;
// - a write swallows its errors: a locked row or a full disk must not break the sale or session
//   that asked. On its own it is logged, and the next compare-before-write save tries again;
//   inside a WriteBatch it fails the whole batch (its commit undoes every write of it and reports
//   false), so that the step that batched it can put its objects back as stored. SetFlatEndTime
//   is the one write that lets its errors through;
// - a lookup that finds nothing returns -1; a load that finds nothing sets the target's Id to -1;
// - once a transaction of its writes is committed (a WriteBatch, or a write on its own), it tells
//   what the transaction changed (dataChanged, rowChanged, settingsChanged); a transaction undone
//   tells nothing.
// Texts are compared without regard to letter case by the database, so "JÖRG" finds "jörg";
// callers compare the found name exactly where that matters.
class TkxDataSet : public QObject
{
    Q_OBJECT

public:
    // Every "now" (creation dates, expiry, flat-rate ends) comes from clock.
    explicit TkxDataSet(const Clock &clock, QObject *parent = nullptr);
    ~TkxDataSet() override;

    // The connection is not owned. Assigning one hooks its connect and disconnect; the data set
    // forgets a connection that is destroyed.
    TDBConnection *DBConnection() const { return m_connection; }
    void setDBConnection(TDBConnection *connection);
    // True opens the connection (throwing as TDBConnection::setConnected does), false closes it.
    // Becomes false by itself when the connection closes.
    bool Active() const { return m_active; }
    void setActive(bool value);
    // EmployeeID of the employee logged in at the console, written into every AdminID column.
    int AdminId() const { return m_adminId; }
    void setAdminId(int value) { m_adminId = value; }

    // The folder of the profile and tariff documents; the XML columns of ProfileGrps and
    // SessionPricing name files in it.
    QString ProfileFolder() const { return m_profileFolder; }
    void setProfileFolder(const QString &value) { m_profileFolder = value; }
    // The document a configuration falls back to when its file cannot be read; empty stands for
    // the shipped default document.
    QStringList DefaultXML() const { return m_defaultXML; }
    void setDefaultXML(const QStringList &value)
    {
        m_defaultXML = value;
        m_documents.clear();
    }

    bool IsConnected() const;

    // What the writes asked of the data set so far came to, whether they ran or not: a step that
    // compares the tally before and after itself knows whether it touched the database, and how
    // much money its receipts, open items and orders named.
    struct WriteTally
    {
        quint64 writes = 0;
        Currency amount;
    };
    const WriteTally &Tally() const { return m_tally; }
    // Why the last WriteBatch that failed was not stored, as the database said it.
    const QString &StoreError() const { return m_storeError; }

    // A configuration document that falls back to DefaultXML.
    TKorvaneDocument NewConfigurationDocument() const;

    // Refills the product and flat-rate caches when connected; a failure leaves a cache as it was.
    virtual void RefreshCaches();

    // Station configurations. A missing tariff or profile row gives the blank configuration (every
    // flag false, every number 0, every text empty); a missing or unreadable file DefaultXML.
    // The tariff of the row's document; Target stays as it was without a row. Billable only when
    // the document's billing section is enabled.
    virtual void LoadSessionPricing(int pricingId, TSessionPricing &target);
    // The billing section of the tariff's document, its tariff Billable only when it is enabled.
    virtual void LoadTallyra(int pricingId, TTallyra &target);
    // The document a station receives: its profile with its name, its active flag and its tariff.
    virtual void BuildConfiguration(int profileId, int pricingId, QString &xmlText, bool active, const QString &clientName);
    // BuildConfiguration for the station's row, with its prepaid tariff; XmlText unchanged without
    // a row.
    virtual void GetClientConfiguration(int clientId, QString &xmlText);

    // While one is alive, BuildConfiguration writes each document once per profile, tariff and
    // active flag and sets every station's name into it: for passes over all stations, during
    // which no profile, tariff or setting changes.
    class ConfigurationReuse final
    {
    public:
        explicit ConfigurationReuse(TkxDataSet &dataSet);
        ~ConfigurationReuse();
        ConfigurationReuse(const ConfigurationReuse &) = delete;
        ConfigurationReuse &operator=(const ConfigurationReuse &) = delete;

    private:
        TkxDataSet &m_dataSet;
    };

    // Stations.
    void LoadClients(TClientItems &items);
    void LoadClient(int clientId, TClientItem &item);
    // Inserts the station and sets Item.Id to its new ClientID.
    void AddClient(TClientItem &item);

    // User accounts.
    AccountState CheckUserAccount(int userId);
    void LoadUser(int userId, TUserItem &item);
    void LoadUserByName(const QString &userName, TUserItem &item);
    int FindUserId(const QString &userName);
    // Writes the row only when a value differs from it. A writer that stores the same account
    // again and again keeps a stamp, which spares it even the compare while nothing changed.
    void UpdateUser(const TUserItem &item, AccountRowStamp *stamp = nullptr);
    // Writes the row, or inserts one (and sets Item.Id) when there is none; leaves the login times.
    void SaveUser(TUserItem &item);
    // Stores a password as PasswordHash made it, and nothing else of the row.
    void UpdateUserPassword(int userId, const QString &password);
    // A new active account from a station's form, unless the name is taken. Data.Password is the
    // password as the station sent it; the row keeps its PasswordHash.
    bool CreateUserAccount(const TAccountDataRec &data);

    // Prepaid codes.
    AccountState CheckCodeAccount(int codeId);
    void LoadCode(int codeId, TCodeItem &item);
    int FindCodeId(const QString &code);
    Currency GetCodeCredit(const QString &code);
    void LoadCodeByCode(const QString &code, TCodeItem &item);
    // Writes the row only when a value differs from it; the stamp as for UpdateUser.
    void UpdateCode(const TCodeItem &item, AccountRowStamp *stamp = nullptr);
    // A new code worth Credit in the code list GroupName (created on first use). Code receives the
    // new code; on failure it stays as it was.
    void CreateTicketCode(const QString &groupName, QString &code, Currency credit);
    // The codes not sold yet, for the cash desk's pick list; by code.
    void LoadUnsoldCodes(QList<UnsoldCodeRow> &list);

    // Employees.
    void LoadEmployee(int employeeId, TEmployeeItem &item);
    void LoadEmployeeByName(const QString &userName, TEmployeeItem &item);
    int FindEmployeeId(const QString &userName);
    // Every employee's id and user name, in table order (by EmployeeID).
    void LoadEmployeeNames(QList<EmployeeNameRow> &list);
    // Stores a password as PasswordHash made it, and nothing else of the row.
    void UpdateEmployeePassword(int employeeId, const QString &password);

    // Sessions and their history.
    void LoadStationSession(int clientId, TSessionItem &item);
    // Inserts the session and sets Item.Id to its new SessionID.
    void AddSession(TSessionItem &item);
    // Writes the row only when a value differs; EndTime is stored moved up to a whole number of
    // minutes after StartTime, so that a running session is written about once a minute, and
    // exactly once the session is logged out. The stamp as for UpdateUser.
    void UpdateSession(const TSessionItem &item, SessionRowStamp *stamp = nullptr);
    void DeleteSession(const TSessionItem &item);
    // Moves a running session to another station.
    void MoveSession(int sessionId, int clientId);
    void SaveSessionHistory(const TLogHistoryRec &rec);
    void LoadLogHistory(int accountId, TSessionType sessionType, TLogHistoryList &list);

    // Receipts and sales.
    // Stores the receipt and sets its ReceiptID.
    void AddReceipt(TReceipt &receipt);
    // Stores the line and sets Item.Id; a product line takes its quantity from stock.
    void AddTransaction(TSaleItem &item);
    void LoadDebitSales(int sessionId, TSaleItems &items);
    void AddDebitSale(int sessionId, TSaleItem &item);
    // The account's statement: what was bought with its credit (negative) and the credit it was
    // paid in cash or otherwise; open debit items never.
    void LoadAccountSales(TAccountType accountType, int accountId, TSaleList &list);
    // The same statement for a session without account.
    void LoadSessionReceiptSales(int clientId, int sessionId, TSaleList &list);
    // The account's statement with each line's VAT and employee, for its overview.
    void LoadAccountStatement(TAccountType accountType, int accountId, QList<AccountStatementRow> &rows);
    // The transactions of a receipt in their order, with its date and pay type; Amount as stored.
    void LoadReceiptTransactions(int receiptId, TSaleList &list);
    // Appends the session's print jobs: the billed ones, then the open ones. A database error ends
    // the list where it stands.
    void LoadSessionPrintJobs(int sessionId, TSaleList &list);

    // Orders from stations.
    // Stores the lines as one new order.
    void AddOrder(int sessionId, const TOrderList &lines);
    void LoadSessionOrders(int sessionId, TSaleList &list);
    void LoadOrder(int orderId, TSaleList &list);
    void DeleteSessionOrders(int sessionId);
    void DeleteOrder(int orderId);
    // The order list: one row per order of a session that is running, by station name.
    void LoadOrderList(QList<OrderListRow> &list);
    // Deletes one order of one session, as the operator does from the order list.
    void DeleteSessionOrder(int orderId, int sessionId);

    // Products and taxes.
    // The tax's percentage as Currency (19 % is 19.0000); 0 when there is no such tax.
    Currency GetTaxPercent(int taxId);
    // Appends every tax percentage as decimal text ("19", "7.5").
    void GetTaxPercents(QStringList &strings);
    void GetProductGroupName(int prodGrpId, QString &name);
    // Rec stays as it was when there is no such product.
    void LoadProduct(int prodId, TProductRec &rec);
    std::optional<TProductRec> FindProduct(int prodId);
    void LoadProductList(TProductList &list);
    // The products offered for sale (Show), of group ProdGrpID or, with -1, of every group; by name.
    void LoadProductsForSale(int prodGrpId, TProductList &list);
    // Every product group, by name.
    void LoadProductGroups(QList<ProductGroupRow> &list);
    // The products of group ProdGrpID, offered for sale or not, as the products window edits them;
    // by name.
    void LoadGroupProducts(int prodGrpId, QList<ProductRow> &list);
    // Every tax, in table order.
    void LoadTaxes(QList<TaxRow> &list);
    int CountGroupProducts(int prodGrpId);
    // The products window's writes: a row whose key is 0 is inserted and receives its key, any
    // other is written over its stored row. False when nothing was stored (the row is gone, or
    // the write failed). They leave the product cache to RefreshProductList.
    bool SaveProduct(ProductRow &row);
    bool DeleteProduct(int prodId);
    bool SaveProductGroup(ProductGroupRow &row);
    // Only a group without products is deleted.
    bool DeleteProductGroup(int prodGrpId);
    // Refills the product cache; errors leave it as it was.
    void RefreshProductList();
    // The cached product list.
    void GetProductList(TProductList &list) const;
    // Takes Count from the stock (never below 0) and raises lowProductInventory when this takes the
    // stock from above the product's warning level to the level or below, once that is stored:
    // inside a WriteBatch when the batch commits, never when it fails.
    void TakeFromStock(int prodId, int count);

    // Flat rates. Kind is atUser or atCode; any other kind does nothing.
    void GetFlatEndTime(TAccountType kind, int accountId, TFlatEndInfo &info);
    // Lets its errors through: the caller must not start a flat session it could not record.
    void SetFlatEndTime(TAccountType kind, int accountId, const TFlatEndInfo &info);
    void ClearUserFlat(int userId);
    void ClearCodeFlat(int codeId);
    void GetAccountFlatId(TAccountType kind, int accountId, TAccountFlatId &id);
    void LoadFlatRate(const QString &flatId, TFlatRateInfo &info);
    void LoadFlatRateList(TFlatPricingList &list);
    // The cached flat-rate list.
    void GetFlatRateList(TFlatPricingList &list) const;
    int GetFlatRateCount();

    // Settings.
    void LoadServerSettings(TServerSettingRec &rec);

signals:
    void afterDBConnect();
    void lowProductInventory(const TProductRec &product);
    // What one commit of the data set's writes changed, once it is stored.
    void dataChanged(const DataChanges &changes);
    // The same, row by row: the table as the schema names it, the row's INTEGER PRIMARY KEY, or
    // DataChanges::WholeTable when the commit changed too many rows of the table to name them.
    void rowChanged(const QString &table, qint64 rowId);
    // A commit changed the Setting row or a tax, of which the server's settings are read.
    void settingsChanged();

protected:
    // After every connect: raises afterDBConnect, then fills the caches.
    virtual void DoAfterDBConnect();
    // Adds what the stations of this data set receive beyond profile and tariff; nothing here.
    virtual void CompleteConfiguration(TKorvane &configuration);

    SQLite::Database &db() const;
    WrittenRows &writtenRows() const;
    const Clock &clock() const { return m_clock; }
    // Runs a write: nothing while not connected; all of its statements or none of them (it runs in
    // a savepoint of its own, inside the open WriteBatch if there is one). Its errors are dropped:
    // on its own logged with the operation's name; inside a batch they fail the batch, and the
    // batch's later writes do not run. False when it did not run to its end.
    bool Write(const char *operation, const std::function<void(SQLite::Database &)> &body);
    // Writes the fields into the row (key column the table's INTEGER PRIMARY KEY) where they
    // differ from it, as a Write. A row known to hold them already costs no statement at all: the
    // rows of running sessions and their accounts are saved every second and change about once
    // a minute. The write that the row is remembered from (WrittenRows), 0 when none is.
    quint64 UpdateRow(const char *operation, const char *table, const Sql::Fields &fields, const char *keyColumn, qint64 key);
    // UpdateRow for a writer with a stamp: nothing at all while the stamp vouches for the values,
    // else the row that makeFields builds from them, and the stamp then tells what was stored.
    template<typename Values, typename MakeFields>
    void UpdateStampedRow(const char *operation, const char *table, RowStamp<Values> *stamp, const Values &values, const MakeFields &makeFields,
                          const char *keyColumn, qint64 key);

private:
    friend class WriteBatch;
    // Opens the transaction of the WriteBatch in progress before its first write.
    void JoinBatch();
    // Commits the transaction of the outermost WriteBatch, if it wrote anything; false when a
    // write of it or the commit failed, and every write of it was undone.
    bool CommitBatch();
    // At the start of a transaction of the data set: the changes the connection saw before were
    // stored or undone by others, and are not this transaction's to tell.
    void StartTrackingChanges();
    // After a write or batch was stored: tells what the transaction changed once it is committed,
    // nothing while it runs inside a transaction someone else opened.
    void AnnounceCommitted();
    // Counts money that a write names into the tally.
    void TallyAmount(Currency amount) { m_tally.amount += amount; }
    // Whether the row is still remembered from that write.
    bool HoldsWrite(const char *table, qint64 key, quint64 write) const;

    AccountState CheckAccount(TAccountType kind, int accountId);
    // Loads the document file named in the XML column of the statement's first row; false without
    // a row.
    bool LoadDocumentOf(const char *sql, int key, TKorvaneDocument &document);
    TKorvaneDocument::TextForAnyClient ConfigurationText(int profileId, int pricingId, bool active);
    // The statement lines of the condition's account or session, in booking order; the target is
    // replaced only when every row was read.
    void LoadStatement(const char *condition, int first, int second, QList<AccountStatementRow> &rows);
    void LoadOrderLines(const char *sql, int id, TSaleList &list);

    const Clock &m_clock;
    QPointer<TDBConnection> m_connection;
    QMetaObject::Connection m_afterConnect;
    QMetaObject::Connection m_afterDisconnect;
    bool m_active = false;
    int m_batchDepth = 0;
    bool m_batchOpen = false;
    // A write of the batch in progress failed: the batch commits nothing.
    bool m_batchFailed = false;
    QString m_storeError;
    WriteTally m_tally;
    // WriteBatch::whenStored of the batches in progress, run when the outermost ends.
    std::vector<std::function<void(bool)>> m_whenStored;
    int m_adminId = 0;
    QString m_profileFolder;
    QStringList m_defaultXML;
    DocumentFileCache m_documents;
    int m_configurationReuses = 0;
    std::map<std::tuple<int, int, bool>, TKorvaneDocument::TextForAnyClient> m_reusedConfigurations;
    TProductList m_products;
    TFlatPricingList m_flatRates;
};

template<typename Values, typename MakeFields>
void TkxDataSet::UpdateStampedRow(const char *operation, const char *table, RowStamp<Values> *stamp, const Values &values, const MakeFields &makeFields,
                                  const char *keyColumn, qint64 key)
{
    if (stamp && stamp->write != 0 && stamp->values == values && HoldsWrite(table, key, stamp->write))
        return;
    const quint64 write = UpdateRow(operation, table, makeFields(), keyColumn, key);
    if (stamp)
        *stamp = {values, write};
}
