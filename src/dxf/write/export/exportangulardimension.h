#pragma once

#include "cad/kit/labels/lotanglelabel.h"
#include "core/vertex.h"
#include "model/entities/dimension/dimarrowkind.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// The dimension blocks the DXF exporters build themselves: the angle of a lot at one vertex
// (an arc between the vertex's two sides with the formatted angle) and the arrowhead blocks
// the dimensions refer to. Each exporter keeps its own lists for one export.

namespace Corva {

namespace ModelSpaceDxf {

struct DxfAngularDimension
{
    qint32 lotIndex = -1;
    qint32 vertexIndex = -1;
    QString blockName;
    QString blockRecordHandle;
    QString blockHandle;
    QString endBlockHandle;
    QPointF center;
    QPointF firstArmPoint;
    QPointF secondArmPoint;
    QPointF arcPoint;
    QPointF textPosition;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double radius = 0.0;
    double textHeight = 0.0;
    double arrowSize = 0.0; // 0: the text height
    bool rotationOverridden = false;
    double textRotation = 0.0;
    QString text;
    bool leaderMode = false;
    bool leaderDrawn = false;
    QPointF leaderStart;
    QPointF leaderElbow;
    QPointF leaderEnd;
};

} // namespace ModelSpaceDxf

namespace LayoutDxf {

struct DxfAngularDimension
{
    QString blockName;
    QString blockRecordHandle;
    QString blockHandle;
    QString endBlockHandle;
    QString layerName; // empty: "DIMENSION_ANGULOS"
    qint32 colorAci = -1; // -1: color
    QPointF center;
    QPointF firstArmPoint;
    QPointF secondArmPoint;
    QPointF arcPoint;
    QPointF textPosition;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double radius = 0.0;
    double textHeight = 0.0;
    double arrowSize = 0.0;
    QColor color;
    bool rotationOverridden = false;
    double textRotation = 0.0;
    QString text;
    bool leaderMode = false;
    bool leaderDrawn = false;
    QPointF leaderStart;
    QPointF leaderElbow;
    QPointF leaderEnd;
};

} // namespace LayoutDxf

struct DimArrowBlockRecord
{
    DimArrowKind arrowKind = DimArrowKind::ClosedFilled;
    QString blockName;
    QString blockRecordHandle;
    QString blockHandle;
    QString endBlockHandle;
};

// The lot's own angle text height when it has one, else the export's raised to at least 0.2.
double angularDimensionTextHeight(const std::optional<double>& lotHeight, double exportHeight);

// The angle block of vertex `vertexIndex` of the ring from its presentation: named "*D" and
// the running block number (advanced by one), with three consecutive handles of the current
// writer state; arms to the previous and next vertex of the ring, taken cyclically.
ModelSpaceDxf::DxfAngularDimension modelSpaceAngularDimension(const LotAnglePresentation& presentation,
                                                              const QList<Vertex>& ring, int lotIndex,
                                                              int vertexIndex, double textHeight,
                                                              int& blockNumber);
// The same for a sheet, with the layer and colour of its block entities.
LayoutDxf::DxfAngularDimension layoutAngularDimension(const LotAnglePresentation& presentation,
                                                      const QList<Vertex>& ring, int vertexIndex,
                                                      double textHeight, int& blockNumber,
                                                      const QString& layerName, int colorAci,
                                                      const QColor& color);

// An arrowhead block of the kind and name with three consecutive handles of the writer state.
DimArrowBlockRecord dimArrowBlockRecord(DimArrowKind kind, const QString& blockName);

} // namespace Corva
