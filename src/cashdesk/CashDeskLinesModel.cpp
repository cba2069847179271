/*
 * Presents the cash desk's lines as a flat three-column table. Each cell is read from
 * CashDeskModel on demand, and no copy of the lines is kept. Resetting on every linesChanged keeps
 * the row count in step with the desk.
 */
#include "cashdesk/CashDeskLinesModel.h"

#include "cashdesk/CashDeskModel.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

CashDeskLinesModel::CashDeskLinesModel(const CashDeskModel &desk, const Languages &languages, QObject *parent)
    : QAbstractTableModel(parent), m_desk(desk), m_languages(languages)
{
    // A line added, replaced or removed changes the rows after it and the totals: all is shown anew.
    connect(&desk, &CashDeskModel::linesChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int CashDeskLinesModel::rowCount(const QModelIndex &parent) const
{
    // Only the invalid root has rows, which keeps the table flat.
    return parent.isValid() ? 0 : int(m_desk.Lines().size());
}

int CashDeskLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CashDeskLinesModel::data(const QModelIndex &index, int role) const
{
    // checkIndex refuses child and out-of-range indices before the row is used with at() below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Every column but the description holds money, so it is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() != DescriptionColumn)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case DescriptionColumn: return m_desk.DisplayName(index.row());
    case VatColumn: return m_desk.MoneyText(m_desk.Vat(index.row()));
    case AmountColumn: return m_desk.MoneyText(m_desk.Lines().at(index.row()).Amount);
    default: return {};
    }
}

QVariant CashDeskLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case DescriptionColumn: return m_languages.languageText(Texts::CashDesk::DescriptionColumn);
    case VatColumn: return m_languages.languageText(Texts::CashDesk::VatColumn);
    case AmountColumn: return m_languages.languageText(Texts::CashDesk::AmountColumn);
    default: return {};
    }
}

void CashDeskLinesModel::retranslate()
{
    // Asks views to read every horizontal header again; cell texts are not refreshed by this.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}
