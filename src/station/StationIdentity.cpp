/*
 * Keeps the station's GUID in a file: an existing file is read and must hold GUID text, while a
 * missing one gets a new GUID written to it. Every failure goes through one lambda that fills
 * *error and returns nothing.
 */
#include "station/StationIdentity.h"

#include "base/TextUtils.h"
#include "link/StationMessageType.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

std::optional<QString> LoadOrCreateStationGuid(const QString &filePath, QString *error)
{
    // Returning std::nullopt here converts to the empty std::optional<QString> of the enclosing
    // function.
    const auto failed = [&](const QString &reason) {
        *error = QStringLiteral("cannot keep the station's GUID in \"%1\": %2").arg(filePath, reason);
        return std::nullopt;
    };
    QFile file(filePath);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return failed(file.errorString());
        // Trimmed so that the newline written below, or blanks added by hand, still pass
        // IsGuidText.
        const QString stored = QString::fromLatin1(file.readAll()).trimmed();
        if (!IsGuidText(stored))
            return failed(QStringLiteral("it holds no GUID such as %1").arg(ServerGuid));
        return stored;
    }
    const QFileInfo folder(QFileInfo(filePath).absolutePath());
    // The folder is not created here: a missing folder is an error.
    if (!folder.isDir())
        return failed(QStringLiteral("the folder \"%1\" does not exist").arg(folder.filePath()));
    const QString guid = NewGuidText();
    QSaveFile out(filePath);
    // QSaveFile replaces the target only on commit, so a failed write leaves no half-written file
    // that a later start would reject.
    if (!out.open(QIODevice::WriteOnly) || out.write(guid.toLatin1() + '\n') < 0 || !out.commit())
        return failed(out.errorString());
    return guid;
}

QString DefaultStationGuidFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quillon-station/guid");
}
