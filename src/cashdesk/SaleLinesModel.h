#pragma once

#include "base/Currency.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <functional>

// The read-only table of booked lines that the receipt and statement windows show: column titles
// set by the window in its language, money written as the window's display format says and
// aligned to the right. A model of its own supplies the rows and their texts.
class SaleLinesModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaleLinesModel)

public:
    using MoneyText = std::function<QString(Currency)>;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The column titles in column order, in the language the lines are to be named in; none until
    // set.
    void setHeaderTexts(const QStringList &texts);
    // How amounts are written; until set, with two decimals.
    void setMoneyText(MoneyText money);
    QString moneyText(Currency amount) const { return m_money(amount); }

protected:
    SaleLinesModel(int columnCount, QList<int> moneyColumns, QObject *parent);

    virtual int lineCount() const = 0;
    virtual QString text(int row, int column) const = 0;
    // The rows were read anew: call around replacing them.
    void beginReload() { beginResetModel(); }
    void endReload() { endResetModel(); }

private:
    void textsChanged();

    int m_columnCount;
    QList<int> m_moneyColumns;
    QStringList m_headerTexts;
    MoneyText m_money;
};
