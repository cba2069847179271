#pragma once

#include <QString>

// The GUID by which a station is known to the server for good, kept in a file so that it survives
// restarts. A missing or unreadable file gets a new GUID, written back.
QString LoadOrCreateStationGuid(const QString &filePath);

// "$XDG_CONFIG_HOME/quillon-station/guid".
QString DefaultStationGuidFile();
