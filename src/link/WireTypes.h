#pragma once

#include "base/Currency.h"
#include "base/DateTime.h"
#include "base/EnumSet.h"
#include "base/Windows1252.h"

#include <QString>
#include <QtEndian>

#include <array>
#include <bit>
#include <cstring>
#include <optional>

// Field types of the fixed-layout message records. Each is a byte array of its wire size with
// alignment 1, so that a record struct made of them is exactly its memory image on the wire: no
// padding, little-endian on any host, copyable with memcpy.

namespace Wire {

template<typename T>
class LittleEndian
{
public:
    constexpr LittleEndian() = default;
    LittleEndian(T value) { set(value); }

    T get() const { return qFromLittleEndian<T>(m_bytes.data()); }
    void set(T value) { qToLittleEndian<T>(value, m_bytes.data()); }
    operator T() const { return get(); }
    LittleEndian &operator=(T value) { set(value); return *this; }

private:
    std::array<unsigned char, sizeof(T)> m_bytes{};
};

using Integer = LittleEndian<qint32>;
using Int64 = LittleEndian<qint64>;

// IEEE 754 double, little-endian: a TDateTime or a duration in days.
class DateTime
{
public:
    constexpr DateTime() = default;
    DateTime(TDateTime value) { set(value); }

    TDateTime get() const { return std::bit_cast<double>(m_bits.get()); }
    void set(TDateTime value) { m_bits.set(std::bit_cast<qint64>(value)); }
    operator TDateTime() const { return get(); }
    DateTime &operator=(TDateTime value) { set(value); return *this; }

private:
    Int64 m_bits;
};

// Signed 64-bit raw amount × 10000.
class Money
{
public:
    constexpr Money() = default;
    Money(Currency value) { set(value); }

    Currency get() const { return Currency::fromRaw(m_raw.get()); }
    void set(Currency value) { m_raw.set(value.raw()); }
    operator Currency() const { return get(); }
    Money &operator=(Currency value) { set(value); return *this; }

private:
    Int64 m_raw;
};

class Boolean
{
public:
    constexpr Boolean() = default;
    Boolean(bool value) : m_byte(value ? 1 : 0) {}

    // Any byte other than 0 reads as true, as a station's compiler would treat it.
    bool get() const { return m_byte != 0; }
    operator bool() const { return get(); }
    Boolean &operator=(bool value) { m_byte = value ? 1 : 0; return *this; }

private:
    quint8 m_byte = 0;
};

// An enumeration ordinal in one byte. A received byte may lie outside the enumeration: value()
// tells, raw() keeps what arrived.
template<typename E>
class Enum
{
public:
    constexpr Enum() = default;
    Enum(E value) : m_byte(static_cast<quint8>(value)) {}

    std::optional<E> value() const { return EnumFromOrdinal<E>(m_byte); }
    quint8 raw() const { return m_byte; }
    void setRaw(quint8 byte) { m_byte = byte; }
    Enum &operator=(E value) { m_byte = static_cast<quint8>(value); return *this; }

private:
    quint8 m_byte = 0;
};

// string[N]: a length byte L and N character bytes in Windows-1252; the first L are the text.
// A length byte above N, which only a broken peer sends, is read as N.
template<int N>
class String
{
    static_assert(N > 0 && N <= 255);

public:
    static constexpr int Capacity = N;

    constexpr String() = default;
    String(QStringView text) { setText(text); }

    QString text() const { return Windows1252::decode(bytes()); }
    QByteArrayView bytes() const { return QByteArrayView(m_chars.data(), qMin<int>(m_length, N)); }
    bool isEmpty() const { return m_length == 0; }
    operator QString() const { return text(); }

    // Texts longer than N bytes are cut to N; the bytes after the text are zero.
    void setText(QStringView text) { setBytes(Windows1252::encode(text)); }
    void setBytes(QByteArrayView bytes)
    {
        const auto length = qMin<qsizetype>(bytes.size(), N);
        m_chars.fill(0);
        std::memcpy(m_chars.data(), bytes.data(), length);
        m_length = quint8(length);
    }
    String &operator=(QStringView text) { setText(text); return *this; }
    String &operator=(const QString &text) { setText(text); return *this; }

private:
    quint8 m_length = 0;
    std::array<char, N> m_chars{};
};

template<int N>
using Reserved = std::array<quint8, N>;

} // namespace Wire
