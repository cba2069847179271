#pragma once

#include <QByteArray>
#include <QtGlobal>

// The reversible scrambling of configuration texts, on the wire and in profile files: every byte
// from 32 to 122 is shifted by a pseudo-random amount drawn from a generator started at the seed,
// wrapping within that range; every other byte is kept and draws nothing. Length is preserved.
class TextScrambler final
{
public:
    static constexpr quint32 ConfigurationMessageSeed = 47193806;

    explicit constexpr TextScrambler(quint32 seed) : m_seed(seed) {}

    QByteArray scramble(QByteArrayView plain) const;
    QByteArray unscramble(QByteArrayView scrambled) const;

private:
    quint32 m_seed;
};
