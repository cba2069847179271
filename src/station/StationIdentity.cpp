#include "StationIdentity.h"

#include "TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

QString LoadOrCreateStationGuid(const QString &filePath)
{
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly)) {
        const QString stored = QString::fromLatin1(file.readAll()).trimmed();
        if (IsGuidText(stored))
            return stored;
    }
    const QString guid = NewGuidText();
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QSaveFile out(filePath);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(guid.toLatin1() + '\n');
        out.commit();
    }
    return guid;
}

QString DefaultStationGuidFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/quillon-station/guid");
}
