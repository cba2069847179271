#include "platform/XdgAutostartRegistration.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// A value of a desktop entry with its string escapes resolved (\s, \n, \t, \r, \\).
QString unescaped(const QString &value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        const qsizetype escape = QStringView(u"sntr").indexOf(next);
        if (escape >= 0) {
            text += QStringView(u" \n\t\r")[escape];
            continue;
        }
        // "\\" is one backslash; the escapes of quoted arguments stay for the quoting to resolve.
        if (next != u'\\')
            text += u'\\';
        text += next;
    }
    return text;
}

} // namespace

QString XdgAutostartRegistration::entryFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("autostart/") + QString::fromLatin1(EntryName));
}

QString XdgAutostartRegistration::programOf(const QString &execValue)
{
    const QString command = unescaped(execValue).trimmed();
    if (!command.startsWith(u'"'))
        return command.section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
    // A quoted argument: up to the closing quote, a backslash taking the next character as it is.
    QString program;
    for (qsizetype i = 1; i < command.size(); ++i) {
        if (command[i] == u'"')
            return program;
        if (command[i] == u'\\' && i + 1 < command.size())
            ++i;
        program += command[i];
    }
    return {}; // the quote is never closed
}

bool XdgAutostartRegistration::isRegistered(const QString &executablePath) const
{
    QFile entry(entryFile());
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString program;
    bool hidden = false;
    bool inMainGroup = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || line.startsWith(u'#') || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1);
        if (key == QStringLiteral("Exec"))
            program = programOf(value);
        else if (key == QStringLiteral("Hidden"))
            hidden = value.trimmed() == QStringLiteral("true");
    }
    return !hidden && !program.isEmpty() && program == executablePath;
}
