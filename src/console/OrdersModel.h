#pragma once

#include "base/OperationResult.h"
#include "data/DataRecords.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class TServer;

// The orders page's list (qrOrders): one row per order of a running session, by station name,
// read from the server's data set. The window rereads it on the server's events (requery) and
// selects the row requery returns; it applies and deletes the selected order through it.
class OrdersModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrdersModel)

public:
    enum Column { OrderIdColumn, StationNameColumn, TotalColumn, ColumnCount };

    explicit OrdersModel(TServer &server, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The column titles in column order, set by the window in its language; none until then.
    void setHeaderTexts(const QStringList &texts);

    // The order of a row, which must exist.
    const OrderListRow &order(int row) const { return m_orders.at(row); }

    // Reads the orders again. Returns the row to select: that of the order shown at currentRow,
    // else the first; -1 when there is none. An error reading leaves the list empty.
    int requery(int currentRow = -1);
    // Deletes the order of the row (its lines of its session), then requeries: the row to select.
    int deleteOrder(int row);
    // Bills the order of the row on its station (TClient::BillOrder): the cash desk opens on it.
    // Fails when the station or its session is gone; the order stays listed until the server tells
    // that it was billed.
    OperationResult applyOrder(int row);

private:
    bool hasRow(int row) const { return row >= 0 && row < m_orders.size(); }

    TServer &m_server;
    QList<OrderListRow> m_orders;
    QStringList m_headerTexts;
};
