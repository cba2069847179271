#pragma once

#include <QList>

#include <utility>

class QBoxLayout;
class QDialog;
class QLabel;
class QTreeView;
class SaleLinesModel;
class TServer;

// The grid of the receipt and statement windows over their model: the description column takes
// the room, every money column is as wide as its total in the footer, which lines up under it.
// The totals layout ends with the labels of the money columns' totals, in column order.
void SetUpSaleLinesGrid(QTreeView &grid, SaleLinesModel &model, int stretchColumn, QBoxLayout &totalsLayout,
                        const QList<std::pair<int, QLabel *>> &totals);

// Money in the grid and its totals is written as the console's money display format says, with
// thousands separators.
void ApplyMoneyFormat(SaleLinesModel &model, const TServer &server);

// Shows the window, not modal, in front, with the focus on the grid's first line.
void ShowAtFirstLine(QDialog &window, QTreeView &grid);
