// The console's main window, opened over a running server on a fresh data directory.

#include "gui/main/MainWindow.h"

#include "base/Clock.h"
#include "base/TextUtils.h"
#include "console/ServerRuntime.h"
#include "platform/NullSoundPlayer.h"
#include "server/TServer.h"

#include "common/QtPrinters.h"
#include "console/TestServerOptions.h"
#include "server/TestStation.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(started.runtime, nullptr) << started.error.toStdString();
        window = std::make_unique<MainWindow>(server());
    }

    TServer &server() { return started.runtime->server(); }
    QString shown(const char *label) const { return window->findChild<QLabel *>(QString::fromLatin1(label))->text(); }

    QTemporaryDir root;
    ManualClock clock;
    NullSoundPlayer sounds;
    ServerRuntime::Start started = ServerRuntime::start(TestServerOptions(root.filePath(QStringLiteral("quillon"))), clock, sounds);
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, OpensAsTheConsolesMainWindowWithTheServersPort)
{
    window->show();

    EXPECT_EQ(window->objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quillon"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shown("lbPort"), QString::number(server().ListeningPort()));
    EXPECT_EQ(shown("lbStations"), QStringLiteral("0 of 0"));
}

TEST_F(MainWindowTest, CountsTheStationsAsTheyComeAndGo)
{
    const auto showsStations = [this](const QString &text) {
        return QTest::qWaitFor([&] { return shown("lbStations") == text; }, TestStation::TimeoutMs);
    };
    TestStation station(NewGuidText());
    ASSERT_TRUE(station.connectTo(server().ListeningPort()));
    station.hello(QStringLiteral("PC-01"));
    EXPECT_TRUE(showsStations(QStringLiteral("1 of 1"))) << shown("lbStations").toStdString();

    station.connection().disconnectFromServer();
    EXPECT_TRUE(showsStations(QStringLiteral("0 of 1"))) << shown("lbStations").toStdString();
}

} // namespace
