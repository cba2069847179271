#pragma once

#include "texts/IniFile.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Holds the last INI file read, so that looking up many texts does not read and parse the same file
// again for each. The file is checked at every call: a change of its modification time or its
// size, or another path, reads it again, so an edited or replaced file is seen at once.
class IniFileCache
{
public:
    // The parsed file, or nullptr when it is missing or cannot be read. Valid until the next call.
    const IniFile *file(const QString &path);

private:
    QString m_path;
    QDateTime m_modified;
    qint64 m_size = -1;
    std::optional<IniFile> m_contents;
};
