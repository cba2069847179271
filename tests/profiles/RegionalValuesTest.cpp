/*
 * Tests how the document reads and writes money and times in the component's locale. Money is read
 * with the locale's decimal separator, written without trailing zeros, and counted raw in
 * ten-thousandths. Times are read in the locale's formats, with unreadable text giving midnight,
 * and written in the long format.
 */
#include "common/QtPrinters.h"
#include "DocumentSupport.h"

#include <QTime>

#include <gtest/gtest.h>

namespace {

// Money and times in a document follow the component's locale.

TEST(RegionalValues, MoneyReadsWithTheLocalesDecimalSeparator)
{
    const struct
    {
        QLocale locale;
        QString text;
        qint64 raw;
    } cases[] = {
        {german(), QStringLiteral("0,5"), 5000},
        {QLocale::c(), QStringLiteral("0,5"), 0},
        {QLocale::c(), QStringLiteral("0.5"), 5000},
        {german(), QStringLiteral("1.000"), 0},
        {usEnglish(), QStringLiteral("-1.25"), -12500},
    };
    // A separator the locale does not use reads as zero rather than being guessed: 0,5 in C and
    // 1.000 in German both give 0.
    for (const auto &[locale, text, raw] : cases) {
        // readElements wraps the element in the root and reads it with a fresh document of the
        // given locale.
        const TKorvane korvane = readElements(QStringLiteral("<Tallyra><MailPrice>%1</MailPrice></Tallyra>").arg(text), locale);
        EXPECT_EQ(korvane.Tallyra().MailPrice().raw(), raw) << locale.name().toStdString() << ' ' << text.toStdString();
    }
}

TEST(RegionalValues, MoneyIsWrittenInItsShortestRegionalForm)
{
    const struct
    {
        QLocale locale;
        qint64 raw;
        QString line;
    } cases[] = {
        {german(), 5000, QStringLiteral("\t\t<MailPrice enabled=\"False\">0,5</MailPrice>")},
        {QLocale::c(), 5000, QStringLiteral("\t\t<MailPrice enabled=\"False\">0.5</MailPrice>")},
        {QLocale::c(), 12345678, QStringLiteral("\t\t<MailPrice enabled=\"False\">1234.5678</MailPrice>")},
        {german(), -120000, QStringLiteral("\t\t<MailPrice enabled=\"False\">-12</MailPrice>")},
    };
    // 12345678 is written 1234.5678 with all four decimals, and -120000 is written -12 with none.
    for (const auto &[locale, raw, line] : cases) {
        TKorvaneDocument document(locale);
        document.Korvane().Tallyra().setMailPrice(Currency::fromRaw(raw));
        // Only the line holding the price is compared; its attribute shows the mail price left
        // disabled.
        EXPECT_TRUE(document.XML().contains(line)) << line.toStdString();
    }
}

TEST(RegionalValues, TimesReadInTheLocalesFormatsAndUnreadableIsMidnight)
{
    const struct
    {
        QLocale locale;
        QString text;
        QTime time;
    } cases[] = {
        {usEnglish(), QStringLiteral("6:30:00 PM"), QTime(18, 30)},
        {usEnglish(), QStringLiteral("18:30:00"), QTime(18, 30)},
        {german(), QStringLiteral("18:30:15"), QTime(18, 30, 15)},
        {german(), QStringLiteral("18:30"), QTime(18, 30)},
        {german(), QStringLiteral("6:30 PM"), QTime(0, 0)},
        {QLocale::c(), QStringLiteral("25:00:00"), QTime(0, 0)},
        {QLocale::c(), QString(), QTime(0, 0)},
    };
    // US English reads both clocks, German rejects a 12-hour time, and 25 hours fails anywhere;
    // each failure, like empty text, gives midnight.
    for (const auto &[locale, text, time] : cases) {
        const TKorvane korvane = readElements(QStringLiteral("<System><Reboot time=\"%1\"/></System>").arg(text), locale);
        EXPECT_EQ(DateTime::toQTime(korvane.SystemEvents().RebootTime()), time) << locale.name().toStdString() << ' ' << text.toStdString();
    }
}

TEST(RegionalValues, TimesAreWrittenInTheLocalesLongFormatWithoutAZone)
{
    const struct
    {
        QLocale locale;
        QString line;
    } cases[] = {
        {usEnglish(), QStringLiteral("\t\t<Reboot enabled=\"False\" time=\"6:05:09 PM\"/>")},
        {german(), QStringLiteral("\t\t<Reboot enabled=\"False\" time=\"18:05:09\"/>")},
    };
    for (const auto &[locale, line] : cases) {
        TKorvaneDocument document(locale);
        // The 400 milliseconds are dropped, so the written time ends at the seconds.
        document.Korvane().SystemEvents().setRebootTime(DateTime::encodeTime(18, 5, 9, 400));
        EXPECT_TRUE(document.XML().contains(line)) << line.toStdString();
    }
}

} // namespace
