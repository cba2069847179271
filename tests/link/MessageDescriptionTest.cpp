/*
 * Checks the one-line descriptions that DescribeStationMessage and DescribeServerMessage give for
 * payloads. A description names the message and selected fields, and adds meanings for result
 * codes and a summary for configuration documents. It also notes short, unknown or empty input,
 * and never shows a password.
 */
#include "link/MessageDescription.h"
#include "link/ServerMessages.h"
#include "link/StationMessages.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageDescription, NamesTheMessageAndItsFieldsButNoPassword)
{
    TLoginRec login;
    login.UserName = QStringLiteral("anna");
    login.Password = QStringLiteral("hunter2");
    const QString line = DescribeStationMessage(StationMessages::userLogin(login));
    // The password field is left out completely, not masked.
    EXPECT_EQ(line, QStringLiteral("smSession request=user user=\"anna\""));

    THelloRec hello;
    // Only the part of the name before the §(PWD) marker appears in the description. The text
    // after it must not appear anywhere.
    hello.Name = QStringLiteral("KIOSK\u00A7(PWD)topsecret");
    hello.Kind = 1;
    hello.Guid = QStringLiteral("{6B10F972-7F82-427B-85D8-F9870820E591}");
    const QString helloLine = DescribeStationMessage(StationMessages::hello(hello));
    EXPECT_TRUE(helloLine.startsWith(QStringLiteral("smHello name=\"KIOSK\" kind=1"))) << qPrintable(helloLine);
    EXPECT_FALSE(helloLine.contains(QStringLiteral("topsecret")));
}

TEST(MessageDescription, ReportsShortAndUnknownPayloads)
{
    // 0x19 is the hello type, but 2 bytes is shorter than its record. Type 30 belongs to no
    // station message.
    EXPECT_EQ(DescribeStationMessage(QByteArray("\x19\x01")), QStringLiteral("smHello (2 bytes, too short)"));
    EXPECT_EQ(DescribeStationMessage(QByteArray("\x1E")), QStringLiteral("type 30 (not a station's message)"));
    EXPECT_EQ(DescribeServerMessage(QByteArray()), QStringLiteral("empty payload"));
}

TEST(MessageDescription, AResultCodeComesWithItsMeaning)
{
    const struct Case
    {
        quint8 code;
        const char *line;
    } cases[] = {
        {2, "smResult code=2 (wrong password)"},
        {12, "smResult code=12 (a station with this GUID is already connected)"},
        {18, "smResult code=18 (the prepaid code has no credit left)"},
        {22, "smResult code=22 (creating the user account failed)"},
        {13, "smResult code=13 (not a known result code)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DescribeServerMessage(ServerMessages::result(TLoginResult(c.code))), QString::fromLatin1(c.line));
}

TEST(MessageDescription, AConfigurationDocumentIsSummedUpInOneLine)
{
    const struct Case
    {
        QByteArray document;
        QString line;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<Configuration version=\"2.0.66\">\n<ClientName>PC-07 \xC4</ClientName>\n<Active>True</Active>\n"
         "<Skin><ClientName>not this</ClientName></Skin></Configuration>",
         QStringLiteral("smConfiguration chars=172 version=\"2.0.66\" station=\"PC-07 \u00C4\" active=\"True\"")},
        {"<Station/>", QStringLiteral("smConfiguration chars=10")},
        {"<Station><Skin></Station>", QStringLiteral("smConfiguration chars=25 (not well-formed XML: ")},
    };
    for (const Case &c : cases) {
        const QString line = DescribeServerMessage(ServerMessages::configuration(c.document));
        EXPECT_TRUE(line.startsWith(c.line)) << qPrintable(line);
        // The description must stay on one log line, even though the documents and parser messages
        // contain newlines.
        EXPECT_EQ(line.count(u'\n'), 0) << qPrintable(line);
    }
}

} // namespace
