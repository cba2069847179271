/*
 * Finds the bill's station again on every call, by its session id or, for cash sales, by its
 * station id. That lookup decides where the sales are consulted and where the booking goes. Once
 * the station or session is gone, consulting does nothing and booking is refused.
 */
#include "server/StationBill.h"

#include "billing/sessions/TSession.h"
#include "server/TClient.h"
#include "server/TServer.h"

#include <utility>

StationBill::StationBill(TServer &server, int stationId, int sessionId, TBillType billType, int orderId, TSaleList lines)
    : m_server(&server)
    , m_stationId(stationId)
    , m_sessionId(sessionId)
    , m_billType(billType)
    , m_orderId(orderId)
    , m_lines(std::move(lines))
{
}

TClient *StationBill::Station() const
{
    // A QPointer becomes null once the server is destroyed, so a bill that outlives the server
    // finds no station.
    if (!m_server)
        return nullptr;
    // For a session, whichever client runs it now is searched for, so a session moved to another
    // station is still found.
    return m_sessionId == -1 ? m_server->FindClientById(m_stationId) : m_server->FindSessionClient(m_sessionId);
}

TSales *StationBill::Sales()
{
    TClient *station = Station();
    if (!station)
        return nullptr;
    return m_sessionId == -1 ? &station->CashSales() : &station->Session()->Sales();
}

void StationBill::Consult(const std::function<void(TSales &sales)> &use)
{
    TClient *station = Station();
    if (!station)
        return;
    if (m_sessionId == -1) {
        use(station->CashSales());
        return;
    }
    TSession &session = *station->Session();
    // Session sales are handed to use only inside the session's UnderBill, with this bill's type
    // and order id.
    session.UnderBill(m_billType, m_orderId, [&] { use(session.Sales()); });
}

OperationResult StationBill::Book(TPayType payType, const TSaleList &lines, const std::function<void()> &alsoStore)
{
    TClient *station = Station();
    if (!station)
        return OperationResult::failed(m_sessionId == -1 ? QStringLiteral("the station is gone")
                                                         : QStringLiteral("the session has ended or was billed meanwhile"));
    // TClient::BookBill checks the session id again and books inside one atomic operator step, so
    // the sale and alsoStore are stored together or not at all.
    return station->BookBill(m_sessionId, m_billType, m_orderId, payType, lines, alsoStore);
}
