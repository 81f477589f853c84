#pragma once

#include "cad/kit/labels/lotangledimension.h"
#include "core/vertex.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// Internal-angle labels at lot vertices: angle, arc radius, text and the complete presentation
// after the user's edits, shared by the canvas, the sheets and the DXF exporters.
namespace Corva {

class Lot;

struct LotAngleLabel
{
    bool valid = false;
    QPointF textPosition;
    QPointF arcMidpoint;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double radius = 0.0;
    QString text;
};

struct LotAngleGeometryInput
{
    const QList<Vertex>* vertices = nullptr;
    bool counterClockwise = true;
    double arcRadius = 0.0;
    double labelTextHeight = 0.0;
    double textHeight = 0.0;
    double arrowSize = 0.0;
    double leaderLength = 0.0;
    double vertexLabelDistance = 0.0;
    double segmentLabelDistance = 0.0;
    double vertexCircleRadius = 0.0;
    int decimals = 0;
    bool leaderByDefault = false;
};

// The user's edits of one angle label in the scope being drawn, as the lot annotation editor
// answers them; the annotation area queries its edit state and hands the answers here.
struct LotAngleManualEdits
{
    std::optional<double> arcRadius;
    bool hidden = false;
    std::optional<bool> leader;
    // The text anchor after the edit, given the default anchor.
    std::function<QPointF(const QPointF&)> adjustedPosition;
    std::optional<double> angle;
};

struct LotAnglePresentation
{
    bool valid = false;
    bool hidden = false;
    LotAngleLabel label;
    QPointF vertex;
    QPointF defaultTextPosition;
    QPointF textPosition;
    double textAngle = 0.0;
    bool textAngleAdjusted = false;
    bool leaderMode = false;
    double arrowSize = 0.0;
    LotAngleLeader leader;
    LotAngleDimensionGraphics graphics;
};

double lotAngleRadiusForVertex(const QList<Vertex>& vertices, int index, double labelTextHeight,
                               double vertexLabelDistance, double segmentLabelDistance, double vertexCircleRadius);
double lotAngleUniformRadius(const QList<Vertex>& vertices, bool counterClockwise, double labelTextHeight,
                             double vertexLabelDistance, double segmentLabelDistance, double vertexCircleRadius);
LotAngleLabel computeLotAngleLabel(const QList<Vertex>& vertices, int index, bool counterClockwise, double arcRadius,
                                   double labelTextHeight, double vertexLabelDistance, double segmentLabelDistance,
                                   double vertexCircleRadius, int decimals);
// (width, height) of the text scaled to cap height `height`; (-1, -1) for an empty text or a
// height that is not a finite positive number.
std::pair<double, double> lotAnnotationDimensionTextSize(const QString& text, double height);
LotAnglePresentation lotAnglePresentation(int index, const LotAngleGeometryInput& input,
                                          const LotAngleManualEdits& edits);

} // namespace Corva
