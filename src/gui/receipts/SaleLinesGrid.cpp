/*
 * Shared set-up for the receipt and statement grids: column sizing aligned with the totals row,
 * the money format, and showing a window at its first line.
 */
#include "gui/receipts/SaleLinesGrid.h"

#include "cashdesk/SaleLinesModel.h"
#include "console/MoneyFormat.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTreeView>

namespace {

constexpr int MoneyColumnWidth = 96;

} // namespace

void SetUpSaleLinesGrid(QTreeView &grid, SaleLinesModel &model, int stretchColumn, QBoxLayout &totalsLayout,
                        const QList<std::pair<int, QLabel *>> &totals)
{
    grid.setModel(&model);
    QHeaderView &header = *grid.header();
    // Turned off so that only stretchColumn stretches and the money columns keep their fixed
    // width.
    header.setStretchLastSection(false);
    header.setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    for (const auto &[column, label] : totals) {
        header.setSectionResizeMode(column, QHeaderView::Fixed);
        header.resizeSection(column, MoneyColumnWidth);
        label->setFixedWidth(MoneyColumnWidth);
        // The right margin of focus-frame margin plus 2 pixels lines each total's text up with the
        // cell text above it.
        label->setContentsMargins(0, 0, grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 2, 0);
    }
    // Space for the grid's frame and a vertical scroll bar at the end of the totals row, so the
    // totals stay under their columns.
    totalsLayout.addSpacing(grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width());
}

void ApplyMoneyFormat(SaleLinesModel &model, const TServer &server)
{
    // The format is captured by value at the time of the call and writes amounts grouped into
    // thousands.
    model.setMoneyText([money = MoneyFormat::of(server)](Currency amount) { return money.grouped(amount); });
}

void ShowAtFirstLine(QDialog &window, QTreeView &grid)
{
    window.show();
    window.raise();
    window.activateWindow();
    grid.setFocus();
    // On an empty model index(0, 0) is invalid, and no line becomes current.
    grid.setCurrentIndex(grid.model()->index(0, 0));
}
