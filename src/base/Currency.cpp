/*
 * Formats and reads Currency amounts with console number patterns, and holds the system's single
 * rounding rule. parsePattern() turns a pattern into up to three sections of literal, digit and
 * decimal-point tokens with their counts. format() picks a section by sign and by whether the
 * amount rounds to zero, and formatSection() then writes the digits. The patterned parse() tries
 * the negative section, then the positive one, then the zero one, and each try strips the
 * section's literals before parseNumber() reads the digits. fromRawRounded() rounds every computed
 * product and quotient, and parsing rounds ties the same way.
 */
#include "base/Currency.h"

#include <QList>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int RawDecimals = 4;
// Indexed by the number of raw decimals that get dropped.
constexpr std::array<quint64, RawDecimals + 1> PowersOfTen{1, 10, 100, 1000, 10000};
// The magnitude of the most negative raw value, which has no positive counterpart.
constexpr quint64 MaxNegativeMagnitude = quint64(std::numeric_limits<qint64>::max()) + 1;

// One section of a number pattern, reduced to the tokens that format() walks and parse() matches.
struct Section
{
    enum class Kind { Literal, Digit, DecimalPoint };
    struct Token
    {
        Kind kind;
        // Holds text only for literal tokens.
        QString literal;
    };

    QList<Token> tokens;
    // Counts every integer placeholder, whether '0' or '#'.
    int integerDigits = 0;
    // Integer placeholders from the first '0' on: the minimum number of integer digits.
    int forcedIntegerDigits = 0;
    int fractionDigits = 0;
    // Fraction placeholders up to the last '0': the minimum number of decimals.
    int forcedFractionDigits = 0;
    bool grouped = false;

    bool isEmpty() const { return tokens.isEmpty(); }
    bool forcesDigits() const { return forcedIntegerDigits > 0 || forcedFractionDigits > 0; }
};

struct Pattern
{
    // Always set; negative and zero stay empty when their section is missing or has no tokens.
    Section positive;
    std::optional<Section> negative;
    std::optional<Section> zero;
};

Pattern parsePattern(QStringView pattern)
{
    // Every ';' opens a new section, and the decimal-point state starts over in each section.
    QList<Section> sections(1);
    bool afterDecimalPoint = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        Section &section = sections.last();
        const QChar c = pattern[i];
        // Consecutive literal characters merge into one token, so stripLiterals() sees a prefix or
        // suffix as a single text.
        const auto addLiteral = [&section](QStringView text) {
            if (section.tokens.isEmpty() || section.tokens.last().kind != Section::Kind::Literal)
                section.tokens.append({Section::Kind::Literal, {}});
            section.tokens.last().literal += text;
        };
        if (c == u';') {
            sections.append(Section{});
            afterDecimalPoint = false;
        } else if (c == u'\'' || c == u'"') {
            // A quote without a closing partner runs to the end of the pattern; setting i to stop
            // lets the loop step past the closing quote.
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            addLiteral(pattern.sliced(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'0' || c == u'#') {
            section.tokens.append({Section::Kind::Digit, {}});
            if (afterDecimalPoint) {
                ++section.fractionDigits;
                // The minimum is the position of the last '0': "0.#0#" gives 3 fraction digits, 2
                // forced.
                if (c == u'0')
                    section.forcedFractionDigits = section.fractionDigits;
            } else {
                ++section.integerDigits;
                // Once a '0' has appeared, later '#'s count as forced too: "#0#" gives 3 integer
                // digits, 2 forced.
                if (c == u'0' || section.forcedIntegerDigits > 0)
                    ++section.forcedIntegerDigits;
            }
        } else if (c == u'.' && !afterDecimalPoint) {
            section.tokens.append({Section::Kind::DecimalPoint, {}});
            afterDecimalPoint = true;
        } else if (c == u',') {
            // A format character, never shown; before the decimal point it asks for grouping.
            section.grouped = section.grouped || !afterDecimalPoint;
        } else {
            addLiteral(pattern.sliced(i, 1));
        }
    }

    Pattern result;
    // Without any pattern the amount shows its significant decimals rather than nothing.
    result.positive = sections[0].isEmpty() ? parsePattern(u"0.####").positive : sections[0];
    // A section made only of ',' has no tokens and counts as absent.
    if (sections.size() > 1 && !sections[1].isEmpty())
        result.negative = sections[1];
    if (sections.size() > 2 && !sections[2].isEmpty())
        result.zero = sections[2];
    return result;
}

// The magnitude rounded half away from zero to the section's decimals, still in raw units.
quint64 roundToShownDecimals(quint64 magnitude, int decimals)
{
    // Four or more decimals keep every raw digit.
    if (decimals >= RawDecimals)
        return magnitude;
    const quint64 unit = PowersOfTen[RawDecimals - decimals];
    const quint64 remainder = magnitude % unit;
    // For 1.2345 (raw 12345) at 2 decimals: unit 100, remainder 45, 90 < 100, so 12300; a
    // remainder of 50 gives 100 >= 100 and rounds up to 12400.
    return magnitude - remainder + (2 * remainder >= unit ? unit : 0);
}

QString formatSection(const Section &section, quint64 magnitude, const QLocale &locale)
{
    const quint64 rounded = roundToShownDecimals(magnitude, section.fractionDigits);

    const quint64 units = rounded / Currency::Scale;
    // Zero units give an empty string, so "#.##" writes 0.5 as ".5"; forced digits pad with zeros,
    // and "0.00" writes "0.50".
    const QString integer = (units == 0 ? QString() : QString::number(units)).rightJustified(section.forcedIntegerDigits, u'0');

    // All four raw decimals are zero-padded, cut to the section's count (padded on the right past
    // four), then trailing zeros are dropped down to the forced count: 1.20 with "0.0#" gives
    // "2000", then "20", then "2".
    QString fraction = QString::number(rounded % Currency::Scale).rightJustified(RawDecimals, u'0');
    fraction = fraction.left(section.fractionDigits).leftJustified(section.fractionDigits, u'0');
    while (fraction.size() > section.forcedFractionDigits && fraction.endsWith(u'0'))
        fraction.chop(1);

    const QString groupSeparator = locale.groupSeparator();
    QString out;
    qsizetype nextInteger = 0;
    // Writes integer digits up to end and puts a separator after each digit whose place from the
    // right is a positive multiple of three, so 1234567 becomes "1,234,567".
    const auto writeIntegerDigitsUpTo = [&](qsizetype end) {
        for (; nextInteger < end; ++nextInteger) {
            out += integer[nextInteger];
            const qsizetype position = integer.size() - 1 - nextInteger;
            if (section.grouped && position > 0 && position % 3 == 0)
                out += groupSeparator;
        }
    };
    int integerPlaceholder = 0;
    qsizetype nextFraction = 0;
    bool inFraction = false;
    for (const Section::Token &token : section.tokens) {
        switch (token.kind) {
        case Section::Kind::Literal:
            out += token.literal;
            break;
        case Section::Kind::DecimalPoint:
            // Without integer placeholders the integer digits still must not get lost.
            writeIntegerDigitsUpTo(integer.size());
            inFraction = true;
            // The separator is written only when some fraction digit remains.
            if (!fraction.isEmpty())
                out += locale.decimalPoint();
            break;
        case Section::Kind::Digit:
            if (inFraction) {
                if (nextFraction < fraction.size())
                    out += fraction[nextFraction++];
            } else {
                // Integer digits fill the placeholders from the right; the leftmost takes any surplus.
                const int placesToTheRight = section.integerDigits - ++integerPlaceholder;
                writeIntegerDigitsUpTo(integer.size() - placesToTheRight);
            }
            break;
        }
    }
    return out;
}

// A tie is settled towards the even raw value, as fromRawRounded() does for computed amounts.
bool roundsUp(quint64 magnitude, QStringView droppedDigits)
{
    // magnitude is already truncated to four decimals. "0.00005" keeps 0 and drops "5", an exact
    // tie, so it stays even at 0; "0.00015" keeps 1, which is odd, and becomes 2.
    if (droppedDigits.isEmpty() || droppedDigits[0] < u'5')
        return false;
    if (droppedDigits[0] > u'5')
        return true;
    for (const QChar digit : droppedDigits.sliced(1)) {
        if (digit != u'0')
            return true;
    }
    return magnitude % 2 != 0;
}

// Reads unsigned digits with at most one decimal separator; group separators only when grouped,
// and then in groups of three.
std::optional<Currency> parseNumber(QStringView text, bool negative, bool grouped, const QLocale &locale)
{
    const QString decimalPoint = locale.decimalPoint();
    // Only the first separator splits the text; a second one lands in the fraction and fails the
    // digit test.
    const qsizetype point = text.indexOf(decimalPoint);
    QStringView integer = point < 0 ? text : text.first(point);
    const QStringView fraction = point < 0 ? QStringView() : text.sliced(point + decimalPoint.size());

    QString ungrouped;
    if (grouped) {
        const QList<QStringView> groups = integer.split(locale.groupSeparator());
        for (qsizetype i = 0; i < groups.size(); ++i) {
            // The first group holds 1 to 3 digits unless there is no separator at all, and every
            // later group holds exactly 3, so "1,2345" and ",123" are rejected.
            const bool sizeFits = i == 0 ? groups.size() == 1 || (groups[i].size() >= 1 && groups[i].size() <= 3)
                                         : groups[i].size() == 3;
            if (!sizeFits)
                return std::nullopt;
            ungrouped += groups[i];
        }
        integer = ungrouped;
    }

    const auto isDigits = [](QStringView digits) {
        return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // Text with no digits, such as "" or a lone separator, is rejected; ".5" and "5." are read.
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (!isDigits(integer) || !isDigits(fraction))
        return std::nullopt;

    // A negative amount may reach a magnitude of 2^63, one more than a positive one.
    const quint64 limit = negative ? MaxNegativeMagnitude : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    const auto append = [&](QChar digit) {
        const quint64 value = quint64(digit.unicode() - u'0');
        // Checks before multiplying: magnitude*10 + value stays within limit exactly when
        // magnitude <= (limit - value) / 10.
        if (magnitude > (limit - value) / 10)
            return false;
        magnitude = magnitude * 10 + value;
        return true;
    };
    for (const QChar digit : integer) {
        if (!append(digit))
            return std::nullopt;
    }
    const QStringView kept = fraction.first(std::min<qsizetype>(fraction.size(), RawDecimals));
    // Exactly four fraction digits are always appended, so the result is in raw units: "1.5" reads
    // 1, 5, 0, 0, 0 and gives 15000.
    for (qsizetype i = 0; i < RawDecimals; ++i) {
        if (!append(i < kept.size() ? kept[i] : QChar(u'0')))
            return std::nullopt;
    }
    if (roundsUp(magnitude, fraction.sliced(kept.size()))) {
        // Rounding up at the limit would leave the range.
        if (magnitude == limit)
            return std::nullopt;
        ++magnitude;
    }
    // The unsigned negation also yields the most negative raw value for a magnitude of 2^63.
    return Currency::fromRaw(negative ? qint64(0 - magnitude) : qint64(magnitude));
}

// Takes a leading minus or plus sign off the text; true when it was a minus.
bool takeSign(QStringView &text, const QLocale &locale)
{
    // The ASCII sign is tried before the locale's, which may be a different character.
    for (const QString &minus : {QStringLiteral("-"), locale.negativeSign()}) {
        if (text.startsWith(minus)) {
            text = text.sliced(minus.size());
            return true;
        }
    }
    for (const QString &plus : {QStringLiteral("+"), locale.positiveSign()}) {
        if (text.startsWith(plus)) {
            text = text.sliced(plus.size());
            return false;
        }
    }
    return false;
}

// The text between the section's literal prefix and suffix, when it carries both.
std::optional<QStringView> stripLiterals(QStringView text, const Section &section)
{
    const auto isNumberPart = [](const Section::Token &token) { return token.kind != Section::Kind::Literal; };
    // Only the literal right before the first number token is the prefix, and only the one right
    // after the last is the suffix.
    const auto first = std::find_if(section.tokens.begin(), section.tokens.end(), isNumberPart);
    if (first == section.tokens.end()) {
        // A section of literals only, such as a zero section reading "free".
        if (text != QStringView(section.tokens.first().literal).trimmed())
            return std::nullopt;
        return QStringView();
    }
    const auto last = std::find_if(section.tokens.rbegin(), section.tokens.rend(), isNumberPart).base();
    const QStringView prefix = first == section.tokens.begin() ? QStringView() : QStringView(first[-1].literal).trimmed();
    const QStringView suffix = last == section.tokens.end() ? QStringView() : QStringView(last->literal).trimmed();
    // Both are trimmed, so spaces around them are optional: with "0.00 €", both "1.50€" and "1.50
    // €" read. The size check stops prefix and suffix from sharing characters.
    if (!text.startsWith(prefix) || !text.endsWith(suffix) || text.size() < prefix.size() + suffix.size())
        return std::nullopt;
    return text.sliced(prefix.size(), text.size() - prefix.size() - suffix.size()).trimmed();
}

std::optional<Currency> parseSection(QStringView text, const Section &section, bool negative, const QLocale &locale)
{
    const std::optional<QStringView> number = stripLiterals(text, section);
    if (!number)
        return std::nullopt;
    // A section that forces no digit writes nothing at all for zero.
    if (number->isEmpty() && !section.forcesDigits())
        return Currency();
    return parseNumber(*number, negative, section.grouped, locale);
}

} // namespace

Currency Currency::fromRawRounded(long double raw)
{
    // NaN becomes zero.
    if (std::isnan(raw))
        return Currency();
    // Explicit rather than nearbyintl(), so that a changed floating-point rounding mode cannot
    // change amounts. raw - floor(raw) is exact.
    long double rounded = std::floor(raw);
    const long double fraction = raw - rounded;
    // Ties go to the even neighbour: 2.5 stays 2 and 3.5 becomes 4; -2.5 floors to -3 with
    // fraction 0.5, -3 is odd, so it becomes -2.
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(rounded, 2.0L) != 0))
        rounded += 1;
    // Saturate rather than overflow; the boundaries are powers of two and exact in long double.
    constexpr long double Limit = 0x1p63L;
    if (rounded >= Limit)
        return Currency(std::numeric_limits<qint64>::max());
    if (rounded < -Limit)
        return Currency(std::numeric_limits<qint64>::min());
    return Currency(static_cast<qint64>(rounded));
}

Currency Currency::multipliedBy(long double factor) const
{
    // The product is formed in long double before the single rounding.
    return fromRawRounded(static_cast<long double>(m_raw) * factor);
}

Currency Currency::mulDiv(long double numerator, long double denominator) const
{
    // Multiplying before dividing keeps the precision of the raw integer.
    return fromRawRounded(static_cast<long double>(m_raw) * numerator / denominator);
}

QString Currency::format(const QString &pattern, const QLocale &locale) const
{
    const Pattern sections = parsePattern(pattern);
    const bool negative = m_raw < 0;
    // The unsigned negation also gives a magnitude for the most negative raw value.
    const quint64 magnitude = negative ? 0 - quint64(m_raw) : quint64(m_raw);

    // Without a negative section, negative amounts use the positive section and its decimals.
    const Section &bySign = negative && sections.negative ? *sections.negative : sections.positive;
    // Amounts that round to zero at the shown decimals take the zero section with magnitude 0:
    // -0.001 with "0.00" gives "0.00", without a minus.
    if (roundToShownDecimals(magnitude, bySign.fractionDigits) == 0)
        return formatSection(sections.zero ? *sections.zero : sections.positive, 0, locale);
    const QString text = formatSection(bySign, magnitude, locale);
    // Without a negative section the minus goes in front of everything, prefix literals included.
    return negative && !sections.negative ? locale.negativeSign() + text : text;
}

std::optional<Currency> Currency::parse(QStringView text, const QLocale &locale)
{
    QStringView number = text.trimmed();
    const bool negative = takeSign(number, locale);
    // The plain reading never accepts group separators.
    return parseNumber(number, negative, false, locale);
}

std::optional<Currency> Currency::parse(QStringView text, const QString &pattern, const QLocale &locale)
{
    const Pattern sections = parsePattern(pattern);
    const QStringView trimmed = text.trimmed();
    // The negative section gets the whole text with its own literals: with "0.00;(0.00)", "(1.50)"
    // reads as -1.50.
    if (sections.negative) {
        if (const auto value = parseSection(trimmed, *sections.negative, true, locale))
            return value;
    }
    QStringView unsignedText = trimmed;
    // With a negative section no sign is taken, so "-1.50" fails, because the minus is not a
    // digit.
    const bool negative = !sections.negative && takeSign(unsignedText, locale);
    if (const auto value = parseSection(unsignedText, sections.positive, negative, locale))
        return value;
    if (sections.zero) {
        const auto value = parseSection(trimmed, *sections.zero, false, locale);
        // A zero section that holds digits can read a nonzero number, and such a reading is
        // rejected.
        if (value && value->isZero())
            return value;
    }
    return std::nullopt;
}

Currency VatContained(Currency gross, Currency percent)
{
    // Computed in raw units: 19 % is raw 190000, the denominator is 1190000, and a gross of 119
    // (raw 1190000) gives raw 190000, which is 19.00. A percent of -100 makes the denominator
    // zero.
    const qint64 denominator = 100 * Currency::Scale + percent.raw();
    if (denominator == 0)
        return Currency();
    return gross.mulDiv(static_cast<long double>(percent.raw()), static_cast<long double>(denominator));
}
