// The station list as the main window shows it, drawn on the offscreen platform.

#include "gui/main/StationListView.h"

#include "console/StationListModel.h"

#include "console/ConsoleServer.h"

#include <QHeaderView>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The test turns one station inactive in the database and starts a post-paid session on the other.
// It then checks the header, the row heights and the row colours of the drawn view, before and
// after the second row is selected.
TEST(StationListViewTest, DrawsRowsOfTheirStateUnderABlueHeader)
{
    ConsoleServer console;
    ASSERT_EQ(console.error(), QString());
    TClient &idle = console.arrive(QStringLiteral("PC-01"));
    TClient &running = console.arrive(QStringLiteral("PC-02"));
    running.StartPostPaid();
    // The first station is made inactive through SQL. RefreshSettings follows so that the server's
    // list reflects the changed row before the model is built from it.
    console.sql("UPDATE Clients SET Active = 0 WHERE ClientID = ?", idle.ClientId());
    console.server().RefreshSettings();
    StationListModel model(console.server(), console.languages(), console.notifications(), QLocale::c());
    StationListView view;
    view.setObjectName(QStringLiteral("tlClients"));
    view.setModel(&model);
    view.resize(640, 200);
    view.show();

    // grab() draws the whole view, header included, into one image. Points from the header and
    // from the viewport must therefore be mapped into the view's coordinates before sampling.
    QImage drawn = view.grab().toImage();
    // Points of the rows are the viewport's.
    const auto colourAt = [&](QPoint at) { return drawn.pixelColor(view.viewport()->mapTo(&view, at)); };
    // Both rects come from the start-time column. The offset (-1, 1) used below samples one pixel
    // in from that cell's right and top edges.
    const QRect first = view.visualRect(model.index(0, StationListModel::colStartTime));
    const QRect second = view.visualRect(model.index(1, StationListModel::colStartTime));
    EXPECT_EQ(view.header()->height(), StationListView::HeaderHeight);
    // sectionPosition(1) + 1 at height 1 samples just inside the header's second section. The
    // point is mapped from the header to the view, since the image is the whole view.
    EXPECT_EQ(drawn.pixelColor(view.header()->mapTo(&view, QPoint(view.header()->sectionPosition(1) + 1, 1))), QColor(87, 139, 187));
    EXPECT_EQ(first.height(), StationListView::RowHeight);
    EXPECT_EQ(colourAt(first.topRight() + QPoint(-1, 1)), QColor(207, 177, 206));
    EXPECT_EQ(colourAt(second.topRight() + QPoint(-1, 1)), QColor(Qt::white));
    // bottomRight() is the cell's last pixel row. The test expects its colour to differ from the
    // white fill one row of pixels higher.
    EXPECT_EQ(colourAt(second.bottomRight() + QPoint(-1, 0)), QColor(231, 231, 231));
    // The connected station's icon: a green screen left of its name.
    const QRect name = view.visualRect(model.index(1, StationListModel::colClientName));
    const QColor screen = colourAt(QPoint(name.left() + 8, name.center().y() - 2));
    EXPECT_GT(screen.green(), screen.red() + 40) << screen.name().toStdString();

    // The rect `second` taken before the selection is reused. This relies on selecting a row
    // leaving the row layout unchanged.
    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    drawn = view.grab().toImage();
    EXPECT_EQ(colourAt(second.topRight() + QPoint(-1, 1)), QColor(241, 216, 137));
}

} // namespace
