/*
 * Runs one cash desk window for three kinds of sale: bills handed over by the server, the
 * console's cash sales and prepaid time for a station. Bills arriving while the window shows are
 * queued and named in it; when the window's finished signal reaches saleEnded, a pending prepaid
 * result is told and the next queued bill opens from the event loop. The prepaid callbacks read
 * m_prepaidStation through a QPointer, so a station removed during its sale is noticed and
 * reported afterwards.
 */
#include "gui/cashdesk/ConsoleCashDesk.h"

#include "billing/sales/SalesHandlers.h"
#include "cashdesk/BillingCommands.h"
#include "cashdesk/CashDeskBill.h"
#include "gui/cashdesk/CashDeskWindow.h"
#include "gui/common/ConsoleContext.h"
#include "gui/dialogs/OperatorDialogs.h"
#include "data/TkxServerDataSet.h"
#include "server/TClient.h"
#include "server/TServer.h"
#include "tariff/TSessionPricing.h"
#include "texts/DataModuleTexts.h"
#include "texts/Languages.h"
#include "texts/Texts.h"

#include <QTimer>

namespace {

CashDeskWindow::Caption TitleOf(TextId title)
{
    // The title is looked up on each call, so it follows the current language.
    return [title](const Languages &languages) { return languages.languageText(title); };
}

CashDeskWindow::Caption BillTitleOf(TBillType billType, const QString &station)
{
    return [billType, station](const Languages &languages) { return BillCaption(languages, billType, station); };
}

} // namespace

ConsoleCashDesk::ConsoleCashDesk(ConsoleContext &context, ReceiptPrinting *printer, QWidget *parent)
    : m_context(context)
    , m_cashSales(context.clock)
    , m_prepaidTimeSales(context.clock)
    , m_window(std::make_unique<CashDeskWindow>(context, printer, parent))
{
    ConnectCashSales(m_cashSales, context.dataSet);
    // Prepaid time is priced on the chosen station's prepaid tariff; without a station the pricing
    // callback returns false.
    ConnectPrepaidTimeSales(
        m_prepaidTimeSales, context.clock,
        [this](TSessionPricing &tariff) {
            if (!m_prepaidStation)
                return false;
            tariff.Assign(m_prepaidStation->PrePricing());
            return true;
        },
        [this](TPayType payType, const TSaleList &list) {
            // Booking starts the prepaid session and keeps the station's answer for
            // tellPrepaidStart; a station gone meanwhile only sets the flag.
            if (m_prepaidStation)
                m_prepaidStart = m_prepaidStation->StartPrePaid(payType, list);
            else
                m_prepaidStationGone = true;
        });
    // finished fires on every close, accepted or not, so the queue advances and prepaid results
    // are told either way.
    connect(m_window.get(), &QDialog::finished, this, &ConsoleCashDesk::saleEnded);
}

ConsoleCashDesk::~ConsoleCashDesk() = default;

void ConsoleCashDesk::OpenBill(TClient &client, std::shared_ptr<CashDeskBill> bill)
{
    // Queued even when nothing is open, so openNextBill takes bills strictly in arrival order.
    m_waiting.append({client.Item().Name(), std::move(bill)});
    if (m_window->isVisible())
        m_window->setWaiting(waiting());
    else
        openNextBill();
}

void ConsoleCashDesk::openCashSales()
{
    // A visible window means a sale is open; the request is dropped, not queued.
    if (!m_window->isVisible())
        m_window->openOn(m_cashSales, TBillType::bltProduct, TitleOf(Texts::Main::CashSalesTitle));
}

void ConsoleCashDesk::openPrepaidTime(TClient *station)
{
    if (!station || m_window->isVisible())
        return;
    m_prepaidStation = station;
    m_prepaidStart.reset();
    m_prepaidStationGone = false;
    // Records whether the window really opened, so saleEnded tells a prepaid result only for a
    // sale that ran.
    m_prepaidSaleOpen = m_window->openOn(m_prepaidTimeSales, TBillType::bltMinutes, TitleOf(Texts::Main::PrepaidSessionTitle));
}

QStringList ConsoleCashDesk::waiting() const
{
    QStringList stations;
    for (const WaitingBill &waiting : m_waiting)
        stations.append(waiting.station);
    return stations;
}

void ConsoleCashDesk::saleEnded()
{
    // Reading and clearing in one step keeps a later bill's end from telling the prepaid result
    // again.
    if (std::exchange(m_prepaidSaleOpen, false))
        tellPrepaidStart();
    // The next bill opens from the event loop, once the window has finished closing.
    if (!m_waiting.isEmpty())
        QTimer::singleShot(0, this, &ConsoleCashDesk::openNextBill);
}

void ConsoleCashDesk::tellPrepaidStart()
{
    // The answer and the station are cleared together, so each prepaid sale is told at most once.
    const std::optional<TLoginResult> started = std::exchange(m_prepaidStart, std::nullopt);
    m_prepaidStation = nullptr;
    // Booked after the station was removed: nothing was stored, but the operator may have taken money.
    if (std::exchange(m_prepaidStationGone, false)) {
        m_context.dialogs.showError(m_context.languages.languageText(Texts::CashDesk::StationGoneError));
        return;
    }
    if (!started || *started == TLoginResult::lrSuccess)
        return;
    const int code = int(*started);
    const QString text = LoginResultText(m_context.languages, code).value_or(QString());
    // Without a known text the bare code is shown, e.g. "7".
    m_context.dialogs.showError(text.isEmpty() ? QString::number(code) : text);
}

void ConsoleCashDesk::openNextBill()
{
    // A bill whose sales object is gone leaves the window hidden, so the loop passes on to the
    // next; it stops at the first bill that opens.
    while (!m_waiting.isEmpty() && !m_window->isVisible()) {
        WaitingBill next = m_waiting.takeFirst();
        // Updated before opening, so the waiting line no longer names the station now being
        // served.
        m_window->setWaiting(waiting());
        const TBillType billType = next.bill->BillType();
        m_window->openOn(std::move(next.bill), BillTitleOf(billType, next.station));
    }
}
