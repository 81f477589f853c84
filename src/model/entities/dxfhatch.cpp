#include "model/entities/dxfhatch.h"

#include <QJsonArray>

namespace Corva::DxfHatch {

namespace {

double num(const QJsonValue& v)
{
    return v.isDouble() ? v.toDouble() : 0.0;
}

} // namespace

QTransform matrix(const QJsonObject& hatch)
{
    const QJsonValue t = hatch.value(QLatin1String("transform"));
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

QJsonValue transformValue(const QTransform& m)
{
    return QJsonArray{m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
}

QJsonObject transformed(QJsonObject hatch, const QTransform& transform)
{
    hatch.insert(QStringLiteral("transform"), transformValue(matrix(hatch) * transform));
    return hatch;
}

} // namespace Corva::DxfHatch
