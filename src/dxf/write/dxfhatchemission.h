#pragma once

#include <QJsonObject>
#include <QPointF>
#include <QString>

class QTextStream;

namespace Corva {

// The hatch object of a filled vertex circle: a solid fill bounded by one full
// counter-clockwise circle edge (no transform, an edge path). Every DXF output that fills a
// vertex circle builds it here, so the circle is the same HATCH in all of them.
QJsonObject vertexCircleHatch(const QPointF& center, double radius);

// Hands each pair the shared hatch emitter produces to the pair writer, unchanged and in order.
struct DxfStreamPairEmitter
{
    QTextStream& stream;
    void operator()(int code, const QString& value) const;
    void operator()(int code, int value) const;
    void operator()(int code, double value) const;
};

// The HATCH body (everything after the entity header) of the hatch object, through the entity
// kit's hatch emitter.
void writeDxfHatchBody(QTextStream& s, const QJsonObject& hatch);

} // namespace Corva
