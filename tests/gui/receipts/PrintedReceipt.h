#pragma once

// A receipt printed into a PDF and read back with poppler's command line tools: its pages, page
// size, text and where the text lies, checked against the receipt's layout. Shared by the tests that
// print straight into a file and those that print through a CUPS queue.

#include "billing/sales/TSales.h"
#include "cashdesk/WareDisplayName.h"
#include "console/MoneyFormat.h"

#include "gui/ConsoleFixture.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

class ReceiptFixture : public ConsoleFixture
{
protected:
    void setReceiptSettings(int pageWidth, const QString &printerName = QStringLiteral("Counter"))
    {
        sql("UPDATE Setting SET ReceiptHeader = ?, ReceiptFooter = ?, ReceiptPageWidth = ?, ReceiptPrinter = ?",
            "Café Zentral\nMarktplatz 4", "Thank you!", pageWidth, printerName);
        server().RefreshSettings();
    }
    static TSaleList lines()
    {
        return {SaleRecord(TWareType::wtProduct, 1, QStringLiteral("Cola"), 2, Currency::fromUnits(19), Currency::fromRaw(72000)),
                SaleRecord(TWareType::wtCredit, -1, QStringLiteral("5.00"), 1, Currency(), Currency::fromUnits(5))};
    }
    // What the receipt of lines() says: header, each line's name and amount, the total, footer.
    QStringList receiptTexts()
    {
        QStringList texts{QStringLiteral("Café Zentral"), QStringLiteral("Marktplatz 4"), QStringLiteral("Total:"), QStringLiteral("Thank you!")};
        const MoneyFormat money = MoneyFormat::of(server());
        Currency total;
        for (const TSaleRec &line : lines()) {
            texts << WareDisplayName(runtime.languages(), line) << money.text(line.Amount.get());
            total += line.Amount.get();
        }
        return texts << money.text(total);
    }
};

// What pdfinfo and pdftotext read from a PDF; `error` says what could not be read.
struct PrintedPdf
{
    int pages = 0;
    double widthPt = 0;   // as the page is shown
    double heightPt = 0;
    QString text;         // the words in reading order, one space apart
    double leftPt = 1e9;  // the leftmost edge of any word
    double rightPt = -1;  // the rightmost edge of any word
    QString error;

    static PrintedPdf read(const QString &file)
    {
        PrintedPdf pdf;
        const QString info = pdf.run(QStringLiteral("pdfinfo"), {file});
        const QString words = pdf.run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
        if (!pdf.error.isEmpty())
            return pdf;
        pdf.pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info).captured(1).toInt();
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"), QRegularExpression::MultilineOption).match(info);
        pdf.widthPt = size.captured(1).toDouble();
        pdf.heightPt = size.captured(2).toDouble();
        // A page turned on its side is shown, and its words placed, the other way round: a
        // receipt wider than long comes out of PostScript printer drivers so.
        const int rotation = QRegularExpression(QStringLiteral("^Page rot:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info).captured(1).toInt();
        if (rotation % 180 == 90)
            std::swap(pdf.widthPt, pdf.heightPt);
        static const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
        QStringList texts;
        for (const QRegularExpressionMatch &match : word.globalMatch(words)) {
            pdf.leftPt = std::min(pdf.leftPt, match.captured(1).toDouble());
            pdf.rightPt = std::max(pdf.rightPt, match.captured(2).toDouble());
            texts.append(match.captured(3).replace(QStringLiteral("&amp;"), QStringLiteral("&")));
        }
        pdf.text = texts.join(u' ');
        return pdf;
    }

private:
    QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            error += QStringLiteral("%1 failed (poppler-utils, see scripts/setup): %2 %3\n")
                         .arg(program, process.errorString(), QString::fromUtf8(process.readAllStandardError()));
            return {};
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

// One page as wide as the paper, the 55 mm receipt centred on it: its names start at the receipt's
// left edge and its amounts end at its right edge; the header, every line, the total and the footer
// are there as text.
inline void ExpectPrintedReceipt(const PrintedPdf &pdf, double paperWidthMm, const QStringList &texts)
{
    constexpr double PointsPerMm = 72 / 25.4;
    constexpr double ReceiptWidthMm = 55;
    constexpr double ToleranceMm = 2;
    ASSERT_TRUE(pdf.error.isEmpty()) << pdf.error.toStdString();
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_NEAR(pdf.widthPt / PointsPerMm, paperWidthMm, 0.5);
    EXPECT_GT(pdf.heightPt / PointsPerMm, 25 + 2 * 4);
    const double receiptLeftMm = (paperWidthMm - ReceiptWidthMm) / 2;
    const double leftMm = pdf.leftPt / PointsPerMm;
    const double rightMm = pdf.rightPt / PointsPerMm;
    EXPECT_GE(leftMm, receiptLeftMm - ToleranceMm / 4) << "text left of the receipt";
    EXPECT_LE(leftMm, receiptLeftMm + 1 + ToleranceMm) << "the names do not start at the receipt's left";
    EXPECT_LE(rightMm, receiptLeftMm + ReceiptWidthMm + ToleranceMm / 4) << "text right of the receipt";
    EXPECT_GE(rightMm, receiptLeftMm + ReceiptWidthMm - ToleranceMm) << "the amounts do not end at the receipt's right";
    for (const QString &text : texts)
        EXPECT_TRUE(pdf.text.contains(text)) << text.toStdString() << " missing from: " << pdf.text.toStdString();
}
