/*
 * Tests Currency, an amount held as a 64-bit raw count of ten-thousandths (15000 raw is 1.50). It
 * covers rounding, arithmetic, the VAT share, formatting by a pattern and parsing with or without
 * one. The locales are the C locale and German, and the first test pins their separators so that
 * the other cases can rely on them. The last test formats many values with many patterns in both
 * locales and parses each text back, so format and parse must agree on every pattern.
 */
#include "base/Currency.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 MaxRaw = std::numeric_limits<qint64>::max();
constexpr qint64 MinRaw = std::numeric_limits<qint64>::min();

// Compares optionals by raw value, so a rejected text shows as nullopt in a failed assertion.
std::optional<qint64> rawOf(std::optional<Currency> value)
{
    return value ? std::optional(value->raw()) : std::nullopt;
}

QLocale english()
{
    return QLocale::c();
}

QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

TEST(CurrencyTest, LocalesUsedByTheseTestsHaveTheExpectedSeparators)
{
    EXPECT_EQ(english().decimalPoint(), u".");
    EXPECT_EQ(english().groupSeparator(), u",");
    EXPECT_EQ(german().decimalPoint(), u",");
    EXPECT_EQ(german().groupSeparator(), u".");
}

TEST(CurrencyTest, FromRawRoundedTakesTheNearestRawUnitWithTiesToEven)
{
    struct Case
    {
        long double raw;
        qint64 expected;
    };
    // Exact halves go to the even neighbour (2.5 to 2, -1.5 to -2), while anything past a half
    // goes away from zero. Values beyond the qint64 range saturate at its limits instead of
    // wrapping.
    const std::vector<Case> cases{
        {0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {3.5L, 4}, {-0.5L, 0}, {-1.5L, -2}, {-2.5L, -2},
        {2.4999L, 2}, {2.5001L, 3}, {-2.5001L, -3}, {-2.6L, -3}, {7.0L, 7},
        {1e30L, MaxRaw}, {-1e30L, MinRaw},
    };
    // The rule must not depend on the floating-point rounding mode someone may have left set.
    for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        // fesetround returns 0 on success; asserting it keeps a platform without a mode from
        // silently skipping the check.
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const Case &c : cases)
            EXPECT_EQ(Currency::fromRawRounded(c.raw).raw(), c.expected) << double(c.raw) << " mode " << mode;
    }
    // Restores the default mode so that later tests compute as usual.
    std::fesetround(FE_TONEAREST);
}

TEST(CurrencyTest, ProductsAndQuotientsRoundByTheSystemRule)
{
    const Currency oneFifty = Currency::fromRaw(15000);
    // A third of 1.00 is 0.33333…, which rounds to 3333 raw; two thirds of 2.00 is 0.66666…, which
    // rounds up to 6667.
    EXPECT_EQ(Currency::fromUnits(1).mulDiv(1, 3).raw(), 3333);
    EXPECT_EQ(Currency::fromUnits(2).mulDiv(1, 3).raw(), 6667);
    // 5 × 0.5 = 2.5 goes to the even 2, 7 × 0.5 = 3.5 to the even 4, and -3.5 to -4: the same
    // ties-to-even rule as fromRawRounded.
    EXPECT_EQ(Currency::fromRaw(5).multipliedBy(0.5L).raw(), 2);
    EXPECT_EQ(Currency::fromRaw(7).multipliedBy(0.5L).raw(), 4);
    EXPECT_EQ(Currency::fromRaw(-7).multipliedBy(0.5L).raw(), -4);
    // A rate per hour for 25 minutes: 1.50 × 25 / 60 = 0.625.
    EXPECT_EQ(oneFifty.mulDiv(25, 60).raw(), 6250);
    // fromDouble takes whole units, not raw units, so 19.99 becomes 199900 raw.
    EXPECT_EQ(Currency::fromDouble(19.99L).raw(), 199900);
    EXPECT_EQ(Currency::fromDouble(-0.07).raw(), -700);
    EXPECT_EQ((oneFifty * 3).raw(), 45000);
}

TEST(CurrencyTest, VatContainedIsTheShareOfTheGrossAmount)
{
    struct Case
    {
        qint64 gross;
        qint64 percent;
        qint64 expected;
    };
    // The expected shares follow gross × p / (100 + p): 10.00 at 19 % is 10 × 19 / 119 = 1.5966…,
    // which rounds to 15966 raw.
    const std::vector<Case> cases{
        {1190000, 190000, 190000},  // 119.00 at 19 % holds 19.00
        {-1190000, 190000, -190000},
        {100000, 190000, 15966},    // 10.00 at 19 %: 1.5966386…
        {1000000, 70000, 65421},    // 100.00 at 7 %: 6.5420560…
        {1000000, 0, 0},
        {1000000, -1000000, 0},     // -100 % would divide by zero
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VatContained(Currency::fromRaw(c.gross), Currency::fromRaw(c.percent)).raw(), c.expected)
            << c.gross << " at " << c.percent;
    }
}

struct FormatCase
{
    qint64 raw;
    const char16_t *pattern;
    bool german;
    const char16_t *expected;
};

TEST(CurrencyTest, FormatFollowsThePattern)
{
    // "0" always shows a digit and "#" only a significant one. A leading "," turns on grouping,
    // "." marks the decimals and ";" separates the positive, negative and zero sections. The
    // locale supplies the real separators, as in "12.345,68" for German. With "#.##", zero shows
    // as nothing at all.
    const std::vector<FormatCase> cases{
        {15000, u"0.00", false, u"1.50"},
        {123456780, u",0.00;-,0.00", false, u"12,345.68"},
        {-123456780, u",0.00;-,0.00", false, u"-12,345.68"},
        {123456780, u",0.00;-,0.00", true, u"12.345,68"},
        {15000, u"0.00 €", true, u"1,50 €"},
        {20000, u"€0.00", false, u"€2.00"},
        {30000, u"0", false, u"3"},
        {12345670000, u"0", false, u"1234567"},
        {5000, u"#.##", false, u".5"},
        {30000, u"#.##", false, u"3"},
        {0, u"#.##", false, u""},
        {12345675000, u"#,##0.00", false, u"1,234,567.50"},
        {12345675000, u"#,##0.00", true, u"1.234.567,50"},
        {1230000, u"#,##0.00", false, u"123.00"},
        {12500, u"0.0#", false, u"1.25"},
        {15000, u"0.0#", false, u"1.5"},
        {10000, u"0.0#", false, u"1.0"},
        {12345, u"0.000000", false, u"1.234500"},
        {5000, u"00.0", false, u"00.5"},
        // Quoted text is literal even where it holds placeholder characters.
        {50000, u"'#'0", false, u"#5"},
        {50000, u"\"No. 0\" 0", false, u"No. 0 5"},
        // Digits fill the placeholders from the right, across literals; surplus goes leftmost.
        {12340000, u"00-00", false, u"12-34"},
        {1234560000, u"00-00", false, u"1234-56"},
        {50000, u"#0-00", false, u"0-05"},
        {55000, u".00", false, u"5.50"},
        {15000, u"0.00;(0.00)", false, u"1.50"},
        {-15000, u"0.00;(0.00)", false, u"(1.50)"},
        {MaxRaw, u"#,##0.0000", false, u"922,337,203,685,477.5807"},
        {MinRaw, u"#,##0.0000", false, u"-922,337,203,685,477.5808"},
        {MinRaw, u"0.00", false, u"-922337203685477.58"},
        // An empty pattern shows the significant decimals.
        {15000, u"", false, u"1.5"},
    };
    for (const FormatCase &c : cases) {
        EXPECT_EQ(Currency::fromRaw(c.raw).format(QString::fromUtf16(c.pattern), c.german ? german() : english()),
                  QString::fromUtf16(c.expected))
            << c.raw << " with " << QString::fromUtf16(c.pattern).toStdString();
    }
}

TEST(CurrencyTest, FormatRoundsShownDigitsHalfAwayFromZero)
{
    // Shown digits round half away from zero, unlike the ties-to-even of arithmetic. For example,
    // 0.125 shows as 0.13, -0.125 as -0.13 and 2.5 as 3, and 9.995 carries over into 10.00.
    const std::vector<FormatCase> cases{
        {1250, u"0.00", false, u"0.13"},
        {-1250, u"0.00", false, u"-0.13"},
        {1249, u"0.00", false, u"0.12"},
        {25000, u"0", false, u"3"},
        {-25000, u"0", false, u"-3"},
        {99950, u"0.00", false, u"10.00"},
        {9999950, u"#,##0.00", false, u"1,000.00"},
        {MaxRaw, u"0", false, u"922337203685478"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).format(QString::fromUtf16(c.pattern), english()), QString::fromUtf16(c.expected)) << c.raw;
}

// With a single section the minus sign goes in front of the whole text, before any prefix.
TEST(CurrencyTest, FormatPutsTheMinusOfASingleSectionInFrontOfEverything)
{
    EXPECT_EQ(Currency::fromRaw(-20000).format(u"€0.00"_s, english()), u"-€2.00");
    EXPECT_EQ(Currency::fromRaw(-15000).format(u"0.00 €"_s, german()), u"-1,50 €");
    // An empty negative section falls back to the first section with a leading minus.
    EXPECT_EQ(Currency::fromRaw(-15000).format(u"0.00;;'zero'"_s, english()), u"-1.50");
}

TEST(CurrencyTest, FormatOfAValueShownAsZeroUsesTheZeroSectionAndNoMinus)
{
    // A value that rounds to zero at the shown decimals counts as zero. So -0.001 shows as "0.00"
    // without a minus, and ±0.004 picks the zero section "free". 0.005 rounds to 0.01 and stays
    // positive. An empty zero section falls back to the first section.
    const std::vector<FormatCase> cases{
        {-10, u"0.00", false, u"0.00"},
        {-40, u",0.00;-,0.00", false, u"0.00"},
        {-49, u"0", false, u"0"},
        {0, u"0.00;-0.00;'free'", false, u"free"},
        {40, u"0.00;-0.00;'free'", false, u"free"},
        {-40, u"0.00;-0.00;'free'", false, u"free"},
        {50, u"0.00;-0.00;'free'", false, u"0.01"},
        {0, u"0.00;;'zero'", false, u"zero"},
        {0, u"0.00;-0.00;", false, u"0.00"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).format(QString::fromUtf16(c.pattern), english()), QString::fromUtf16(c.expected)) << c.raw;
}

struct ParseCase
{
    const char16_t *text;
    bool german;
    std::optional<qint64> expected;
};

TEST(CurrencyTest, ParseReadsAPlainAmount)
{
    // Without a pattern, only an optional sign, digits and the locale's decimal point are read.
    // Spaces are allowed only around the whole text, and group separators, exponents, currency
    // signs, inner spaces and a trailing minus are rejected.
    const std::vector<ParseCase> cases{
        {u"1.5", false, 15000},
        {u"  -1.5 ", false, -15000},
        {u"+2", false, 20000},
        {u".5", false, 5000},
        {u"5.", false, 50000},
        {u"0001.25", false, 12500},
        {u"0,5", false, std::nullopt},
        {u"0,5", true, 5000},
        {u"-0,5", true, -5000},
        {u"1.5", true, std::nullopt},
        {u"1,234", false, std::nullopt},
        {u"1.234,5", true, std::nullopt},
        {u"", false, std::nullopt},
        {u"-", false, std::nullopt},
        {u".", false, std::nullopt},
        {u"1.2.3", false, std::nullopt},
        {u"--1", false, std::nullopt},
        {u"1e3", false, std::nullopt},
        {u"1 000", false, std::nullopt},
        {u"- 1", false, std::nullopt},
        {u"1-", false, std::nullopt},
        {u"€1", false, std::nullopt},
        // Beyond four decimals: the nearest raw unit, ties to even.
        {u"0.00005", false, 0},
        {u"0.00015", false, 2},
        {u"0.000150001", false, 2},
        {u"0.000149999", false, 1},
        {u"-0.00025", false, -2},
        {u"-0.00035", false, -4},
        {u"922337203685477.5807", false, MaxRaw},
        {u"-922337203685477.5808", false, MinRaw},
        {u"922337203685477.5808", false, std::nullopt},
        {u"922337203685477.58075", false, std::nullopt},
        {u"922337203685477.58065", false, MaxRaw - 1},
        {u"99999999999999999999", false, std::nullopt},
    };
    // The limits are exact: 922337203685477.5807 is the largest raw value and one more unit fails.
    // A fifth decimal that would round past the maximum fails too, while one that rounds below it
    // is kept.
    for (const ParseCase &c : cases) {
        EXPECT_EQ(rawOf(Currency::parse(QStringView(c.text), c.german ? german() : english())), c.expected)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(CurrencyTest, ParseWithAPatternAcceptsItsLiteralsAndGroups)
{
    struct Case
    {
        const char16_t *text;
        const char16_t *pattern;
        bool german;
        std::optional<qint64> expected;
    };
    // With a pattern, grouping is optional, but groups that are present must hold three digits.
    // The pattern's literals are required, though the space before "€" may be missing. The minus
    // goes in front of a prefix, as format writes it, and a negative section such as "(0.00)"
    // replaces the minus. The zero section's text reads as 0.
    const std::vector<Case> cases{
        {u"12,345.68", u",0.00;-,0.00", false, 123456800},
        {u"-12,345.68", u",0.00;-,0.00", false, -123456800},
        {u"12345.68", u",0.00;-,0.00", false, 123456800},
        {u"12.345,68", u",0.00;-,0.00", true, 123456800},
        {u"1,5", u",0.00;-,0.00", false, std::nullopt},
        {u"12,34,5", u",0.00;-,0.00", false, std::nullopt},
        {u"1,234.5", u"0.00", false, std::nullopt},
        {u"1,50 €", u"0.00 €", true, 15000},
        {u"1,50€", u"0.00 €", true, 15000},
        {u"-1,50 €", u"0.00 €", true, -15000},
        {u"1,50", u"0.00 €", true, std::nullopt},
        {u"1,50 $", u"0.00 €", true, std::nullopt},
        {u"-€1.50", u"€0.00", false, -15000},
        {u"€-1.50", u"€0.00", false, std::nullopt},
        {u"(1.50)", u"0.00;(0.00)", false, -15000},
        {u"-1.50", u"0.00;(0.00)", false, std::nullopt},
        {u"free", u"0.00;-0.00;'free'", false, 0},
        {u"€", u"€0.00", false, std::nullopt},
        {u"", u"0.00", false, std::nullopt},
    };
    for (const Case &c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        EXPECT_EQ(rawOf(Currency::parse(QStringView(c.text), pattern, c.german ? german() : english())), c.expected)
            << QString::fromUtf16(c.text).toStdString() << " with " << pattern.toStdString();
    }
}

TEST(CurrencyTest, ParseWithAPatternReadsBackWhatFormatWrote)
{
    struct PatternCase
    {
        const char16_t *pattern;
        int shownDecimals;
    };
    const std::vector<PatternCase> patterns{
        {u"0.00", 2}, {u",0.00;-,0.00", 2}, {u"0.00 €", 2}, {u"€0.00", 2}, {u"0", 0},
        {u"#.##", 2}, {u"#,##0.00", 2}, {u"0.00;(0.00);'free'", 2}, {u"#,##0.0000 'EUR'", 4},
    };
    // The largest values stay below the qint64 limit yet end in zeros, so they survive the
    // two-decimal patterns; 1234 and -1 only reach the four-decimal pattern.
    const std::vector<qint64> values{
        0, 15000, -15000, 5000, -500, 10000, 123456700, -123456700, 12345678900, -9999999900,
        1234, -1, 92233720368547700, -92233720368547700,
    };
    for (const QLocale &locale : {english(), german()}) {
        for (const PatternCase &p : patterns) {
            const QString pattern = QString::fromUtf16(p.pattern);
            for (const qint64 raw : values) {
                // unit is the raw step of the shown decimals: 100 for two decimals and 10000 for
                // none. Values with finer digits would be rounded by format and could not read
                // back, so they are skipped.
                qint64 unit = 1;
                for (int i = p.shownDecimals; i < 4; ++i)
                    unit *= 10;
                if (raw % unit != 0)
                    continue;
                const QString text = Currency::fromRaw(raw).format(pattern, locale);
                EXPECT_EQ(rawOf(Currency::parse(text, pattern, locale)), raw)
                    << text.toStdString() << " with " << pattern.toStdString();
            }
        }
    }
}

} // namespace
