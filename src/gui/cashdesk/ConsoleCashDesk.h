#pragma once

#include "base/Enums.h"
#include "billing/sales/TSales.h"
#include "server/CashDeskHost.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class CashDeskWindow;
class ReceiptPrinting;
class QWidget;
struct ConsoleContext;

// The console's cash desk: the window that the stations' bills open on (the server's CashDeskHost)
// and the console's own sales with it, the cash sales ("Bar-Verkauf") stored as receipts and
// transactions, and the sale of prepaid time ("Pay Play") that starts a prepaid session on the
// station it was opened for.
//
// One sale is open at a time. A bill handed over while a sale is open waits, in the order the bills
// came, and opens once that sale has ended; the window names the stations that wait. A waiting bill
// whose session has ended meanwhile is passed over.
class ConsoleCashDesk final : public QObject, public CashDeskHost
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConsoleCashDesk)

public:
    // parent: the window the cash desk is modal to, which must outlive it. printer: none until
    // receipts can be printed.
    ConsoleCashDesk(ConsoleContext &context, ReceiptPrinting *printer, QWidget *parent);
    ~ConsoleCashDesk() override;

    // Titled 1/66 for the final bill, 1/67 for any other, and the station's name; returns at once.
    void OpenBill(TClient &client, std::shared_ptr<CashDeskBill> bill) override;
    // Cash sales, starting on the products.
    void openCashSales();
    // Prepaid time for the station, priced on its prepaid tariff; nothing without a station.
    void openPrepaidTime(TClient *station);

    CashDeskWindow &window() { return *m_window; }
    // The stations whose bills wait.
    QStringList waiting() const;

private:
    struct WaitingBill
    {
        QString station;
        std::shared_ptr<CashDeskBill> bill;
    };

    void saleEnded();
    void openNextBill();
    void tellPrepaidStart();

    ConsoleContext &m_context;
    TSales m_cashSales;
    TSales m_prepaidTimeSales;
    // The station prepaid time is sold for, while its sale is open.
    QPointer<TClient> m_prepaidStation;
    bool m_prepaidSaleOpen = false;
    // What the station answered when the sale started its session; nothing when it did not start.
    std::optional<TLoginResult> m_prepaidStart;
    // The sale was booked after its station had been removed.
    bool m_prepaidStationGone = false;
    QList<WaitingBill> m_waiting;
    // Made after the sales objects, gone before them.
    std::unique_ptr<CashDeskWindow> m_window;
};
