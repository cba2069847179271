/*
 * Fills the ticket station list through the shared StationRowsModel rows. takes admits only
 * ticket-kind clients, readTexts caches the two sale labels in the current language, and makeTexts
 * writes each row's name and last prepaid code sale from those cached labels.
 */
#include "console/TicketStationListModel.h"

#include "server/TClient.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

#include <QDateTime>

TicketStationListModel::TicketStationListModel(TServer &server, const Languages &languages, MessageMonitorList &notifications,
                                               const QLocale &locale, QObject *parent)
    : StationRowsModel(server, languages, notifications, locale, {Texts::Main::TicketStationColumn, Texts::Main::LastActionColumn}, -1,
                       parent)
{
    setObjectName(QStringLiteral("TicketStationListModel"));
    // Called here, where virtual calls reach this class's takes and makeTexts; from a base
    // constructor they would not.
    populate();
}

bool TicketStationListModel::takes(const TClient &client) const
{
    return client.Item().ClientType() == TkxClientType::ctCodeKiosk;
}

void TicketStationListModel::readTexts()
{
    // makeTexts reads these labels rather than asking languages on every row, so they must be read
    // before rows are made.
    m_codeLabel = languages().languageText(Texts::Main::TicketCodeLabel);
    m_valueLabel = languages().languageText(Texts::Main::TicketValueLabel);
}

void TicketStationListModel::makeTexts(TClient &client, const TBarData &bar, const StationRow *, QList<QString> &texts) const
{
    texts[colTicketStationName] = bar.ClientName;
    const TClient::TicketSale &sale = client.LastTicketSale();
    // A station that has sold nothing shows an empty last action column.
    if (!sale.Sold) {
        texts[colTicketStationLastAction].clear();
        return;
    }
    // Example layout: the short date and time, two spaces, the code label, the code, two spaces,
    // the value label, and the value grouped by money().
    texts[colTicketStationLastAction] = locale().toString(DateTime::toQDateTime(sale.Time), QLocale::ShortFormat) + QStringLiteral("  ") + m_codeLabel + u' '
        + sale.Code + QStringLiteral("  ") + m_valueLabel + u' ' + money().grouped(sale.Value);
}
