#pragma once

#include "dxf/write/dims/dxfdimstyle.h"
#include "dxf/write/export/exportangulardimension.h"

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QString>

class QTextStream;

namespace Corva {

// One aligned linear dimension for DXF: the export input parser fills what the project holds,
// the exporter names its block, and resolveAlignedDimensionGeometry works out the points the
// DIMENSION entity carries.
struct DxfAlignedDimension
{
    QString blockName;
    QString blockRecordHandle;
    QString blockHandle;
    QString endBlockHandle;
    QString layerName = QStringLiteral("COTAS");
    qint32 colorAci = -1;
    QColor trueColor;
    // As the project holds it.
    QPointF start;
    QPointF end;
    QPointF dimensionPoint;
    QPointF textPosition;
    bool hasTextPosition = false;
    bool hasOffset = false;
    double offset = 0.0;
    // Resolved.
    QPointF extensionOrigin1;
    QPointF extensionOrigin2;
    QPointF definitionPoint;
    QPointF textMidpoint;
    double measurement = 0.0;
    double textHeight = 2.5;
    double textGap = 0.625;
    DimensionLinesArrows linesArrows;
    DimensionTextUnits textUnits;
    int defaultDecimals = 2;
    QString textStyleHandle;
    double extensionOffset = 0.625;
    double extensionExtend = 1.25;
    bool suppressExtensionLine1 = false;
    bool suppressExtensionLine2 = false;
    bool suppressDimensionLine1 = false;
    bool suppressDimensionLine2 = false;
    // The override when hasTextOverride, else the formatted measurement.
    QString textOverride;
    bool hasTextOverride = false;
    DimStyleExport style;
    double extraScale = 1.0;
};

// Works out the measurement, the offset (the dimension point's distance from the measured line
// unless an offset was given; twice the text height, at least 1, when that is within 1e-9 of
// 0), the dimension point (the end moved by the offset), the text position when none was given
// (middle of the dimension line) and the entity's points. False when the measured line is
// shorter than 1e-9 or not finite.
bool resolveAlignedDimensionGeometry(DxfAlignedDimension& dimension);

// The arrow blocks of the drawing being written: arrow kind -> handle of the block's
// BLOCK_RECORD, and the handle of the explicit closed filled arrow block (empty when the
// drawing has none). Filled by the exporter when it writes the arrow blocks.
QHash<int, QString>& dxfDimArrowBlockHandles();
QString& dxfClosedFilledArrowBlockHandle();
// Looks a kind up in dxfDimArrowBlockHandles (empty when absent).
QString dxfDimArrowBlockHandle(DimArrowKind kind);

// Resolves the arc of a lot angle: radius from the arc point when unusable; stored angles
// reduced into [0, 360) when usable, else taken from the rays so that the arc passes through
// the arc point.
void resolveAngularDimensionArcGeometry(LayoutDxf::DxfAngularDimension& dimension);

} // namespace Corva

// The DIMENSION entity of an aligned dimension, with its style name and, where it deviates from
// the style, the override extended data. Nothing without a block name or a drawable geometry.
void writeDxfAlignedDimensionEntity(QTextStream& s, Corva::DxfAlignedDimension dimension,
                                    const QString& layer, int colorIndex);

// The visible geometry of a lot angle inside its anonymous block: leader lines, arc pieces,
// arrowheads and the angle text.
void writeDxfAngularDimensionBlockGeometry(QTextStream& s,
                                           Corva::LayoutDxf::DxfAngularDimension dimension);
