#include "texts/IniFileCache.h"

#include "base/Clock.h"

#include <QFileInfo>

IniFileCache::IniFileCache(const Clock &clock)
    : m_clock(clock)
{
}

bool IniFileCache::due(const QString &path, TDateTime now) const
{
    if (!m_checkedAt || path != m_path)
        return true;
    const qint64 elapsedMSecs = qRound64((now - *m_checkedAt) * DateTime::MSecsPerDay);
    // A clock set back looks again too, rather than wait for it to catch up.
    return elapsedMSecs >= CheckIntervalMSecs || elapsedMSecs < 0;
}

const IniFile *IniFileCache::file(const QString &path)
{
    const TDateTime now = m_clock.now();
    if (!due(path, now))
        return m_contents ? &*m_contents : nullptr;
    const bool samePath = path == m_path;
    m_path = path;
    m_checkedAt = now;
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_contents.reset();
        return nullptr;
    }
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    if (!m_contents || !samePath || modified != m_modified || size != m_size) {
        // A failed read is not kept as the file: the next look tries again.
        m_contents = IniFile::load(path);
        m_modified = modified;
        m_size = size;
    }
    return m_contents ? &*m_contents : nullptr;
}
