#pragma once

#include "dxf/write/dims/dxfdimensionentities.h"
#include "dxf/write/dxfgeometry.h"
#include "model/entities/dimension/dimarrowprimitives.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <cmath>

class QTextStream;

// The drawn geometry of a dimension (the entity kit's primitives, each tagged with its part) as
// DXF entities: every entity's common header comes from a callback, so each part gets its own
// colour, lineweight and linetype; every other pair goes to the pair sink.
namespace Corva {

namespace DimPrimitiveDxfDetail {

// A point with Z 0 under code, code + 10, code + 20.
template <typename Sink>
void xyz(Sink& out, int code, const QPointF& p)
{
    out(code, p.x());
    out(code + 10, p.y());
    out(code + 20, 0.0);
}

template <typename Header, typename Sink>
void line(const QPointF& a, const QPointF& b, DimPart part, Header& header, Sink& out, bool markers)
{
    header(QStringLiteral("LINE"), part);
    if (markers)
        out(100, QStringLiteral("AcDbLine"));
    xyz(out, 10, a);
    xyz(out, 11, b);
}

template <typename Header, typename Sink>
void circle(const QPointF& c, double r, DimPart part, Header& header, Sink& out, bool markers)
{
    header(QStringLiteral("CIRCLE"), part);
    if (markers)
        out(100, QStringLiteral("AcDbCircle"));
    xyz(out, 10, c);
    out(40, r);
}

// Fewer than 2 points write nothing (an LWPOLYLINE needs two vertices).
template <typename Header, typename Sink>
void polyline(const QList<QPointF>& pts, bool closed, double width, const QList<double>& bulges,
              DimPart part, Header& header, Sink& out, bool markers)
{
    if (pts.size() < 2)
        return;
    if (!markers) {
        for (qsizetype i = 0; i + 1 < pts.size(); ++i)
            line(pts[i], pts[i + 1], part, header, out, markers);
        if (closed && pts.size() > 2)
            line(pts.last(), pts.first(), part, header, out, markers);
        return;
    }
    header(QStringLiteral("LWPOLYLINE"), part);
    out(100, QStringLiteral("AcDbPolyline"));
    out(90, int(pts.size()));
    out(70, closed ? 1 : 0);
    out(43, width);
    for (qsizetype i = 0; i < pts.size(); ++i) {
        out(10, pts[i].x());
        out(20, pts[i].y());
        if (i < bulges.size() && std::abs(bulges[i]) > 1e-12)
            out(42, bulges[i]);
    }
}

template <typename Header, typename Sink>
void solid(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, DimPart part,
           Header& header, Sink& out, bool markers)
{
    header(QStringLiteral("SOLID"), part);
    if (markers)
        out(100, QStringLiteral("AcDbTrace"));
    xyz(out, 10, a);
    xyz(out, 11, b);
    xyz(out, 12, c);
    xyz(out, 13, d);
}

// Whether the quadrilateral turns the same way at every corner.
inline bool convexQuad(const QList<QPointF>& p)
{
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = p[i], b = p[(i + 1) % 4], c = p[(i + 2) % 4];
        const double cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
        const int s = cross > 1e-12 ? 1 : (cross < -1e-12 ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign)
            return false;
        if (s != 0)
            sign = s;
    }
    return true;
}

} // namespace DimPrimitiveDxfDetail

// Every point and size of the primitive finite (a primitive that is not is never written).
inline bool dimPrimitiveFinite(const DimPrimitive& p)
{
    for (const QPointF& q : p.points) {
        if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
            return false;
    }
    return std::isfinite(p.centre.x()) && std::isfinite(p.centre.y()) && std::isfinite(p.radius)
           && std::isfinite(p.startAngle) && std::isfinite(p.endAngle) && std::isfinite(p.width);
}

// header(type, part) writes an entity's common header; out(code, value) one pair (QString, int
// or double); markers: subclass markers and the modern entity forms (LWPOLYLINE, filled discs).
// Primitives with a value that is not finite are left out.
template <typename Header, typename Sink>
void emitDimensionPrimitivesDxf(const QList<DimPrimitive>& primitives, Header&& header, Sink&& out,
                                bool markers)
{
    using namespace DimPrimitiveDxfDetail;
    for (const DimPrimitive& p : primitives) {
        if (!dimPrimitiveFinite(p))
            continue;
        switch (p.kind) {
        case 0:
            if (p.points.size() >= 2)
                line(p.points[0], p.points[1], p.part, header, out, markers);
            break;
        case 1:
        case 2:
        case 7:
            polyline(p.points, p.kind == 2, p.kind == 7 ? p.width : 0.0, {}, p.part, header, out,
                     markers);
            break;
        case 3:
            if (p.points.size() == 3) {
                solid(p.points[0], p.points[1], p.points[2], p.points[2], p.part, header, out, markers);
            } else if (p.points.size() >= 4) {
                const QList<QPointF> quad = p.points.mid(0, 4);
                if (convexQuad(quad)) {
                    solid(quad[0], quad[1], quad[3], quad[2], p.part, header, out, markers);
                } else {
                    // A concave corner: one SOLID would paint outside the outline.
                    for (const auto& t : triangulateSimplePolygon(quad))
                        solid(quad[t[0]], quad[t[1]], quad[t[2]], quad[t[2]], p.part, header, out,
                              markers);
                }
            }
            break;
        case 4:
            circle(p.centre, p.radius, p.part, header, out, markers);
            break;
        case 5:
            if (markers) {
                polyline({QPointF(p.centre.x() - p.radius / 2, p.centre.y()),
                          QPointF(p.centre.x() + p.radius / 2, p.centre.y())},
                         true, p.radius, {1.0, 1.0}, p.part, header, out, markers);
            } else {
                circle(p.centre, p.radius, p.part, header, out, markers);
            }
            break;
        case 6:
            header(QStringLiteral("ARC"), p.part);
            if (markers)
                out(100, QStringLiteral("AcDbCircle"));
            xyz(out, 10, p.centre);
            out(40, p.radius);
            if (markers)
                out(100, QStringLiteral("AcDbArc"));
            out(50, p.startAngle);
            out(51, p.endAngle);
            break;
        default:
            break;
        }
    }
}

} // namespace Corva

// The block geometry of an aligned dimension: each part with the colour, lineweight and
// linetype of its own settings (by block: the dimension's colour), on the dimension's layer.
void writeDxfAlignedDimensionBlockGeometry(QTextStream& s, const Corva::DxfAlignedDimension& dimension,
                                           const QList<Corva::DimPrimitive>& primitives);
