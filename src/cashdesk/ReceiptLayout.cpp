/*
 * Builds a sale's receipt as a flat list of text and rule items, placed in millimetres in one
 * top-to-bottom pass of the constructor. The title band comes first, then one band per sale line,
 * then the summary band, whose position depends on how many lines came before it. The total is
 * summed while the lines are placed and is printed below them. The footer's height comes from the
 * caller's TextHeight callback, so Height() also covers a footer that wraps over several lines.
 */
#include "cashdesk/ReceiptLayout.h"

#include "cashdesk/WareDisplayName.h"

#include <algorithm>

namespace {

constexpr ReceiptFont Small{8, false};
constexpr ReceiptFont SmallItalic{8, true};
constexpr ReceiptFont Large{10, false};

// Title band.
constexpr double HeaderTop = 2.4;
constexpr double HeaderHeight = 16.5;
constexpr double DateTop = 20.0;
constexpr double TitleRuleTop = 24.6;
// Line bands.
constexpr double NameLeft = 1.0;
constexpr double NameWidth = 23.5;
constexpr double AmountLeft = 45.0;
// Summary band, from its rule: the total, then the footer below it.
constexpr double TotalTop = 1.0;
constexpr double TotalHeight = 5.0;
constexpr double TotalLeft = 25.0;
constexpr double FooterTop = TotalTop + TotalHeight + 0.5;
constexpr double SummaryBottomSpace = 1.0;

} // namespace

// A page width of 0 or 50 in the settings is raised to 57, which gives LeftMargin() (57 - 55) / 2
// = 1 mm.
ReceiptLayout::ReceiptLayout(const TSaleList &lines, const Languages &languages, const Texts &texts, const MoneyText &money,
                             const TextHeight &textHeight)
    : m_pageWidth(std::max(texts.PageWidth, MinPageWidth))
{
    AddText({0, HeaderTop, Width, HeaderHeight}, texts.Header, Small, Qt::AlignHCenter | Qt::AlignTop, true);
    AddText({NameLeft, DateTop, Width - NameLeft, LineHeight}, texts.PrintedAt, SmallItalic, Qt::AlignLeft | Qt::AlignTop);
    AddRule(TitleRuleTop);

    // Lines start right below the title band. With three lines, the rule under them sits at 25 + 3
    // × 4 = 37 mm.
    double top = TitleHeight;
    for (const TSaleRec &line : lines) {
        AddText({NameLeft, top, NameWidth, LineHeight}, WareDisplayName(languages, line), Small, Qt::AlignLeft | Qt::AlignVCenter);
        AddText({AmountLeft, top, Width - AmountLeft, LineHeight}, money(line.Amount.get()), Small, Qt::AlignRight | Qt::AlignVCenter);
        m_total += line.Amount.get();
        top += LineHeight;
    }

    AddRule(top);
    AddText({NameLeft, top + TotalTop, TotalLeft - NameLeft, TotalHeight}, QStringLiteral("Total:"), Large, Qt::AlignLeft | Qt::AlignVCenter);
    AddText({TotalLeft, top + TotalTop, Width - TotalLeft, TotalHeight}, money(m_total), Large, Qt::AlignRight | Qt::AlignVCenter);
    // textHeight is not called for an empty footer. Three lines and no footer give a height of 37
    // + 6.5 + 0 + 1 = 44.5 mm.
    const double footerHeight = texts.Footer.isEmpty() ? 0.0 : textHeight(texts.Footer, Small, Width);
    AddText({0, top + FooterTop, Width, footerHeight}, texts.Footer, Small, Qt::AlignHCenter | Qt::AlignTop, true);
    m_height = top + FooterTop + footerHeight + SummaryBottomSpace;
}

void ReceiptLayout::AddText(const QRectF &rect, const QString &text, ReceiptFont font, Qt::Alignment alignment, bool wordWrap)
{
    // An empty text adds no item, so a blank header, date or footer leaves only its space.
    if (text.isEmpty())
        return;
    m_items.append({ReceiptItem::Kind::Text, rect, text, font, alignment, wordWrap});
}

void ReceiptLayout::AddRule(double top)
{
    // A rule is a zero-height rectangle across the full receipt width; it carries no text.
    m_items.append({ReceiptItem::Kind::Rule, QRectF(0, top, Width, 0), QString(), Small, Qt::AlignLeft, false});
}
