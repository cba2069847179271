#include "base/Windows1252.h"

#include <array>

namespace {

// Bytes 0x80 to 0x9F; the rest of the code page equals Latin-1. Unassigned bytes keep their value.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

constexpr char16_t toUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? HighControlRange[byte - 0x80] : char16_t(byte);
}

int toByte(char16_t unit)
{
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return unit;
    for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
        if (HighControlRange[i] == unit)
            return int(0x80 + i);
    }
    return -1;
}

} // namespace

namespace Windows1252 {

QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char byte : bytes)
        *out++ = QChar(toUnicode(static_cast<unsigned char>(byte)));
    return text;
}

QByteArray encode(QStringView text)
{
    // Never longer than the text: a surrogate pair becomes one byte.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const int byte = toByte(ch.unicode());
        *out++ = byte < 0 ? '?' : char(byte);
        // A character outside the basic plane is one "?", not two.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

bool canEncode(QStringView text)
{
    for (QChar ch : text) {
        if (toByte(ch.unicode()) < 0)
            return false;
    }
    return true;
}

} // namespace Windows1252
