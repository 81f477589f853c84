#include "dxf/write/dxfsheetannotations.h"

#include "cad/kit/leader/dxfleaderentity.h"
#include "dxf/write/dxfgeometry.h"
#include "dxf/write/dxfhatchemission.h"
#include "dxf/write/dxfpairs.h"
#include "dxf/write/dxfwriterstate.h"
#include "model/file/jsonfieldreaders.h"

#include <QTextStream>

#include <cmath>

namespace Corva {

void writeDxfSheetHatch(QTextStream& s, const QJsonObject& hatch, const QString& layer,
                        int colorIndex, const QColor& fillColor)
{
    DxfTrueColorScope colour(fillColor);
    int color = colorIndex;
    if (fillColor.isValid()) {
        color = -1;
        if (fillColor.alpha() < 255)
            colour.setTransparency(std::max(fillColor.alpha(), 26));
    }
    const int lineweight = FileRead::integer(hatch, QStringLiteral("line_weight"), -1);
    writeDxfEntityHeader(s, QStringLiteral("HATCH"), layer, color, {}, lineweight, {}, 1.0, {});
    writeDxfHatchBody(s, hatch);
}

bool writeDxfSheetLeader(QTextStream& s, const QJsonObject& leader, const QString& layer,
                         int colorIndex, const QString& linetype, double linetypeScale,
                         const DxfLeaderHandles& handles, QString* error)
{
    const QString reason = DxfLeader::nativeExportError(leader);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    writeDxfEntityHeader(s, QStringLiteral("MULTILEADER"), layer, colorIndex, {}, -1, {}, 1.0, {});
    const QString lt = linetype.trimmed().isEmpty() ? QStringLiteral("ByLayer") : linetype.trimmed();
    dxfWriterState().linetypesUsed.insert(lt.toLower(), lt);
    writeDxfPair(s, 6, lt);
    writeDxfPair(s, 48, (std::isfinite(linetypeScale) && linetypeScale > 0) ? linetypeScale : 1.0);
    DxfLeader::write(leader, DxfStreamPairEmitter{s}, handles.multileaderStyle, handles.textStyle,
                     handles.linetype);
    return true;
}

double segmentLabelDxfRotation(bool aligned, double directionDeg, double angleOffsetDeg)
{
    if (!aligned)
        return -angleOffsetDeg;
    return uprightTextAngleDeg(directionDeg + angleOffsetDeg) - angleOffsetDeg;
}

int contourDxfLineweight(const DxfLayerStyleMaps& context, const QJsonObject& contourSettings,
                         bool indexContour)
{
    const int own = resolvedPhysicalLayerLineWeightCode(
        context, indexContour ? QStringLiteral("CURVAS_INDICE") : QStringLiteral("CURVAS_NORMALES"));
    if (own >= 0)
        return own;
    const double mm = indexContour
                          ? FileRead::number(contourSettings, QStringLiteral("major_width"), 0.4)
                          : FileRead::number(contourSettings, QStringLiteral("minor_width"), 0.15);
    const double hundredths = std::round(mm * 100.0); // half away from zero
    const int code = std::isfinite(hundredths) ? int(std::clamp(hundredths, 0.0, 211.0)) : 0;
    return layoutDxfLineweightCode(code);
}

} // namespace Corva
