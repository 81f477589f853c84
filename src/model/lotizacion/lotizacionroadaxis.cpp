#include "model/lotizacion/lotizacionroadaxis.h"

#include "model/file/jsonfieldreaders.h"
#include "model/lotizacion/lotizacionjsonarrays.h"
#include "model/lotizacion/lotizacionring.h"

#include <algorithm>
#include <cmath>

namespace Corva {

using namespace LotizacionJson;

namespace {

constexpr double kStraightBulge = 1e-9;

double planDistance(const Vec3& a, const Vec3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Brings a per-vertex or per-segment list to exactly n entries, padding with `fill`.
void resizeTo(QList<double>& values, qsizetype n, double fill)
{
    if (values.size() > n)
        values.resize(n);
    while (values.size() < n)
        values.append(fill);
}

double readWidth(const QJsonObject& o, const QString& key)
{
    double w = FileRead::number(o, key, 6.0);
    if (!std::isfinite(w))
        w = 6.0;
    return std::clamp(w, 0.1, 500.0);
}

bool allCoincide(const QList<Vec3>& points)
{
    for (const Vec3& p : points) {
        if (planDistance(p, points.first()) > 1e-7)
            return false;
    }
    return true;
}

} // namespace

bool LotizacionRoadAxis::isCurved() const
{
    if (smooth && points.size() > 2)
        return true;
    return std::any_of(bulges.cbegin(), bulges.cend(),
                       [](double b) { return std::abs(b) > kStraightBulge; });
}

void LotizacionRoadAxis::moveVertex(int index, const Vec3& position)
{
    const qsizetype count = points.size();
    if (index < 0 || index >= count || count < 2)
        return;
    if (index > 0 && index < count - 1) {
        points[index] = position;
        return;
    }

    const bool atStart = index == 0;
    QList<Vec3> newPoints = points;
    QList<double> newWidths = vertexWidths;
    QList<double> newBulges = bulges;

    const Vec3 origin = points.at(index);
    const double dx = position.x - origin.x;
    const double dy = position.y - origin.y;
    const double l = std::hypot(dx, dy);
    if (l > 1e-6 && !smooth) {
        // Walk inward along the straight run that the end moves along; the vertices the new
        // end passes over (or lands on) are dropped.
        qsizetype removeCount = 0;
        double previousProjection = 0.0;
        for (qsizetype step = 1; step < count; ++step) {
            const qsizetype v = atStart ? step : count - 1 - step;
            const qsizetype segment = atStart ? v - 1 : v; // segment between v and the previous
            const double bulge = segment < bulges.size() ? bulges.at(segment) : 0.0;
            const Vec3& p = points.at(v);
            const double rx = p.x - origin.x;
            const double ry = p.y - origin.y;
            const double offLine = std::abs(dx * ry - dy * rx) / l;
            const double projection = (rx * dx + ry * dy) / l;
            if (std::abs(bulge) > kStraightBulge || offLine > 1e-5 ||
                projection <= previousProjection)
                break;
            if (projection >= l - 1e-6) {
                removeCount = step - 1;
                if (std::abs(projection - l) <= 1e-6)
                    ++removeCount;
                break;
            }
            previousProjection = projection;
        }
        // Never drop so many vertices that fewer than two remain.
        removeCount = std::min(removeCount, count - 2);
        if (removeCount > 0) {
            const bool widthsPerPoint = newWidths.size() == count;
            const bool bulgesPerPoint = newBulges.size() == count;
            if (atStart) {
                newPoints.remove(0, removeCount);
                if (widthsPerPoint)
                    newWidths.remove(0, removeCount);
                if (bulgesPerPoint)
                    newBulges.remove(0, removeCount);
            } else {
                newPoints.resize(count - removeCount);
                if (widthsPerPoint)
                    newWidths.resize(count - removeCount);
                if (bulgesPerPoint)
                    newBulges.resize(count - removeCount);
            }
        }
    }
    newPoints[atStart ? 0 : newPoints.size() - 1] = position;
    // A road axis of one place is no road: refuse a move that would leave it so.
    if (allCoincide(newPoints))
        return;

    points = newPoints;
    vertexWidths = newWidths;
    bulges = newBulges;
    if (atStart)
        fixedStart = true;
    else
        fixedEnd = true;
}

QLineF LotizacionRoadAxis::bankLine(const QLineF& line, bool toWorld) const
{
    if (points.size() < 2)
        return QLineF();
    const Vec3& o = points.first();
    double ux = points.last().x - o.x;
    double uy = points.last().y - o.y;
    double len = std::hypot(ux, uy);
    if (len < 1e-6) {
        ux = points.at(1).x - o.x;
        uy = points.at(1).y - o.y;
        len = std::hypot(ux, uy);
        if (len < 1e-6)
            return QLineF();
    }
    ux /= len;
    uy /= len;
    const double nx = -uy;
    const double ny = ux;
    const auto convert = [&](const QPointF& p) {
        if (toWorld)
            return QPointF(o.x + p.x() * ux + p.y() * nx, o.y + p.x() * uy + p.y() * ny);
        const double rx = p.x() - o.x;
        const double ry = p.y() - o.y;
        return QPointF(rx * ux + ry * uy, rx * nx + ry * ny);
    };
    return QLineF(convert(line.p1()), convert(line.p2()));
}

QJsonObject LotizacionRoadAxis::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("points"), vec3ArrayToJson(points));
    o.insert(QStringLiteral("width"), width);
    o.insert(QStringLiteral("vertex_widths"), doubleArrayToJson(vertexWidths));
    if (!bankFits.isEmpty()) {
        QJsonArray fits;
        for (const LotizacionRoadBankFit& f : bankFits) {
            fits.append(QJsonArray{QJsonArray{f.sourceEdge.x1(), f.sourceEdge.y1(), 0.0},
                                   QJsonArray{f.sourceEdge.x2(), f.sourceEdge.y2(), 0.0},
                                   QJsonArray{f.fittedEdge.x1(), f.fittedEdge.y1(), 0.0},
                                   QJsonArray{f.fittedEdge.x2(), f.fittedEdge.y2(), 0.0}});
        }
        o.insert(QStringLiteral("bank_fits"), fits);
    }
    o.insert(QStringLiteral("active"), active);
    if (!autoKey.isEmpty())
        o.insert(QStringLiteral("auto_key"), autoKey);
    if (!originKey.isEmpty())
        o.insert(QStringLiteral("origin_key"), originKey);
    if (std::any_of(bulges.cbegin(), bulges.cend(),
                    [](double b) { return std::abs(b) > kStraightBulge; }))
        o.insert(QStringLiteral("bulges"), doubleArrayToJson(bulges));
    if (smooth)
        o.insert(QStringLiteral("smooth"), true);
    if (gridGuide)
        o.insert(QStringLiteral("grid_guide"), true);
    if (fixedStart)
        o.insert(QStringLiteral("fixed_start"), true);
    if (fixedEnd)
        o.insert(QStringLiteral("fixed_end"), true);
    return o;
}

LotizacionRoadAxis LotizacionRoadAxis::fromJson(const QJsonObject& o)
{
    LotizacionRoadAxis a;
    a.id = FileRead::string(o, QStringLiteral("id"));
    a.name = FileRead::string(o, QStringLiteral("name"));
    a.points = cleanPointSequence(vec3ArrayFromJson(FileRead::array(o, QStringLiteral("points"))));
    a.width = readWidth(o, QStringLiteral("width"));

    QList<double> widths = doubleArrayFromJson(FileRead::array(o, QStringLiteral("vertex_widths")));
    if (!a.points.isEmpty() && !widths.isEmpty()) {
        resizeTo(widths, a.points.size(), a.width);
        for (double& w : widths)
            w = std::isfinite(w) ? std::clamp(w, 0.1, 500.0) : std::clamp(a.width, 0.1, 500.0);
        a.vertexWidths = widths;
    }

    for (const QJsonValue& v : FileRead::array(o, QStringLiteral("bank_fits"))) {
        const QList<Vec3> p = vec3ArrayFromJson(v.toArray());
        if (p.size() != 4 || planDistance(p.at(0), p.at(1)) <= 1e-6 ||
            planDistance(p.at(2), p.at(3)) <= 1e-6)
            continue;
        a.bankFits.append({QLineF(p.at(0).x, p.at(0).y, p.at(1).x, p.at(1).y),
                           QLineF(p.at(2).x, p.at(2).y, p.at(3).x, p.at(3).y)});
    }

    a.active = FileRead::boolean(o, QStringLiteral("active"), true);
    a.autoKey = FileRead::string(o, QStringLiteral("auto_key"));
    a.originKey = FileRead::string(o, QStringLiteral("origin_key"));

    QList<double> bulges = doubleArrayFromJson(FileRead::array(o, QStringLiteral("bulges")));
    if (!bulges.isEmpty()) {
        resizeTo(bulges, a.points.size(), 0.0);
        for (double& b : bulges)
            b = std::isfinite(b) ? std::clamp(b, -1.0, 1.0) : 0.0;
        a.bulges = bulges;
    }
    a.smooth = FileRead::boolean(o, QStringLiteral("smooth"), false);
    a.gridGuide = FileRead::boolean(o, QStringLiteral("grid_guide"), false);
    a.fixedStart = FileRead::boolean(o, QStringLiteral("fixed_start"), false);
    a.fixedEnd = FileRead::boolean(o, QStringLiteral("fixed_end"), false);
    return a;
}

QJsonObject LotizacionRoadPreview::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("polygon"), vec3ArrayToJson(polygon));
    if (!bulges.isEmpty())
        o.insert(QStringLiteral("bulges"), doubleArrayToJson(bulges));
    o.insert(QStringLiteral("width"), width);
    if (ownerIndex >= 0)
        o.insert(QStringLiteral("owner_index"), ownerIndex);
    return o;
}

LotizacionRoadPreview LotizacionRoadPreview::fromJson(const QJsonObject& o)
{
    LotizacionRoadPreview r;
    r.id = FileRead::string(o, QStringLiteral("id"));
    r.name = FileRead::string(o, QStringLiteral("name"));
    r.polygon =
        lotizacionNormalizeRing(vec3ArrayFromJson(FileRead::array(o, QStringLiteral("polygon"))));
    r.bulges = doubleArrayFromJson(FileRead::array(o, QStringLiteral("bulges")));
    if (!r.bulges.isEmpty() && r.bulges.size() != r.polygon.size())
        r.bulges.clear();
    r.width = readWidth(o, QStringLiteral("width"));
    r.ownerIndex = FileRead::integer(o, QStringLiteral("owner_index"), -1);
    return r;
}

} // namespace Corva
