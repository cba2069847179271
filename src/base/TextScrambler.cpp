/*
 * Scrambles and unscrambles text reversibly with a seeded generator, shifting only bytes 32 to 122
 * and wrapping within them. The same seed replays the same draws, so unscramble() undoes
 * scramble() when both start from one seed. Bytes outside the range take no draw, so the draws
 * stay in step on both sides.
 */
#include "base/TextScrambler.h"

namespace {

constexpr int Lowest = 32;
constexpr int Highest = 122;
constexpr int Span = Highest - Lowest + 1; // 91

// A linear congruential generator drawing numbers 0 to 89 from the high half of state × 90.
class Draws
{
public:
    explicit Draws(quint32 seed) : m_state(seed) {}

    int next()
    {
        m_state = m_state * 134775813u + 1u;
        // The product fits in 64 bits, and its top 32 bits scale the state to 0..89, always below
        // Span.
        return int((quint64(m_state) * 90u) >> 32);
    }

private:
    quint32 m_state;
};

template<typename Shift>
QByteArray transform(QByteArrayView input, quint32 seed, Shift shift)
{
    Draws draws(seed);
    QByteArray output(input.data(), input.size());
    for (char &ch : output) {
        const int c = static_cast<unsigned char>(ch);
        if (c >= Lowest && c <= Highest)
            ch = char(shift(c, draws.next()));
    }
    return output;
}

} // namespace

QByteArray TextScrambler::scramble(QByteArrayView plain) const
{
    // Wraps past Highest: 120 shifted by 10 is 130, which becomes 130 - 91 = 39.
    return transform(plain, m_seed, [](int c, int r) { return c + r > Highest ? c + r - Span : c + r; });
}

QByteArray TextScrambler::unscramble(QByteArrayView scrambled) const
{
    // Undoes the wrap: 39 less 10 is 29, below Lowest, which becomes 29 + 91 = 120.
    return transform(scrambled, m_seed, [](int c, int r) { return c - r < Lowest ? c - r + Span : c - r; });
}
