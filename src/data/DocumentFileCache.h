#pragma once

#include "profiles/TKorvane.h"

#include <QHash>
#include <QString>

class TKorvaneDocument;

// Profile and tariff files as parsed last, each read again only once the file has changed: a
// settings reload hands every station its configuration and tariff, hundreds of stations on a
// handful of files.
class DocumentFileCache final
{
public:
    // As document.LoadFromFile(path): the file's configuration, or the document's fallback when
    // the file cannot be read. The fallback must be the same at every call until clear().
    void load(const QString &path, TKorvaneDocument &document);
    void clear() { m_entries.clear(); }

private:
    // Tells a changed file from the one read before: a file replaced whole is a new inode, one
    // written in place has a new modification time or size.
    struct Stamp
    {
        bool exists = false;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const Stamp &) const = default;
    };
    struct Entry
    {
        Stamp stamp;
        TKorvane configuration;
    };

    static Stamp stampOf(const QString &path);

    QHash<QString, Entry> m_entries;
};
