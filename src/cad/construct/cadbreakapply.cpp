#include "cad/construct/cadbreakapply.h"

#include "cad/edit/entityids.h"

#include <cmath>

namespace Corva::CadBreakAtPoint {

namespace {

bool sameCurve(const Curve& a, const Curve& b)
{
    if (a.vertices.size() != b.vertices.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.vertices.size(); ++i) {
        const Vertex& p = a.vertices.at(i);
        const Vertex& q = b.vertices.at(i);
        if (std::abs(p.pos.x - q.pos.x) > 1e-9 || std::abs(p.pos.y - q.pos.y) > 1e-9 ||
            std::abs(p.bulge - q.bulge) > 1e-12) {
            return false;
        }
    }
    return true;
}

// The curve split at the projection: the vertices up to the split point and from it on, each
// side of the split arc keeping its circle (bulge tan(w·θ/4) and tan((1−w)·θ/4)).
struct Halves
{
    QList<Vertex> first;
    QList<Vertex> second;
};

std::optional<Halves> splitCurve(const Curve& curve, const Projection& at)
{
    const qsizetype sides = curve.vertices.size() - 1;
    if (at.segment < 0 || at.segment >= sides) {
        return std::nullopt;
    }
    // A split at either end of the curve would leave an empty part.
    constexpr double kEnd = 1e-9;
    if ((at.segment == 0 && at.parameter <= kEnd) ||
        (at.segment == sides - 1 && at.parameter >= 1.0 - kEnd)) {
        return std::nullopt;
    }
    const Vertex& from = curve.vertices.at(at.segment);
    const Vertex& to = curve.vertices.at(at.segment + 1);
    const double theta = 4.0 * std::atan(from.bulge);
    Vertex middle;
    middle.pos = Vec3{at.point.x(), at.point.y(),
                      from.pos.z + at.parameter * (to.pos.z - from.pos.z)};
    middle.bulge = std::tan(theta * (1.0 - at.parameter) / 4.0);
    Halves halves;
    halves.first = curve.vertices.mid(0, at.segment + 1);
    halves.first.back().bulge = std::tan(theta * at.parameter / 4.0);
    Vertex end = middle;
    end.bulge = 0.0;
    halves.first.append(end);
    halves.second.append(middle);
    halves.second.append(curve.vertices.mid(at.segment + 1));
    halves.second.back().bulge = 0.0;
    return halves;
}

double angleOf(const Vec3& centre, const Vertex& v)
{
    double degrees = std::atan2(v.pos.y - centre.y, v.pos.x - centre.x) * 180.0 / M_PI;
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    return degrees;
}

} // namespace

bool current(const QList<LineData>& lines, const QList<PolylineData>& polylines,
             const Target& target)
{
    if (target.kind == Target::LineTarget) {
        if (target.index < 0 || target.index >= lines.size()) {
            return false;
        }
        const LineData& line = lines.at(target.index);
        return line.id == target.id && sameCurve(curve(line), target.curve);
    }
    if (target.kind == Target::PolylineTarget) {
        if (target.index < 0 || target.index >= polylines.size()) {
            return false;
        }
        const PolylineData& polyline = polylines.at(target.index);
        return polyline.id == target.id && sameCurve(curve(polyline), target.curve);
    }
    return false;
}

bool apply(QList<LineData>& lines, QList<PolylineData>& polylines, const Target& target,
           const QPointF& point)
{
    if (!current(lines, polylines, target)) {
        return false;
    }
    const Projection at = project(target.curve, point);
    const std::optional<Halves> halves = splitCurve(target.curve, at);
    if (!halves) {
        return false;
    }
    if (target.kind == Target::PolylineTarget) {
        PolylineData first = polylines.at(target.index);
        PolylineData second = first;
        auto fill = [](PolylineData& data, const QList<Vertex>& vertices) {
            data.points.clear();
            data.bulges.clear();
            bool curved = false;
            for (const Vertex& v : vertices) {
                data.points.append(v.pos);
                data.bulges.append(v.bulge);
                curved = curved || std::abs(v.bulge) > 1e-12;
            }
            if (!curved) {
                data.bulges.clear();
            }
            data.label_offsets = QJsonObject();
        };
        fill(first, halves->first);
        fill(second, halves->second);
        second.id = EntityIds::uniqueNumberedId(polylines, QStringLiteral("PL_%1"),
                                                int(polylines.size()) + 1, -1);
        polylines[target.index] = first;
        polylines.append(second);
        return true;
    }

    LineData first = lines.at(target.index);
    LineData second = first;
    second.id = BaseGeometryIds::uniqueLineId(lines, nullptr, QStringLiteral("BG_BREAK"));
    if (first.entity_type.trimmed().compare(QLatin1String("ARC"), Qt::CaseInsensitive) == 0) {
        // An arc stays two arcs on the same circle: only the angles change.
        const Vec3 centre = first.vertices.constFirst().pos;
        const double splitAngle = angleOf(centre, halves->first.constLast());
        second.start_angle = splitAngle;
        first.end_angle = splitAngle;
    } else {
        // A polygon opened at its first vertex becomes two open polylines.
        if (first.geometry_type == QLatin1String("polygon")) {
            first.geometry_type = QStringLiteral("polyline");
            second.geometry_type = QStringLiteral("polyline");
        }
        first.vertices = halves->first;
        second.vertices = halves->second;
    }
    lines[target.index] = first;
    lines.append(second);
    return true;
}

} // namespace Corva::CadBreakAtPoint
