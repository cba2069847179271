/*
 * Serves one of two cash desk pick lists as a flat table: products with name, price and stock, or
 * free codes with code and credit. Rows are copied from the CashDeskModel on reload() and read
 * from that copy afterwards, and money is written through the desk's MoneyText so it follows the
 * console's format. A code list reloads itself whenever the desk's lines change, because adding or
 * removing a code line changes which codes are free.
 */
#include "cashdesk/CashDeskPickModel.h"

#include "cashdesk/CashDeskModel.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

CashDeskPickModel::CashDeskPickModel(Kind kind, const CashDeskModel &desk, const Languages &languages, QObject *parent)
    : QAbstractTableModel(parent), m_kind(kind), m_desk(desk), m_languages(languages)
{
    // Only the code list follows the lines; a product list changes only when reload() is called
    // with its group.
    if (kind == Kind::Codes)
        connect(&desk, &CashDeskModel::linesChanged, this, [this] { reload(); });
}

void CashDeskPickModel::reload(int prodGrpId)
{
    beginResetModel();
    m_prodGrpId = prodGrpId;
    // A closed desk gives an empty list without asking it, since it holds no sales object then.
    if (m_kind == Kind::Products)
        m_products = m_desk.IsOpen() ? m_desk.Products(prodGrpId) : TProductList();
    else
        m_codes = m_desk.IsOpen() ? m_desk.Codes() : QList<UnsoldCodeRow>();
    endResetModel();
}

int CashDeskPickModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_kind == Kind::Products ? m_products.size() : m_codes.size());
}

int CashDeskPickModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Codes have two columns (code and credit); products have a third for stock.
    return m_kind == Kind::Products ? StockColumn + 1 : ValueColumn + 1;
}

QVariant CashDeskPickModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // For both kinds, every column except the name is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() != NameColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (m_kind == Kind::Codes) {
        const UnsoldCodeRow &row = m_codes.at(index.row());
        // For codes, the name column shows the code itself and any other column shows its credit.
        return index.column() == NameColumn ? row.Code : m_desk.MoneyText(row.Credit);
    }
    const TProductRec &row = m_products.at(index.row());
    switch (index.column()) {
    case NameColumn: return row.ProdName.text();
    case ValueColumn: return m_desk.MoneyText(row.Price);
    case StockColumn: return qint32(row.Quantity);
    default: return {};
    }
}

QVariant CashDeskPickModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const bool products = m_kind == Kind::Products;
    switch (section) {
    case NameColumn: return m_languages.languageText(products ? Texts::CashDesk::ProductColumn : Texts::CashDesk::CodeColumn);
    case ValueColumn: return m_languages.languageText(products ? Texts::CashDesk::PriceColumn : Texts::CashDesk::CodeCreditColumn);
    // A code list has no stock column, so it gets no title.
    case StockColumn: return products ? QVariant(m_languages.languageText(Texts::CashDesk::StockColumn)) : QVariant();
    default: return {};
    }
}

void CashDeskPickModel::retranslate()
{
    // Only the titles depend on the language; the rows hold names and money and are left as they
    // are.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}
