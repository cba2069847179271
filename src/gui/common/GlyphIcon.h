#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// An icon drawn from a symbol of the font on a coloured round tile: the console's tool and page
// buttons need no image files, and the symbols scale to any size the style asks for.
QIcon glyphIcon(const QString &symbol, const QColor &tile);
