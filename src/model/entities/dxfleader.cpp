#include "model/entities/dxfleader.h"

#include "model/entities/linedata.h"
#include "model/entities/modelleader.h"

#include <QJsonArray>

namespace Corva::DxfLeader {

namespace {

double num(const QJsonValue& v)
{
    return v.isDouble() ? v.toDouble() : 0.0;
}

QJsonArray pointArray(const QPointF& p)
{
    return QJsonArray{p.x(), p.y()};
}

} // namespace

QTransform matrix(const QJsonObject& leader)
{
    const QJsonValue t = leader.value(QLatin1String("transform"));
    if (!t.isArray())
        return QTransform();
    const QJsonArray a = t.toArray();
    if (a.size() != 6)
        return QTransform();
    return QTransform(num(a.at(0)), num(a.at(1)), num(a.at(2)), num(a.at(3)), num(a.at(4)),
                      num(a.at(5)));
}

QPointF point(const QJsonValue& value)
{
    if (!value.isArray())
        return QPointF();
    const QJsonArray a = value.toArray();
    if (a.size() < 2)
        return QPointF();
    return QPointF(num(a.at(0)), num(a.at(1)));
}

QList<QPointF> vertices(const QJsonObject& leader)
{
    QList<QPointF> out;
    const QTransform m = matrix(leader);
    const QJsonArray branches = leader.value(QLatin1String("branches")).toArray();
    for (const QJsonValue& b : branches) {
        const QJsonArray points = b.toObject().value(QLatin1String("points")).toArray();
        for (const QJsonValue& p : points)
            out.append(m.map(point(p)));
    }
    return out;
}

QJsonObject withVertices(QJsonObject leader, const QList<QPointF>& points)
{
    if (leader.isEmpty())
        return leader;
    bool invertible = false;
    const QTransform inverse = matrix(leader).inverted(&invertible);
    if (!invertible)
        return leader;
    QJsonArray branches = leader.value(QLatin1String("branches")).toArray();
    qsizetype total = 0;
    for (const QJsonValue& b : branches)
        total += b.toObject().value(QLatin1String("points")).toArray().size();
    if (branches.size() != 1 && total != points.size())
        return leader;

    qsizetype next = 0;
    for (qsizetype i = 0; i < branches.size(); ++i) {
        QJsonObject branch = branches.at(i).toObject();
        const QJsonArray oldPoints = branch.value(QLatin1String("points")).toArray();
        const qsizetype want = branches.size() == 1 ? points.size() : oldPoints.size();
        QJsonArray newPoints;
        for (qsizetype k = 0; k < want && next < points.size(); ++k, ++next)
            newPoints.append(pointArray(inverse.map(points.at(next))));
        if (i == 0 && !oldPoints.isEmpty() && !newPoints.isEmpty()) {
            const QPointF moved = point(newPoints.last()) - point(oldPoints.last());
            const QPointF textPos = point(leader.value(QLatin1String("text_pos")));
            leader.insert(QStringLiteral("text_pos"), pointArray(textPos + moved));
        }
        if (newPoints.size() <= 2)
            branch.insert(QStringLiteral("dogleg"), false);
        branch.insert(QStringLiteral("points"), newPoints);
        branches.replace(i, branch);
    }
    leader.insert(QStringLiteral("branches"), branches);
    return leader;
}

QJsonObject fromPoints(const QList<QPointF>& points, double size)
{
    if (points.size() < 2)
        return QJsonObject();
    QJsonArray pts;
    for (const QPointF& p : points)
        pts.append(pointArray(p));
    return QJsonObject{{QStringLiteral("version"), 1},
                       {QStringLiteral("source_type"), QStringLiteral("MULTILEADER")},
                       {QStringLiteral("arrow_size"), size},
                       {QStringLiteral("arrow"), true},
                       {QStringLiteral("text_height"), 2.5 * size},
                       {QStringLiteral("text_pos"), pointArray(points.last())},
                       {QStringLiteral("text"), QString()},
                       {QStringLiteral("font_family"), QStringLiteral("Arial")},
                       {QStringLiteral("branches"),
                        QJsonArray{QJsonObject{{QStringLiteral("points"), pts},
                                               {QStringLiteral("dogleg"), false}}}}};
}

QJsonObject transformed(const QJsonObject& leader, const QTransform& transform)
{
    if (leader.isEmpty())
        return leader;
    const QTransform m = matrix(leader) * transform;
    QJsonObject out = leader;
    out.insert(QStringLiteral("transform"),
               QJsonArray{m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()});
    return out;
}

} // namespace Corva::DxfLeader

namespace Corva::ModelLeader {

QJsonObject data(const LineData& line)
{
    if (line.leader.isEmpty())
        return line.leader;
    QList<QPointF> points;
    points.reserve(line.vertices.size());
    for (const Vertex& v : line.vertices)
        points.append(QPointF(v.pos.x, v.pos.y));
    return DxfLeader::withVertices(line.leader, points);
}

} // namespace Corva::ModelLeader
