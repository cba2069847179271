/*
 * Checks the caption of the message window for a list of station names. The prefix stands alone
 * when there are no names. One name follows it after a blank, and two are joined by a comma with
 * no blank. Three or more give the first and last names joined by "..", in the order given, so a
 * repeated name still counts.
 */
#include "console/SendMessageCaption.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(SendMessageCaption, NamesOneOrTwoStationsAndTheEndsOfMore)
{
    // One row of the table: the names in selection order and the caption expected for them.
    struct Case
    {
        QStringList names;
        QString caption;
    };
    const QString pc1 = QStringLiteral("PC-01");
    const QString pc2 = QStringLiteral("PC 02");
    const QString pc3 = QStringLiteral("PC-03");
    const Case cases[] = {
        {{}, QStringLiteral("Message to")},
        {{pc1}, QStringLiteral("Message to PC-01")},
        {{pc1, pc2}, QStringLiteral("Message to PC-01,PC 02")},
        {{pc1, pc2, pc3}, QStringLiteral("Message to PC-01..PC-03")},
        {{pc3, pc1, pc2, pc1}, QStringLiteral("Message to PC-03..PC-01")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SendMessageCaption(QStringLiteral("Message to"), c.names), c.caption) << c.names.join(u'|').toStdString();
}

} // namespace
