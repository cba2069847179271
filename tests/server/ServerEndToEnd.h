#pragma once

#include "base/TextUtils.h"
#include "link/StationMessageType.h"
#include "ServerProcess.h"
#include "TestStation.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

// The real quillon-server on a fresh data directory of its own, and the stations a test admits to
// it. Every run ends as an operator ends it: cleanly, with exit code 0.
class ServerEndToEnd : public ::testing::Test
{
protected:
    void TearDown() override
    {
        const bool failedOverTheWire = HasFailure();
        if (server.running()) {
            EXPECT_EQ(server.stop(), 0) << server.log().toStdString();
        }
        // What a station missed is often the server's to explain.
        if (failedOverTheWire)
            std::cerr << "the server's log:\n" << server.log().toStdString() << std::endl;
    }

    void startServer() { ASSERT_TRUE(server.start()) << server.log().toStdString(); }

    // A station that connects and is admitted; the messages of its admission are taken.
    std::unique_ptr<TestStation> admit(const QString &name, const QString &guid = NewGuidText())
    {
        auto station = std::make_unique<TestStation>(guid);
        EXPECT_TRUE(station->connectTo(server.port()));
        station->hello(name);
        EXPECT_TRUE(station->nextOf(TStationMessageType::smConfiguration).has_value());
        return station;
    }

    QTemporaryDir directory;
    ServerProcess server{directory.path()};
};
