/*
 * Formats and parses money and times of day by a QLocale's conventions. Time formats are trimmed
 * to suit a bare time of day: the zone letter is dropped for writing and for parsing, and parsing
 * also tries a 24-hour variant of each format.
 */
#include "profiles/RegionalFormat.h"

#include <QLocale>
#include <QTime>

namespace {

// Drops the letters of a time format outside quotes that the predicate names, with the space
// before them.
template<typename Drop>
QString withoutLetters(const QString &format, Drop drop)
{
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        // A quote flips quoted before this check, so the quote characters themselves are always
        // kept. Spaces before a dropped letter are chopped, and trimmed() removes any that lead
        // the result.
        if (!quoted && drop(c)) {
            while (out.endsWith(u' '))
                out.chop(1);
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

QString withoutZone(const QString &format)
{
    return withoutLetters(format, [](QChar c) { return c == u't'; });
}

QString twentyFourHour(const QString &format)
{
    QString out = withoutLetters(format, [](QChar c) { return c == u'A' || c == u'a' || c == u'P' || c == u'p'; });
    // For example, "h:mm:ss AP" loses " A" and "P" and becomes "h:mm:ss", then "H:mm:ss".
    return out.replace(u'h', u'H');
}

} // namespace

namespace RegionalFormat {

QString moneyText(Currency amount, const QLocale &locale)
{
    return amount.format(QStringLiteral("0.####"), locale);
}

QString timeText(TTime time, const QLocale &locale)
{
    return locale.toString(DateTime::toQTime(time), withoutZone(locale.timeFormat(QLocale::LongFormat)));
}

std::optional<TTime> parseTime(QStringView text, const QLocale &locale)
{
    // The long format is tried before the short one, each first as given and then in 24-hour form,
    // and the first valid time wins.
    for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
        const QString format = withoutZone(locale.timeFormat(type));
        for (const QString &candidate : {format, twentyFourHour(format)}) {
            const QTime time = locale.toTime(text.toString(), candidate);
            if (time.isValid())
                return DateTime::fromQTime(time);
        }
    }
    return std::nullopt;
}

} // namespace RegionalFormat
