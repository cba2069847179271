#pragma once

#include <QString>

#include <optional>

// The GUID by which a station is known to the server for good, kept in a file so that it survives
// restarts; a missing file gets a new GUID, written to it. Nothing and *error (naming the file and
// the reason) when the file cannot be read, holds no GUID, or cannot be written: a station that
// took a new GUID on every start would turn up as a new station each time. The folder must exist.
std::optional<QString> LoadOrCreateStationGuid(const QString &filePath, QString *error);

// "$XDG_CONFIG_HOME/quillon-station/guid".
QString DefaultStationGuidFile();
