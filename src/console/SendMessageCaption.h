#pragma once

#include <QString>
#include <QStringList>

// The title of the send-message window: the heading, a blank and the addressees' station names.
// One name stands alone, two are joined by ","; of three or more only the first and the last are
// named, with ".." between them, so that the title stays short for a whole room of stations.
QString SendMessageCaption(const QString &heading, const QStringList &names);
