/*
 * Tests ReceiptPrinter in four ways: choosing a printer by name with a fallback, printing to a PDF
 * at the configured paper width, drawing the receipt as an image at a given dots-per-inch, and
 * telling the operator when there is no printer. Every test that prints first sets the receipt
 * width with the fixture's setReceiptSettings. The test then passes the fixture's lines() to the
 * printer built on the shared context.
 */
#include "gui/receipts/ReceiptPrinter.h"
#include "texts/Texts.h"

#include "gui/receipts/PrintedReceipt.h"

#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace {

class ReceiptPrinterTest : public ReceiptFixture
{
protected:
    // Counts rows holding at least one non-white pixel. The break stops the scan at the first hit,
    // so each row counts once. A fully white image gives 0.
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
    // The named printer is used only if it is installed. A missing name or an empty name falls
    // back to the default. With nothing installed and no default, the result is an empty string.
    EXPECT_EQ(ReceiptPrinter::ChoosePrinter(u"Counter"_s, installed, u"Office"_s), u"Counter"_s);
    EXPECT_EQ(ReceiptPrinter::ChoosePrinter(u"Gone"_s, installed, u"Office"_s), u"Office"_s);
    EXPECT_EQ(ReceiptPrinter::ChoosePrinter(QString(), installed, u"Office"_s), u"Office"_s);
    EXPECT_EQ(ReceiptPrinter::ChoosePrinter(u"Gone"_s, {}, QString()), QString());
}

TEST_F(ReceiptPrinterTest, PrintsOnePageAsWideAsThePaperWithTheReceiptCentred)
{
    // The setting is not always the page width: setting 80 expects an 80 mm page, but setting 40
    // expects a 57 mm page.
    const struct
    {
        int setting;
        double width;
    } cases[] = {{80, 80}, {40, 57}};
    for (const auto &c : cases) {
        setReceiptSettings(c.setting);
        // Each setting gets its own file name, so the second case does not overwrite the first
        // PDF.
        const QString file = root.filePath(u"receipt-%1.pdf"_s.arg(c.setting));
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(file);
        ASSERT_TRUE(printer.print(lines(), pdf));

        ExpectPrintedReceipt(PrintedPdf::read(file), c.width, receiptTexts());
    }
}

TEST_F(ReceiptPrinterTest, TheImageShowsEveryBandAtTheResolutionAsked)
{
    setReceiptSettings(80);
    const QImage image = printer.image(lines(), 203);
    // 80 mm at 203 dpi: 80 / 25.4 × 203 ≈ 639.37, rounded up to 640 pixels.
    EXPECT_EQ(image.width(), qCeil(80 / 25.4 * 203));
    // Header, date, two lines, total and footer: ink in well over a third of the receipt's height.
    EXPECT_GT(inkedRows(image), image.height() / 3);
    // The left strip must be blank. 12.5 / 25.4 × 203 ≈ 99.9, floored to 99, minus 1 gives columns
    // 0 to 97.
    EXPECT_EQ(inkedRows(image.copy(0, 0, qFloor(12.5 / 25.4 * 203) - 1, image.height())), 0) << "ink in the left margin";
}

TEST_F(ReceiptPrinterTest, WithoutAnyPrinterTheOperatorIsTold)
{
    // The check only means something on a machine with no printers; elsewhere printReceipt would
    // reach a real printer.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    setReceiptSettings(80);
    printer.printReceipt(lines());
    // Exactly one dialog is expected: an error carrying the NoPrinter text in the current
    // language.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, TDialogKind::dtError);
    EXPECT_EQ(dialogs.shown[0].text, runtime.languages().languageText(Texts::ReceiptReprint::NoPrinter));
}

} // namespace
