#pragma once

#include "cad/kit/survey/surveygrouping.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

class QTextStream;

// Survey point symbols and the survey point style of DXF output.

namespace Corva::SurveyPointSymbol {

// One drawing primitive of a symbol in symbol units (radius 1).
struct Primitive
{
    enum Kind { Line = 0, Circle = 1, Polygon = 2 };
    // 0 none; 1 fill colour when visible; 2 fill colour, else stroke colour; 3 stroke colour.
    enum Fill { NoFill = 0, FillColorOnly = 1, FillOrStroke = 2, StrokeFill = 3 };
    Kind kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // line
    double cx = 0, cy = 0, r = 0;          // circle
    QList<QPointF> points;                 // polygon
    Fill fill = NoFill;
};

// The primitives of a normalised shape id (unknown ids draw "x").
QList<Primitive> primitives(const QString& shapeId);

} // namespace Corva::SurveyPointSymbol

struct DxfSurveyPointStyle
{
    bool showLabels = true;
    bool colorByDescription = true;
    double textHeight = 1.0;
    double pointRadius = 0.5;
    QString pointShape = QStringLiteral("circulo_punto");
    QString labelType = QStringLiteral("numero_punto");
    QColor baseColor = QColor(0, 0, 0);
    QColor labelColor;
};

// The project's "survey_point_style" with every key of the design's taking precedence.
DxfSurveyPointStyle surveyPointStyleFromLayoutJson(const QJsonObject& layout, const QJsonObject& project);
// The lower-case trimmed "descripcion", else the lower-case trimmed "nombre".
QString surveyPointColorKeyForDxf(const QJsonObject& point);

// One symbol as LINE, CIRCLE, closed LWPOLYLINE and solid HATCH entities; size is the symbol
// radius in drawing units (nothing for 1e-9 or less). The stroke colour becomes the colour
// override for the whole symbol; translucent fills carry a transparency (alpha at least 26).
// The writer state's overrides are restored afterwards.
void writeDxfSurveyPointSymbol(QTextStream& stream, double x, double y, double size,
                               const QString& shapeId, const QString& layer,
                               const QColor& strokeColor, int lineweight, const QColor& fillColor);

namespace Corva::SurveyPointGrouping {

// Fills the survey point from one point of the export payload ("nombre"/"name",
// "descripcion"/"description", "pos" or "x"/"y", "layer", "is_visible"/"visible", colours,
// "point_shape", "point_radius", "label_text_height", "extra_fields"; other fields untouched)
// and returns its grouping item at (east, north), so DXF labels group as the canvas groups them.
Item itemOfExportJson(const QJsonObject& point, SurveyPoint& into);

} // namespace Corva::SurveyPointGrouping
