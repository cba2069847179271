#include "MessageDescription.h"
#include "ServerMessages.h"
#include "StationMessages.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageDescription, NamesTheMessageAndItsFieldsButNoPassword)
{
    TLoginRec login;
    login.UserName = QStringLiteral("anna");
    login.Password = QStringLiteral("hunter2");
    const QString line = DescribeStationMessage(StationMessages::userLogin(login));
    EXPECT_EQ(line, QStringLiteral("smSession request=user user=\"anna\""));

    THelloRec hello;
    hello.Name = QStringLiteral("KIOSK\u00A7(PWD)topsecret");
    hello.Kind = 1;
    hello.Guid = QStringLiteral("{6B10F972-7F82-427B-85D8-F9870820E591}");
    const QString helloLine = DescribeStationMessage(StationMessages::hello(hello));
    EXPECT_TRUE(helloLine.startsWith(QStringLiteral("smHello name=\"KIOSK\" kind=1"))) << qPrintable(helloLine);
    EXPECT_FALSE(helloLine.contains(QStringLiteral("topsecret")));
}

TEST(MessageDescription, ReportsShortAndUnknownPayloads)
{
    EXPECT_EQ(DescribeStationMessage(QByteArray("\x19\x01")), QStringLiteral("smHello (2 bytes, too short)"));
    EXPECT_EQ(DescribeStationMessage(QByteArray("\x1E")), QStringLiteral("type 30 (not a station's message)"));
    EXPECT_EQ(DescribeServerMessage(QByteArray()), QStringLiteral("empty payload"));
    EXPECT_EQ(DescribeServerMessage(ServerMessages::result(TLoginResult::lrGuidConnected)), QStringLiteral("smResult code=12"));
}

} // namespace
