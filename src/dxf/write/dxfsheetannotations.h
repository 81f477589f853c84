#pragma once

#include "dxf/write/dxflayerstyles.h"

#include <QColor>
#include <QJsonObject>
#include <QString>

class QTextStream;

// Hatches and leaders of sheets as native HATCH and MULTILEADER entities: the entity header the
// sheet writer owns, then the body from the entity kit's writers, every pair through the pair
// writer. And two small rules of the sheet's element writer: the rotation of a polyline's
// segment labels and the lineweight of contour lines.

namespace Corva {

// Handles the exporter allocated for the drawing's multileader style, its current text style
// and the leader linetype.
struct DxfLeaderHandles
{
    QString multileaderStyle;
    QString textStyle;
    QString linetype;
};

// A HATCH: header on the layer with the fill colour as true colour (colour index -1) when it
// is valid, else colorIndex; the hatch's "line_weight" as lineweight; transparency the fill's
// alpha (0..255) when below 255. The writer state is left as it was.
void writeDxfSheetHatch(QTextStream& s, const QJsonObject& hatch, const QString& layer,
                        int colorIndex, const QColor& fillColor);

// A MULTILEADER, or nothing with the kit's reason in *error when it cannot be written natively.
bool writeDxfSheetLeader(QTextStream& s, const QJsonObject& leader, const QString& layer,
                         int colorIndex, const QString& linetype, double linetypeScale,
                         const DxfLeaderHandles& handles, QString* error);

// Rotation (degrees) of a polyline's segment label: aligned labels follow the segment's
// direction as seen on the sheet (direction + offset) kept upright, minus the offset; others
// are level on the sheet (-offset).
double segmentLabelDxfRotation(bool aligned, double directionDeg, double angleOffsetDeg);

// Lineweight code of contour polylines: the physical layer's own ("CURVAS_INDICE" for index
// contours, "CURVAS_NORMALES" for the others), else "major_width" (0.4 mm) or "minor_width"
// (0.15 mm) of the contour settings as the nearest standard lineweight.
int contourDxfLineweight(const DxfLayerStyleMaps& context, const QJsonObject& contourSettings,
                         bool indexContour);

} // namespace Corva
