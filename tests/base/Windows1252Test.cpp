/*
 * Checks the single-byte Windows-1252 codec. Every byte decodes and encodes back to itself, the
 * code page characters map both ways, and characters outside it become question marks.
 */
#include "base/Windows1252.h"

#include <gtest/gtest.h>

namespace {

// For all 256 bytes to round-trip, the unassigned bytes must decode to something encodable; they
// map to their C1 controls.
TEST(Windows1252, EveryByteDecodesAndEncodesBackToItself)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = Windows1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_TRUE(Windows1252::canEncode(text));
    EXPECT_EQ(Windows1252::encode(text), all);
}

TEST(Windows1252, MapsTheCodePageCharacters)
{
    struct Case
    {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x80, u'\u20AC'}, // euro sign
        {0x81, u'\u0081'}, // unassigned: its C1 control
        {0x8D, u'\u008D'},
        {0x8F, u'\u008F'},
        {0x90, u'\u0090'},
        {0x9D, u'\u009D'},
        {0x8A, u'\u0160'}, // Š
        {0x9F, u'\u0178'}, // Ÿ
        {0xA7, u'\u00A7'}, // section sign of the ticket-station hello
        {0xE4, u'\u00E4'}, // ä
        {0x41, u'A'},
    };
    for (const Case &c : cases) {
        const QByteArray byte(1, char(c.byte));
        EXPECT_EQ(Windows1252::decode(byte), QString(QChar(c.unicode))) << int(c.byte);
        EXPECT_EQ(Windows1252::encode(QString(QChar(c.unicode))), byte) << int(c.byte);
    }
}

// The emoji is two UTF-16 units but yields one question mark, so encode works on whole code
// points.
TEST(Windows1252, UnrepresentableCharactersBecomeOneQuestionMarkEach)
{
    const QString text = QStringLiteral("a\u0416b\U0001F600c"); // Cyrillic Zhe and an emoji (two UTF-16 units)
    EXPECT_FALSE(Windows1252::canEncode(text));
    EXPECT_EQ(Windows1252::encode(text), QByteArray("a?b?c"));
}

} // namespace
