#pragma once

#include <QtGlobal>

#include <bit>
#include <initializer_list>
#include <optional>
#include <type_traits>

// The number of ordinals of a contiguous enumeration 0 .. EnumCount - 1; specialised next to it.
template<typename E>
inline constexpr int EnumCount = 0;

// The enumeration value of an ordinal read from outside (the database, the wire), or nothing when
// the ordinal is out of range.
template<typename E>
constexpr std::optional<E> EnumFromOrdinal(int ordinal)
{
    static_assert(EnumCount<E> > 0, "EnumCount is not specialised for this enumeration");
    if (ordinal < 0 || ordinal >= EnumCount<E>)
        return std::nullopt;
    return static_cast<E>(ordinal);
}

template<typename E>
constexpr int Ordinal(E value)
{
    return static_cast<int>(static_cast<std::underlying_type_t<E>>(value));
}

// A set of enumeration values, one bit per ordinal (bit 0 = ordinal 0), as stored and sent.
template<typename E>
class EnumSet final
{
    static_assert(EnumCount<E> > 0 && EnumCount<E> <= 32, "EnumSet needs a small contiguous enumeration");

public:
    static constexpr quint32 AllBits = (quint64(1) << EnumCount<E>) - 1;

    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<E> values)
    {
        for (E value : values)
            insert(value);
    }

    // Bits above the last ordinal are dropped.
    static constexpr EnumSet fromBits(quint32 bits)
    {
        EnumSet set;
        set.m_bits = bits & AllBits;
        return set;
    }
    static constexpr EnumSet all() { return fromBits(AllBits); }

    constexpr quint32 bits() const { return m_bits; }
    constexpr bool contains(E value) const { return (m_bits & bit(value)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    constexpr int count() const { return std::popcount(m_bits); }
    constexpr void insert(E value) { m_bits |= bit(value); }
    constexpr void remove(E value) { m_bits &= ~bit(value); }

    constexpr EnumSet operator|(EnumSet other) const { return fromBits(m_bits | other.m_bits); }
    constexpr EnumSet operator&(EnumSet other) const { return fromBits(m_bits & other.m_bits); }
    constexpr bool operator==(const EnumSet &) const = default;

private:
    static constexpr quint32 bit(E value) { return quint32(1) << Ordinal(value); }

    quint32 m_bits = 0;
};
