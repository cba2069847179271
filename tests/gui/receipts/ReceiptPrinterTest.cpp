#include "billing/sales/TSales.h"
#include "gui/receipts/ReceiptPrinter.h"
#include "texts/Texts.h"

#include "gui/ConsoleFixture.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace {

class ReceiptPrinterTest : public ConsoleFixture
{
protected:
    void setReceiptSettings(int pageWidth)
    {
        sql("UPDATE Setting SET ReceiptHeader = ?, ReceiptFooter = ?, ReceiptPageWidth = ?, ReceiptPrinter = 'Counter'",
            "Café Zentral\nMarktplatz 4", "Thank you!", pageWidth);
        server().RefreshSettings();
    }
    static TSaleList lines()
    {
        return {SaleRecord(TWareType::wtProduct, 1, u"Cola"_s, 2, Currency::fromUnits(19), Currency::fromRaw(72000)),
                SaleRecord(TWareType::wtCredit, -1, u"5.00"_s, 1, Currency(), Currency::fromUnits(5))};
    }
    static int inkedRows(const QImage &image)
    {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }

    ReceiptPrinter printer{context};
};

TEST_F(ReceiptPrinterTest, TheNamedPrinterWhenInstalledElseTheDefault)
{
    const QStringList installed{u"Office"_s, u"Counter"_s};
    EXPECT_EQ(ReceiptPrinter::ChoosePrinter(u"Counter"_s, installed, u"Office"_s), u"Counter"_s);
    EXPECT_EQ(ReceiptPrinter::ChoosePrinter(u"Gone"_s, installed, u"Office"_s), u"Office"_s);
    EXPECT_EQ(ReceiptPrinter::ChoosePrinter(QString(), installed, u"Office"_s), u"Office"_s);
    EXPECT_EQ(ReceiptPrinter::ChoosePrinter(u"Gone"_s, {}, QString()), QString());
}

TEST_F(ReceiptPrinterTest, PrintsOnePageAsWideAsThePaperWithTheReceiptCentred)
{
    const struct
    {
        int setting;
        double width;
        double margin;
    } cases[] = {{80, 80, 12.5}, {40, 57, 1}};
    for (const auto &c : cases) {
        setReceiptSettings(c.setting);
        const QString file = root.filePath(u"receipt-%1.pdf"_s.arg(c.setting));
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(file);
        ASSERT_TRUE(printer.print(lines(), pdf));

        const QPageLayout page = pdf.pageLayout();
        EXPECT_NEAR(page.fullRect(QPageLayout::Millimeter).width(), c.width, 0.1);
        EXPECT_NEAR(page.margins(QPageLayout::Millimeter).left(), c.margin, 0.1);
        EXPECT_GT(page.fullRect(QPageLayout::Millimeter).height(), 25 + 2 * 4);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray contents = written.readAll();
        EXPECT_TRUE(contents.startsWith("%PDF"));
        EXPECT_EQ(contents.count("/Type /Page\n") + contents.count("/Type /Page\r"), 1);
        EXPECT_GT(contents.size(), 2000);
    }
}

TEST_F(ReceiptPrinterTest, TheImageShowsEveryBandAtTheResolutionAsked)
{
    setReceiptSettings(80);
    const QImage image = printer.image(lines(), 203);
    EXPECT_EQ(image.width(), qCeil(80 / 25.4 * 203));
    // Header, date, two lines, total and footer: ink in well over a third of the receipt's height.
    EXPECT_GT(inkedRows(image), image.height() / 3);
    EXPECT_EQ(inkedRows(image.copy(0, 0, qFloor(12.5 / 25.4 * 203) - 1, image.height())), 0) << "ink in the left margin";
}

TEST_F(ReceiptPrinterTest, WithoutAnyPrinterTheOperatorIsTold)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    setReceiptSettings(80);
    printer.printReceipt(lines());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, TDialogKind::dtError);
    EXPECT_EQ(dialogs.shown[0].text, runtime.languages().languageText(Texts::ReceiptReprint::NoPrinter));
}

} // namespace
