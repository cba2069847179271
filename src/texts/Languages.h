#pragma once

#include "texts/IniFileCache.h"
#include "texts/TextId.h"

#include <QList>
#include <QString>

class Clock;
class MessageMonitorList;

// A language offered in the language menu: one per icon file in the languages folder.
struct LanguageEntry
{
    QString name; // the icon's file name up to its first "."
    QString iconPath;
};

// The console's texts: the language files of the "Languages" folder of the data directory and the
// current language, kept in that folder's "Language" file.
//
// A language is a file named exactly as the language (no extension), an INI file whose sections
// and keys are numbers and whose values are the texts. Lookups are served from memory: the file is
// looked at again at most once a second of the clock (IniFileCache) and parsed again only when it
// changed, or read again at the next lookup after checkLanguageFile.
class Languages final
{
    Q_DISABLE_COPY_MOVE(Languages)

public:
    // Reads the current language from the folder's "Language" file (none when the file is missing
    // or names no valid language). setLanguage broadcasts its change to `notifications`; clock
    // paces the looks at the language file.
    Languages(const QString &folder, MessageMonitorList &notifications, const Clock &clock);

    // The languages folder of a data directory.
    static QString folderIn(const QString &dataDirectory);
    // Whether a name can be a language: a plain file name on one line.
    static bool isValidName(QStringView name);
    // The current language stored in a languages folder; empty when none is (validly) stored.
    static QString readCurrentLanguage(const QString &folder);
    // Stores the current language in a languages folder, keeping the rest of the "Language" file.
    static bool storeCurrentLanguage(const QString &folder, const QString &name);

    const QString &folder() const { return m_folder; }
    // Empty while no language has been chosen.
    const QString &currentLanguage() const { return m_currentLanguage; }

    // Key `id` of section `section` of the current language's file with every "~n~" turned into a
    // line break; empty when the file, the section or the key is missing.
    QString languageText(int section, int id) const;
    QString languageText(TextId text) const { return languageText(text.section, text.id); }
    // The next lookup reads the language file again, however recently one did: for those who
    // learn of a change to it sooner than the clock would tell.
    void checkLanguageFile() { m_languageFile.invalidate(); }

    // Makes another language current: stores it in the "Language" file (a failed write keeps the
    // change for this run only) and broadcasts Notifications::LanguageChanged. Choosing the current
    // language, or a name that cannot be a language, changes nothing.
    void setLanguage(const QString &name);

    // One entry per icon ("*.ico" or "*.png") in the folder, by name; empty without the folder.
    QList<LanguageEntry> languageList() const;

private:
    QString languageFilePath() const;

    QString m_folder;
    MessageMonitorList &m_notifications;
    QString m_currentLanguage;
    mutable IniFileCache m_languageFile;
};
