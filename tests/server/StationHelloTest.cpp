/*
 * Tests ParseHello, which splits the name a station sends in its hello into the name it reports
 * and a password, and copies Kind and Guid through unchanged. Each parameter case gives the name
 * as sent and the name and password expected from it. The cases cover a name with no password, a
 * marker written in mixed case, a marker with nothing around it, a second marker, a CRLF separator
 * and embedded NUL characters.
 */
#include "server/StationHello.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// sentName is the raw hello name; name and password are what ParseHello is expected to return.
struct HelloCase
{
    QString sentName;
    QString name;
    QString password;
};

class HelloName : public ::testing::TestWithParam<HelloCase>
{
};

// Kind and Guid are set to fixed values and must come back unchanged, whatever the name.
TEST_P(HelloName, SplitsIntoTheReportedNameAndThePassword)
{
    THelloRec record{};
    record.Name = GetParam().sentName;
    record.Kind = 1;
    record.Guid = QStringLiteral("{6B10F972-7F82-4E4F-A2A5-3D4C2B1A0F99}");
    const StationHello hello = ParseHello(record);
    EXPECT_EQ(hello.Name, GetParam().name);
    EXPECT_EQ(hello.Password, GetParam().password);
    EXPECT_EQ(hello.Kind, 1);
    EXPECT_EQ(hello.Guid, QStringLiteral("{6B10F972-7F82-4E4F-A2A5-3D4C2B1A0F99}"));
}

// The "§(pwd)" marker is matched without regard to case, and a CRLF separates the name from the
// password in the same way. A marker with nothing before or after it gives an empty name and an
// empty password.
INSTANTIATE_TEST_SUITE_P(Cases, HelloName,
                         ::testing::Values(HelloCase{QStringLiteral("PC-01"), QStringLiteral("PC-01"), QString()},
                                           HelloCase{QStringLiteral("Kiosk\u00a7(pwd)pin"), QStringLiteral("Kiosk"), QStringLiteral("pin")},
                                           HelloCase{QStringLiteral("Kiosk\u00a7(PwD)pin"), QStringLiteral("Kiosk"), QStringLiteral("pin")},
                                           HelloCase{QStringLiteral("\u00a7(pwd)"), QString(), QString()},
                                           // Only the first two lines count.
                                           HelloCase{QStringLiteral("Kiosk\u00a7(pwd)pin\u00a7(pwd)more"), QStringLiteral("Kiosk"), QStringLiteral("pin")},
                                           HelloCase{QStringLiteral("Kiosk\r\npin"), QStringLiteral("Kiosk"), QStringLiteral("pin")},
                                           // NUL characters are blanks, not the end of the name.
                                           HelloCase{QString::fromUtf16(u"PC\0 01", 6), QStringLiteral("PC  01"), QString()}));

} // namespace
