#include "texts/ShippedLanguages.h"

#include "texts/Languages.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// The Qt resource folder the library carries the shipped files in.
const QString ShippedFolder = QStringLiteral(":/languages");

// Writes a fresh copy rather than QFile::copy, which would carry the resource's read-only mode
// over to a file the operator may want to edit.
bool copyFile(const QString &source, const QString &target)
{
    QFile input(source);
    QSaveFile output(target);
    return input.open(QIODevice::ReadOnly) && output.open(QIODevice::WriteOnly)
        && output.write(input.readAll()) >= 0 && output.commit();
}

} // namespace

LanguageInstallResult InstallShippedLanguages(const QString &languagesFolder, const QLocale &systemLocale)
{
    LanguageInstallResult result;
    const QDir folder(languagesFolder);
    if (!folder.mkpath(QStringLiteral("."))) {
        result.errors.append(QStringLiteral("Cannot create the languages folder %1").arg(languagesFolder));
        return result;
    }
    for (const QString &fileName : QDir(ShippedFolder).entryList(QDir::Files)) {
        const QString target = folder.filePath(fileName);
        if (!QFileInfo::exists(target) && !copyFile(ShippedFolder + u'/' + fileName, target))
            result.errors.append(QStringLiteral("Cannot write %1").arg(target));
    }
    if (Languages::readCurrentLanguage(languagesFolder).isEmpty()) {
        const bool german = systemLocale.language() == QLocale::German;
        if (!Languages::storeCurrentLanguage(languagesFolder, german ? QStringLiteral("Deutsch") : QStringLiteral("English")))
            result.errors.append(QStringLiteral("Cannot store the current language in %1").arg(languagesFolder));
    }
    return result;
}
