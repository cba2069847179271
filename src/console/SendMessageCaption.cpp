/*
 * Builds the send-message title from the heading and however many station names there are.
 */
#include "console/SendMessageCaption.h"

QString SendMessageCaption(const QString &heading, const QStringList &names)
{
    switch (names.size()) {
    case 0:
        return heading;
    case 1:
        return heading + u' ' + names.first();
    case 2:
        // No blank follows the comma: "PC-1,PC-2".
        return heading + u' ' + names.first() + u',' + names.last();
    default:
        return heading + u' ' + names.first() + QStringLiteral("..") + names.last();
    }
}
