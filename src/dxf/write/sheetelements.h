#pragma once

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

class QTextStream;

// Sheet elements on their way to DXF: paint order, stroke colours, sheet coordinates, and the
// viewports that north arrows follow.

// "z_value" (0 when absent or not a number), raised to -49 when lower.
double layoutDxfElementPaintZ(const QJsonObject& element);
// Element indexes in paint order: stable by paint Z, so equal Z keeps the array order.
QList<int> layoutDxfElementPaintOrder(const QJsonArray& elements);
// The first of "stroke_color", "strokeColor", "line_color", "lineColor", "color" present in
// "properties", then in the element; invalid when that value gives no colour ("bylayer",
// "none", transparent, unparsable...).
QColor elementStrokeOverrideColor(const QJsonObject& element);
// A colour value as the viewport exporter reads it (strings, arrays, objects with "hex",
// "color_hex" or "r", "g", "b").
QColor layoutDxfColorValue(const QJsonValue& value);
// A sheet point in DXF coordinates by the writer state's output frame.
QPointF sheetPointToDxf(const QPointF& sheetPoint);
void writeDxfSceneLine(QTextStream& stream, const QPointF& a, const QPointF& b,
                       const QString& layer, const QString& linetype, double linetypeScale,
                       int lineweight);
void writeDxfPolylineEntity(QTextStream& stream, const QList<QPointF>& points,
                            const QString& layer, bool closed, const QString& linetype,
                            double linetypeScale, int lineweight);

namespace Corva::NorthArrowLink {

struct Candidate
{
    QString id;
    QString name;
    bool principal = false;
    bool visible = true;
    double twistDegrees = 0.0;
};

// Every viewport type is principal except the location types.
bool isPrincipalViewportType(const QString& type);
// The element id trimmed, else "legacy_" and the trimmed, case-folded name.
QString stableViewportId(const QString& elementId, const QString& name);
Candidate candidateFromViewportJson(const QJsonObject& element, bool visible);

} // namespace Corva::NorthArrowLink
