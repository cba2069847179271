#pragma once

#include <QPixmap>
#include <QTreeView>

// The main window's live station lists (tlClients, tlTicketStation) over a StationRowsModel: a flat
// list of rows 25 pixels high, selected whole and several at a time, each cell drawn from the
// texts the model keeps, coloured by the row's state, the first column with the station's
// connected or disconnected icon. The owner gives it its objectName.
class StationListView final : public QTreeView
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 25;
    static constexpr int HeaderHeight = 24;

    explicit StationListView(QWidget *parent = nullptr);

    // Also sizes the columns: the first and the bold one wider, the last one filling the rest.
    void setModel(QAbstractItemModel *model) override;

private:
    void sizeColumns();
};
