#pragma once

#include "link/MessageRecords.h"
#include "link/StationMessageType.h"

#include <QByteArray>
#include <QList>

#include <cstring>
#include <optional>
#include <span>

// Encoding and decoding of message payloads: a type byte, then a record, a sub-code byte and a
// record, or a list of records back to back with no count. Decoders read exactly the record's size
// and refuse a payload too short to hold it: nothing acts on bytes that never arrived.
namespace MessageCodec {

inline constexpr qsizetype TypeSize = 1;

inline QByteArray encodeEmpty(TStationMessageType type)
{
    return QByteArray(1, char(type));
}

// A message whose data is one byte: a sub-code alone, an enumeration ordinal or a Boolean.
inline QByteArray encodeByte(TStationMessageType type, quint8 value)
{
    QByteArray payload(2, Qt::Uninitialized);
    payload[0] = char(type);
    payload[1] = char(value);
    return payload;
}

template<WireRecord R>
QByteArray encode(TStationMessageType type, const R &record)
{
    QByteArray payload(TypeSize + qsizetype(sizeof(R)), Qt::Uninitialized);
    payload[0] = char(type);
    std::memcpy(payload.data() + TypeSize, &record, sizeof(R));
    return payload;
}

template<WireRecord R>
QByteArray encodeSubCoded(TStationMessageType type, quint8 subCode, const R &record)
{
    QByteArray payload(TypeSize + 1 + qsizetype(sizeof(R)), Qt::Uninitialized);
    payload[0] = char(type);
    payload[1] = char(subCode);
    std::memcpy(payload.data() + TypeSize + 1, &record, sizeof(R));
    return payload;
}

template<WireRecord R>
QByteArray encodeList(TStationMessageType type, std::span<const R> records)
{
    QByteArray payload(TypeSize + qsizetype(records.size_bytes()), Qt::Uninitialized);
    payload[0] = char(type);
    if (!records.empty())
        std::memcpy(payload.data() + TypeSize, records.data(), records.size_bytes());
    return payload;
}

// The type byte of a payload; nothing for an empty payload.
inline std::optional<quint8> typeByte(QByteArrayView payload)
{
    if (payload.isEmpty())
        return std::nullopt;
    return static_cast<quint8>(payload[0]);
}

// The byte after the type byte (a sub-code or a one-byte value).
inline std::optional<quint8> byteAfterType(QByteArrayView payload)
{
    if (payload.size() < TypeSize + 1)
        return std::nullopt;
    return static_cast<quint8>(payload[TypeSize]);
}

// The record that starts at the offset, or nothing when the payload ends before it does.
template<WireRecord R>
std::optional<R> decode(QByteArrayView payload, qsizetype offset = TypeSize)
{
    if (payload.size() < offset + qsizetype(sizeof(R)))
        return std::nullopt;
    R record;
    std::memcpy(&record, payload.data() + offset, sizeof(R));
    return record;
}

template<WireRecord R>
std::optional<R> decodeSubCoded(QByteArrayView payload)
{
    return decode<R>(payload, TypeSize + 1);
}

// As many whole records as follow the type byte; a partial record at the end is ignored.
template<WireRecord R>
QList<R> decodeList(QByteArrayView payload)
{
    QList<R> records;
    if (payload.size() <= TypeSize)
        return records;
    const qsizetype count = (payload.size() - TypeSize) / qsizetype(sizeof(R));
    // An empty list has no storage to copy into: memcpy must not be handed its null pointer.
    if (count == 0)
        return records;
    records.resize(count);
    std::memcpy(records.data(), payload.data() + TypeSize, count * sizeof(R));
    return records;
}

} // namespace MessageCodec
