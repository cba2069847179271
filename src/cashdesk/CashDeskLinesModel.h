#pragma once

#include <QAbstractTableModel>

class CashDeskModel;
class Languages;

// The lines of the sale at the cash desk as its window lists them: the display name, the VAT the
// line contains and its amount, in the console's money format. Follows the cash desk's lines.
class CashDeskLinesModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { DescriptionColumn, VatColumn, AmountColumn, ColumnCount };

    CashDeskLinesModel(const CashDeskModel &desk, const Languages &languages, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The headers in the current language.
    void retranslate();

private:
    const CashDeskModel &m_desk;
    const Languages &m_languages;
};
