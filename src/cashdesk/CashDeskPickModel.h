#pragma once

#include "data/DataRecords.h"

#include <QAbstractTableModel>

class CashDeskModel;
class Languages;

// A pick list of the cash desk: the products offered for sale (of one group or, -1, of all) with
// their price and stock, or the prepaid codes that are neither sold nor on a line, with their value.
// Read anew by reload(); the code list also follows the lines, which take codes from it and give
// them back.
class CashDeskPickModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class Kind { Products, Codes };
    enum Column { NameColumn, ValueColumn, StockColumn };

    CashDeskPickModel(Kind kind, const CashDeskModel &desk, const Languages &languages, QObject *parent = nullptr);

    // prodGrpId: the product group shown; codes have no groups.
    void reload(int prodGrpId = -1);
    const TProductRec &product(int row) const { return m_products.at(row); }
    const UnsoldCodeRow &code(int row) const { return m_codes.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The headers in the current language.
    void retranslate();

private:
    Kind m_kind;
    const CashDeskModel &m_desk;
    const Languages &m_languages;
    int m_prodGrpId = -1;
    TProductList m_products;
    QList<UnsoldCodeRow> m_codes;
};
