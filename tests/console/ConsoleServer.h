#pragma once

#include "base/Clock.h"
#include "base/TextUtils.h"
#include "console/ServerRuntime.h"
#include "data/Database.h"
#include "data/TDBConnection.h"
#include "platform/NullSoundPlayer.h"
#include "server/TClient.h"
#include "server/TServer.h"
#include "texts/Languages.h"

#include "common/Sql.h"
#include "console/TestServerOptions.h"
#include "server/TestStation.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

// A server as the console runs it (ServerRuntime) on a fresh data directory, for the tests of the
// console's models and windows: its clock stands at Monday 2 March 2026, 10:00 until a test moves
// it, it ticks only when told, money is written "1.00 €", ticket stations with the password "pin"
// are allowed, the texts are English, and stations played by the test arrive on loopback.
class ConsoleServer : public SqlAccess
{
public:
    static TDateTime start() { return DateTime::fromDate(QDate(2026, 3, 2)) + DateTime::encodeTime(10, 0, 0); }

    ConsoleServer()
    {
        if (!started.runtime)
            return;
        server().setInterval(24 * 3600 * 1000);
        sql("UPDATE Setting SET CurrencySymbol = ?, CurrencyDigits = 2, CurrencyPlacement = 1", QStringLiteral("€"));
        sql("UPDATE Setting SET AllowTicketStations = 1, TicketStationPassword = 'pin'");
        server().RefreshSettings();
        languages().setLanguage(QStringLiteral("English"));
    }

    // Empty when the server runs.
    QString error() const { return started.runtime ? QString() : started.error; }
    TServer &server() { return started.runtime->server(); }
    Languages &languages() { return started.runtime->languages(); }
    MessageMonitorList &notifications() { return started.runtime->notifications(); }
    SQLite::Database &db() override { return started.runtime->database().database()->connection(); }

    // A station connected and admitted under its name (a ticket station with kind 1), and the
    // server's client of it; waits for the loopback connection.
    TClient &arrive(const QString &name, quint8 kind = 0)
    {
        auto &station = stations.emplace_back(std::make_unique<TestStation>(NewGuidText()));
        station->connectTo(server().ListeningPort());
        station->hello(kind == 1 ? name + QStringLiteral("\u00a7(pwd)pin") : name, kind);
        TClient *client = nullptr;
        const bool admitted = QTest::qWaitFor(
            [&] {
                client = server().FindClientByGuid(station->guid());
                return client && client->Connected();
            },
            TestStation::TimeoutMs);
        if (!admitted)
            qFatal("station %s was not admitted", qUtf8Printable(name));
        return *client;
    }

    // The clock moves on and the server ticks.
    void tick(qint64 seconds)
    {
        clock.advanceSeconds(seconds);
        server().Tick();
    }

    QTemporaryDir root;
    ManualClock clock{start()};
    NullSoundPlayer sounds;
    ServerRuntime::Start started = ServerRuntime::start(TestServerOptions(root.filePath(QStringLiteral("quillon"))), clock, sounds);
    // In arrival order.
    std::vector<std::unique_ptr<TestStation>> stations;
};
