#pragma once

#include "base/DateTime.h"
#include "texts/IniFile.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Clock;

// Holds the last INI file read, so that looking up many texts neither reads nor even looks at the
// disk for each. The file is looked at again (read again when its modification time or size
// changed) when another path is asked for, and otherwise at most once per CheckIntervalMSecs of
// the clock: an edited or replaced file is seen within a second.
class IniFileCache
{
public:
    static constexpr qint64 CheckIntervalMSecs = 1000;

    explicit IniFileCache(const Clock &clock);

    // The parsed file, or nullptr when it is missing or cannot be read. Valid until the next call.
    const IniFile *file(const QString &path);
    // The next call reads the file again, however recently it did and whatever its time and size
    // say: for those who know it changed.
    void invalidate()
    {
        m_checkedAt.reset();
        m_contents.reset();
    }

private:
    // Whether the file is due to be looked at again.
    bool due(const QString &path, TDateTime now) const;

    const Clock &m_clock;
    QString m_path;
    std::optional<TDateTime> m_checkedAt;
    QDateTime m_modified;
    qint64 m_size = -1;
    std::optional<IniFile> m_contents;
};
