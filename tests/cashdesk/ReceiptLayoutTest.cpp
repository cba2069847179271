/*
 * Tests how ReceiptLayout places a receipt's header, date, sale lines, total and footer as text
 * and rule items in millimetre rectangles. The fixture builds each layout from its current header,
 * footer and page-width setting, a fixed date text, German-style money and a measure that counts 3
 * mm per text line. textsOf and rulesOf pick the text items and the rule tops out of Items() in
 * the order the layout gives them, so the tests can compare them by index. The cases cover paper
 * width and margin, where each band stands, the total, texts too long for their block, and empty
 * header and footer.
 */
#include "billing/sales/SalesFixture.h"
#include "billing/sales/TSales.h"
#include "cashdesk/ReceiptLayout.h"

#include "common/QtPrinters.h"

using namespace Qt::StringLiterals;

namespace {

class ReceiptLayoutTest : public SalesFixture
{
protected:
    // The header, footer and measure members are read when this is called, not when the fixture is
    // built, so a test can replace them first. Money is formatted with the pattern "0.00 €" in the
    // German locale, which prints a decimal comma: 7,20 €.
    ReceiptLayout layout(const TSaleList &lines, int pageWidth = 80)
    {
        return ReceiptLayout(lines, *languages, {header, footer, u"02.03.26 10:00"_s, pageWidth},
                             [](Currency amount) { return amount.format(u"0.00 €"_s, QLocale(QLocale::German)); }, measure);
    }
    // Builds one sale line with the given name, quantity and amount as a raw Currency value; the
    // expectations show a raw 72000 printing as 7,20 €.
    static TSaleRec line(TWareType wareType, const QString &name, qint64 raw, int quantity = 1)
    {
        return SaleRecord(wareType, -1, name, quantity, Currency::fromUnits(19), Currency::fromRaw(raw));
    }
    // Keeps only the Text items, in layout order, so that index 0 is the header, 1 the date, and
    // so on.
    static QList<ReceiptItem> textsOf(const ReceiptLayout &receipt)
    {
        QList<ReceiptItem> texts;
        for (const ReceiptItem &item : receipt.Items()) {
            if (item.kind == ReceiptItem::Kind::Text)
                texts.append(item);
        }
        return texts;
    }
    // Only the top edge of each Rule item is kept, because the rules' positions are all that these
    // tests compare.
    static QList<double> rulesOf(const ReceiptLayout &receipt)
    {
        QList<double> tops;
        for (const ReceiptItem &item : receipt.Items()) {
            if (item.kind == ReceiptItem::Kind::Rule)
                tops.append(item.Rect.top());
        }
        return tops;
    }

    // Two lines of header measure 6 mm, but the header block is 16.5 mm high all the same, as the
    // next tests show.
    QString header = u"Café Zentral\nMarktplatz 4"_s;
    QString footer = u"Thank you!"_s;
    // Every wrapped text is taken as 3 mm per line of its own, whatever the font and width.
    ReceiptLayout::TextHeight measure = [](const QString &text, const ReceiptFont &font, double width) {
        // Every measured text must use the 8 point upright font and the full content width; any
        // other call fails the test.
        EXPECT_EQ(font, (ReceiptFont{8, false}));
        EXPECT_EQ(width, ReceiptLayout::Width);
        // Each newline adds a line: "Thank you!" measures 3.0, and a footer of three lines
        // measures 9.0.
        return 3.0 * double(text.count(u'\n') + 1);
    };
};

// Settings below 57, such as 0 or 40, give 57 mm paper. The margin is (page − 55) / 2, so 58 gives
// 1.5, 80 gives 12.5 and 112 gives 28.5, which centres the 55 mm content.
TEST_F(ReceiptLayoutTest, TheReceiptIsCentredOnPaperAtLeast57MillimetresWide)
{
    const struct
    {
        int setting;
        double pageWidth;
        double margin;
    } cases[] = {{0, 57, 1}, {40, 57, 1}, {57, 57, 1}, {58, 58, 1.5}, {80, 80, 12.5}, {112, 112, 28.5}};
    for (const auto &c : cases) {
        const ReceiptLayout receipt = layout({}, c.setting);
        EXPECT_EQ(receipt.PageWidth(), c.pageWidth) << c.setting;
        EXPECT_EQ(receipt.LeftMargin(), c.margin) << c.setting;
    }
}

// Rects start at the content's left edge, not the paper's: the page is 80 wide with a 12.5 margin,
// yet the header starts at x 0. The header band covers 2.4 to 18.9, the date begins at 20 and the
// first sale row at 25.
TEST_F(ReceiptLayoutTest, TitleLinesAndSummaryStandWhereTheBandsPutThem)
{
    const ReceiptLayout receipt = layout({line(TWareType::wtProduct, u"Cola"_s, 72000, 2), line(TWareType::wtPrint, u"3 pages"_s, 4500)});
    const QList<ReceiptItem> texts = textsOf(receipt);
    // Nine texts: header, date, a name and an amount for each of the two lines, the Total label,
    // the total and the footer.
    ASSERT_EQ(texts.size(), 9);

    EXPECT_EQ(texts[0].Text, header);
    EXPECT_EQ(texts[0].Rect, QRectF(0, 2.4, 55, 16.5));
    EXPECT_TRUE(texts[0].WordWrap);
    EXPECT_EQ(texts[0].Alignment, Qt::AlignHCenter | Qt::AlignTop);
    // The date is the text passed in by the fixture, set in italics and placed at x 1.
    EXPECT_EQ(texts[1].Text, u"02.03.26 10:00"_s);
    EXPECT_EQ(texts[1].Rect.topLeft(), QPointF(1, 20));
    EXPECT_TRUE(texts[1].Font.Italic);

    const struct
    {
        QString name;
        QString amount;
    } lines[] = {{u"2x Cola"_s, u"7,20 €"_s}, {u"Print 3 pages"_s, u"0,45 €"_s}};
    for (int i = 0; i < 2; ++i) {
        // Rows are 4 mm high and follow one another without a gap: 25 and then 29. The name column
        // runs 1 to 24.5 and the amount column 45 to 55, right-aligned.
        const double top = 25 + 4 * i;
        // A product line is prefixed with its quantity ("2x Cola"), a print line with "Print".
        EXPECT_EQ(texts[2 + 2 * i].Text, lines[i].name);
        EXPECT_EQ(texts[2 + 2 * i].Rect, QRectF(1, top, 23.5, 4));
        EXPECT_EQ(texts[3 + 2 * i].Text, lines[i].amount);
        EXPECT_EQ(texts[3 + 2 * i].Rect, QRectF(45, top, 10, 4));
        EXPECT_TRUE(texts[3 + 2 * i].Alignment & Qt::AlignRight);
    }

    // The first rule sits 0.4 mm above the first row (24.6). The second sits at the bottom of the
    // last row, 29 + 4 = 33.
    EXPECT_EQ(rulesOf(receipt), (QList<double>{24.6, 33}));
    EXPECT_EQ(texts[6].Text, u"Total:"_s);
    EXPECT_EQ(texts[7].Text, u"7,65 €"_s);
    EXPECT_EQ(texts[7].Rect.right(), 55);
    EXPECT_EQ(texts[6].Font, (ReceiptFont{10, false}));
    EXPECT_EQ(texts[7].Font, (ReceiptFont{10, false}));
    EXPECT_EQ(texts[8].Text, footer);
    // The footer starts 6.5 mm below the last rule (33 + 6.5 = 39.5). The receipt then ends 1 mm
    // below the footer: 39.5 + 3 + 1 = 43.5.
    EXPECT_EQ(texts[8].Rect, QRectF(0, 39.5, 55, 3));
    EXPECT_EQ(receipt.Height(), 43.5);
}

// The total adds the raw amounts exactly as booked. An empty list gives 0, a raw 5 is kept to the
// unit, and a negative line subtracts: 50000 − 20000 = 30000.
TEST_F(ReceiptLayoutTest, TheTotalIsTheSumOfTheAmountsAsBooked)
{
    const struct
    {
        QList<qint64> amounts;
        qint64 total;
    } cases[] = {{{}, 0}, {{36000}, 36000}, {{36000, 12000, 5}, 48005}, {{50000, -20000}, 30000}};
    for (const auto &c : cases) {
        TSaleList lines;
        for (qint64 amount : c.amounts)
            lines.append(line(TWareType::wtAnother, u"x"_s, amount));
        EXPECT_EQ(layout(lines).Total(), Currency::fromRaw(c.total));
    }
}

// A nine-line header would measure 27 mm but stays clipped to its 16.5 mm block. The long name
// stays in one unwrapped 4 mm row. The three-line footer, 9 mm, is placed in full: the single row
// puts the rule at 29, the footer at 35.5, and the height at 35.5 + 9 + 1 = 45.5.
TEST_F(ReceiptLayoutTest, LongTextsAreCutToTheirBlockButAFooterGrowsTheReceipt)
{
    header = u"1\n2\n3\n4\n5\n6\n7\n8\n9"_s;
    footer = u"Open daily\nfrom 9 to 23\nwww.example.org"_s;
    const QString longName = u"Energy drink, sugar free, 0.25 l can"_s;
    const ReceiptLayout receipt = layout({line(TWareType::wtAnother, longName, 25000)});
    const QList<ReceiptItem> texts = textsOf(receipt);
    EXPECT_EQ(texts[0].Rect.height(), 16.5);
    EXPECT_EQ(texts[2].Text, longName);
    EXPECT_EQ(texts[2].Rect, QRectF(1, 25, 23.5, 4));
    EXPECT_FALSE(texts[2].WordWrap);
    EXPECT_EQ(texts.last().Rect, QRectF(0, 35.5, 55, 9));
    EXPECT_EQ(receipt.Height(), 45.5);
}

// With header and footer empty, neither is printed, and the footer is not even measured.
TEST_F(ReceiptLayoutTest, EmptySettingsTextsPrintNothing)
{
    header.clear();
    footer.clear();
    // The replaced measure makes any call a test failure, which proves the empty footer is skipped
    // before measuring.
    measure = [](const QString &, const ReceiptFont &, double) -> double {
        ADD_FAILURE() << "an empty footer was measured";
        return 0;
    };
    const ReceiptLayout receipt = layout({});
    QStringList texts;
    for (const ReceiptItem &item : textsOf(receipt))
        texts.append(item.Text);
    EXPECT_EQ(texts, (QStringList{u"02.03.26 10:00"_s, u"Total:"_s, u"0,00 €"_s}));
    // With no lines, the rule stays at 25, and no footer adds to the 6.5 + 1 below it.
    EXPECT_EQ(receipt.Height(), 25 + 6.5 + 1);
}

} // namespace
