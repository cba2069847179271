/*
 * Keeps the current language both in memory and in the folder's "Language" settings file, and
 * serves texts from that language's file through the IniFileCache member. The constructor reads
 * the stored name once. setLanguage checks a name, writes it back and broadcasts the change.
 * languageText joins the folder and the name into a path and asks the cache for the parsed file.
 * isValidName guards both the stored name and a chosen one, because the name becomes a file path.
 */
#include "texts/Languages.h"

#include "base/MessageMonitorList.h"
#include "base/Notifications.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString SettingsSection = QStringLiteral("Language");
const QString CurrentLanguageKey = QStringLiteral("CurrentLanguage");

QString settingsFilePath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Language"));
}

} // namespace

Languages::Languages(const QString &folder, MessageMonitorList &notifications, const Clock &clock)
    : m_folder(folder)
    , m_notifications(notifications)
    , m_currentLanguage(readCurrentLanguage(folder))
    , m_languageFile(clock)
{
}

QString Languages::folderIn(const QString &dataDirectory)
{
    return QDir(dataDirectory).filePath(QStringLiteral("Languages"));
}

bool Languages::isValidName(QStringView name)
{
    // Slashes of either kind, "." and ".." would let the name point outside the folder once it is
    // joined into the language file's path; CR and LF would break it across lines.
    static constexpr char16_t Forbidden[] = u"/\\\r\n";
    return !name.isEmpty() && name != u"." && name != u".."
        && std::none_of(name.begin(), name.end(), [](QChar ch) {
               return QStringView(Forbidden).contains(ch);
           });
}

QString Languages::readCurrentLanguage(const QString &folder)
{
    const auto settings = IniFile::load(settingsFilePath(folder));
    const QString name = settings ? settings->value(SettingsSection, CurrentLanguageKey).trimmed() : QString();
    return isValidName(name) ? name : QString();
}

bool Languages::storeCurrentLanguage(const QString &folder, const QString &name)
{
    // Loading first keeps the file's other sections and keys. When the file cannot be loaded,
    // writing starts from an empty IniFile instead.
    IniFile settings = IniFile::load(settingsFilePath(folder)).value_or(IniFile());
    settings.setValue(SettingsSection, CurrentLanguageKey, name);
    return settings.save(settingsFilePath(folder));
}

QString Languages::languageText(int section, int id) const
{
    if (m_currentLanguage.isEmpty())
        return {};
    const IniFile *file = m_languageFile.file(languageFilePath());
    if (!file)
        return {};
    // Both numbers become decimal text: section 1, id 78 reads key "78" of section "1".
    QString text = file->value(QString::number(section), QString::number(id));
    text.replace(QStringLiteral("~n~"), QStringLiteral("\n"));
    return text;
}

void Languages::setLanguage(const QString &name)
{
    if (name == m_currentLanguage)
        return;
    if (!isValidName(name)) {
        qWarning() << "Not a language name:" << name;
        return;
    }
    // The change holds in memory even when storing fails, so this run uses the new language while
    // the next start reads the old one.
    m_currentLanguage = name;
    if (!storeCurrentLanguage(m_folder, name))
        qWarning() << "The language" << name << "could not be stored in" << m_folder;
    m_notifications.broadcast(Notifications::LanguageChanged);
}

QList<LanguageEntry> Languages::languageList() const
{
    const QStringList iconPatterns{QStringLiteral("*.ico"), QStringLiteral("*.png")};
    QList<LanguageEntry> languages;
    const QFileInfoList icons = QDir(m_folder).entryInfoList(iconPatterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &icon : icons) {
        // The name is cut at the first dot, so "English.ico" and "English.png" both give
        // "English". The known check keeps only the first of them, the .ico, because the list is
        // sorted by name.
        const QString name = icon.fileName().section(u'.', 0, 0);
        const bool known = std::any_of(languages.cbegin(), languages.cend(),
                                       [&](const LanguageEntry &entry) { return entry.name == name; });
        if (isValidName(name) && !known)
            languages.append({name, icon.absoluteFilePath()});
    }
    return languages;
}

QString Languages::languageFilePath() const
{
    return QDir(m_folder).filePath(m_currentLanguage);
}
