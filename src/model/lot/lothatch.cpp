#include "model/lot/lothatch.h"

#include "model/lot/lot.h"

#include <QJsonArray>
#include <QTransform>

namespace Corva {

namespace {

// "transform": [m11, m12, m21, m22, dx, dy]; identity when missing or malformed.
QTransform hatchTransform(const QJsonObject& hatch)
{
    const QJsonArray m = hatch.value(QLatin1String("transform")).toArray();
    if (m.size() != 6) {
        return QTransform();
    }
    for (const QJsonValue& v : m) {
        if (!v.isDouble()) {
            return QTransform();
        }
    }
    return QTransform(m.at(0).toDouble(), m.at(1).toDouble(), m.at(2).toDouble(),
                      m.at(3).toDouble(), m.at(4).toDouble(), m.at(5).toDouble());
}

QJsonObject ringPath(const QList<Vertex>& ring, const QTransform& toLocal)
{
    const bool mirrors = toLocal.determinant() < 0.0;
    QJsonArray vertices;
    for (const Vertex& v : ring) {
        const QPointF p = toLocal.map(QPointF(v.pos.x, v.pos.y));
        vertices.append(QJsonArray{p.x(), p.y(), mirrors ? -v.bulge : v.bulge});
    }
    return QJsonObject{{QStringLiteral("flags"), 3},
                       {QStringLiteral("closed"), true},
                       {QStringLiteral("vertices"), vertices}};
}

} // namespace

QJsonObject LotHatch::data(const Lot& lot)
{
    const QJsonObject& pattern = lot.fill_hatch_pattern;
    if (pattern.isEmpty()) {
        return QJsonObject{
            {QStringLiteral("pattern"), QStringLiteral("SOLID")},
            {QStringLiteral("solid"), true},
            {QStringLiteral("style"), 0},
            {QStringLiteral("pattern_type"), 1},
            {QStringLiteral("angle"), 0},
            {QStringLiteral("scale"), 1},
            {QStringLiteral("paths"), QJsonArray{ringPath(lot.vertices, QTransform())}},
            {QStringLiteral("lines"), QJsonArray()}};
    }
    const QTransform matrix = hatchTransform(pattern);
    if (!matrix.isInvertible()) {
        return pattern;
    }
    QJsonObject result = pattern;
    result.insert(QStringLiteral("paths"), QJsonArray{ringPath(lot.vertices, matrix.inverted())});
    return result;
}

} // namespace Corva
