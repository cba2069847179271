/*
 * Turns user text into connection settings. ParseServerAddress splits a host and an optional port
 * in one of three forms, with portNumber checking the port, and MakeStationHello builds the first
 * record of a connection after checking that the announced name encodes in Windows-1252 and fits
 * the record's Name capacity.
 */
#include "station/StationSettings.h"

namespace {

std::optional<quint16> portNumber(QStringView text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok);
    // Non-digit text, 0 and anything above 65535 are rejected: "65536" fails, "7469" yields 7469.
    if (!ok || port == 0 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

} // namespace

std::optional<ServerAddress> ParseServerAddress(QStringView text)
{
    ServerAddress address;
    QStringView portText;
    // Bracketed IPv6: "[::1]:7000" gives host "::1" and port 7000; "[::1]" keeps the default port;
    // "[::1]x" is rejected.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        address.host = text.sliced(1, close - 1).toString();
        const QStringView rest = text.sliced(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return std::nullopt;
            portText = rest.sliced(1);
        }
    } else if (text.count(u':') == 1) {
        const qsizetype colon = text.indexOf(u':');
        address.host = text.left(colon).toString();
        portText = text.sliced(colon + 1);
    } else {
        address.host = text.toString(); // a host name, or an IPv6 address without a port
    }
    // ":7000" and "[]" both leave an empty host and are rejected.
    if (address.host.isEmpty())
        return std::nullopt;
    // portText stays null when no port was written, so the default port set in ServerAddress is
    // kept.
    if (!portText.isNull()) {
        const auto port = portNumber(portText);
        if (!port)
            return std::nullopt;
        address.port = *port;
    }
    return address;
}

std::optional<THelloRec> MakeStationHello(const QString &name, const QString &guid, const std::optional<QString> &kioskPassword,
                                          QString *error)
{
    const QString announced = kioskPassword ? name + QStringLiteral("\u00A7(pwd)") + *kioskPassword : name;
    if (!Windows1252::canEncode(announced)) {
        *error = QStringLiteral("the station name and password must be written in Windows-1252");
        return std::nullopt;
    }
    // The limit is compared with the encoded bytes, which is what the record stores.
    if (Windows1252::encode(announced).size() > decltype(THelloRec::Name)::Capacity) {
        *error = kioskPassword ? QStringLiteral("the station name, \"\u00A7(pwd)\" and the password together exceed %1 characters")
                                     .arg(decltype(THelloRec::Name)::Capacity)
                               : QStringLiteral("the station name exceeds %1 characters").arg(decltype(THelloRec::Name)::Capacity);
        return std::nullopt;
    }
    THelloRec hello;
    hello.Name = announced;
    // Kind tells the server whether the station is a ticket kiosk, the same choice that added the
    // password to the name.
    hello.Kind = quint8(kioskPassword ? TkxClientType::ctCodeKiosk : TkxClientType::ctDefault);
    hello.Guid = guid;
    return hello;
}
