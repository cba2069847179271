/*
 * Filters three stored station lists into the lists the main window's commands act on, keeping
 * only connected stations and, per method, only one kind or only those with or without a session.
 * Each public method passes a source list and a predicate to connectedOf, which keeps the source
 * order. Ticket stations are told apart from other stations by the client type of their item.
 * Nothing is cached, so every call reads connection and session state afresh.
 */
#include "console/StationSelection.h"

#include "server/TClient.h"

#include <utility>

namespace {

bool isTicketStation(const TClient *client)
{
    return client->Item().ClientType() == TkxClientType::ctCodeKiosk;
}

template<typename Keep>
QList<TClient *> connectedOf(const QList<TClient *> &clients, Keep keep)
{
    // The predicate runs only on connected clients, since the && stops at a disconnected one.
    QList<TClient *> kept;
    for (TClient *client : clients) {
        if (client->Connected() && keep(client))
            kept.append(client);
    }
    return kept;
}

bool any(const TClient *)
{
    return true;
}

bool withSession(const TClient *client)
{
    return client->Session() != nullptr;
}

bool station(const TClient *client)
{
    return !isTicketStation(client);
}

} // namespace

StationSelection::StationSelection(QList<TClient *> stations, QList<TClient *> ticketStations, QList<TClient *> all)
    : m_stations(std::move(stations))
    , m_ticketStations(std::move(ticketStations))
    , m_all(std::move(all))
{
}

TClient *StationSelection::current() const
{
    // Example: with 0 or 2 rows selected this gives nullptr, so currentConnected is false for
    // both.
    return m_stations.size() == 1 ? m_stations.front() : nullptr;
}

bool StationSelection::currentConnected() const
{
    const TClient *client = current();
    return client && client->Connected();
}

QList<TClient *> StationSelection::selectedConnected() const
{
    // The selected rows are kept whatever their kind; only the connection is tested.
    return connectedOf(m_stations, any);
}

QList<TClient *> StationSelection::allConnected() const
{
    // m_all holds both kinds, so station drops the ticket stations that the selected lists never
    // filter.
    return connectedOf(m_all, station);
}

QList<TClient *> StationSelection::selectedConnectedWithSession() const
{
    return connectedOf(m_stations, withSession);
}

QList<TClient *> StationSelection::allConnectedWithSession() const
{
    return connectedOf(m_all, [](const TClient *client) { return station(client) && withSession(client); });
}

QList<TClient *> StationSelection::idleConnected() const
{
    // Idle means connected, not a ticket station, and Session() is null.
    return connectedOf(m_all, [](const TClient *client) { return station(client) && !withSession(client); });
}

QList<TClient *> StationSelection::ticketSelectedConnected() const
{
    return connectedOf(m_ticketStations, any);
}

QList<TClient *> StationSelection::ticketAllConnected() const
{
    return connectedOf(m_all, isTicketStation);
}
