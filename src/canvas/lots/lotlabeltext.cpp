#include "canvas/lots/lotlabeltext.h"

#include "cad/text/cadfontservices.h"
#include "cad/text/lotlabelfont.h"
#include "canvas/canvaslabelspritecache.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QReadWriteLock>

#include <cmath>

namespace Corva {

namespace {

struct GlyphCache
{
    QReadWriteLock lock;
    QHash<QString, LotLabelGlyphs> byKey;
    quint64 generation = 0;
};

GlyphCache& glyphCache()
{
    static GlyphCache cache;
    return cache;
}

CanvasLabelSpriteCache*& currentSprites()
{
    thread_local CanvasLabelSpriteCache* sprites = nullptr;
    return sprites;
}

} // namespace

LotLabelGlyphs lotLabelGlyphs(const QString& family, const QString& text, bool bold)
{
    GlyphCache& cache = glyphCache();
    const quint64 generation = CadFontServices::generation();
    const QString key = family + QChar(bold ? 0x1E : 0x1F) + text;
    {
        QReadLocker read(&cache.lock);
        if (cache.generation == generation) {
            const auto it = cache.byKey.constFind(key);
            if (it != cache.byKey.cend())
                return it.value();
        }
    }
    // Built outside the lock (font resolution takes its own); the first insert wins.
    QFont font = lotLabelRenderFont(family);
    if (bold)
        font.setWeight(QFont::Bold);
    LotLabelGlyphs g;
    g.path.addText(0, 0, font, text);
    const QFontMetricsF fm(font);
    g.advance = fm.horizontalAdvance(text);
    g.capHeight = std::max(fm.capHeight(), 1.0);
    g.lineHeight = fm.height();
    QWriteLocker write(&cache.lock);
    if (cache.generation != generation || cache.byKey.size() > 200000) {
        cache.byKey.clear();
        cache.generation = generation;
    }
    return cache.byKey.insert(key, g).value();
}

LotLabelSpriteScope::LotLabelSpriteScope(CanvasLabelSpriteCache* sprites) : m_previous(currentSprites())
{
    currentSprites() = sprites;
}

LotLabelSpriteScope::~LotLabelSpriteScope()
{
    currentSprites() = m_previous;
}

double lotLabelTextWidthPx(const QString& family, const QString& text, double capHeightPx, bool bold)
{
    const LotLabelGlyphs g = lotLabelGlyphs(family, text, bold);
    return g.advance * capHeightPx / g.capHeight;
}

void drawLotLabelText(QPainter& painter, const QString& family, const QPointF& anchor, const QString& text,
                      double capHeightPx, const QColor& colour, double rotationDeg, int alignment, bool bold)
{
    if (text.isEmpty() || !(capHeightPx > 0.0) || !std::isfinite(capHeightPx) || !std::isfinite(anchor.x())
        || !std::isfinite(anchor.y()))
        return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // A label wholly outside the clip (a band, a pan strip) paints nothing: skip its outlines.
    // The reach covers any rotation and alignment.
    if (painter.hasClipping()) {
        double width = 0.0;
        for (const QString& line : lines)
            if (!line.isEmpty())
                width = std::max(width, lotLabelTextWidthPx(family, line, capHeightPx, bold));
        const double reach = width + (lines.size() + 1) * 1.3 * capHeightPx + 2.0;
        const QRectF ink(anchor.x() - reach, anchor.y() - reach, 2 * reach, 2 * reach);
        if (!painter.clipBoundingRect().intersects(ink))
            return;
    }
    painter.save();
    painter.translate(anchor);
    if (rotationDeg != 0.0 && std::isfinite(rotationDeg))
        painter.rotate(rotationDeg);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double pitch = 1.3 * capHeightPx;
    for (int j = 0; j < lines.size(); ++j) {
        if (lines[j].isEmpty())
            continue;
        const LotLabelGlyphs g = lotLabelGlyphs(family, lines[j], bold);
        const double k = capHeightPx / g.capHeight;
        const double width = g.advance * k;
        double x = -width / 2.0;
        if (alignment & Qt::AlignLeft)
            x = 0.0;
        else if (alignment & Qt::AlignRight)
            x = -width;
        const double y = capHeightPx / 2.0 + (j - (lines.size() - 1) / 2.0) * pitch;
        QTransform t;
        t.translate(x, y);
        t.scale(k, k);
        const QPainterPath path = t.map(g.path);
        CanvasLabelSpriteCache* sprites = currentSprites();
        // The sprite key holds the text, not its size: the size goes into the text of the key.
        if (!sprites
            || !sprites->fill(painter, path, colour, lotLabelRenderFont(family),
                              QStringLiteral("%1|%2|%3|%4|%5")
                                  .arg(lines[j])
                                  .arg(capHeightPx, 0, 'g', 17)
                                  .arg(x, 0, 'g', 17)
                                  .arg(y, 0, 'g', 17)
                                  .arg(int(bold))))
            painter.drawPath(path);
    }
    painter.restore();
}

} // namespace Corva
