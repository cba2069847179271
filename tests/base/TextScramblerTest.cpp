#include "base/TextScrambler.h"

#include <gtest/gtest.h>

namespace {

const TextScrambler messageScrambler(TextScrambler::ConfigurationMessageSeed);

TEST(TextScrambler, ScramblesAbcToKnownBytes)
{
    // Worked out by hand from the generator: draws 76, 57 and 34 wrap "a", "b" and "c".
    EXPECT_EQ(messageScrambler.scramble("abc"), QByteArray("K:#"));
}

TEST(TextScrambler, KeepsBytesOutsidePrintableRangeAndDrawsNothingForThem)
{
    const QByteArray plain("\r\n\t{|}~\x80\xff");
    EXPECT_EQ(messageScrambler.scramble(plain), plain);
    // A kept byte between two printable ones does not advance the generator.
    const QByteArray withBreak = messageScrambler.scramble("a\nb");
    const QByteArray without = messageScrambler.scramble("ab");
    EXPECT_EQ(withBreak.size(), 3);
    EXPECT_EQ(withBreak[0], without[0]);
    EXPECT_EQ(withBreak[1], '\n');
    EXPECT_EQ(withBreak[2], without[1]);
}

TEST(TextScrambler, RoundTripsEveryByteWithAnySeed)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    all += all; // a second pass meets the generator in another state
    for (quint32 seed : {TextScrambler::ConfigurationMessageSeed, 730942u, 0u, 0xFFFFFFFFu}) {
        const TextScrambler scrambler(seed);
        const QByteArray scrambled = scrambler.scramble(all);
        EXPECT_EQ(scrambled.size(), all.size());
        EXPECT_NE(scrambled, all);
        for (char ch : scrambled) {
            const int c = static_cast<unsigned char>(ch);
            EXPECT_FALSE(c > 122 && c < 128 && all.indexOf(ch) < 0);
        }
        EXPECT_EQ(scrambler.unscramble(scrambled), all) << "seed " << seed;
    }
}

TEST(TextScrambler, EachMessageStartsFromTheSeed)
{
    const QByteArray once = messageScrambler.scramble("<Korvane/>");
    EXPECT_EQ(messageScrambler.scramble("<Korvane/>"), once);
    EXPECT_NE(TextScrambler(730942).scramble("<Korvane/>"), once);
}

} // namespace
