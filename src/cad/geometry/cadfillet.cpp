#include "cad/geometry/cadfillet.h"

#include "core/sidegeometry.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Corva::CadFillet {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

QString tr(const char* text)
{
    return QCoreApplication::translate("CadFillet", text);
}

QString fixed4(double value)
{
    return QString::number(value, 'f', 4);
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

QPointF plan(const Vertex& v)
{
    return QPointF(v.pos.x, v.pos.y);
}

bool isPolygon(const QString& geometryType)
{
    return geometryType.compare(QLatin1String("polygon"), Qt::CaseInsensitive) == 0;
}

// The point of segment i of the operand nearest to p; false when the segment is degenerate.
bool nearestOnSegment(const Object& object, int i, const QPointF& p, QPointF& out)
{
    if (object.kind == Object::Circle) {
        if (!(object.radius > 0.0))
            return false;
        const QPointF v = p - object.center;
        const double len = std::hypot(v.x(), v.y());
        const QPointF dir = len > 0.0 ? v / len : QPointF(1.0, 0.0);
        out = object.center + dir * object.radius;
        return true;
    }
    const int n = int(object.vertices.size());
    if (i < 0 || n < 2 || i >= object.segmentCount())
        return false;
    const Vertex& v0 = object.vertices.at(i);
    const Vertex& v1 = object.vertices.at((i + 1) % n);
    const QPointF a = plan(v0);
    const QPointF b = plan(v1);
    if (distance(a, b) <= 1e-12)
        return false;
    if (std::abs(v0.bulge) <= 1e-10) {
        const QPointF d = b - a;
        const double t = std::clamp(QPointF::dotProduct(p - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
        out = a + d * t;
        return true;
    }
    const SideArc arc = sideArc(v0.pos, v0.bulge, v1.pos);
    if (!arc.curved || !std::isfinite(arc.radius))
        return false;
    const QPointF c(arc.centreX, arc.centreY);
    const QPointF v = p - c;
    const double len = std::hypot(v.x(), v.y());
    const QPointF dir = len > 0.0 ? v / len : QPointF(1.0, 0.0);
    const QPointF radial = c + dir * arc.radius;
    const double angle = std::atan2(dir.y(), dir.x());
    double along = arc.sweep >= 0.0 ? angle - arc.startAngle : arc.startAngle - angle;
    along = std::fmod(along, kTwoPi);
    if (along < 0.0)
        along += kTwoPi;
    if (along <= std::abs(arc.sweep))
        out = radial;
    else
        out = distance(a, p) <= distance(b, p) ? a : b;
    return true;
}

} // namespace

bool Object::valid() const
{
    switch (kind) {
    case Line:
    case Arc:
        return vertices.size() == 2;
    case Circle:
        return std::isfinite(radius) && radius > 0.0;
    case Polyline:
        return vertices.size() >= 2;
    default:
        return false;
    }
}

int Object::segmentCount() const
{
    if (kind == Circle)
        return 1;
    if (vertices.size() < 2)
        return 0;
    if (kind == Polyline)
        return int(vertices.size()) - (closed ? 0 : 1);
    return 1;
}

QString commandName(Operation operation)
{
    return operation == Fillet ? tr("EMPALME") : tr("CHAFLAN");
}

QString settingsLine(Operation operation, const Settings& settings)
{
    const QString mode = settings.trim ? tr("Recortar") : tr("Desactivar recortar");
    if (operation == Fillet)
        return tr("Parámetros actuales: Modo = %1, Radio = %2").arg(mode, fixed4(settings.radius));
    if (settings.method == ByAngle) {
        return tr("(Modo %1) Longitud de chaflán actual = %2, Ángulo = %3")
            .arg(mode, fixed4(settings.length), fixed4(settings.angle));
    }
    return tr("(Modo %1) Primera distancia de chaflán actual = %2, Segunda distancia = %3")
        .arg(mode, fixed4(settings.distance1), fixed4(settings.distance2));
}

QString statusMessage(Operation operation, Status status, const Settings& settings)
{
    const bool fillet = operation == Fillet;
    switch (status) {
    case InvalidObject:
        return fillet ? tr("No se puede empalmar ese objeto: designe una línea, arco, círculo o polilínea.")
                      : tr("No se puede achaflanar ese objeto: designe una línea o polilínea.");
    case SameObject:
        return fillet ? tr("No se puede empalmar un objeto consigo mismo.")
                      : tr("No se puede achaflanar un objeto consigo mismo.");
    case ParallelLines:
        return tr("Las líneas son paralelas");
    case NoIntersection:
        if (fillet && settings.radius > 0.0)
            return tr("No hay un empalme válido con el radio %1").arg(fixed4(settings.radius));
        return tr("No se ha encontrado intersección entre los objetos.");
    case RadiusTooLarge:
        return tr("Radio es demasiado grande");
    case DistanceTooLarge:
        return tr("Distancia es demasiado grande");
    case SegmentsNotAdjacent:
        return tr("Las líneas pertenecientes a polilíneas tienen que ser consecutivas o estar separadas por un segmento");
    case ClosedPolyline:
        return tr("No se puede recortar una polilínea cerrada contra otro objeto.");
    case NotFreeEnd:
        return tr("Solo se puede recortar el tramo final de una polilínea por su extremo libre.");
    case ArcSegmentChamfer:
        return tr("Imposible achaflanar segmentos de arco de polilínea.");
    case ObjectTooShort:
        return tr("El objeto designado es demasiado corto.");
    case Ok:
        break;
    }
    return QString();
}

QList<QPointF> previewPoints(const Object& object)
{
    QList<QPointF> out;
    if (object.kind == Object::Circle) {
        out.reserve(97);
        for (int k = 0; k <= 96; ++k) {
            const double a = k * kTwoPi / 96.0;
            out.append(object.center + QPointF(std::cos(a), std::sin(a)) * object.radius);
        }
        return out;
    }
    const int n = int(object.vertices.size());
    if (n == 0)
        return out;
    const int segments = object.segmentCount();
    for (int i = 0; i < segments; ++i) {
        const Vertex& v0 = object.vertices.at(i);
        const Vertex& v1 = object.vertices.at((i + 1) % n);
        out.append(plan(v0));
        if (std::abs(v0.bulge) <= 1e-10)
            continue;
        const SideArc arc = sideArc(v0.pos, v0.bulge, v1.pos);
        if (!arc.curved || !std::isfinite(arc.radius))
            continue;
        int m = int(std::ceil(32.0 * std::abs(arc.sweep)));
        if (m < 3)
            m = 2;
        const QPointF c(arc.centreX, arc.centreY);
        for (int k = 1; k < m; ++k) {
            const double a = arc.startAngle + arc.sweep * k / m;
            out.append(c + QPointF(std::cos(a), std::sin(a)) * arc.radius);
        }
    }
    out.append(object.kind == Object::Polyline && object.closed ? plan(object.vertices.first())
                                                                : plan(object.vertices.last()));
    return out;
}

SegmentHit nearestSegment(const Object& object, const QPointF& point)
{
    SegmentHit hit;
    if (!object.valid())
        return hit;
    const int segments = object.segmentCount();
    for (int i = 0; i < segments; ++i) {
        QPointF q;
        if (!nearestOnSegment(object, i, point, q))
            continue;
        const double d = distance(q, point);
        if (d < hit.distance) {
            hit.index = i;
            hit.distance = d;
            hit.point = q;
        }
    }
    return hit;
}

bool arcToCenterAngles(const Object& object, QPointF* center, double* radius, double* startAngle,
                       double* endAngle)
{
    if (object.kind != Object::Arc || object.vertices.size() != 2)
        return false;
    const Vertex& v0 = object.vertices.at(0);
    const Vertex& v1 = object.vertices.at(1);
    if (std::abs(v0.bulge) < 1e-10)
        return false;
    const SideArc arc = sideArc(v0.pos, v0.bulge, v1.pos);
    if (!arc.curved || !std::isfinite(arc.radius))
        return false;
    const QPointF c(arc.centreX, arc.centreY);
    const QPointF from = v0.bulge > 0.0 ? plan(v0) : plan(v1);
    const QPointF to = v0.bulge > 0.0 ? plan(v1) : plan(v0);
    const double degrees = 180.0 / std::numbers::pi;
    const double start = std::fmod(std::atan2(from.y() - c.y(), from.x() - c.x()) * degrees + 720.0, 360.0);
    const double span = std::fmod(std::atan2(to.y() - c.y(), to.x() - c.x()) * degrees - start + 720.0, 360.0);
    if (center)
        *center = c;
    if (radius)
        *radius = arc.radius;
    if (startAngle)
        *startAngle = start;
    if (endAngle)
        *endAngle = span <= 1e-12 ? start + 360.0 : start + span;
    return true;
}

Object arcFromCenterAngles(const QPointF& center, double radius, double startAngle, double endAngle,
                           double elevation)
{
    double span = std::fmod(endAngle - startAngle, 360.0);
    if (span < 0.0)
        span += 360.0;
    Object out;
    if (!(radius > 0.0) || !(span > 1e-9))
        return out;
    const double a0 = startAngle * std::numbers::pi / 180.0;
    const double a1 = (startAngle + span) * std::numbers::pi / 180.0;
    Vertex first;
    first.pos = Vec3{center.x() + radius * std::cos(a0), center.y() + radius * std::sin(a0), elevation};
    first.bulge = std::tan(span * std::numbers::pi / 720.0);
    Vertex second;
    second.pos = Vec3{center.x() + radius * std::cos(a1), center.y() + radius * std::sin(a1), elevation};
    out.kind = Object::Arc;
    out.vertices = {first, second};
    return out;
}

QString lineIdentity(const LineData& line, int index)
{
    return QStringLiteral("%1#%2").arg(line.id).arg(index);
}

Object objectFromLine(const LineData& line)
{
    Object out;
    if (!line.hatch.isEmpty() || !line.leader.isEmpty()
        || line.geometry_type.compare(QLatin1String("point"), Qt::CaseInsensitive) == 0)
        return out;
    const QString type = line.entity_type.trimmed().toUpper();
    if (type == QLatin1String("ARC")) {
        if (line.vertices.isEmpty() || !(line.radius > 0.0))
            return out;
        const Vertex& c = line.vertices.first();
        return arcFromCenterAngles(plan(c), line.radius, line.start_angle, line.end_angle, c.pos.z);
    }
    if (type == QLatin1String("CIRCLE")) {
        if (line.vertices.isEmpty() || !(line.radius > 0.0))
            return out;
        out.kind = Object::Circle;
        out.center = plan(line.vertices.first());
        out.radius = line.radius;
        out.elevation = line.vertices.first().pos.z;
        return out;
    }
    if (!type.isEmpty() && type != QLatin1String("LINE") && type != QLatin1String("POLYLINE")
        && type != QLatin1String("LWPOLYLINE"))
        return out;
    if (line.vertices.size() < 2)
        return out;
    for (const Vertex& v : line.vertices) {
        if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y) || !std::isfinite(v.bulge))
            return out;
    }
    const bool polygon = isPolygon(line.geometry_type);
    if (type == QLatin1String("LINE") && line.vertices.size() == 2 && !polygon) {
        out.kind = Object::Line;
        out.vertices = line.vertices;
        out.vertices[0].bulge = 0.0;
        out.vertices[1].bulge = 0.0;
        return out;
    }
    out.kind = Object::Polyline;
    out.closed = polygon;
    QList<Vertex> vertices = line.vertices;
    if (vertices.size() > 2) {
        // Repeated vertices would give zero-length segments; the removed vertex hands its bulge
        // on to the one it repeats.
        int previous = 0;
        int i = 1;
        while (i < vertices.size() && vertices.size() > 2) {
            const QPointF p = plan(vertices.at(previous));
            const double tolerance = std::max(std::hypot(p.x(), p.y()), 1.0) * 1e-9;
            if (distance(plan(vertices.at(i)), p) <= tolerance) {
                vertices[previous].bulge = vertices.at(i).bulge;
                vertices.removeAt(i);
            } else {
                previous = i;
                ++i;
            }
        }
    }
    if (out.closed && vertices.size() > 3 && distance(plan(vertices.last()), plan(vertices.first())) <= 1e-9)
        vertices.removeLast();
    out.vertices = vertices;
    return out;
}

} // namespace Corva::CadFillet
