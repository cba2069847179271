#include "server/StationHello.h"

#include <QRegularExpression>

StationHello ParseHello(const THelloRec &record)
{
    QString text = record.Name.text();
    text.replace(QChar(u'\0'), QChar(u' '));
    text.replace(QStringLiteral("\u00a7(pwd)"), QStringLiteral("\n"), Qt::CaseInsensitive);
    // The name is split into lines as a text list splits it: at CR LF, CR or LF.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);

    StationHello hello;
    hello.Name = lines.value(0);
    hello.Password = lines.value(1);
    hello.Kind = record.Kind;
    hello.Guid = record.Guid.text();
    return hello;
}
