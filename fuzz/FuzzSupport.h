#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <optional>

// What the fuzz targets share: the way an input is cut into pieces (chunks of a byte stream,
// messages of a station), and the check that stops a run on a broken invariant.

// A broken invariant is a finding like a crash: say which and abort, so that the fuzzer keeps the
// input that led there.
#define FUZZ_REQUIRE(condition)                                                                            \
    do {                                                                                                   \
        if (!(condition)) {                                                                                \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);       \
            std::abort();                                                                                  \
        }                                                                                                  \
    } while (false)

namespace FuzzInput {

// An input is a sequence of pieces, each a 16-bit little-endian length and that many bytes. A
// length beyond the end of the input takes what is left, so every input cuts into pieces and the
// fuzzer need not learn the format before it reaches the code behind it.
class PieceReader
{
public:
    explicit PieceReader(QByteArrayView input) : m_rest(input) {}

    std::optional<QByteArrayView> next()
    {
        if (m_rest.size() < 2)
            return std::nullopt;
        const auto length = qsizetype(qFromLittleEndian<quint16>(m_rest.data()));
        m_rest = m_rest.sliced(2);
        const QByteArrayView piece = m_rest.first(qMin(length, m_rest.size()));
        m_rest = m_rest.sliced(piece.size());
        return piece;
    }

private:
    QByteArrayView m_rest;
};

// The piece as PieceReader reads it back: for the seed generator.
inline void appendPiece(QByteArray &input, QByteArrayView piece)
{
    const auto length = quint16(qMin<qsizetype>(piece.size(), 0xFFFF));
    char prefix[2];
    qToLittleEndian<quint16>(length, prefix);
    input.append(prefix, 2);
    input.append(piece.first(length));
}

inline QByteArrayView bytes(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace FuzzInput

// A folder of the run's own for files a target reads back, in memory where the system offers it
// (the targets write a file for every input). Removed at exit.
inline QString scratchFolder()
{
    static const QTemporaryDir folder((QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
                                      + QStringLiteral("/quillon-fuzz-XXXXXX"));
    FUZZ_REQUIRE(folder.isValid());
    return folder.path();
}
