/*
 * Reads, queries, edits and writes INI text held in memory. Sections are kept in file order, each
 * holding its entries in order plus a hash from case-folded key to entry position, and a second
 * hash maps folded section names to positions. fromBytes or load builds the document, value and
 * setValue look names up through the hashes, and toBytes or save writes it back. Comment and blank
 * lines are not kept, so loading and saving a file drops them.
 */
#include "texts/IniFile.h"

#include "base/Windows1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

QString folded(QStringView name)
{
    return name.toString().toCaseFolded();
}

QString decodeText(QByteArrayView bytes)
{
    // A stateless decoder checks the whole input at once, and any invalid sequence sends all of it
    // to Windows-1252.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? Windows1252::decode(bytes) : text;
}

} // namespace

IniFile IniFile::fromBytes(QByteArrayView bytes)
{
    IniFile file;
    Section *current = nullptr; // points into file.m_sections, which grows only at section lines
    const QString text = decodeText(bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Every CR before the line feed belongs to the line's end: a CRLF file converted once more has
        // CR CR LF, and a value ending in CR could not be written back.
        while (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            // An unclosed "[" sets no section, so the lines after it are dropped until the next
            // valid header, and a repeated header reopens the earlier section. Reassigning current
            // here also keeps it valid after sectionNamed appends.
            current = close < 0 ? nullptr : &file.sectionNamed(trimmed.sliced(1, close - 1).trimmed().toString());
            continue;
        }
        // The "=" is searched for in the untrimmed line and the value keeps its leading blanks, so
        // "k = v" stores " v".
        const qsizetype equals = line.indexOf(u'=');
        if (!current || equals < 0)
            continue; // a key outside any section, or a line that is no entry
        const QString key = line.first(equals).trimmed().toString();
        const QString foldedKey = folded(key);
        // A later duplicate key, in any letter case, is ignored.
        if (key.isEmpty() || current->entryIndex.contains(foldedKey))
            continue;
        current->entryIndex.insert(foldedKey, current->entries.size());
        current->entries.append({key, line.sliced(equals + 1).toString()});
    }
    return file;
}

std::optional<IniFile> IniFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return std::nullopt;
    // Reading one byte past the limit catches a file that grew after the size check.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return fromBytes(bytes);
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Section &section : m_sections) {
        // A section without entries is still written as its header line.
        text += u'[' + section.name + QStringLiteral("]\n");
        for (const auto &[key, value] : section.entries)
            text += key + u'=' + value + u'\n';
    }
    return text.toUtf8();
}

bool IniFile::save(const QString &path) const
{
    QSaveFile file(path);
    // If the write fails, commit is never reached and the old file stays as it was.
    return file.open(QIODevice::WriteOnly) && file.write(toBytes()) >= 0 && file.commit();
}

QString IniFile::value(QStringView section, QStringView key) const
{
    const qsizetype sectionPosition = m_sectionIndex.value(folded(section), -1);
    if (sectionPosition < 0)
        return {};
    const Section &found = m_sections[sectionPosition];
    const qsizetype entryPosition = found.entryIndex.value(folded(key), -1);
    // A missing key and an empty value both give an empty string.
    return entryPosition < 0 ? QString() : found.entries[entryPosition].second;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    QString storable = value;
    // On reading, a line feed would split the value into another line and a trailing CR would be
    // dropped.
    storable.replace(u'\r', u' ').replace(u'\n', u' ');
    Section &target = sectionNamed(section);
    const QString foldedKey = folded(key);
    if (const auto position = target.entryIndex.constFind(foldedKey); position != target.entryIndex.cend()) {
        // The key keeps the spelling of its first occurrence.
        target.entries[*position].second = storable;
        return;
    }
    target.entryIndex.insert(foldedKey, target.entries.size());
    target.entries.append({key, storable});
}

IniFile::Section &IniFile::sectionNamed(const QString &name)
{
    const QString foldedName = folded(name);
    qsizetype position = m_sectionIndex.value(foldedName, -1);
    if (position < 0) {
        position = m_sections.size();
        m_sectionIndex.insert(foldedName, position);
        m_sections.append(Section{name, {}, {}});
    }
    // The reference points into m_sections, and a later append may invalidate it.
    return m_sections[position];
}
