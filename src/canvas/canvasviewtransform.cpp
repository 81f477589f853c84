#include "canvas/canvasviewtransform.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {
// 40 × the double machine epsilon: below this relative step, world × scale loses the pixel.
constexpr double kPrecisionGuard = 8.881784197001252e-15;
} // namespace

double CanvasViewTransform::maxScaleFor(const QPointF& anchor)
{
    const double m = std::max(std::abs(anchor.x()), std::abs(anchor.y()));
    if (m == 0.0 || !std::isfinite(m))
        return kMaxScale;
    return std::min(kMaxScale, 1.0 / (m * kPrecisionGuard));
}

double CanvasViewTransform::clampScale(double requested, const QPointF& anchor)
{
    const double upper = maxScaleFor(anchor);
    if (!std::isfinite(requested))
        return upper;
    if (requested < kMinScale)
        return kMinScale;
    return std::min(requested, upper);
}

void CanvasViewTransform::resize(const QSizeF& size)
{
    m_size = size;
    m_center = QPointF(size.width() * 0.5, size.height() * 0.5);
    m_restored = false;
}

void CanvasViewTransform::setOcclusionLeft(int px)
{
    m_occlusionLeft = std::max(px, 0);
}

double CanvasViewTransform::effectiveOcclusion() const
{
    return std::min<double>(m_occlusionLeft, std::max(m_size.width() - 120.0, 0.0));
}

QPointF CanvasViewTransform::worldToScreen(const QPointF& world) const
{
    return QPointF(m_center.x() + m_pan.x() + world.x() * m_scale,
                   m_center.y() + m_pan.y() - world.y() * m_scale);
}

QPointF CanvasViewTransform::screenToWorld(const QPointF& screen) const
{
    return QPointF((screen.x() - m_center.x() - m_pan.x()) / m_scale,
                   -(screen.y() - m_center.y() - m_pan.y()) / m_scale);
}

QPointF CanvasViewTransform::viewCenterWorld() const
{
    const double s = std::max(m_scale, 1e-9);
    return QPointF(-m_pan.x() / s, m_pan.y() / s);
}

QRectF CanvasViewTransform::visibleWorldRect() const
{
    const QPointF a = screenToWorld(QPointF(0, 0));
    const QPointF b = screenToWorld(QPointF(m_size.width(), m_size.height()));
    return QRectF(a, b).normalized();
}

void CanvasViewTransform::zoomAbout(double factor, const QPointF& screenAnchor)
{
    const double z = m_scale;
    const QPointF anchorWorld = screenToWorld(screenAnchor);
    const double z2 = clampScale(z * factor, anchorWorld);
    const double d = screenAnchor.x() - m_center.x() - m_pan.x();
    const double f = -(screenAnchor.y() - m_center.y() - m_pan.y());
    m_pan.rx() += (d / z2 - d / z) * z2;
    m_pan.ry() -= (f / z2 - f / z) * z2;
    m_scale = z2;
}

void CanvasViewTransform::wheelZoom(double angleDelta, const QPointF& cursor)
{
    zoomAbout(std::pow(1.32, angleDelta / 120.0), cursor);
}

void CanvasViewTransform::placeCentre(const QPointF& world)
{
    const double occ = effectiveOcclusion();
    m_pan = QPointF(occ / 2.0 - world.x() * m_scale, world.y() * m_scale);
}

bool CanvasViewTransform::zoomToWorldBounds(const QRectF& rect)
{
    if (!(rect.width() > 0.0) || !(rect.height() > 0.0))
        return false;
    const double occ = effectiveOcclusion();
    const double ax = std::max(m_size.width() - occ, 1.0);
    const double ay = std::max(m_size.height(), 1.0);
    const double dx = (rect.width() < 1e-6 ? 1.0 : rect.width()) * 1.3;
    const double dy = (rect.height() < 1e-6 ? 1.0 : rect.height()) * 1.3;
    const QPointF c = rect.center();
    m_scale = clampScale(std::min(ax / dx, ay / dy), c);
    placeCentre(c);
    return true;
}

void CanvasViewTransform::fitExtent(double minX, double minY, double maxX, double maxY)
{
    double w = maxX - minX;
    double h = maxY - minY;
    if (w < 1e-6)
        w = 1.0;
    if (h < 1e-6)
        h = 1.0;
    const double occ = effectiveOcclusion();
    const QPointF c((minX + maxX) / 2.0, (minY + maxY) / 2.0);
    const double s = std::min(std::max(m_size.height(), 1.0) / (h * 1.2),
                              std::max(m_size.width() - occ, 1.0) / (w * 1.2));
    m_scale = clampScale(s, c);
    placeCentre(c);
}

void CanvasViewTransform::centerOnWorldPoint(const QPointF& world)
{
    placeCentre(world);
}

bool CanvasViewTransform::setViewState(const QPointF& center, double scale)
{
    if (!std::isfinite(center.x()) || !std::isfinite(center.y()) || !std::isfinite(scale))
        return false;
    m_scale = clampScale(scale, center);
    m_pan = QPointF(-center.x() * m_scale, center.y() * m_scale);
    m_restored = true;
    return true;
}

QPointF applyOrthoConstraint(const QPointF& point, const QPointF& anchor)
{
    if (std::abs(point.x() - anchor.x()) >= std::abs(point.y() - anchor.y()))
        return QPointF(point.x(), anchor.y());
    return QPointF(anchor.x(), point.y());
}

QPainterPath worldPointsScreenPath(const QList<QPointF>& world, const CanvasViewTransform& view, bool closed)
{
    QPainterPath path;
    for (int i = 0; i < world.size(); ++i) {
        const QPointF s = view.worldToScreen(world[i]);
        if (i == 0)
            path.moveTo(s);
        else
            path.lineTo(s);
    }
    if (closed && world.size() > 2)
        path.closeSubpath();
    return path;
}

} // namespace Corva
