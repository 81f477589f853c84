#include "model/entities/modelhatch.h"

#include "model/entities/dxfhatch.h"
#include "model/entities/linedata.h"

#include <QJsonArray>

namespace Corva::ModelHatch {

namespace {

QJsonObject vertexLoop(const QList<Vertex>& vertices, const QTransform& toLocal)
{
    const bool mirrors = toLocal.determinant() < 0.0;
    QJsonArray loop;
    for (const Vertex& v : vertices) {
        const QPointF p = toLocal.map(QPointF(v.pos.x, v.pos.y));
        loop.append(QJsonArray{p.x(), p.y(), mirrors ? -v.bulge : v.bulge});
    }
    return QJsonObject{{QStringLiteral("flags"), 3},
                       {QStringLiteral("closed"), true},
                       {QStringLiteral("vertices"), loop}};
}

} // namespace

QJsonObject outline(const LineData& line)
{
    QJsonObject path;
    const bool circle = !line.vertices.isEmpty() && line.radius > 0.0
                        && (line.entity_type == QLatin1String("CIRCLE")
                            || line.geometry_type == QLatin1String("circle"));
    if (circle) {
        const Vec3& c = line.vertices.first().pos;
        const QJsonObject edge{{QStringLiteral("type"), 2},
                               {QStringLiteral("center"), QJsonArray{c.x, c.y}},
                               {QStringLiteral("radius"), line.radius},
                               {QStringLiteral("start_angle"), 0},
                               {QStringLiteral("end_angle"), 360},
                               {QStringLiteral("ccw"), true}};
        path = QJsonObject{{QStringLiteral("flags"), 1},
                           {QStringLiteral("edges"), QJsonArray{edge}}};
    } else {
        path = vertexLoop(line.vertices, QTransform());
    }
    return DxfHatch::solidHatch(path);
}

QJsonObject data(const LineData& line)
{
    if (line.hatch.isEmpty()
        || line.entity_type.compare(QLatin1String("HATCH"), Qt::CaseInsensitive) == 0)
        return line.hatch;
    bool invertible = false;
    const QTransform toLocal = DxfHatch::matrix(line.hatch).inverted(&invertible);
    if (!invertible)
        return line.hatch;
    QJsonObject result = line.hatch;
    result.insert(QStringLiteral("paths"), QJsonArray{vertexLoop(line.vertices, toLocal)});
    return result;
}

} // namespace Corva::ModelHatch
