/*
 * Checks that new hashes are freshly salted Argon2id texts with fixed parameters. verify matches
 * the right password against such a text, a legacy digest or a weaker Argon2id hash, and flags the
 * last two for rehashing. Text of any other form yields neither a match nor a rehash.
 */
#include "base/PasswordHash.h"

#include "base/TextUtils.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// The Verdict must agree on both flags, so a match with the wrong rehash flag fails.
bool matches(PasswordHash::Verdict verdict, bool expected, bool needsRehash)
{
    return verdict.Matches == expected && verdict.NeedsRehash == needsRehash;
}

TEST(PasswordHash, AHashVerifiesItsPasswordOnlyAndIsSaltedAfresh)
{
    const QString password = u"Grüße 1€"_s;
    const QString stored = PasswordHash::hash(password);
    EXPECT_TRUE(stored.startsWith(u"$argon2id$v=19$m=19456,t=2,p=1$"_s)) << qPrintable(stored);
    EXPECT_FALSE(stored.contains(password));
    EXPECT_NE(PasswordHash::hash(password), stored);

    EXPECT_TRUE(matches(PasswordHash::verify(password, stored), true, false));
    for (const QString &wrong : {u"grüße 1€"_s, u"Grüße 1€ "_s, u"Grüße 1"_s, QString()})
        EXPECT_TRUE(matches(PasswordHash::verify(wrong, stored), false, false)) << qPrintable(wrong);
}

TEST(PasswordHash, AStoredDigestStillVerifiesAndAsksToBeReplaced)
{
    const QString digest = PasswordDigest(u"secret");
    // A legacy digest is accepted in either letter case and with spaces around it.
    for (const QString &stored : {digest, digest.toUpper(), u"  "_s + digest + u" "_s})
        EXPECT_TRUE(matches(PasswordHash::verify(u"secret", stored), true, true)) << qPrintable(stored);
    EXPECT_TRUE(matches(PasswordHash::verify(u"Secret", digest), false, false));
}

TEST(PasswordHash, AHashOfWeakerParametersVerifiesAndAsksToBeReplaced)
{
    const QString weaker = u"$argon2id$v=19$m=8192,t=1,p=1$x+LJsg5pPAleSNkaX5mTjg$TJkmDZODVG6sbx03Gu5NhZG37pnrb3u/5WwTwuSI0EM"_s;
    EXPECT_TRUE(matches(PasswordHash::verify(u"secret", weaker), true, true));
    EXPECT_TRUE(matches(PasswordHash::verify(u"secreT", weaker), false, false));
}

TEST(PasswordHash, AStoredTextOfNoKnownFormNeverMatches)
{
    const QString digest = PasswordDigest(u"secret");
    const QString stored = PasswordHash::hash(u"secret");
    QString flipped = stored;
    // The second-to-last character is set to A or B, whichever it is not, so the text always
    // changes there.
    flipped[flipped.size() - 2] = flipped[flipped.size() - 2] == u'A' ? u'B' : u'A';
    // Each entry is a near miss of a valid form: a truncated or lengthened digest, a non-hex first
    // character, a bare prefix, a truncated or altered hash, another Argon2 variant, a padded
    // hash, and a non-ASCII salt.
    const QString texts[] = {
        QString(),
        u"   "_s,
        u"secret"_s, // the password itself, as if stored in the clear
        digest.left(31),
        digest + u"0"_s,
        u"g"_s + digest.mid(1),
        u"$argon2id$"_s,
        stored.left(stored.size() - 5),
        flipped,
        QString(stored).replace(u"$argon2id$"_s, u"$argon2i$"_s),
        stored + QString(200, u'A'),
        u"$argon2id$v=19$m=19456,t=2,p=1$\u00e4\u4e2d$"_s,
    };
    for (const QString &text : texts)
        EXPECT_TRUE(matches(PasswordHash::verify(u"secret", text), false, false)) << qPrintable(text);
}

} // namespace
