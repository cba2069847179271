#pragma once

#include <QByteArray>
#include <QString>

// The Windows ANSI code page in which stations send texts and configuration documents are kept.
// Every one of the 256 bytes decodes to one character (0x80 is "€"; the five bytes the code page
// leaves unassigned map to the C1 control characters of the same value), and each of those 256
// characters encodes back to its byte, so bytes survive a round trip unchanged.
namespace Windows1252 {

QString decode(QByteArrayView bytes);
// Characters the code page cannot represent become "?".
QByteArray encode(QStringView text);
// Whether encode() represents every character of the text exactly.
bool canEncode(QStringView text);

} // namespace Windows1252
