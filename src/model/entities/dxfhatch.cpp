#include "model/entities/dxfhatch.h"

#include "model/entities/dxfleader.h"

#include <QJsonArray>

namespace Corva::DxfHatch {

// Hatches and leaders store their transform and points the same way.
QTransform matrix(const QJsonObject& hatch)
{
    return DxfLeader::matrix(hatch);
}

QPointF point(const QJsonValue& value)
{
    return DxfLeader::point(value);
}

QJsonObject solidHatch(const QJsonObject& path)
{
    return QJsonObject{{QStringLiteral("pattern"), QStringLiteral("SOLID")},
                       {QStringLiteral("solid"), true},
                       {QStringLiteral("style"), 0},
                       {QStringLiteral("pattern_type"), 1},
                       {QStringLiteral("angle"), 0},
                       {QStringLiteral("scale"), 1},
                       {QStringLiteral("paths"), QJsonArray{path}},
                       {QStringLiteral("lines"), QJsonArray()}};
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
