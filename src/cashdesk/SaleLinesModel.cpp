/*
 * Implements the read-only, flat table shared by the receipt and statement windows. Derived models
 * supply lineCount() and text(), and this class answers the view's requests from them, adding
 * header titles and right alignment for the money columns. Setting new titles or a new money
 * format emits dataChanged over every cell, so views redraw their texts.
 */
#include "cashdesk/SaleLinesModel.h"

#include <QLocale>

SaleLinesModel::SaleLinesModel(int columnCount, QList<int> moneyColumns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columnCount(columnCount)
    , m_moneyColumns(std::move(moneyColumns))
    , m_money([](Currency amount) { return amount.format(QStringLiteral("0.00"), QLocale::c()); })
{
}

int SaleLinesModel::rowCount(const QModelIndex &parent) const
{
    // Only the invisible root has children, which keeps the model a flat table.
    return parent.isValid() ? 0 : lineCount();
}

int SaleLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant SaleLinesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && m_moneyColumns.contains(index.column()))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

QVariant SaleLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnCount)
        return {};
    if (role == Qt::DisplayRole)
        return m_headerTexts.value(section);
    if (role == Qt::TextAlignmentRole && m_moneyColumns.contains(section))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

void SaleLinesModel::setHeaderTexts(const QStringList &texts)
{
    m_headerTexts = texts;
    emit headerDataChanged(Qt::Horizontal, 0, m_columnCount - 1);
    // The lines' display names are in the language of the titles.
    textsChanged();
}

void SaleLinesModel::setMoneyText(MoneyText money)
{
    m_money = std::move(money);
    textsChanged();
}

void SaleLinesModel::textsChanged()
{
    // With no lines, index(0, 0) would be invalid, so nothing is emitted.
    if (lineCount() > 0)
        emit dataChanged(index(0, 0), index(lineCount() - 1, m_columnCount - 1), {Qt::DisplayRole});
}
