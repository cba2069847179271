#pragma once

#include "data/DataRecords.h"

#include <QList>
#include <QObject>
#include <QString>

class DataChanges;
class Languages;
class TkxDataSet;
class TServer;

// The console's notice of products that sales took down to their warning level: each is named,
// with its stock, from the sale that took it there (TServer::lowProductInventory) until its stock
// is above the level again or it is deleted, in the order they came down. Later sales and the
// products window's changes update the stock it names.
class LowStockNotice final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LowStockNotice)

public:
    LowStockNotice(TServer &server, TkxDataSet &dataSet, const Languages &languages, QObject *parent = nullptr);

    const QList<TProductRec> &Products() const { return m_products; }
    // The notice in the current language; empty while no product is named.
    QString text() const;

signals:
    void changed();

private:
    void ProductLow(const TProductRec &product);
    void DataChanged(const DataChanges &changes);
    // Reads the product again: false when it is gone or its stock is above the level again.
    bool StillLow(TProductRec &product);

    TkxDataSet &m_dataSet;
    const Languages &m_languages;
    QList<TProductRec> m_products;
};
