#pragma once

// Lot focus: while the focus mode is on, ink of other lots near the active lot fades towards a
// theme grey, so that the active lot stands out. The cache holds the active lot's outline and
// two fade distances (world units): full fade within `innerDistance` of the outline, none from
// `outerDistance` on, a smoothstep between.
//
// Threads: rebuilt on the GUI thread; paint workers only read it after the banded painter's
// warm-up.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>

namespace Corva {

class Lot;
class LotSpatialCache;

class LotFocusCache
{
public:
    void markDirty() { m_dirty = true; }
    // True when the next read would rebuild (dirty, or another active lot or lot count).
    bool needsRebuild(int activeIndex, int lotCount) const
    {
        return m_dirty || activeIndex != m_keyIndex || lotCount != m_keyCount;
    }
    // `spatial` must already be up to date for `lots`.
    void rebuildIfNeeded(const QList<Lot>* lots, int activeIndex, bool focusMode, const LotSpatialCache& spatial);

    // Strength in [0, 1] at a world point; 0 when no lot is focused.
    double strengthAtPoint(const QPointF& p) const;
    double strengthForSegment(const QPointF& a, const QPointF& b) const
    {
        return strengthAtPoint((a + b) / 2.0);
    }
    bool canAffectBounds(const QRectF& r) const;

    const QList<QPointF>& outline() const { return m_outline; }
    QRectF bounds() const { return m_bounds; }
    double outerDistance() const { return m_outer; }
    double innerDistance() const { return m_inner; }

private:
    QList<QPointF> m_outline;
    QRectF m_bounds;
    double m_outer = 0.0;
    double m_inner = 0.0;
    int m_keyIndex = -2;
    int m_keyCount = -1;
    bool m_dirty = true;
};

// The colour moved towards the theme grey by the strength (halves rounded away from zero);
// unchanged for s ≤ 0 or an invalid colour. Theme 0 is the dark canvas.
QColor lotFocusAdjustedColor(const QColor& c, double strength, int theme);

// The rectangle normalised and grown by max(margin, 0) on every side.
QRectF expandedWorldRect(const QRectF& r, double margin);

} // namespace Corva
