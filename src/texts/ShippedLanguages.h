#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// What installing the shipped languages did not manage; empty when everything is in place.
struct LanguageInstallResult
{
    QStringList errors;

    bool ok() const { return errors.isEmpty(); }
};

// Puts the languages that come with the program (English and Deutsch, each a language file and an
// icon) into a languages folder, creating the folder when needed. Files already there are left
// alone, so an operator's own wording survives. When the folder names no current language yet (a
// first start), it chooses Deutsch for a German system locale and English otherwise.
LanguageInstallResult InstallShippedLanguages(const QString &languagesFolder, const QLocale &systemLocale);
