#include "canvas/lots/lotlabeltext.h"

#include "cad/text/cadfontservices.h"
#include "cad/text/lotlabelfont.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace Corva {

const LotLabelGlyphs& lotLabelGlyphs(const QString& family, const QString& text, bool bold)
{
    struct Cache
    {
        QHash<QString, LotLabelGlyphs> byKey;
        quint64 generation = 0;
    };
    thread_local Cache cache;
    const quint64 generation = CadFontServices::generation();
    // Bounded: a label set larger than this is rebuilt rather than kept.
    if (cache.generation != generation || cache.byKey.size() > 20000) {
        cache.byKey.clear();
        cache.generation = generation;
    }
    const QString key = family + QChar(bold ? 0x1E : 0x1F) + text;
    auto it = cache.byKey.find(key);
    if (it == cache.byKey.end()) {
        QFont font = lotLabelRenderFont(family);
        if (bold)
            font.setWeight(QFont::Bold);
        LotLabelGlyphs g;
        g.path.addText(0, 0, font, text);
        const QFontMetricsF fm(font);
        g.advance = fm.horizontalAdvance(text);
        g.capHeight = std::max(fm.capHeight(), 1.0);
        g.lineHeight = fm.height();
        it = cache.byKey.insert(key, g);
    }
    return it.value();
}

double lotLabelTextWidthPx(const QString& family, const QString& text, double capHeightPx, bool bold)
{
    const LotLabelGlyphs& g = lotLabelGlyphs(family, text, bold);
    return g.advance * capHeightPx / g.capHeight;
}

void drawLotLabelText(QPainter& painter, const QString& family, const QPointF& anchor, const QString& text,
                      double capHeightPx, const QColor& colour, double rotationDeg, int alignment, bool bold)
{
    if (text.isEmpty() || !(capHeightPx > 0.0) || !std::isfinite(capHeightPx) || !std::isfinite(anchor.x())
        || !std::isfinite(anchor.y()))
        return;
    const QStringList lines = text.split(QLatin1Char('\n'));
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
        const LotLabelGlyphs& g = lotLabelGlyphs(family, lines[j], bold);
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
        painter.drawPath(t.map(g.path));
    }
    painter.restore();
}

} // namespace Corva
