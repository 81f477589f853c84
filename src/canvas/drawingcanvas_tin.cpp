#include "canvas/drawingcanvas.h"

#include "canvas/canvastheme.h"
#include "model/maps/terrain/terraintinsurface.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Corva;

namespace {

bool tinDrawable(const TerrainTinSurface* tin)
{
    return tin && !tin->vertices.isEmpty() && !tin->triangles.isEmpty() && tin->is_visible;
}

} // namespace

void DrawingCanvas::rebuildTinEdgeRenderCacheIfNeeded()
{
    if (!m_terrainTin) {
        m_tinEdges.clear();
        m_tinEdgeKey = TinEdgeKey{};
        return;
    }
    const TinEdgeKey key{m_terrainTin->triangles.constData(), m_terrainTin->vertices.constData(),
                         m_terrainTin->triangles.size(), m_terrainTin->vertices.size()};
    if (key == m_tinEdgeKey)
        return;
    m_tinEdges = buildTinUniqueEdges(*m_terrainTin);
    m_tinEdgeKey = key;
}

void DrawingCanvas::drawTerrainTin(QPainter& painter)
{
    if (!tinDrawable(m_terrainTin))
        return;
    rebuildTinEdgeRenderCacheIfNeeded();
    if (m_tinEdges.isEmpty())
        return;
    const QColor colour = m_contourStyle.tin_color.isValid() ? m_contourStyle.tin_color : QColor(80, 100, 120);
    const double dpr = std::isfinite(devicePixelRatioF()) && devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    double penWidth = 0.0;
    if (m_toggles.lineweightDisplay)
        penWidth = std::max(std::isfinite(m_contourStyle.tin_width) ? m_contourStyle.tin_width : 0.0, 0.5);
    else if (!m_toggles.zoomHairlineMode)
        penWidth = std::max(0.75 * dpr, 1.02) / dpr;
    QPen pen(colour, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(true);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    const int w = std::max(width(), 1), h = std::max(height(), 1);
    const double scale = std::max(m_view.scale(), 1e-9);
    const double margin = 4.0 / scale;
    const QRectF visible = QRectF(m_view.screenToWorld(QPointF(0, 0)), m_view.screenToWorld(QPointF(w, h)))
                               .normalized()
                               .adjusted(-margin, -margin, margin, margin);
    if (m_tinEdgePixelMask.size() != qsizetype(w) * h)
        m_tinEdgePixelMask.resize(qsizetype(w) * h);
    m_tinEdgePixelMask.fill(false);

    std::vector<QLineF> batch;
    batch.reserve(16384);
    const QList<Vec3>& v = m_terrainTin->vertices;
    for (std::uint64_t key : std::as_const(m_tinEdges)) {
        const int a = int(key >> 32), b = int(key & 0xffffffffu);
        const QPointF pa(v.at(a).x, v.at(a).y), pb(v.at(b).x, v.at(b).y);
        if (std::max(pa.x(), pb.x()) < visible.left() || std::min(pa.x(), pb.x()) > visible.right()
            || std::max(pa.y(), pb.y()) < visible.top() || std::min(pa.y(), pb.y()) > visible.bottom())
            continue;
        const QPointF sa = m_view.worldToScreen(pa), sb = m_view.worldToScreen(pb);
        const QPointF d = sb - sa;
        if (d.x() * d.x() + d.y() * d.y() < 0.5625) {
            // Sub-pixel edges of a far view: one per pixel is enough.
            const QPointF mid = (sa + sb) / 2.0;
            const int px = int(mid.x()), py = int(mid.y());
            if (mid.x() >= 0 && mid.y() >= 0 && px < w && py < h) {
                const qsizetype bit = qsizetype(py) * w + px;
                if (m_tinEdgePixelMask.testBit(bit))
                    continue;
                m_tinEdgePixelMask.setBit(bit);
            }
        }
        batch.emplace_back(sa, sb);
        if (batch.size() == 16384) {
            painter.drawLines(batch.data(), int(batch.size()));
            batch.clear();
        }
    }
    if (!batch.empty())
        painter.drawLines(batch.data(), int(batch.size()));
    painter.restore();
}

TinEdgeHit DrawingCanvas::findClosestTinEdge(const QPointF& world) const
{
    if (!tinDrawable(m_terrainTin))
        return {};
    static const bool farZoomFloor = qEnvironmentVariableIsSet("CORVANTIS_DISABLE_FAR_ZOOM_PICK_TOLERANCE");
    const double tolerance = 16.0 / std::max(farZoomFloor ? 1.0 : 1e-9, m_view.scale());
    return closestTinEdge(*m_terrainTin, world, tolerance);
}

int DrawingCanvas::findClosestTinVertex(const QPointF& world, double* distance) const
{
    if (distance)
        *distance = 1e18;
    if (!tinDrawable(m_terrainTin))
        return -1;
    return closestTinVertex(*m_terrainTin, world, distance);
}

void DrawingCanvas::setShowGrid(bool on)
{
    if (m_showGrid == on)
        return;
    m_showGrid = on;
    invalidateSceneImage();
    update();
}

double DrawingCanvas::currentGridWorldSpacing() const
{
    double s = 50.0 * m_view.scale();
    if (s < 10.0)
        s *= 5.0;
    if (s < 10.0)
        return 0.0;
    return s / std::max(m_view.scale(), 1e-6);
}

void DrawingCanvas::drawGrid(QPainter& painter)
{
    double s = 50.0 * m_view.scale();
    if (s < 10.0)
        s *= 5.0;
    if (!(s >= 10.0) || !std::isfinite(s))
        return;
    const double w = width(), h = height();
    const double x0 = m_view.pan().x() + w / 2.0;
    const double y0 = m_view.pan().y() + h / 2.0;
    painter.save();
    const auto lines = [&](double step, const QPen& pen) {
        painter.setPen(pen);
        double x = std::fmod(x0, step);
        if (x < 0)
            x += step;
        for (; x < w; x += step)
            painter.drawLine(QPointF(x, 0), QPointF(x, h));
        double y = std::fmod(y0, step);
        if (y < 0)
            y += step;
        for (; y < h; y += step)
            painter.drawLine(QPointF(0, y), QPointF(w, y));
    };
    // Steps are at least 10 pixels, so a widget holds a bounded number of lines.
    lines(s, QPen(m_colors.grilla, 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    lines(5.0 * s, QPen(m_colors.grilla.lighter(130), 0.8, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setPen(QPen(m_theme == Dark ? CV::Dark::axes() : CV::Light::axes(), 1.5));
    painter.drawLine(QPointF(x0, 0), QPointF(x0, h));
    painter.drawLine(QPointF(0, y0), QPointF(w, y0));
    painter.restore();
}
