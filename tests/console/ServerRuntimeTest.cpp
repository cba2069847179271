// The composition root: a start that fails says why and holds nothing; one that serves holds its
// data directory until it is gone.

#include "console/ServerRuntime.h"

#include "base/Clock.h"
#include "console/TestServerOptions.h"
#include "platform/NullSoundPlayer.h"
#include "server/TServer.h"

#include "common/QtPrinters.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ServerRuntimeTest : public ::testing::Test
{
protected:
    ServerRuntime::Start start(const ServerOptions &options) { return ServerRuntime::start(options, clock, sounds); }

    QTemporaryDir root;
    const QString dataDirectory = root.filePath(QStringLiteral("new/quillon"));
    ManualClock clock;
    NullSoundPlayer sounds;
};

TEST_F(ServerRuntimeTest, AFailedStartSaysWhyRemovesWhatItMadeAndLeavesTheDirectoryFree)
{
    QTcpServer portInUse;
    ASSERT_TRUE(portInUse.listen(QHostAddress::LocalHost));
    ServerOptions options = TestServerOptions(dataDirectory);
    options.port = portInUse.serverPort();

    const ServerRuntime::Start refused = start(options);
    EXPECT_EQ(refused.runtime, nullptr);
    EXPECT_TRUE(refused.error.startsWith(QStringLiteral("cannot listen on port %1 at 127.0.0.1: ").arg(options.port))) << refused.error.toStdString();
    EXPECT_FALSE(QDir(root.filePath(QStringLiteral("new"))).exists());

    const ServerRuntime::Start served = start(TestServerOptions(dataDirectory));
    ASSERT_NE(served.runtime, nullptr) << served.error.toStdString();
    EXPECT_TRUE(served.runtime->server().Active());
}

TEST_F(ServerRuntimeTest, TheDirectoryIsHeldUntilTheRuntimeIsGone)
{
    ServerRuntime::Start first = start(TestServerOptions(dataDirectory));
    ASSERT_NE(first.runtime, nullptr) << first.error.toStdString();

    const ServerRuntime::Start second = start(TestServerOptions(dataDirectory));
    EXPECT_EQ(second.runtime, nullptr);
    EXPECT_TRUE(second.error.contains(QStringLiteral("the data directory %1 is served by").arg(dataDirectory))) << second.error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(first.runtime->dataDirectory().databaseFile())) << "a refused start leaves the other's directory";

    first.runtime->stop();
    first.runtime.reset();
    const ServerRuntime::Start third = start(TestServerOptions(dataDirectory));
    EXPECT_NE(third.runtime, nullptr) << third.error.toStdString();
}

} // namespace
