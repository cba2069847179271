/*
 * Builds icons from a text symbol painted in bold white and centred on a rounded tile of a given
 * colour, through an icon engine that draws at whatever size is asked. glyphIcon wraps a new
 * engine in a QIcon. Pixmap requests paint into a transparent pixmap of the requested size through
 * the same paint routine, and clone copies the symbol and colour. The icon state is ignored; only
 * the disabled mode changes the tile.
 */
#include "gui/common/GlyphIcon.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>

namespace {

class GlyphIconEngine final : public QIconEngine
{
public:
    GlyphIconEngine(const QString &symbol, const QColor &tile)
        : m_symbol(symbol)
        , m_tile(tile)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Disabled icons get a fixed light grey tile, whatever their own colour.
        const QColor tile = mode == QIcon::Disabled ? QColor(190, 190, 190) : m_tile;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tile);
        // The corner radius is a fifth of the width, so a 20 px tile gets 4 px corners; the
        // half-pixel inset keeps the antialiased edge inside the rect.
        const qreal radius = rect.width() / 5.0;
        painter->drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        QFont font = painter->font();
        font.setBold(true);
        // The symbol is three fifths of the height and at least 6 px: 20 px gives 12 px, while 8
        // px gives max(6, 4) = 6.
        font.setPixelSize(std::max(6, rect.height() * 3 / 5));
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(rect, Qt::AlignCenter, m_symbol);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // The pixmap starts transparent so that the corners outside the rounded tile stay clear.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new GlyphIconEngine(m_symbol, m_tile); }

private:
    QString m_symbol;
    QColor m_tile;
};

} // namespace

QIcon glyphIcon(const QString &symbol, const QColor &tile)
{
    return QIcon(new GlyphIconEngine(symbol, tile));
}
