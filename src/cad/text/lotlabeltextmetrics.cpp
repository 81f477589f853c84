#include "cad/text/lotlabeltextmetrics.h"

#include "cad/text/cadfontservices.h"
#include "cad/text/lotlabelfont.h"
#include "core/guithread.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace Corva {

double lotLabelRenderFontCapHeight(const CadFont& font)
{
    struct Heights
    {
        QHash<QString, double> byKey;
        quint64 generation = 0;
    };
    thread_local Heights heights;
    refreshFontCache(heights.byKey, heights.generation);
    const QString key = font.key();
    if (const auto it = heights.byKey.constFind(key); it != heights.byKey.cend())
        return it.value();
    const double h = QFontMetricsF(font.font()).capHeight();
    heights.byKey.insert(key, h);
    return h;
}

bool currentLotLabelFontIsDefault()
{
    const QString family = lotLabelFontFamilySlot();
    return (family.isEmpty() ? QStringLiteral("Arial") : family).compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0;
}

double lotLabelWidthRatio(const QString& text)
{
    if (text.isEmpty() || currentLotLabelFontIsDefault())
        return 1.0;
    const CadFont arial(lotLabelRenderFont(QStringLiteral("Arial")));
    const double a = CadPaperText::lineGlyphs(arial, text).advance
                     / std::max(lotLabelRenderFontCapHeight(arial), 1.0);
    const CadFont current(lotLabelRenderFont(lotLabelFontFamilySlot()));
    const double b = CadPaperText::lineGlyphs(current, text).advance
                     / std::max(lotLabelRenderFontCapHeight(current), 1.0);
    return a > 1e-9 && b > 1e-9 ? b / a : 1.0;
}

RasterClipHint& rasterClipHint()
{
    thread_local RasterClipHint hint;
    return hint;
}

bool inkOutsideRasterClip(const QPainter& painter, const QRectF& ink)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!painter.hasClipping() || !engine || engine->type() != QPaintEngine::Raster)
        return false;
    const QTransform& device = painter.deviceTransform();
    if (device.type() == QTransform::TxProject)
        return false;
    const QRectF r = device.mapRect(ink).adjusted(-2, -2, 2, 2);
    if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.right())
        || !std::isfinite(r.bottom()))
        return false;
    const RasterClipHint& hint = rasterClipHint();
    if (hint.device && hint.device == painter.device()) {
        for (const QRectF& dirty : hint.rects) {
            if (r.intersects(dirty))
                return false;
        }
        return true;
    }
    return !r.intersects(device.mapRect(painter.clipBoundingRect()));
}

namespace CadPaperText {

LineGlyphs lineGlyphs(const CadFont& font, const QString& text)
{
    if (!isGuiThread() || text.size() > 1024)
        return lineGlyphsUncached(font, text);
    struct Cache
    {
        Cache() { glyphs.setMaxCost(32768); }
        void clear()
        {
            glyphs.clear();
            lastFont = CadFont();
            lastDpi = 0.0;
            prefix.clear();
        }
        QCache<QString, LineGlyphs> glyphs;
        quint64 generation = 0;
        CadFont lastFont;
        double lastDpi = 0.0;
        QString prefix;
    };
    thread_local Cache cache;
    refreshFontCache(cache, cache.generation);
    const double dpi = QFontMetricsF(font.font()).fontDpi();
    if (cache.prefix.isEmpty() || !(cache.lastFont == font) || cache.lastDpi != dpi) {
        cache.lastFont = font;
        cache.lastDpi = dpi;
        cache.prefix = font.key() + QChar(0x1F) + QString::number(dpi, 'g', 6) + QChar(0x1F);
    }
    const QString key = cache.prefix + text;
    if (const LineGlyphs* hit = cache.glyphs.object(key))
        return *hit;
    LineGlyphs glyphs = lineGlyphsUncached(font, text);
    const qint64 cost = std::max<qint64>(1, (4 * qint64(key.size()) + 24 * qint64(glyphs.path.elementCount()) + 1279) / 1024);
    if (cost <= cache.glyphs.maxCost())
        cache.glyphs.insert(key, new LineGlyphs(glyphs), int(cost));
    return glyphs;
}

} // namespace CadPaperText
} // namespace Corva
