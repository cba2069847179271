#include "gui/main/StationListView.h"

#include "console/StationRowsModel.h"

#include <QHeaderView>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace {

const QColor SelectedBackground(241, 216, 137);
const QColor InactiveBackground(207, 177, 206);
const QColor LoggedOutBackground(236, 153, 153);
const QColor NormalBackground(Qt::white);
const QColor RowLine(231, 231, 231);
const QColor HeaderBackground(87, 139, 187);
const QColor HeaderSeparator(70, 115, 158);

// Where a cell's text starts, right of the cell's start, and below its top.
constexpr int TextLeft = 2;
constexpr int TextTop = 4;
// The first column's icon, from the cell's left; its text starts this much further.
constexpr int IconLeft = 2;
constexpr int IconSpace = 18;
constexpr int RowLineWidth = 2;
// Shaped texts kept: several screens full of cells.
constexpr qsizetype MaxShaped = 4096;

// Widths of the columns in average characters: the station's name and the bold column (the kind of
// session with an account's name) wider.
constexpr int NarrowColumn = 11;
constexpr int NameColumn = 20;
constexpr int StrongColumn = 32;

// Draws a cell from what the model keeps: nothing is formatted or looked up while drawing.
class StationRowDelegate final : public QStyledItemDelegate
{
public:
    explicit StationRowDelegate(QObject *parent)
        : QStyledItemDelegate(parent)
        , m_connected(QStringLiteral(":/icons/Connected.png"))
        , m_disconnected(QStringLiteral(":/icons/Disconnected.png"))
    {
        m_bold.setBold(true);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect cell = option.rect;
        painter->fillRect(cell, background(option, index));
        QRect text = cell;
        if (index.column() == 0) {
            const QPixmap &icon = index.data(StationRowsModel::ConnectedRole).toBool() ? m_connected : m_disconnected;
            painter->drawPixmap(cell.left() + IconLeft, cell.top() + (cell.height() - RowLineWidth - icon.height()) / 2, icon);
            text.setLeft(cell.left() + IconSpace);
        }
        const bool strong = index.data(StationRowsModel::StrongRole).toBool();
        const QFont &font = strong ? boldOf(option.font) : option.font;
        painter->save();
        painter->setClipRect(text.adjusted(0, 0, 0, -RowLineWidth));
        painter->setFont(font);
        painter->setPen(Qt::black);
        painter->drawStaticText(text.topLeft() + QPoint(TextLeft, TextTop), shaped(index.data(Qt::DisplayRole).toString(), font, strong));
        painter->restore();
        painter->fillRect(QRect(cell.left(), cell.bottom() + 1 - RowLineWidth, cell.width(), RowLineWidth), RowLine);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + IconSpace + TextLeft * 2,
                StationListView::RowHeight};
    }

private:
    // Shaping a text is most of drawing it: the texts in view are kept shaped, and only a changed
    // one (a running session's duration, every second) is shaped anew.
    const QStaticText &shaped(const QString &text, const QFont &font, bool strong) const
    {
        QHash<QString, QStaticText> &cache = m_shaped[strong ? 1 : 0];
        if (const auto found = cache.constFind(text); found != cache.cend())
            return *found;
        if (cache.size() >= MaxShaped)
            cache.clear();
        QStaticText made(text);
        made.setTextFormat(Qt::PlainText);
        made.prepare(QTransform(), font);
        return *cache.insert(text, made);
    }

    const QFont &boldOf(const QFont &font) const
    {
        if (font != m_boldOf) {
            m_boldOf = font;
            m_bold = font;
            m_bold.setBold(true);
        }
        return m_bold;
    }

    static QColor background(const QStyleOptionViewItem &option, const QModelIndex &index)
    {
        if (option.state & QStyle::State_Selected)
            return SelectedBackground;
        switch (index.data(StationRowsModel::RowStateRole).value<StationRowsModel::RowState>()) {
        case StationRowsModel::RowState::Inactive:
            return InactiveBackground;
        case StationRowsModel::RowState::LoggedOut:
            return LoggedOutBackground;
        case StationRowsModel::RowState::Normal:
            break;
        }
        return NormalBackground;
    }

    QPixmap m_connected;
    QPixmap m_disconnected;
    // The shaped texts in the normal and in the bold font.
    mutable QHash<QString, QStaticText> m_shaped[2];
    // The bold font of the last font drawn with, made once.
    mutable QFont m_boldOf;
    mutable QFont m_bold;
};

// Column titles in white bold on blue.
class StationListHeader final : public QHeaderView
{
public:
    explicit StationListHeader(QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
    {
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
        setFixedHeight(StationListView::HeaderHeight);
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->fillRect(rect, HeaderBackground);
        painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), HeaderSeparator);
        painter->setPen(Qt::white);
        painter->setFont(font());
        painter->drawText(rect.adjusted(TextLeft, TextLeft, -1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          model()->headerData(logicalIndex, orientation()).toString());
    }
};

} // namespace

StationListView::StationListView(QWidget *parent)
    : QTreeView(parent)
{
    setHeader(new StationListHeader(this));
    setItemDelegate(new StationRowDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, NormalBackground);
    setPalette(colours);
}

void StationListView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    sizeColumns();
}

void StationListView::sizeColumns()
{
    if (!model())
        return;
    const int character = fontMetrics().averageCharWidth();
    for (int column = 0; column < model()->columnCount(); ++column) {
        const bool strong = model()->headerData(column, Qt::Horizontal, StationRowsModel::StrongRole).toBool();
        const int characters = column == 0 ? NameColumn : strong ? StrongColumn : NarrowColumn;
        header()->resizeSection(column, characters * character + IconSpace);
    }
}
