#pragma once

#include <QString>

// The data directory: the command line's value when given, else $QUILLON_DATA_DIR, else
// $XDG_DATA_HOME/quillon (~/.local/share/quillon). The result is absolute.
QString ResolveDataDirectory(const QString &commandLineValue);
