#include "canvas/lots/lotfocuscache.h"

#include "canvas/lots/lotspatialcache.h"
#include "model/lot/lot.h"

#include <algorithm>
#include <cmath>

namespace Corva {

void LotFocusCache::rebuildIfNeeded(const QList<Lot>* lots, int activeIndex, bool focusMode,
                                    const LotSpatialCache& spatial)
{
    const int count = lots ? static_cast<int>(lots->size()) : 0;
    if (!needsRebuild(activeIndex, count))
        return;
    m_outline.clear();
    m_bounds = QRectF();
    m_outer = 0.0;
    m_inner = 0.0;
    m_keyIndex = activeIndex;
    m_keyCount = count;
    m_dirty = false;
    if (!focusMode || count == 0 || activeIndex < 0 || activeIndex >= count)
        return;
    const LotSpatialCacheEntry* e = spatial.entry(activeIndex);
    if (!e || !(e->bounds.width() > 0.0) || !(e->bounds.height() > 0.0) || e->outline.size() < 2
        || !lots->at(activeIndex).is_visible)
        return;
    m_bounds = e->bounds;
    m_outline = e->outline;
    m_outer = std::clamp(0.2 * std::hypot(e->bounds.width(), e->bounds.height()), 6.0, 18.0);
    m_inner = std::clamp(0.1 * m_outer, 0.2, 1.8);
}

double LotFocusCache::strengthAtPoint(const QPointF& p) const
{
    if (m_outline.size() < 2 || m_outer <= m_inner + 1e-9)
        return 0.0;
    const double g = std::max(m_outer, 0.0);
    if (!m_bounds.adjusted(-g, -g, g, g).contains(p))
        return 0.0;
    qsizetype n = m_outline.size();
    const QPointF d0 = m_outline.first() - m_outline.last();
    if (d0.x() * d0.x() + d0.y() * d0.y() <= 1e-18)
        --n;
    const double inner2 = m_inner * m_inner;
    double best = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < n && best > inner2; ++i) {
        const QPointF& a = m_outline[i];
        const QPointF& b = m_outline[(i + 1) % n];
        const QPointF ab = b - a;
        const double len2 = ab.x() * ab.x() + ab.y() * ab.y();
        QPointF q = a;
        if (len2 > 1e-18) {
            const double t = std::clamp(((p - a).x() * ab.x() + (p - a).y() * ab.y()) / len2, 0.0, 1.0);
            q = a + t * ab;
        }
        const QPointF d = p - q;
        best = std::min(best, d.x() * d.x() + d.y() * d.y());
    }
    const double dist = std::sqrt(best);
    if (dist >= m_outer)
        return 0.0;
    if (dist <= m_inner)
        return 1.0;
    const double s = std::clamp((dist - m_inner) / (m_outer - m_inner), 0.0, 1.0);
    return 1.0 - s * s * (3.0 - 2.0 * s);
}

bool LotFocusCache::canAffectBounds(const QRectF& r) const
{
    if (!(r.width() > 0.0) || !(r.height() > 0.0))
        return false;
    if (m_outline.size() < 2 || m_outer <= m_inner + 1e-9)
        return false;
    const double g = std::max(m_outer, 0.0);
    return m_bounds.adjusted(-g, -g, g, g).intersects(r.normalized());
}

QColor lotFocusAdjustedColor(const QColor& c, double strength, int theme)
{
    if (!(strength > 0.0) || !c.isValid())
        return c;
    const double s = std::min(strength, 1.0);
    const bool dark = theme == 0;
    const double tr = dark ? 154 : 138, tg = dark ? 163 : 143, tb = dark ? 173 : 152;
    const int cap = dark ? 215 : 190;
    auto mix = [s](double from, double to) { return static_cast<int>(std::lround(from * (1.0 - s) + to * s)); };
    return QColor(mix(c.red(), tr), mix(c.green(), tg), mix(c.blue(), tb), mix(c.alpha(), std::min(cap, c.alpha())));
}

QRectF expandedWorldRect(const QRectF& r, double margin)
{
    const double m = std::max(margin, 0.0);
    return r.normalized().adjusted(-m, -m, m, m);
}

} // namespace Corva
