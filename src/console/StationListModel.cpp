/*
 * Makes the texts of the main window's station list, every station but code kiosks, from each
 * station's bar data. StationRowsModel calls makeTexts whenever a station changes; the texts of
 * the previous row are taken over column by column where the fields behind them are unchanged, and
 * only the duration is written each time, through durationText. readTexts keeps the words for each
 * kind of session, indexed by TSessionType, which statusText puts before the account name or the
 * starting credit.
 */
#include "console/StationListModel.h"

#include "server/TClient.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

#include <algorithm>

namespace {

// 23:59:59 in seconds: the cap keeps the hours to two digits.
constexpr qint64 LastSecondOfDay = 86399;

// Only these kinds show a credit; a postpaid, employee or guest session leaves the credit cell
// empty.
bool hasCredit(TSessionType kind)
{
    return kind == TSessionType::stPrepaid || kind == TSessionType::stUser || kind == TSessionType::stCode;
}

} // namespace

StationListModel::StationListModel(TServer &server, const Languages &languages, MessageMonitorList &notifications, const QLocale &locale,
                                   QObject *parent)
    : StationRowsModel(server, languages, notifications, locale,
                       {Texts::Main::StationColumn, Texts::Main::StartColumn, Texts::Main::DurationColumn, Texts::Main::StatusColumn,
                        Texts::Main::CreditColumn, Texts::Main::TotalColumn},
                       colSessionType, parent)
{
    setObjectName(QStringLiteral("StationListModel"));
    populate();
}

QString StationListModel::durationText(TDateTime duration)
{
    const DateTime::Parts split = DateTime::split(duration);
    // 3725 seconds gives the fields 1, 2 and 5, written "01:02:05"; a day and two hours is 93600
    // seconds, clamped to "23:59:59"; a negative duration shows as "00:00:00".
    const qint64 seconds = std::clamp<qint64>(split.days * 86400 + split.msecsOfDay / 1000, 0, LastSecondOfDay);
    // Every running session's duration changes at every tick: written digit by digit, which costs a
    // small fraction of a general formatter.
    const qint64 fields[] = {seconds / 3600, seconds / 60 % 60, seconds % 60};
    // Eight colons, of which the digits overwrite positions 0–1, 3–4 and 6–7, leaving the
    // separators at 2 and 5.
    QString text(8, u':');
    QChar *digits = text.data();
    for (const qint64 field : fields) {
        digits[0] = QChar(u'0' + int(field / 10));
        digits[1] = QChar(u'0' + int(field % 10));
        digits += 3;
    }
    return text;
}

bool StationListModel::takes(const TClient &client) const
{
    return client.Item().ClientType() != TkxClientType::ctCodeKiosk;
}

void StationListModel::readTexts()
{
    const Languages &texts = languages();
    // The entries follow TSessionType's integer values, the empty first one for stNone, since
    // statusText looks them up by int(bar.SessionType).
    m_kindTexts = {QString(),
                   texts.languageText(Texts::Main::PostpaidStatus),
                   texts.languageText(Texts::Main::PrepaidStatus),
                   texts.languageText(Texts::Main::UserStatus),
                   texts.languageText(Texts::Main::CodeStatus),
                   texts.languageText(Texts::Main::EmployeeStatus),
                   texts.languageText(Texts::Main::GuestStatus)};
}

void StationListModel::makeTexts(TClient &, const TBarData &bar, const StationRow *previous, QList<QString> &texts) const
{
    texts[colClientName] = bar.ClientName;
    // Without a session every column but the name is empty.
    if (bar.SessionType == TSessionType::stNone) {
        for (int column = colStartTime; column < ColumnCount; ++column)
            texts[column].clear();
        return;
    }
    // Only the duration changes at every tick: the rest is taken over while what it shows stays.
    const TBarData *was = previous && previous->bar.SessionType == bar.SessionType ? &previous->bar : nullptr;
    // make is called only when the cell changed; when unchanged is true, was and so previous are
    // not null.
    const auto keep = [&](int column, bool unchanged, const auto &make) { texts[column] = unchanged ? previous->texts[column] : make(); };

    keep(colStartTime, was && was->StartTime == bar.StartTime,
         [&] { return locale().toString(DateTime::toQTime(bar.StartTime), QLocale::ShortFormat); });
    texts[colDuration] = durationText(bar.DurationTime);
    // Beyond the kind, the status text rests only on the account name and the starting credit, so
    // these two decide whether it is kept.
    keep(colSessionType, was && was->AccountName == bar.AccountName && was->StartCredit == bar.StartCredit, [&] { return statusText(bar); });
    keep(colCredit, was && was->Credit == bar.Credit, [&] { return hasCredit(bar.SessionType) ? money().text(bar.Credit) : QString(); });
    keep(colTotal, was && was->PayTotal == bar.PayTotal, [&] { return money().text(bar.PayTotal); });
}

QString StationListModel::statusText(const TBarData &bar) const
{
    // value() yields an empty string for a kind beyond the list.
    const QString &kind = m_kindTexts.value(int(bar.SessionType));
    switch (bar.SessionType) {
    case TSessionType::stPrepaid:
        return kind + money().text(bar.StartCredit);
    case TSessionType::stUser:
    case TSessionType::stCode:
    case TSessionType::stEmployee:
        return kind + bar.AccountName;
    default:
        return kind;
    }
}
