#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A small INI document: "[section]" lines, "key=value" lines, and comment lines starting with ";" or
// "#". Section and key names are matched without regard to letter case, as the language files
// always were; the first occurrence of a key wins.
//
// A value is kept exactly as it stands after the first "=" (only the line's end, with any CRs
// before it, is removed): quotes, commas, backslashes and blanks are text like any other, so that a
// text may end with the blank that separates it from what the console puts after it.
class IniFile
{
public:
    // Files larger than this are refused rather than read into memory: no language file comes close.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    // Bytes that are valid UTF-8 are read as UTF-8 (a leading byte order mark is dropped); anything
    // else as Windows-1252, the encoding of files written by older installations.
    static IniFile fromBytes(QByteArrayView bytes);
    // Nothing when the file is missing, unreadable or larger than MaxFileSize.
    static std::optional<IniFile> load(const QString &path);

    // UTF-8, one "key=value" line per entry, sections in their order.
    QByteArray toBytes() const;
    // Writes the whole file at once, so that a failed write leaves the old file as it was.
    bool save(const QString &path) const;

    // Empty when the section or the key is missing.
    QString value(QStringView section, QStringView key) const;
    // Replaces the value of an existing key, or appends the key (and its section when new). Line
    // breaks cannot be stored in a value and become blanks.
    void setValue(const QString &section, const QString &key, const QString &value);

private:
    struct Section
    {
        QString name;
        QList<std::pair<QString, QString>> entries;
        QHash<QString, qsizetype> entryIndex; // folded key -> position in entries
    };

    Section &sectionNamed(const QString &name);

    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex; // folded name -> position in m_sections
};
