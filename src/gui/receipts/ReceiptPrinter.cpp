/*
 * Lays out receipts and draws them on a printer or an image. LayoutFor builds a ReceiptLayout in
 * millimetres from the server settings, the money format and the clock, measuring text with the
 * target device's font metrics. Paint scales each item to device dots and draws it. printReceipt
 * picks the printer and hands over to print, which sizes the page to the layout; image draws the
 * same layout into a picture.
 */
#include "gui/receipts/ReceiptPrinter.h"

#include "base/Clock.h"
#include "base/DateTime.h"
#include "cashdesk/ReceiptLayout.h"
#include "console/MoneyFormat.h"
#include "gui/common/ConsoleContext.h"
#include "gui/dialogs/OperatorDialogs.h"
#include "server/TServer.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtDebug>

namespace {

// Converts dots per inch to dots per mm: 300 dpi / 25.4 gives about 11.81 dots per mm.
constexpr double MmPerInch = 25.4;
// At 11.81 dots per mm the rule pen is about 2.36 dots thick.
constexpr double RuleWidthMm = 0.2;

QFont FontOf(const ReceiptFont &receiptFont)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(receiptFont.PointSize);
    font.setItalic(receiptFont.Italic);
    return font;
}

int FlagsOf(const ReceiptItem &item)
{
    return int(item.Alignment) | (item.WordWrap ? int(Qt::TextWordWrap) : 0);
}

// The layout of the lines for a device: the receipt's fonts measured as the device will draw them.
ReceiptLayout LayoutFor(const ConsoleContext &context, const TSaleList &lines, const QPaintDevice &device)
{
    const TServerSettingRec &settings = context.server.Settings();
    const MoneyFormat money = MoneyFormat::of(context.server);
    // The vertical logical resolution sets the scale both for measuring here and in Paint's
    // callers.
    const double dotsPerMm = device.logicalDpiY() / MmPerInch;
    const ReceiptLayout::Texts texts{settings.ReceiptHeader, settings.ReceiptFooter,
                                     context.server.Locale().toString(DateTime::toQDateTime(context.clock.now()), QLocale::ShortFormat),
                                     settings.ReceiptPageWidth};
    // The measuring callback gives heights in mm: it wraps the text in a box of the column width
    // in dots with a practically unbounded height, then divides back. For 70 mm at 11.81 dots per
    // mm the box is about 827 dots wide, and a result of 59 dots becomes 5 mm.
    return ReceiptLayout(
        lines, context.languages, texts, [&money](Currency amount) { return money.text(amount); },
        [&device, dotsPerMm](const QString &text, const ReceiptFont &font, double width) {
            const QFontMetricsF metrics(FontOf(font), &device);
            return metrics.boundingRect(QRectF(0, 0, width * dotsPerMm, 1e6), Qt::TextWordWrap, text).height() / dotsPerMm;
        });
}

// Draws the receipt with its left edge at the painter's origin, in the device's dots.
void Paint(QPainter &painter, const ReceiptLayout &layout, double dotsPerMm)
{
    const auto dots = [dotsPerMm](const QRectF &mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    // One black pen, set once, serves both the rules and the text.
    painter.setPen(QPen(Qt::black, RuleWidthMm * dotsPerMm));
    for (const ReceiptItem &item : layout.Items()) {
        const QRectF rect = dots(item.Rect);
        // A rule is a horizontal line along the top edge of its rectangle; its height is not used.
        if (item.kind == ReceiptItem::Kind::Rule) {
            painter.drawLine(rect.topLeft(), rect.topRight());
            continue;
        }
        const QFont font = FontOf(item.Font);
        painter.setFont(font);
        // save and restore keep each item's clip to its own rectangle, so the next item is not
        // clipped by it.
        painter.save();
        painter.setClipRect(rect);
        // A name longer than its column ends in an ellipsis rather than in half a letter.
        const QString text = item.WordWrap ? item.Text : QFontMetricsF(font, painter.device()).elidedText(item.Text, Qt::ElideRight, rect.width());
        painter.drawText(rect, FlagsOf(item), text);
        painter.restore();
    }
}

} // namespace

ReceiptPrinter::ReceiptPrinter(ConsoleContext &context)
    : m_context(context)
{
}

void ReceiptPrinter::printReceipt(const TSaleList &lines)
{
    const QString name = ChoosePrinter(m_context.server.Settings().ReceiptPrinter, QPrinterInfo::availablePrinterNames(),
                                       QPrinterInfo::defaultPrinterName());
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    // When no printer matches and there is no default, the chosen name yields a null QPrinterInfo
    // and nothing is printed.
    if (info.isNull()) {
        qWarning("The receipt was not printed: no printer is installed");
        m_context.dialogs.showError(m_context.languages.languageText(Texts::ReceiptReprint::NoPrinter));
        return;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    if (!print(lines, printer)) {
        qWarning("The receipt was not printed: the printer %s refused the job", qUtf8Printable(name));
        m_context.dialogs.showError(m_context.languages.languageText(Texts::ReceiptReprint::NoPrinter));
    }
}

bool ReceiptPrinter::print(const TSaleList &lines, QPrinter &printer) const
{
    const ReceiptLayout layout = LayoutFor(m_context, lines, printer);
    // With the page not full, the painter's origin lies inside the margins, so the layout's left
    // margin set below shifts the drawing.
    printer.setFullPage(false);
    // ExactMatch keeps the custom size of page width by receipt height instead of snapping it to a
    // standard paper size.
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(layout.PageWidth(), layout.Height()), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF(layout.LeftMargin(), 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The printer's resolution in dpi, divided by 25.4, gives the same dots-per-mm scale the
    // layout was measured with.
    Paint(painter, layout, printer.resolution() / MmPerInch);
    return painter.end();
}

QImage ReceiptPrinter::image(const TSaleList &lines, int dotsPerInch) const
{
    const double dotsPerMm = dotsPerInch / MmPerInch;
    // A one-pixel image carrying only the wanted resolution, so the layout is measured with the
    // metrics the picture will have; 203 dpi gives about 7.99 dots per mm, or 7992 dots per metre.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    probe.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    const ReceiptLayout layout = LayoutFor(m_context, lines, probe);
    // Rounded up so no part of a dot is cut: 80 mm at 7.99 dots per mm is 639.4, giving 640
    // pixels.
    QImage picture(qCeil(layout.PageWidth() * dotsPerMm), qCeil(layout.Height() * dotsPerMm), QImage::Format_RGB32);
    picture.setDotsPerMeterX(probe.dotsPerMeterX());
    picture.setDotsPerMeterY(probe.dotsPerMeterY());
    // A new RGB32 image holds undefined pixels, so it is painted white first.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // Shifts by the left margin, as the printer's page margin does in print.
    painter.translate(layout.LeftMargin() * dotsPerMm, 0);
    Paint(painter, layout, dotsPerMm);
    return picture;
}

QString ReceiptPrinter::ChoosePrinter(const QString &wanted, const QStringList &installed, const QString &defaultPrinter)
{
    // Only an exact name in the installed list is used; any other wanted name falls back to the
    // default.
    return installed.contains(wanted) ? wanted : defaultPrinter;
}
