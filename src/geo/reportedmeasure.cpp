#include "geo/reportedmeasure.h"

#include "core/sidegeometry.h"

#include <cmath>

namespace Corva {

namespace {

// Signed area of a ring: the shoelace term relative to the first vertex plus the circular
// segments of bulged sides (signed like the bulge).
double signedArea(const QList<Vertex>& ring)
{
    const qsizetype n = ring.size();
    const double x0 = ring.at(0).pos.x;
    const double y0 = ring.at(0).pos.y;
    double cross = 0.0;
    double segments = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const Vertex& vi = ring.at(i);
        const Vertex& vj = ring.at((i + 1) % n);
        const double xi = vi.pos.x - x0, yi = vi.pos.y - y0;
        const double xj = vj.pos.x - x0, yj = vj.pos.y - y0;
        cross += xi * yj - xj * yi;
        segments += sideGeometry(vi.pos, vi.bulge, vj.pos).segmentArea;
    }
    return cross / 2.0 + segments;
}

} // namespace

namespace PlanarMeasure {

double segmentLength(const Vertex& a, const Vertex& b)
{
    return a.segmentLengthTo(b);
}

double perimeter(const QList<Vertex>& ring)
{
    const qsizetype n = ring.size();
    if (n < 3)
        return 0.0;
    double total = 0.0;
    for (qsizetype i = 0; i < n; ++i)
        total += segmentLength(ring.at(i), ring.at((i + 1) % n));
    return std::isfinite(total) ? total : 0.0;
}

double roundedPerimeter(const QList<Vertex>& ring, int decimals)
{
    const qsizetype n = ring.size();
    if (n < 2)
        return 0.0;
    double total = 0.0;
    for (qsizetype i = 0; i < n; ++i)
        total += GeodeticMeasure::roundToDecimals(segmentLength(ring.at(i), ring.at((i + 1) % n)),
                                                  decimals);
    return total;
}

double area(const QList<Vertex>& ring)
{
    if (ring.size() < 3)
        return 0.0;
    const double a = std::abs(signedArea(ring));
    return std::isfinite(a) ? a : 0.0;
}

double ringAreaFromTwoVertices(const QList<Vertex>& ring)
{
    if (ring.size() < 2)
        return 0.0;
    return std::abs(signedArea(ring));
}

} // namespace PlanarMeasure

namespace ReportedMeasure {

double segmentLength(const MeasureContext& ctx, const Vertex& a, const Vertex& b)
{
    if (ctx.measuresGeodesically())
        return GeodeticMeasure::segmentLength(ctx.projection, a.pos, b.pos, a.bulge,
                                              ctx.edge_model);
    return PlanarMeasure::segmentLength(a, b);
}

double roundedSegmentLength(const MeasureContext& ctx, const Vertex& a, const Vertex& b,
                            int decimals)
{
    return GeodeticMeasure::roundToDecimals(segmentLength(ctx, a, b), decimals);
}

double perimeter(const MeasureContext& ctx, const QList<Vertex>& ring)
{
    if (ctx.measuresGeodesically())
        return GeodeticMeasure::ringPerimeter(ctx.projection, ring, ctx.edge_model);
    return PlanarMeasure::perimeter(ring);
}

double roundedPerimeter(const MeasureContext& ctx, const QList<Vertex>& ring, int decimals)
{
    if (ctx.measuresGeodesically())
        return GeodeticMeasure::roundedRingPerimeter(ctx.projection, ring, decimals,
                                                     ctx.edge_model);
    return PlanarMeasure::roundedPerimeter(ring, decimals);
}

double area(const MeasureContext& ctx, const QList<Vertex>& ring)
{
    if (ctx.measuresGeodesically())
        return GeodeticMeasure::ringArea(ctx.projection, ring, ctx.edge_model);
    return PlanarMeasure::area(ring);
}

SegmentLengthFn segmentLengthFunction(const MeasureContext& ctx)
{
    if (!ctx.measuresGeodesically())
        return {};
    return [ctx](const Vertex& a, const Vertex& b) {
        return GeodeticMeasure::segmentLength(ctx.projection, a.pos, b.pos, a.bulge,
                                              ctx.edge_model);
    };
}

RingAreaFn ringAreaFunction(const MeasureContext& ctx)
{
    if (!ctx.measuresGeodesically())
        return {};
    return [ctx](const QList<Vertex>& ring) {
        return GeodeticMeasure::ringArea(ctx.projection, ring, ctx.edge_model);
    };
}

} // namespace ReportedMeasure

} // namespace Corva
