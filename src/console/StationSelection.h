#pragma once

#include <QList>

class TClient;

// The stations the main window's commands act on, from what its two lists have selected and the
// server's stations. Built where a command is evaluated or run and dropped afterwards: it holds
// the stations by pointer and follows their connections and sessions as they are at each call.
class StationSelection final
{
public:
    StationSelection() = default;
    // stations: the selected rows of the station list; ticketStations: the selected rows of the
    // ticket station list; all: every station of the server (TServer::Clients), both kinds.
    StationSelection(QList<TClient *> stations, QList<TClient *> ticketStations, QList<TClient *> all);

    // The one station selected in the station list; none while zero or several are.
    TClient *current() const;
    // The current station is connected.
    bool currentConnected() const;

    // Derived lists, in the order of their source. "All" counts only the stations of the station
    // list, without the ticket stations, and the ticket station lists only ticket stations.
    QList<TClient *> selectedConnected() const;
    QList<TClient *> allConnected() const;
    QList<TClient *> selectedConnectedWithSession() const;
    QList<TClient *> allConnectedWithSession() const;
    // Connected stations without a session.
    QList<TClient *> idleConnected() const;
    QList<TClient *> ticketSelectedConnected() const;
    QList<TClient *> ticketAllConnected() const;

private:
    QList<TClient *> m_stations;
    QList<TClient *> m_ticketStations;
    QList<TClient *> m_all;
};
