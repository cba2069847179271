/*
 * Presents the orders the data set lists as a three-column table for Qt views, and acts on them by
 * row. requery swaps in a freshly read list under a model reset and picks the row to select by
 * order ID. deleteOrder and applyOrder look up the row's order and call the data set or the
 * order's station; deleteOrder then requeries. Rows are indexes into m_orders, so a row the window
 * holds is meaningful only until the next requery.
 */
#include "console/OrdersModel.h"

#include "console/MoneyFormat.h"

#include "data/TkxDataSet.h"
#include "server/TClient.h"
#include "server/TServer.h"

#include <exception>

OrdersModel::OrdersModel(TServer &server, QObject *parent) : QAbstractTableModel(parent), m_server(server)
{
    setObjectName(QStringLiteral("qrOrders"));
}

int OrdersModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_orders.size());
}

int OrdersModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OrdersModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes, rows or columns out of range, and indexes with a parent before
    // m_orders is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OrderListRow &row = m_orders.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case OrderIdColumn:
            return row.OrderID;
        case StationNameColumn:
            return row.ClientName;
        case TotalColumn:
            // The format is built anew on each call, so totals follow the server's current
            // settings and whether it is active.
            return MoneyFormat::of(m_server).grouped(row.Total);
        }
    }
    // The order number and the total are right-aligned; the station name keeps the view's default
    // alignment.
    if (role == Qt::TextAlignmentRole && index.column() != StationNameColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant OrdersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections with no text, including every section before setHeaderTexts, fall back to the base
    // class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headerTexts.size())
        return m_headerTexts.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void OrdersModel::setHeaderTexts(const QStringList &texts)
{
    m_headerTexts = texts;
    // Every column is signalled, so views repaint all titles even when fewer texts than columns
    // were given.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int OrdersModel::requery(int currentRow)
{
    // Order numbers start at 0: -1 is no order.
    const int shownOrder = hasRow(currentRow) ? m_orders.at(currentRow).OrderID : -1;
    QList<OrderListRow> orders;
    // Without a data set the list stays empty and requery returns -1.
    if (TkxDataSet *dataSet = m_server.DataSet()) {
        try {
            dataSet->LoadOrderList(orders);
        } catch (const std::exception &error) {
            // The list waits for the next event that rereads it.
            qWarning("The orders could not be read: %s", error.what());
            orders.clear();
        }
    }
    // The reset makes views drop every index into the old list; shownOrder was taken before it for
    // that reason.
    beginResetModel();
    m_orders = std::move(orders);
    endResetModel();

    if (m_orders.isEmpty())
        return -1;
    // With IDs 5, 7, 9 and currentRow 1, shownOrder is 7; a reread list 9, 7 returns 1; if 7 is
    // gone it returns 0.
    for (qsizetype row = 0; row < m_orders.size(); ++row) {
        if (m_orders.at(row).OrderID == shownOrder)
            return int(row);
    }
    return 0;
}

int OrdersModel::deleteOrder(int row)
{
    TkxDataSet *dataSet = m_server.DataSet();
    // A write that fails is logged by the data set; the order then stays listed.
    if (hasRow(row) && dataSet)
        dataSet->DeleteSessionOrder(m_orders.at(row).OrderID, m_orders.at(row).SessionID);
    // The deleted order's ID is no longer listed, so requery returns 0 (or -1 when none remain);
    // if the delete failed, the same order is found and reselected.
    return requery(row);
}

OperationResult OrdersModel::applyOrder(int row)
{
    if (!hasRow(row))
        return OperationResult::failed(QStringLiteral("no order is selected"));
    const int orderId = m_orders.at(row).OrderID;
    // The order's station is found by its client ID; when none is found, the result fails with a
    // text instead of calling BillOrder.
    TClient *client = m_server.FindClientById(m_orders.at(row).ClientID);
    const OperationResult result = client ? client->BillOrder(orderId) : OperationResult::failed(QStringLiteral("the order's station is gone"));
    if (!result)
        qWarning("Order %d could not be billed: %s", orderId, qUtf8Printable(result.Error));
    return result;
}
