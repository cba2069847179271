// The composition root: a start that fails says why and holds nothing; one that serves holds its
// data directory until it is gone.

#include "console/ServerRuntime.h"

#include "accounts/EmployeeLogin.h"
#include "base/Clock.h"
#include "console/TestServerOptions.h"
#include "data/Database.h"
#include "data/TDBConnection.h"
#include "data/TkxServerDataSet.h"
#include "platform/FileDataDirectoryLock.h"
#include "platform/NullSoundPlayer.h"
#include "server/ServerAnnouncement.h"
#include "server/TServer.h"

#include "common/QtPrinters.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Outcome = ServerRuntime::Start::Outcome;

// The data directory sits under "new", which does not exist yet, so a test can see whether a start
// made it and removed it again. All starts share a manual clock and a sound player that plays
// nothing.
class ServerRuntimeTest : public ::testing::Test
{
protected:
    ServerRuntime::Start start(const ServerOptions &options) { return ServerRuntime::start(options, clock, sounds); }

    QTemporaryDir root;
    // root must be declared before this member: members are built in declaration order, and the
    // path is taken from root.
    const QString dataDirectory = root.filePath(QStringLiteral("new/quillon"));
    ManualClock clock;
    NullSoundPlayer sounds;
};

TEST_F(ServerRuntimeTest, AFailedStartSaysWhyRemovesWhatItMadeAndLeavesTheDirectoryFree)
{
    // The listening socket holds a loopback port, so the start that asks for it must fail.
    QTcpServer portInUse;
    ASSERT_TRUE(portInUse.listen(QHostAddress::LocalHost));
    ServerOptions options = TestServerOptions(dataDirectory);
    options.port = portInUse.serverPort();

    const ServerRuntime::Start refused = start(options);
    EXPECT_EQ(refused.runtime, nullptr);
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    EXPECT_TRUE(refused.error.startsWith(QStringLiteral("cannot listen on port %1 at 127.0.0.1: ").arg(options.port))) << refused.error.toStdString();
    // Even the parent folder the start made is gone.
    EXPECT_FALSE(QDir(root.filePath(QStringLiteral("new"))).exists());

    // A start on the default port in the same directory serves, so the failed start left no lock
    // behind.
    const ServerRuntime::Start served = start(TestServerOptions(dataDirectory));
    ASSERT_NE(served.runtime, nullptr) << served.error.toStdString();
    EXPECT_EQ(served.outcome, Outcome::Started);
    EXPECT_TRUE(served.runtime->server().Active());
}

TEST_F(ServerRuntimeTest, TheConsolesServerListensOnlyOnceActivated)
{
    QTcpServer portInUse;
    ASSERT_TRUE(portInUse.listen(QHostAddress::LocalHost));
    ServerOptions options = TestServerOptions(dataDirectory);
    options.port = portInUse.serverPort();
    // With serveAtStart false, the data set opens but the server does not listen, so the taken
    // port causes no failure yet.
    options.serveAtStart = false;

    const ServerRuntime::Start started = start(options);
    ASSERT_NE(started.runtime, nullptr) << started.error.toStdString();
    ServerRuntime &runtime = *started.runtime;
    EXPECT_FALSE(runtime.server().Active()) << "a port in use does not matter before the first login";
    EXPECT_TRUE(runtime.dataSet().Active());

    // activateServer returns the reason it could not listen, or an empty string when it serves.
    const QString refusal = runtime.activateServer();
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("cannot listen on port %1 at 127.0.0.1: ").arg(options.port))) << refusal.toStdString();
    EXPECT_FALSE(runtime.server().Active());

    portInUse.close();
    EXPECT_EQ(runtime.activateServer(), QString());
    EXPECT_TRUE(runtime.server().Active());
    EXPECT_EQ(runtime.server().ListeningPort(), options.port);
    // A second activation also returns an empty string and leaves the server listening.
    EXPECT_EQ(runtime.activateServer(), QString()) << "activating an active server changes nothing";

    // stop ends listening, the announcement and the data set together.
    runtime.stop();
    EXPECT_FALSE(runtime.server().Active());
    EXPECT_FALSE(runtime.server().Announcement().Active());
    EXPECT_FALSE(runtime.dataSet().Active());
}

TEST_F(ServerRuntimeTest, ANewDirectoryAsksForThePasswordOnceLockedAndANoneEndsTheStartLeavingNothing)
{
    ServerOptions options = TestServerOptions(dataDirectory);
    // With no password in the options, a new directory can only get one by asking.
    options.administratorPassword.clear();
    std::optional<QString> answer;
    QStringList steps;
    // The callback logs each call and, from a second lock object, checks that the directory is
    // already locked while the question is asked.
    options.askAdministratorPassword = [&] {
        steps.append(QStringLiteral("asked"));
        EXPECT_TRUE(FileDataDirectoryLock(dataDirectory).acquire().contains(QStringLiteral("is served by"))) << "asked while the lock is held";
        return answer;
    };
    // onOpening is logged too, so the order of the steps can be compared.
    options.onOpening = [&] { steps.append(QStringLiteral("opening")); };

    // Both no answer and an empty answer cancel the start.
    for (const std::optional<QString> &none : {std::optional<QString>(), std::optional(QString())}) {
        answer = none;
        const ServerRuntime::Start cancelled = start(options);
        EXPECT_EQ(cancelled.runtime, nullptr);
        EXPECT_EQ(cancelled.outcome, Outcome::Cancelled);
        EXPECT_FALSE(QDir(root.filePath(QStringLiteral("new"))).exists());
    }
    // A cancelled start only asks and never reaches onOpening.
    EXPECT_EQ(steps, QStringList({QStringLiteral("asked"), QStringLiteral("asked")}));

    answer = QStringLiteral("secret");
    ServerRuntime::Start started = start(options);
    ASSERT_NE(started.runtime, nullptr) << started.error.toStdString();
    EmployeeLogin employee;
    // Employee 1 is the administrator made with the password given in answer.
    EXPECT_TRUE(employee.login(started.runtime->dataSet(), 1, QStringLiteral("secret")));
    started.runtime->stop();
    // The runtime is stopped and destroyed so its lock is released before the next start.
    started.runtime.reset();

    steps.clear();
    ASSERT_NE(start(options).runtime, nullptr);
    // The directory now holds a database, so the next start is not asked for a password and only
    // opens.
    EXPECT_EQ(steps, QStringList{QStringLiteral("opening")}) << "a directory with a database is not asked for again";
}

TEST_F(ServerRuntimeTest, TheDirectoryIsHeldUntilTheRuntimeIsGone)
{
    ServerRuntime::Start first = start(TestServerOptions(dataDirectory));
    ASSERT_NE(first.runtime, nullptr) << first.error.toStdString();

    // The second start finds the directory locked by the first and gets no runtime.
    const ServerRuntime::Start second = start(TestServerOptions(dataDirectory));
    EXPECT_EQ(second.runtime, nullptr);
    EXPECT_EQ(second.outcome, Outcome::HeldElsewhere);
    EXPECT_TRUE(second.error.contains(QStringLiteral("the data directory %1 is served by").arg(dataDirectory))) << second.error.toStdString();
    // The refused start leaves the first runtime's database file in place.
    EXPECT_TRUE(QFileInfo::exists(first.runtime->dataDirectory().databaseFile())) << "a refused start leaves the other's directory";

    first.runtime->stop();
    // Destroying the runtime frees the directory, so the third start serves.
    first.runtime.reset();
    const ServerRuntime::Start third = start(TestServerOptions(dataDirectory));
    EXPECT_NE(third.runtime, nullptr) << third.error.toStdString();
}

TEST_F(ServerRuntimeTest, AlertSoundsThatAreGoneArePointedAtTheShippedOnesAtTheNextStart)
{
    const auto orderSound = [](ServerRuntime &runtime) {
        // Reads the order alert sound path straight from the Setting table.
        return QString::fromStdString(runtime.database().database()->connection().execAndGet("SELECT OrderWarningFile FROM Setting").getString());
    };
    {
        // The first runtime ends with this block, so the path written here is in place when the
        // next start runs.
        const ServerRuntime::Start first = start(TestServerOptions(dataDirectory));
        ASSERT_NE(first.runtime, nullptr) << first.error.toStdString();
        first.runtime->database().database()->connection().exec("UPDATE Setting SET OrderWarningFile = '/moved/away/Order.wav'");
    }

    const ServerRuntime::Start again = start(TestServerOptions(dataDirectory));
    ASSERT_NE(again.runtime, nullptr) << again.error.toStdString();
    // At the next start the missing file is replaced by Order.wav from the runtime's audio folder,
    // and that file exists.
    EXPECT_EQ(orderSound(*again.runtime), QDir(again.runtime->dataDirectory().audioFolder()).filePath(QStringLiteral("Order.wav")));
    EXPECT_TRUE(QFileInfo::exists(orderSound(*again.runtime)));
}

} // namespace
