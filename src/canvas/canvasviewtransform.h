#pragma once

// The model canvas's mapping between world coordinates (project grid, y pointing north) and
// device-independent widget pixels:
//   screen x = centre.x + pan.x + world x · scale
//   screen y = centre.y + pan.y − world y · scale
// `centre` is always half the widget size. The left occlusion is the width of a panel that
// covers the canvas's left edge; centring and fitting keep the point of interest in the part
// that stays visible (never less than 120 px of it).
//
// Scales are clamped against an anchor so that world coordinates times the scale keep about
// 40 ulps of precision: near x = 8e6 (a UTM northing) the upper limit is ~1.4e7 px per unit.

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace Corva {

class CanvasViewTransform
{
public:
    static constexpr double kZoomStep = 1.3;
    static constexpr double kMinScale = 1e-5;
    static constexpr double kMaxScale = 1e9;

    // The allowed range for a scale that keeps `anchor` (world) fixed or centred.
    static double maxScaleFor(const QPointF& anchor);
    static double clampScale(double requested, const QPointF& anchor);

    double scale() const { return m_scale; }
    QPointF pan() const { return m_pan; }
    QPointF centerPx() const { return m_center; }
    QSizeF size() const { return m_size; }
    int occlusionLeft() const { return m_occlusionLeft; }
    bool viewStateRestored() const { return m_restored; }

    void setPan(const QPointF& pan) { m_pan = pan; }
    // Sets the widget size and centre; clears the restored-view flag like every resize.
    void resize(const QSizeF& size);
    // Stores max(px, 0).
    void setOcclusionLeft(int px);
    // max(occlusion, 0) limited to max(width − 120, 0).
    double effectiveOcclusion() const;

    QPointF worldToScreen(const QPointF& world) const;
    QPointF screenToWorld(const QPointF& screen) const;
    // World point at the widget centre; the occlusion is not considered.
    QPointF viewCenterWorld() const;
    // World rectangle covered by the whole widget, normalised.
    QRectF visibleWorldRect() const;

    // Multiplies the scale by `factor` keeping the world point under `screenAnchor` in place.
    void zoomAbout(double factor, const QPointF& screenAnchor);
    void zoomIn() { zoomAbout(kZoomStep, QPointF(m_size.width() / 2.0, m_size.height() / 2.0)); }
    void zoomOut() { zoomAbout(1.0 / kZoomStep, QPointF(m_size.width() / 2.0, m_size.height() / 2.0)); }
    // Wheel step: 1.32^(angleDelta / 120) about the cursor.
    void wheelZoom(double angleDelta, const QPointF& cursor);

    // Fits the rectangle with a 1.3 margin; false (view unchanged) for a non-positive side.
    bool zoomToWorldBounds(const QRectF& rect);
    // Fits an extent (already known not to be empty) with a 1.2 margin; sides below 1e-6 count as 1.
    void fitExtent(double minX, double minY, double maxX, double maxY);
    void centerOnWorldPoint(const QPointF& world);
    // False (nothing changed) when the centre or scale is not finite.
    bool setViewState(const QPointF& center, double scale);
    void clearViewStateRestored() { m_restored = false; }

private:
    void placeCentre(const QPointF& world);

    double m_scale = 1.0;
    QPointF m_pan;
    QPointF m_center;
    QSizeF m_size;
    int m_occlusionLeft = 0;
    bool m_restored = false;
};

// The world points as a screen polyline, closed (when `closed` and more than two points).
QPainterPath worldPointsScreenPath(const QList<QPointF>& world, const CanvasViewTransform& view, bool closed);

// Ortho constraint: keeps the larger of the horizontal and vertical moves from the anchor; a tie
// keeps the horizontal one.
QPointF applyOrthoConstraint(const QPointF& point, const QPointF& anchor);

} // namespace Corva
