#pragma once

#include "cashdesk/CashDeskBill.h"

#include <QPointer>

class TClient;
class TServer;

// A bill of a station handed to the cash-desk host: of the session that ran on the station when it
// was asked for, or of the station's own cash sales when none ran. It names the session by its id,
// not by its object: it follows the session to another station and across a reload of the
// stations, and a session that has ended meanwhile (booked by another bill of it) is not billed
// twice.
class StationBill final : public CashDeskBill
{
public:
    // sessionId -1: the station's cash sales.
    StationBill(TServer &server, int stationId, int sessionId, TBillType billType, int orderId, TSaleList lines);

    TSales *Sales() override;
    TBillType BillType() const override { return m_billType; }
    const TSaleList &Lines() const override { return m_lines; }
    void Consult(const std::function<void(TSales &sales)> &use) override;
    // Refused, booking nothing, once the session has ended or the station is gone.
    OperationResult Book(TPayType payType, const TSaleList &lines, const std::function<void()> &alsoStore) override;

private:
    // Where the bill's session runs now, or its station for a bill of cash sales; nullptr when gone.
    TClient *Station() const;

    QPointer<TServer> m_server;
    int m_stationId;
    int m_sessionId;
    TBillType m_billType;
    int m_orderId;
    TSaleList m_lines;
};
