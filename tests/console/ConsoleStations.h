#pragma once

#include "billing/sales/TSales.h"
#include "billing/sessions/TSession.h"
#include "console/StationSelection.h"
#include "link/StationMessages.h"

#include "server/ServerFixture.h"

#include <QStringList>

#include <map>
#include <memory>

// A server with a station in every state the main window tells apart, named as its state:
// "idle" (connected, no session), "payLater", "prepaid", "user" (ann's session), "loggedOut" (a
// pay-later session waiting for its bill), "gone" (a pay-later session, disconnected), "goneIdle"
// (disconnected, no session), and the ticket stations "kiosk" and "goneKiosk" (disconnected).
class ConsoleStations : public ServerFixture
{
public:
    void SetUp() override
    {
        ServerFixture::SetUp();
        sql("UPDATE Setting SET AllowTicketStations = 1, TicketStationPassword = ''");
        server.RefreshSettings();
        addUser(QStringLiteral("ann"), money(5));

        admitAs("idle");
        startPayLater(admitAs("payLater"));
        startPayLater(admitAs("loggedOut"));
        startPayLater(admitAs("gone"));
        admitAs("goneIdle");
        ASSERT_EQ(clientOf(admitAs("prepaid")).StartPrePaid(TPayType::ptCash, {prepaidCredit()}), TLoginResult::lrSuccess);
        TestStation &user = admitAs("user");
        user.loginUser(QStringLiteral("ann"), password());
        ASSERT_TRUE(user.nextOf(TStationMessageType::smSessionSales));
        admitTicketStation("kiosk");
        admitTicketStation("goneKiosk");

        // Ten minutes owed, then logged out at the station.
        clock.advanceMinutes(10);
        tick(*m_stations.at("loggedOut"));
        m_stations.at("loggedOut")->send(StationMessages::logoutRequest());
        ASSERT_TRUE(m_stations.at("loggedOut")->nextOf(TStationMessageType::smLoggedOut));
        ASSERT_TRUE(station("loggedOut")->Session()->Item().LogedOut());

        for (const char *name : {"gone", "goneIdle", "goneKiosk"}) {
            m_stations.at(name)->connection().disconnectFromServer();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !station(name)->Connected(); }, TestStation::TimeoutMs)) << name;
        }
    }

    TClient *station(const char *name) { return &clientOf(*m_stations.at(name)); }
    TestStation &played(const char *name) { return *m_stations.at(name); }

    // The station list's and the ticket station list's selections, by name.
    StationSelection select(const QStringList &stations, const QStringList &ticketStations = {})
    {
        return StationSelection(clients(stations), clients(ticketStations), server.Clients());
    }

    QList<TClient *> clients(const QStringList &names)
    {
        QList<TClient *> found;
        for (const QString &name : names)
            found.append(station(qPrintable(name)));
        return found;
    }

    // The names of the stations, in their order.
    static QStringList names(const QList<TClient *> &stations)
    {
        QStringList found;
        for (const TClient *client : stations)
            found.append(client->Item().Name());
        return found;
    }

private:
    static TSaleRec prepaidCredit() { return SaleRecord(TWareType::wtCredit, -1, QStringLiteral("Credit"), 1, Currency(), money(5)); }

    TestStation &admitAs(const char *name)
    {
        return *(m_stations[name] = admit(QString::fromLatin1(name)));
    }

    void startPayLater(TestStation &played)
    {
        played.send(StationMessages::postpaidStart());
        EXPECT_TRUE(played.nextOf(TStationMessageType::smSessionSales));
    }

    void admitTicketStation(const char *name)
    {
        auto kiosk = std::make_unique<TestStation>(NewGuidText());
        ASSERT_TRUE(kiosk->connectTo(server.ListeningPort()));
        kiosk->hello(QString::fromLatin1(name), 1);
        ASSERT_TRUE(kiosk->nextOf(TStationMessageType::smConfiguration));
        m_stations[name] = std::move(kiosk);
    }

    std::map<std::string, std::unique_ptr<TestStation>> m_stations;
};
