// Planar metrics of a lot: area, perimeter, orientation, bounding box and an interior centre.
//
// Arc sides are exact: each contributes its arc length to the perimeter and the circular
// segment between arc and chord (signed like its bulge) to the area. Shoelace terms are taken
// relative to vertex 0 so large UTM coordinates (~1e6 east, ~1e7 north) do not cancel.
// The centre uses a densified copy of the ring only when some side is an arc; each arc is cut
// into 8..1024 chords so no chord strays more than 0.01 from the arc.

#include "model/format/arcparams.h"
#include "model/format/bearingformat.h"
#include "model/lot/lot.h"
#include "model/lot/lotinteriorpoint.h"

#include "core/sidegeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

namespace {

// Appends the points of an arc side after its start point; the last point is (numerically) Q.
void appendArcPoints(const ArcParams& arc, QList<QPointF>& out)
{
    int n = 8;
    if (arc.radius > 0.01) {
        const double step = 2.0 * std::acos(1.0 - 0.01 / arc.radius);
        if (step > 1e-9) {
            const double wanted = std::ceil(std::abs(arc.sweep) / step);
            n = static_cast<int>(std::clamp(wanted, 8.0, 1024.0));
        }
    }
    for (int k = 1; k <= n; ++k) {
        const double a = arc.startAngle + arc.sweep * double(k) / double(n);
        out.append(QPointF(arc.center.x + arc.radius * std::cos(a),
                           arc.center.y + arc.radius * std::sin(a)));
    }
}

} // namespace

void Lot::recalcMetrics() const
{
    const qsizetype n = vertices.size();
    if (n < 3) {
        perimetro = 0.0;
        area = 0.0;
        bbox_cache = {0.0, 0.0, 0.0, 0.0};
        centro = Vec3{};
        is_ccw = false;
        metrics_dirty = false;
        return;
    }

    const Vec3 o = vertices[0].pos;
    double s = 0.0, cx = 0.0, cy = 0.0, perimeter = 0.0, arcArea = 0.0;
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX;
    double minY = minX, maxY = -minX;
    bool hasArc = false;
    for (qsizetype i = 0; i < n; ++i) {
        const Vertex& vi = vertices[i];
        const Vertex& vj = vertices[(i + 1) % n];
        const double xi = vi.pos.x - o.x, yi = vi.pos.y - o.y;
        const double xj = vj.pos.x - o.x, yj = vj.pos.y - o.y;
        const double cross = xi * yj - yi * xj;
        s += cross;
        cx += (xi + xj) * cross;
        cy += (yi + yj) * cross;
        const SideGeometry g = sideGeometry(vi.pos, vi.bulge, vj.pos);
        perimeter += g.length;
        arcArea += g.segmentArea;
        if (std::abs(vi.bulge) > 1e-10)
            hasArc = true;
        minX = std::min(minX, vi.pos.x);
        maxX = std::max(maxX, vi.pos.x);
        minY = std::min(minY, vi.pos.y);
        maxY = std::max(maxY, vi.pos.y);
    }
    const double signedArea = arcArea + 0.5 * s;
    is_ccw = signedArea > 0.0;
    area = std::isfinite(signedArea) ? std::abs(signedArea) : 0.0;
    perimetro = std::isfinite(perimeter) ? perimeter : 0.0;
    bbox_cache = {minX, maxX, minY, maxY};

    std::optional<Vec3> centre;
    if (hasArc) {
        QList<QPointF> dense;
        dense.reserve(8 * n);
        dense.append(QPointF(vertices[0].pos.x, vertices[0].pos.y));
        for (qsizetype i = 0; i < n; ++i) {
            const Vertex& vi = vertices[i];
            const Vertex& vj = vertices[(i + 1) % n];
            if (const std::optional<ArcParams> arc = bulgeToArcParams(vi.pos, vj.pos, vi.bulge))
                appendArcPoints(*arc, dense);
            else
                dense.append(QPointF(vj.pos.x, vj.pos.y));
        }
        if (dense.size() >= 2) {
            const QPointF d = dense.first() - dense.last();
            if (std::hypot(d.x(), d.y()) < 1e-9)
                dense.removeLast();
        }
        if (dense.size() >= 3) {
            Vec3 c = safeInteriorPoint(dense);
            c.z = 0.0;
            centre = c;
        }
    }

    if (!centre) {
        QList<QPointF> ring;
        ring.reserve(n);
        double sumX = 0.0, sumY = 0.0;
        for (const Vertex& v : vertices) {
            ring.append(QPointF(v.pos.x, v.pos.y));
            sumX += v.pos.x;
            sumY += v.pos.y;
        }
        QPointF g(sumX / double(n), sumY / double(n));
        if (std::abs(3.0 * s) > 1e-9)
            g = QPointF(o.x + cx / (3.0 * s), o.y + cy / (3.0 * s));
        if (pointInRing(g, ring))
            centre = Vec3{g.x(), g.y(), 0.0};
        else if (auto hit = scanlineInteriorPoint(ring, g.x()))
            centre = *hit;
        else
            centre = Vec3{g.x(), g.y(), 0.0};
    }
    centro = *centre;
    metrics_dirty = false;
}

QString Lot::calcBearing(const Vec3& from, const Vec3& to, const QString& language)
{
    return formatBearingLikePython(from, to, language);
}

} // namespace Corva
