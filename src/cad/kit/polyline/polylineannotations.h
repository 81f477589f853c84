#pragma once

#include "model/lot/vertexcirclefill.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace Corva {

struct PolylineData;
struct Vec3;

// Vertex names, segment lengths and the name label of annotated polylines, placed alike for
// the canvas, the sheets, hit tests and the DXF exporters.
namespace PolylineAnnotations {

struct Style
{
    QString prefix = QStringLiteral("PL");
    QString side = QStringLiteral("A");
    int startVertex = 1;
    bool alphaVertexNaming = false;
    bool showVertices = true;
    bool showDistances = true;
    bool showName = true;
    double vertexTextHeight = 5.0;
    double distanceTextHeight = 5.0;
    double vertexOffset = 10.0;
    double distanceOffset = 8.0;
    double vertexRadius = 1.5;
    int distanceDecimals = 2;
    VertexCircleFill vertexCircleFill;
};

struct Label
{
    // "v<i>", "d<i>" or "n".
    QString key;
    QString text;
    QPointF position;
    double height = 0.0;
    bool aligned = false;
    QPointF direction = QPointF(1, 0);
};

struct Plan
{
    QList<QPointF> vertexPoints;
    double vertexRadius = 0.0;
    QList<Label> vertexLabels;
    QList<Label> distanceLabels;
    std::optional<Label> nameLabel;
};

Plan plan(const PolylineData& record, const QList<Vec3>& points, const Style& style);
Plan plan(const QList<QPointF>& points, const QString& name, const Style& style, const QJsonObject& offsets,
          const QList<double>& bulges);
QString vertexLabel(int index, int count, const Style& style);
QPointF sideNormal(const QPointF& direction, const QString& side);
QPointF directionAtVertex(const QList<QPointF>& points, int index);
QPointF manualOffset(const QJsonObject& offsets, const QString& key);
QRectF manualOffsetsExtent(const QJsonObject& offsets);

} // namespace PolylineAnnotations
} // namespace Corva
