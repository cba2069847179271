/*
 * Resolves the data directory from the first non-empty source in order, making command-line and
 * environment values absolute.
 */
#include "platform/DataLocation.h"

#include <QDir>

QString ResolveDataDirectory(const QString &commandLineValue)
{
    if (!commandLineValue.isEmpty())
        return QDir(commandLineValue).absolutePath();
    const QString fromEnvironment = qEnvironmentVariable("QUILLON_DATA_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and the home default used instead.
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(dataHome).absoluteFilePath(QStringLiteral("quillon"));
}
