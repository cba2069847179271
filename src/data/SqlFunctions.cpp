/*
 * Registers on a SQLite connection a case-insensitive collation, a replacement LIKE, and functions
 * over TDateTime values stored as doubles. The collation compares pure-ASCII text byte by byte
 * after tolower. Other text is ordered first by its letters with accents removed, and ties are
 * broken by the full text. LIKE case-folds both sides and backtracks to the latest "%". Each time
 * function gives NULL when an argument is NULL.
 */
#include "data/SqlFunctions.h"

#include "base/DateTime.h"

#include <QDateTime>
#include <QString>

#include <sqlite3.h>

namespace {

bool isAscii(const unsigned char *text, int length)
{
    for (int i = 0; i < length; ++i) {
        // Every byte of a multibyte UTF-8 sequence is 0x80 or above, so text without such bytes is
        // plain ASCII.
        if (text[i] >= 0x80)
            return false;
    }
    return true;
}

QString fromUtf8(const void *text, int length)
{
    return QString::fromUtf8(static_cast<const char *>(text), length);
}

QString baseLetters(const QString &text)
{
    // Decomposition splits "É" into "E" and a combining accent, which removeIf then drops.
    QString base = text.normalized(QString::NormalizationForm_D);
    base.removeIf([](QChar ch) { return ch.category() == QChar::Mark_NonSpacing; });
    return base;
}

int compareNoCase(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    const auto *l = static_cast<const unsigned char *>(left);
    const auto *r = static_cast<const unsigned char *>(right);
    // Most names and codes are ASCII: compare those without decoding.
    if (isAscii(l, leftLength) && isAscii(r, rightLength)) {
        const int common = qMin(leftLength, rightLength);
        for (int i = 0; i < common; ++i) {
            // For "abc" against "ABD", 'c' minus 'd' gives -1, so the left text sorts first.
            const int difference = std::tolower(l[i]) - std::tolower(r[i]);
            if (difference != 0)
                return difference;
        }
        // When one text is a prefix of the other, the shorter one sorts first: "ab" comes before
        // "abc".
        return leftLength - rightLength;
    }
    // Accented letters sort beside their base letter (Émile among the E's) but stay distinct from
    // it: only letter case is ignored when telling names apart.
    const QString l16 = fromUtf8(left, leftLength);
    const QString r16 = fromUtf8(right, rightLength);
    // "Émile" against "Emma" compares "Emile" with "Emma", and 'i' before 'm' puts it first.
    const int byBaseLetters = QString::compare(baseLetters(l16), baseLetters(r16), Qt::CaseInsensitive);
    // "Émile" against "emile" ties on base letters, then differs on É against e, so the two never
    // compare as equal.
    return byBaseLetters != 0 ? byBaseLetters : QString::compare(l16, r16, Qt::CaseInsensitive);
}

QString textArgument(sqlite3_value *value)
{
    return fromUtf8(sqlite3_value_text(value), sqlite3_value_bytes(value));
}

// SQL LIKE: "%" any run, "_" one character, the escape character takes the next one literally.
bool likeMatches(QStringView pattern, QStringView text, QChar escape)
{
    qsizetype p = 0;
    qsizetype t = 0;
    // When text remains after the pattern is used up, matching can still go back here.
    qsizetype starPattern = -1; // backtracking point of the latest "%"
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'%') {
            starPattern = ++p;
            starText = t;
            continue;
        }
        if (p < pattern.size()) {
            QChar expected = pattern[p];
            bool literal = false;
            // An escape character at the end of the pattern has nothing to escape and is matched
            // as itself.
            if (!escape.isNull() && expected == escape && p + 1 < pattern.size()) {
                expected = pattern[p + 1];
                literal = true;
            }
            // "_" matches any one character unless it was escaped. Other characters match when
            // they are equal after case folding.
            if ((!literal && expected == u'_') || expected.toCaseFolded() == text[t].toCaseFolded()) {
                p += literal ? 2 : 1;
                ++t;
                continue;
            }
        }
        // No "%" came before the mismatch, so nothing can absorb the character.
        if (starPattern < 0)
            return false;
        p = starPattern;
        // The latest "%" absorbs one more text character, and matching resumes just after it. For
        // "a%c" against "abbc", t moves from 1 to 2 to 3, where 'c' matches.
        t = ++starText;
    }
    // Trailing "%" signs match the empty rest, so "ab%" matches "ab".
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

void like(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        // A NULL pattern, text or escape makes the result NULL.
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    QChar escape;
    // SQLite calls X LIKE Y ESCAPE Z as like(Y, X, Z), so argv[0] is the pattern and argv[2] is
    // the escape.
    if (argc == 3) {
        const QString escapeText = textArgument(argv[2]);
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = escapeText.front();
    }
    sqlite3_result_int(context, likeMatches(textArgument(argv[0]), textArgument(argv[1]), escape) ? 1 : 0);
}

// Runs body(time) for a non-NULL time argument; a NULL argument gives NULL.
template<typename Body>
void withTime(sqlite3_context *context, sqlite3_value *value, Body body)
{
    if (sqlite3_value_type(value) == SQLITE_NULL)
        sqlite3_result_null(context);
    else
        body(sqlite3_value_double(value));
}

void dateValue(sqlite3_context *context, int, sqlite3_value **argv)
{
    withTime(context, argv[0], [context](TDateTime t) { sqlite3_result_double(context, DateTime::dateOf(t)); });
}

void hour(sqlite3_context *context, int, sqlite3_value **argv)
{
    withTime(context, argv[0], [context](TDateTime t) {
        // A day has 3,600,000 ms per hour: 13:45 is 49,500,000 ms, which gives hour 13.
        sqlite3_result_int(context, int(DateTime::split(t).msecsOfDay / 3'600'000));
    });
}

void statisticTime(sqlite3_context *context, int, sqlite3_value **argv)
{
    withTime(context, argv[0], [context](TDateTime t) {
        // The fields run from largest to smallest with fixed widths, so the text sorts in time
        // order. SQLITE_TRANSIENT makes SQLite copy the bytes before the QByteArray goes away.
        const QByteArray text = DateTime::toQDateTime(t).toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")).toUtf8();
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    });
}

qint64 wholeSeconds(TDateTime t)
{
    const DateTime::Parts parts = DateTime::split(t);
    // Milliseconds are dropped before subtracting, so 10.9 s and 12.1 s count as 10 and 12, 2
    // seconds apart.
    return parts.days * 86400 + parts.msecsOfDay / 1000;
}

void secondsBetween(sqlite3_context *context, int, sqlite3_value **argv)
{
    // A NULL in either argument gives NULL. The result is later minus earlier and is negative when
    // the two are reversed.
    withTime(context, argv[0], [context, argv](TDateTime earlier) {
        withTime(context, argv[1], [context, earlier](TDateTime later) {
            sqlite3_result_int64(context, wholeSeconds(later) - wholeSeconds(earlier));
        });
    });
}

void registerFunction(sqlite3 *connection, const char *name, int arguments, void (*function)(sqlite3_context *, int, sqlite3_value **))
{
    // Marking the functions deterministic lets SQLite use them wherever it requires the same
    // result for the same input.
    sqlite3_create_function_v2(connection, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, function, nullptr, nullptr, nullptr);
}

} // namespace

void RegisterSqlFunctions(sqlite3 *connection)
{
    sqlite3_create_collation_v2(connection, TextCollation, SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    // Both arities are registered, so LIKE with and without ESCAPE goes through the case-folding
    // matcher.
    registerFunction(connection, "like", 2, like);
    registerFunction(connection, "like", 3, like);
    registerFunction(connection, "DateValue", 1, dateValue);
    registerFunction(connection, "Hour", 1, hour);
    registerFunction(connection, "StatisticTime", 1, statisticTime);
    registerFunction(connection, "SecondsBetween", 2, secondsBetween);
}
