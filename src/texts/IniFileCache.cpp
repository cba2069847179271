#include "texts/IniFileCache.h"

#include <QFileInfo>

const IniFile *IniFileCache::file(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_contents.reset();
        return nullptr;
    }
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    if (!m_contents || path != m_path || modified != m_modified || size != m_size) {
        // A failed read is not remembered: the next call tries again.
        m_contents = IniFile::load(path);
        m_path = path;
        m_modified = modified;
        m_size = size;
    }
    return m_contents ? &*m_contents : nullptr;
}
