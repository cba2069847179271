#pragma once

#include "base/Currency.h"
#include "data/DataRecords.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class Languages;

// The receipt's typeface is Arial throughout; what varies is its size and slant.
struct ReceiptFont
{
    double PointSize = 8;
    bool Italic = false;

    bool operator==(const ReceiptFont &) const = default;
};

// One thing printed on a receipt, placed in millimetres from the receipt's left edge and top.
struct ReceiptItem
{
    enum class Kind { Text, Rule };

    Kind kind = Kind::Text;
    // A text is drawn inside its rectangle and cut off at its edges; a rule runs along the top
    // edge of its rectangle.
    QRectF Rect;
    QString Text;
    ReceiptFont Font;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignTop;
    bool WordWrap = false;
};

// The printed receipt of a sale, laid out without a printer: a title band with the header texts
// and the date, one band per line with its display name and amount, and a summary band with the
// total and the footer texts, all 55 mm wide. The renderer only draws the items where they stand,
// on paper of PageWidth() with the receipt LeftMargin() from its left edge.
class ReceiptLayout final
{
public:
    static constexpr double Width = 55.0;
    static constexpr double TitleHeight = 25.0;
    static constexpr double LineHeight = 4.0;
    // Narrower paper is taken as this wide, so that the receipt always fits with 1 mm to spare.
    static constexpr int MinPageWidth = 57;

    // The height in millimetres that a text takes when word-wrapped into a width in millimetres.
    using TextHeight = std::function<double(const QString &text, const ReceiptFont &font, double width)>;
    using MoneyText = std::function<QString(Currency)>;

    // What the receipt prints besides its lines: the settings' header and footer (several lines
    // each), the date and time of printing as text, and the paper width of the settings.
    struct Texts
    {
        QString Header;
        QString Footer;
        QString PrintedAt;
        int PageWidth = 0;
    };

    // The lines in their order, each named as the cash desk names it; amounts in the console's
    // money format.
    ReceiptLayout(const TSaleList &lines, const Languages &languages, const Texts &texts, const MoneyText &money,
                  const TextHeight &textHeight);

    const QList<ReceiptItem> &Items() const { return m_items; }
    // The paper's width and the margin that centres the receipt on it, in millimetres.
    double PageWidth() const { return m_pageWidth; }
    double LeftMargin() const { return (m_pageWidth - Width) / 2; }
    // From the top of the title band to the end of the summary band.
    double Height() const { return m_height; }
    Currency Total() const { return m_total; }

private:
    void AddText(const QRectF &rect, const QString &text, ReceiptFont font, Qt::Alignment alignment, bool wordWrap = false);
    void AddRule(double top);

    QList<ReceiptItem> m_items;
    double m_pageWidth = MinPageWidth;
    double m_height = 0;
    Currency m_total;
};
