#include "dxf/write/dims/dxfdimensionentities.h"

#include "cad/kit/labels/lotangledimension.h"
#include "cad/kit/labels/lotanglelabel.h"
#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/dxfgeometry.h"
#include "dxf/write/dxfpairs.h"
#include "dxf/write/dxfwriterstate.h"
#include "model/entities/dimension/aligneddimensiongeometry.h"

#include <QTextStream>

#include <cmath>

namespace Corva {

namespace {

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

double degrees360(double a)
{
    double r = std::fmod(a, 360.0);
    if (r < 0.0)
        r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}

double directionDegrees(const QPointF& from, const QPointF& to)
{
    return degrees360(std::atan2(to.y() - from.y(), to.x() - from.x()) * 180.0 / M_PI);
}

void writeItem(QTextStream& s, const DimXdataItem& item)
{
    writeDxfPair(s, 1070, item.varCode);
    switch (item.valueCode) {
    case 1040:
        writeDxfPair(s, 1040, item.realValue);
        break;
    case 1070:
        writeDxfPair(s, 1070, item.intValue);
        break;
    default:
        writeDxfPair(s, item.valueCode == 1005 ? 1005 : 1000, item.textValue);
        break;
    }
}

void writeItems(QTextStream& s, const QList<DimXdataItem>& items)
{
    for (const DimXdataItem& item : items)
        writeItem(s, item);
}

// Direction from the vertex to the text, turned to read along the arc and kept upright.
double angleTextRotation(const LayoutDxf::DxfAngularDimension& d)
{
    if (d.rotationOverridden)
        return d.textRotation;
    if (d.leaderMode)
        return 0.0;
    const QPointF v = d.textPosition - d.center;
    if (std::hypot(v.x(), v.y()) <= 1e-12)
        return 0.0;
    return uprightTextAngleDeg(std::atan2(v.y(), v.x()) * 180.0 / M_PI + 90.0);
}

} // namespace

bool resolveAlignedDimensionGeometry(DxfAlignedDimension& d)
{
    if (!finitePoint(d.start) || !finitePoint(d.end))
        return false;
    DimensionData data;
    data.start = {d.start.x(), d.start.y(), 0.0};
    data.end = {d.end.x(), d.end.y(), 0.0};
    data.text_height = d.textHeight;
    const QPointF along = d.end - d.start;
    const double length = std::hypot(along.x(), along.y());
    if (!std::isfinite(length) || length < 1e-9)
        return false;
    if (d.hasOffset) {
        data.offset = d.offset;
    } else if (finitePoint(d.dimensionPoint)) {
        const QPointF rel = d.dimensionPoint - d.start;
        data.offset = (along.x() * rel.y() - along.y() * rel.x()) / length;
    }
    const std::optional<AlignedDimensionGeometry> g = alignedDimensionGeometry(data);
    if (!g)
        return false;
    d.measurement = g->length;
    d.offset = g->effectiveOffset;
    d.dimensionPoint = g->dimLineEnd;
    if (!d.hasTextPosition || !finitePoint(d.textPosition))
        d.textPosition = (g->dimLineStart + g->dimLineEnd) / 2.0;
    d.extensionOrigin1 = d.start;
    d.extensionOrigin2 = d.end;
    d.definitionPoint = d.dimensionPoint;
    d.textMidpoint = d.textPosition;
    return std::isfinite(d.measurement);
}

QHash<int, QString>& dxfDimArrowBlockHandles()
{
    static QHash<int, QString> handles;
    return handles;
}

QString& dxfClosedFilledArrowBlockHandle()
{
    static QString handle;
    return handle;
}

QString dxfDimArrowBlockHandle(DimArrowKind kind)
{
    return dxfDimArrowBlockHandles().value(int(kind));
}

void resolveAngularDimensionArcGeometry(LayoutDxf::DxfAngularDimension& d)
{
    if (!std::isfinite(d.radius) || d.radius <= 1e-9)
        d.radius = std::hypot(d.arcPoint.x() - d.center.x(), d.arcPoint.y() - d.center.y());
    if (!std::isfinite(d.radius) || d.radius <= 1e-9)
        return;
    if (std::isfinite(d.startAngle) && std::isfinite(d.endAngle)
        && std::abs(d.startAngle - d.endAngle) > 1e-9) {
        d.startAngle = degrees360(d.startAngle);
        d.endAngle = degrees360(d.endAngle);
        return;
    }
    const double a1 = directionDegrees(d.center, d.firstArmPoint);
    const double a2 = directionDegrees(d.center, d.secondArmPoint);
    const double aArc = directionDegrees(d.center, d.arcPoint);
    d.startAngle = a1;
    d.endAngle = a2;
    const double sweep = degrees360(a2 - a1);
    const double offset = degrees360(aArc - a1);
    if (offset - sweep > 1e-6)
        std::swap(d.startAngle, d.endAngle);
}

} // namespace Corva

void writeDxfAlignedDimensionEntity(QTextStream& s, Corva::DxfAlignedDimension d,
                                    const QString& layer, int colorIndex)
{
    using namespace Corva;
    if (d.blockName.isEmpty() || !resolveAlignedDimensionGeometry(d))
        return;
    DxfTrueColorScope colour;
    if (d.trueColor.isValid())
        colour.set(d.trueColor);
    writeDxfEntityHeader(s, QStringLiteral("DIMENSION"), layer, colorIndex, {}, -1, {}, 1.0, {});
    writeDxfPair(s, 100, "AcDbDimension");
    writeDxfPair(s, 280, 0);
    writeDxfPair(s, 2, d.blockName);
    writeDxfPair(s, 10, d.definitionPoint.x());
    writeDxfPair(s, 20, d.definitionPoint.y());
    writeDxfPair(s, 30, 0.0);
    writeDxfPair(s, 11, d.textMidpoint.x());
    writeDxfPair(s, 21, d.textMidpoint.y());
    writeDxfPair(s, 31, 0.0);
    if (d.hasTextOverride)
        writeDxfPair(s, 1, d.textOverride.trimmed());
    const bool allSuppressed = d.suppressExtensionLine1 && d.suppressExtensionLine2
                               && d.suppressDimensionLine1 && d.suppressDimensionLine2;
    writeDxfPair(s, 70, allSuppressed ? 161 : 33);
    writeDxfPair(s, 71, 5);
    writeDxfPair(s, 42, d.measurement);
    writeDxfPair(s, 73, 0);
    writeDxfPair(s, 74, 0);
    writeDxfPair(s, 75, 0);
    writeDxfPair(s, 3, d.style.valid ? d.style.name : QStringLiteral("EstiloCotaCorvantis"));
    writeDxfPair(s, 100, "AcDbAlignedDimension");
    writeDxfPair(s, 13, d.extensionOrigin1.x());
    writeDxfPair(s, 23, d.extensionOrigin1.y());
    writeDxfPair(s, 33, 0.0);
    writeDxfPair(s, 14, d.extensionOrigin2.x());
    writeDxfPair(s, 24, d.extensionOrigin2.y());
    writeDxfPair(s, 34, 0.0);

    const DimArrowBlockFn arrowBlock = &dxfDimArrowBlockHandle;
    DimStyleExportVars own;
    own.textHeight = d.textHeight;
    own.textGap = d.textGap;
    own.extensionOffset = d.extensionOffset;
    own.extensionExtend = d.extensionExtend;
    own.linesArrows = d.linesArrows;
    own.textUnits = d.textUnits;
    own.precision = d.textUnits.unit_decimals >= 0 ? d.textUnits.unit_decimals : d.defaultDecimals;
    own.suppressExtensionLine1 = d.suppressExtensionLine1;
    own.suppressExtensionLine2 = d.suppressExtensionLine2;
    own.suppressDimensionLine1 = d.suppressDimensionLine1;
    own.suppressDimensionLine2 = d.suppressDimensionLine2;
    own.textStyleHandle = d.textStyleHandle;

    if (d.style.valid) {
        const QList<DimXdataItem> ownItems =
            dimStyleExportItems(own, d.style.overallScale * d.extraScale, arrowBlock);
        const QList<DimXdataItem> styleItems =
            dimStyleExportItems(d.style.vars, d.style.overallScale, arrowBlock);
        const QList<DimXdataItem> overrides =
            dimStyleOverrideItems(ownItems, styleItems, dxfClosedFilledArrowBlockHandle());
        if (overrides.isEmpty())
            return;
        writeDxfPair(s, 1001, "ACAD");
        writeDxfPair(s, 1000, "DSTYLE");
        writeDxfPair(s, 1002, "{");
        writeItems(s, overrides);
        writeDxfPair(s, 1002, "}");
        return;
    }

    writeDxfPair(s, 1001, "ACAD");
    writeDxfPair(s, 1000, "DSTYLE");
    writeDxfPair(s, 1002, "{");
    writeItems(s, dimensionLinesArrowsXdata(d.linesArrows, arrowBlock));
    writeItem(s, DimXdataItem::realItem(42, std::max(0.0, d.extensionOffset)));
    writeItem(s, DimXdataItem::realItem(44, std::max(0.0, d.extensionExtend)));
    writeItem(s, DimXdataItem::realItem(140, d.textHeight));
    writeItem(s, DimXdataItem::realItem(147, std::max(0.0, d.textGap)));
    const std::pair<int, bool> flags[] = {{75, d.suppressExtensionLine1},
                                          {76, d.suppressExtensionLine2},
                                          {281, d.suppressDimensionLine1},
                                          {282, d.suppressDimensionLine2}};
    for (const auto& [code, set] : flags) {
        if (set)
            writeItem(s, DimXdataItem::intItem(code, 1));
    }
    writeItems(s, dimensionTextUnitsXdata(d.textUnits, own.precision));
    if (!d.textStyleHandle.isEmpty())
        writeItem(s, DimXdataItem::handleItem(340, d.textStyleHandle));
    writeDxfPair(s, 1002, "}");
}

void writeDxfAngularDimensionBlockGeometry(QTextStream& s, Corva::LayoutDxf::DxfAngularDimension d)
{
    using namespace Corva;
    resolveAngularDimensionArcGeometry(d);
    if (!std::isfinite(d.radius) || d.radius <= 1e-9)
        return;
    DxfTrueColorScope colour;
    int colorIndex = d.colorAci;
    if (d.color.isValid() && !(isPaperBlackColor(d.color) && d.color.alpha() == 255))
        colorIndex = -1;
    if (colorIndex < 0 && d.color.isValid())
        colour.set(d.color);
    const QString layer = d.layerName.isEmpty() ? QStringLiteral("DIMENSION_ANGULOS") : d.layerName;
    const double rotation = angleTextRotation(d);
    const bool hasText = !d.text.trimmed().isEmpty() && d.textHeight > 0.0;
    const double arrow = d.arrowSize > 0.0 ? d.arrowSize : d.textHeight;

    LotAngleDimensionGraphics g;
    if (hasText) {
        const auto [w, h] = lotAnnotationDimensionTextSize(d.text, d.textHeight);
        LotAngleTextBox box;
        box.center = d.textPosition;
        box.angle = rotation;
        box.halfWidth = w / 2 + d.textHeight / 4;
        box.halfHeight = h / 2 + d.textHeight / 4;
        box.margin = d.textHeight / 4;
        g = d.leaderMode ? lotAngleLeaderDimensionGraphics(d.center, d.radius, d.startAngle,
                                                           d.endAngle, arrow, box)
                         : lotAngleDimensionGraphics(d.center, d.radius, d.startAngle, d.endAngle,
                                                     arrow, box);
    } else {
        g = lotAngleDimensionGraphics(d.center, d.radius, d.startAngle, d.endAngle, arrow);
    }

    if (d.leaderDrawn) {
        writeDxfLineEntity(s, d.leaderStart.x(), d.leaderStart.y(), d.leaderElbow.x(),
                           d.leaderElbow.y(), layer, colorIndex);
        writeDxfLineEntity(s, d.leaderElbow.x(), d.leaderElbow.y(), d.leaderEnd.x(),
                           d.leaderEnd.y(), layer, colorIndex);
    }
    for (const LotAngleArcSpan& span : g.spans) {
        writeDxfArcEntity(s, d.center.x(), d.center.y(), d.radius, degrees360(span.startAngle),
                          degrees360(span.startAngle + span.sweep), layer, colorIndex);
    }
    if (g.valid) {
        writeDxfSolidPolygonEntity(s, {g.arrow1Tip, g.arrow1BaseA, g.arrow1BaseB}, layer, colorIndex);
        writeDxfSolidPolygonEntity(s, {g.arrow2Tip, g.arrow2BaseA, g.arrow2BaseB}, layer, colorIndex);
    }
    if (hasText)
        writeDxfTextEntity(s, d.textPosition.x(), d.textPosition.y(), d.textHeight, d.text, layer,
                           rotation, 1, 2, colorIndex, 1.0);
}
