/*
 * Answers from the cache while the file's stat stamp is the one stored for its path, and otherwise
 * parses the file through the document and stores the result under the new stamp.
 */
#include "data/DocumentFileCache.h"

#include "profiles/TKorvaneDocument.h"

#include <QFile>

#include <sys/stat.h>

void DocumentFileCache::load(const QString &path, TKorvaneDocument &document)
{
    // The stamp is taken before parsing, so a file rewritten during the read keeps the older
    // stamp, and the next call sees the change and reads it again.
    const Stamp stamp = stampOf(path);
    const auto cached = m_entries.constFind(path);
    if (cached != m_entries.cend() && cached->stamp == stamp) {
        document.setKorvane(cached->configuration);
        return;
    }
    document.LoadFromFile(path);
    m_entries.insert(path, Entry{stamp, document.Korvane()});
}

DocumentFileCache::Stamp DocumentFileCache::stampOf(const QString &path)
{
    struct stat status = {};
    // A file that cannot be stat'ed gets the default stamp, which matches itself on the next call,
    // so the stored fallback is handed out again.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    const auto nanoseconds = [](const timespec &time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; };
    return {true, quint64(status.st_ino), qint64(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}
