#pragma once

#include <QtGlobal>
#include <QString>

#include <compare>
#include <optional>

class QLocale;

// Money as a fixed-point amount: the raw value is the amount times 10000 (1.50 is 15000), the same
// integer that the database stores and the wire carries. Sums and differences are exact. Products
// and quotients (rate × minutes / 60, price × quantity, VAT shares) are formed in extended precision
// from the raw integers and rounded to the nearest raw unit, ties to even, through fromRawRounded().
class Currency final
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromRaw(qint64 raw) { return Currency(raw); }
    // The one rounding rule of the system: the nearest raw unit, ties to even.
    static Currency fromRawRounded(long double raw);
    static Currency fromDouble(long double amount) { return fromRawRounded(amount * Scale); }
    static constexpr Currency fromUnits(qint64 units) { return Currency(units * Scale); }

    constexpr qint64 raw() const { return m_raw; }
    long double toLongDouble() const { return static_cast<long double>(m_raw) / Scale; }
    double toDouble() const { return static_cast<double>(toLongDouble()); }
    constexpr bool isZero() const { return m_raw == 0; }

    // The largest magnitude, in whole units, that one sale, order line or top-up may carry: far
    // beyond any till's, and so far inside the range of the raw integer that the totals of a
    // lifetime of such amounts stay exact.
    static constexpr qint64 LargestTransactionUnits = 1'000'000'000;
    constexpr bool fitsOneTransaction() const
    {
        return m_raw >= -LargestTransactionUnits * Scale && m_raw <= LargestTransactionUnits * Scale;
    }

    // raw × factor, rounded by the system's rule.
    Currency multipliedBy(long double factor) const;
    // raw × numerator / denominator in extended precision, rounded by the system's rule.
    Currency mulDiv(long double numerator, long double denominator) const;

    constexpr Currency operator-() const { return Currency(-m_raw); }
    constexpr Currency operator+(Currency other) const { return Currency(m_raw + other.m_raw); }
    constexpr Currency operator-(Currency other) const { return Currency(m_raw - other.m_raw); }
    constexpr Currency &operator+=(Currency other) { m_raw += other.m_raw; return *this; }
    constexpr Currency &operator-=(Currency other) { m_raw -= other.m_raw; return *this; }
    // A price times a whole quantity is exact.
    constexpr Currency operator*(qint64 quantity) const { return Currency(m_raw * quantity); }

    constexpr auto operator<=>(const Currency &) const = default;

    // Formats with a number pattern of the console ("0.00", "0.00 €", "€0.00", ",0.00;-,0.00"):
    // "0" a digit always shown, "#" a digit shown when significant, the first "." the decimal
    // separator, "," anywhere in the integer part groups thousands, text in quotes and every other
    // character literal, ";" separates the positive, negative and zero sections. Separators come
    // from the locale. The shown digits are rounded half away from zero, as a till shows them.
    QString format(const QString &pattern, const QLocale &locale) const;

    // Reads a plain amount: optional sign, digits, at most one decimal separator of the locale.
    // Group separators and any other character make the text invalid. Digits beyond the fourth
    // decimal are rounded by the system's rule.
    static std::optional<Currency> parse(QStringView text, const QLocale &locale);
    // Reads an amount as format() writes it with the same pattern: the literal text of the
    // matching section is accepted around the number, group separators where the pattern groups.
    static std::optional<Currency> parse(QStringView text, const QString &pattern, const QLocale &locale);

private:
    constexpr explicit Currency(qint64 raw) : m_raw(raw) {}

    qint64 m_raw = 0;
};

// The VAT contained in a gross amount at a percentage: Amount × Percent / (100 + Percent).
Currency VatContained(Currency gross, Currency percent);
