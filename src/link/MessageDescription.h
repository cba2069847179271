#pragma once

#include <QString>

// One readable line describing a payload, for logs and the station simulator's output. Passwords
// are never shown.

// A message a station sent to the server.
QString DescribeStationMessage(QByteArrayView payload);
// A message the server sent to a station.
QString DescribeServerMessage(QByteArrayView payload);
