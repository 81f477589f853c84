#pragma once

#include "dxf/write/dims/dxfdimstyle.h"
#include "dxf/write/export/exportangulardimension.h"

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QString>

class QTextStream;

namespace Corva {

// One aligned linear dimension for DXF, as the export input parser fills it.
struct DxfAlignedDimension
{
    QString blockName;
    QColor trueColor;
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
    QString textOverride;
    bool hasTextOverride = false;
    DimStyleExport style;
    double extraScale = 1.0;
};

// Whether the dimension can be drawn: its points and measurement finite, its two origins
// apart. (The sheet exporter completes the points from the element before this.)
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
