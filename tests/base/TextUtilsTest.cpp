/*
 * Checks the text helpers: the legacy password digest, braced GUID texts, and random codes of
 * digits and letters.
 */
#include "base/TextUtils.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The password is encoded as Windows-1252 before hashing, and the digest is lower-case hex.
TEST(PasswordDigest, IsLowerCaseMd5OfTheWindows1252Bytes)
{
    struct Case
    {
        QString password;
        const char *digest;
    };
    const Case cases[] = {
        {QString(), "d41d8cd98f00b204e9800998ecf8427e"},
        {QStringLiteral("abc"), "900150983cd24fb0d6963f7d28e17f72"},
        // "ä€" is E4 80 in Windows-1252, not the UTF-8 bytes C3 A4 E2 82 AC.
        {QStringLiteral("\u00E4\u20AC"), "33be7d70fdd1a683ef437f6d4a6b37e8"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PasswordDigest(c.password), QString::fromLatin1(c.digest)) << qPrintable(c.password);
}

// New GUIDs use upper-case hex inside braces, and two calls give different values.
TEST(GuidText, NewGuidsHaveTheBracedRegistryForm)
{
    const QString guid = NewGuidText();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")).match(guid).hasMatch())
        << qPrintable(guid);
    EXPECT_TRUE(IsGuidText(guid));
    EXPECT_NE(NewGuidText(), guid);
}

// IsGuidText also takes lower-case hex. It requires the braces and exactly the 8-4-4-4-12 groups
// of hex digits.
TEST(GuidText, RecognisesOnlyTheBracedForm)
{
    EXPECT_TRUE(IsGuidText(u"{6b10f972-7f82-427b-85d8-f9870820e591}"));
    EXPECT_FALSE(IsGuidText(u"6B10F972-7F82-427B-85D8-F9870820E591"));
    EXPECT_FALSE(IsGuidText(u"{6B10F972-7F82-427B-85D8-F9870820E59}"));
    EXPECT_FALSE(IsGuidText(u"{6B10F972-7F82-427B-85D8-F9870820E59X}"));
    EXPECT_FALSE(IsGuidText(u""));
}

// A length of zero or below gives an empty string. The 1000 codes of length 10 must all be
// distinct.
TEST(RandomCode, HasTheLengthAndUsesDigitsAndBothLetterCases)
{
    EXPECT_EQ(RandomCode(0), QString());
    EXPECT_EQ(RandomCode(-3), QString());
    const QString code = RandomCode(3000);
    ASSERT_EQ(code.size(), 3000);
    int digits = 0, lower = 0, upper = 0;
    for (QChar ch : code) {
        digits += ch >= u'0' && ch <= u'9';
        lower += ch >= u'a' && ch <= u'z';
        upper += ch >= u'A' && ch <= u'Z';
    }
    EXPECT_EQ(digits + lower + upper, 3000);
    // Each kind has a third of the chance; these bounds fail by chance far less than once in 10^9.
    for (int count : {digits, lower, upper}) {
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
    QSet<QString> codes;
    for (int i = 0; i < 1000; ++i)
        codes.insert(RandomCode(10));
    EXPECT_EQ(codes.size(), 1000);
}

} // namespace
