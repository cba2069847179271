// TkxDataSet: product orders sent by stations (table Orders).

#include "data/TkxDataSet.h"

#include "data/Sql.h"

void TkxDataSet::AddOrder(int sessionId, const TOrderList &lines)
{
    // Each line's amount is tallied before the write and whatever its outcome.
    for (const TOrderRec &line : lines)
        TallyAmount(line.Price.get() * int(line.Quantity));
    Write("AddOrder", [&](SQLite::Database &database) {
        // One writer (this program) and one write, all rows or none: the next number is free. An
        // empty table starts at 0.
        const int orderId = Sql::firstInteger(database, "SELECT MAX(OrderID) + 1 FROM Orders", {}, 0);
        // Every line gets the same OrderID: with a highest OrderID of 4, a two-line order writes
        // both rows as order 5.
        for (const TOrderRec &line : lines) {
            const int quantity = line.Quantity;
            Sql::insert(database, "Orders",
                        {{"SessionID", sessionId},
                         {"OrderID", orderId},
                         {"ProdID", int(line.ProdID)},
                         {"ProdName", line.ProdName.text()},
                         {"Quantity", quantity},
                         // Exact: the order's reader refused lines beyond one transaction's range.
                         {"Amount", line.Price.get() * quantity},
                         {"PercentVAT", Sql::Value::percent(line.PercentVAT)}});
        }
    });
}

void TkxDataSet::LoadSessionOrders(int sessionId, TSaleList &list)
{
    // Ordered by rowid, so lines come back in the order they were inserted.
    LoadOrderLines("SELECT ProdName, ProdID, Quantity, PercentVAT, Amount FROM Orders WHERE SessionID = ? ORDER BY rowid", sessionId, list);
}

void TkxDataSet::LoadOrder(int orderId, TSaleList &list)
{
    LoadOrderLines("SELECT ProdName, ProdID, Quantity, PercentVAT, Amount FROM Orders WHERE OrderID = ? ORDER BY rowid", orderId, list);
}

void TkxDataSet::LoadOrderLines(const char *sql, int id, TSaleList &list)
{
    if (!IsConnected())
        return;
    // Built locally and assigned at the end; when not connected, list keeps its old lines.
    TSaleList lines;
    Sql::forEachRow(db(), sql, {id}, [&](const SQLite::Statement &row) {
        TSaleRec &line = lines.emplace_back();
        line.WareName = Sql::text(row.getColumn(0));
        // Orders hold only products, so every line is marked as one.
        line.WareType = TWareType::wtProduct;
        line.WareID = Sql::integer(row.getColumn(1));
        line.Quantity = Sql::integer(row.getColumn(2));
        line.PercentVAT = Sql::percent(row.getColumn(3));
        line.Amount = Sql::money(row.getColumn(4));
    });
    list = lines;
}

void TkxDataSet::DeleteSessionOrders(int sessionId)
{
    Write("DeleteSessionOrders", [&](SQLite::Database &database) { Sql::exec(database, "DELETE FROM Orders WHERE SessionID = ?", {sessionId}); });
}

void TkxDataSet::DeleteOrder(int orderId)
{
    // Removes the order's lines in every session; DeleteSessionOrder limits this to one session.
    Write("DeleteOrder", [&](SQLite::Database &database) { Sql::exec(database, "DELETE FROM Orders WHERE OrderID = ?", {orderId}); });
}

void TkxDataSet::LoadOrderList(QList<OrderListRow> &list)
{
    if (!IsConnected())
        return;
    // Orders of sessions that have ended have no row in Sessions and drop out.
    constexpr char sql[] =
        "SELECT o.SessionID, o.OrderID, s.ClientID, c.ClientName, SUM(o.Amount)"
        " FROM Orders o INNER JOIN Sessions s ON s.SessionID = o.SessionID INNER JOIN Clients c ON c.ClientID = s.ClientID"
        " GROUP BY o.SessionID, o.OrderID ORDER BY c.ClientName, o.OrderID";
    QList<OrderListRow> rows;
    Sql::forEachRow(db(), sql, {}, [&](const SQLite::Statement &row) {
        // The fifth column is one order's total: lines of 3.00 and 2.50 in order 5 of a session
        // give one row of 5.50.
        rows.append({Sql::integer(row.getColumn(0)), Sql::integer(row.getColumn(1)), Sql::integer(row.getColumn(2)),
                     Sql::text(row.getColumn(3)), Sql::money(row.getColumn(4))});
    });
    list = rows;
}

void TkxDataSet::DeleteSessionOrder(int orderId, int sessionId)
{
    Write("DeleteSessionOrder", [&](SQLite::Database &database) {
        // Both keys must match, so an order id from another session deletes nothing.
        Sql::exec(database, "DELETE FROM Orders WHERE OrderID = ? AND SessionID = ?", {orderId, sessionId});
    });
}
