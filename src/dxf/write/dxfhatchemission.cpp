#include "dxf/write/dxfhatchemission.h"

#include "cad/kit/hatch/dxfhatchentity.h"
#include "dxf/write/dxfpairs.h"

#include <QJsonArray>
#include <QTextStream>

namespace Corva {

QJsonObject vertexCircleHatch(const QPointF& center, double radius)
{
    const QJsonObject edge{{QStringLiteral("type"), 2},
                           {QStringLiteral("center"), QJsonArray{center.x(), center.y()}},
                           {QStringLiteral("radius"), radius},
                           {QStringLiteral("start_angle"), 0.0},
                           {QStringLiteral("end_angle"), 360.0},
                           {QStringLiteral("ccw"), true}};
    const QJsonObject path{{QStringLiteral("flags"), 1}, {QStringLiteral("edges"), QJsonArray{edge}}};
    return QJsonObject{{QStringLiteral("pattern"), QStringLiteral("SOLID")},
                       {QStringLiteral("solid"), true},
                       {QStringLiteral("style"), 0},
                       {QStringLiteral("pattern_type"), 1},
                       {QStringLiteral("angle"), 0.0},
                       {QStringLiteral("scale"), 1.0},
                       {QStringLiteral("paths"), QJsonArray{path}},
                       {QStringLiteral("lines"), QJsonArray{}}};
}

void DxfStreamPairEmitter::operator()(int code, const QString& value) const
{
    writeDxfPair(stream, code, value);
}

void DxfStreamPairEmitter::operator()(int code, int value) const
{
    writeDxfPair(stream, code, value);
}

void DxfStreamPairEmitter::operator()(int code, double value) const
{
    writeDxfPair(stream, code, value);
}

void writeDxfHatchBody(QTextStream& s, const QJsonObject& hatch)
{
    DxfHatch::write(hatch, DxfStreamPairEmitter{s});
}

} // namespace Corva
