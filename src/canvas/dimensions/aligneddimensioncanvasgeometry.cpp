#include "canvas/dimensions/aligneddimensioncanvasgeometry.h"

#include "app/appconfig.h"
#include "geo/injectedmeasure.h"
#include "model/entities/dimension/aligneddimensiongeometry.h"
#include "model/entities/dimension/dimensionmeasurementformat.h"

#include <algorithm>
#include <cmath>

namespace Corva::CanvasDimension {

DimensionScreenGeometry alignedDimensionGeometry(const DimensionData& d)
{
    DimensionScreenGeometry g;
    const std::optional<AlignedDimensionGeometry> line = Corva::alignedDimensionGeometry(d);
    if (!line)
        return g;
    g.valid = true;
    g.length = line->length;
    g.offset = line->effectiveOffset;
    g.direction = QPointF((d.end.x - d.start.x) / g.length, (d.end.y - d.start.y) / g.length);
    g.normal = QPointF(-g.direction.y(), g.direction.x());
    g.lineStart = line->dimLineStart;
    g.lineEnd = line->dimLineEnd;
    if (d.has_text_position) {
        g.textAnchor = QPointF(d.text_position.x, d.text_position.y);
        return g;
    }
    g.textAnchor = (g.lineStart + g.lineEnd) / 2.0;
    const int code = d.text_units.text_vertical;
    if (code == 0)
        return g;
    const double distance = 0.5 * std::max(d.text_height, 0.2) + std::max(d.text_offset, 0.0);
    if (code == 2) {
        g.textAnchor += g.normal * (g.offset < 0.0 ? -distance : distance);
        return g;
    }
    // The side from which the text reads upright: the normal while the line points rightwards.
    double angle = std::atan2(g.direction.y(), g.direction.x()) * 180.0 / M_PI;
    angle = std::fmod(angle + 360.0, 360.0);
    const QPointF up = (angle <= 90.0 || angle > 270.0) ? g.normal : -g.normal;
    g.textAnchor += up * (code == 4 ? -distance : distance);
    return g;
}

QString dimensionDisplayText(const DimensionData& d)
{
    const QString override = d.text_override.trimmed();
    if (!override.isEmpty())
        return override;
    const double planar = std::hypot(d.end.x - d.start.x, d.end.y - d.start.y);
    const double measured = planar * InjectedMeasure::lengthScale(d.start.x, d.start.y, d.end.x, d.end.y);
    const AppConfig* config = AppConfig::instance();
    const int decimals = config ? config->formatConfig().decimales_distancia : FormatConfig{}.decimales_distancia;
    return formatDimensionMeasurement(measured, d.text_units, decimals);
}

double dimensionTextHalfGapWorld(const DimensionData& d, const DimensionScreenGeometry&, const QString& text, double)
{
    const double h = std::max(d.text_height, 0.2);
    const double gap = std::max(d.text_offset, 0.0);
    const double w = dimensionTextWidth(text, h, d.text_units.text_font);
    return std::max(h, gap + std::max(w, h) / 2.0);
}

AlignedDimensionLayout canvasAlignedDimensionLayout(const DimensionData& d, const DimensionScreenGeometry& g,
                                                    double textHalfGap)
{
    AlignedDimensionLayout l;
    l.defPoint1 = QPointF(d.start.x, d.start.y);
    l.defPoint2 = QPointF(d.end.x, d.end.y);
    l.dimPoint1 = g.lineStart;
    l.dimPoint2 = g.lineEnd;
    l.textCenter = g.textAnchor;
    l.direction = g.direction;
    l.extensionDirection = g.normal * (g.offset < 0.0 ? -1.0 : 1.0);
    l.textGapHalfWidth = textHalfGap;
    l.breakAtText = d.text_units.text_vertical == 0;
    l.extensionOffset = std::max(d.extension_offset, 0.0);
    l.extensionBeyond = std::max(d.extension_extend, 0.0);
    l.suppressAll = d.text_only;
    l.suppressExtension1 = d.suppress_extension_line_1;
    l.suppressExtension2 = d.suppress_extension_line_2;
    l.suppressDimLine1 = d.suppress_dimension_line_1;
    l.suppressDimLine2 = d.suppress_dimension_line_2;
    const DimensionLinesArrows& a = d.lines_arrows;
    l.arrowKind1 = a.arrow_1;
    l.arrowKind2 = a.arrow_2;
    l.arrowSize = a.arrow_size;
    l.dimLineColor = a.dim_line_color;
    l.extLineColor = a.ext_line_color;
    l.dimLineWeight = a.dim_line_lineweight;
    l.extLineWeight = a.ext_line_lineweight;
    l.dimLineLinetype = a.dim_line_linetype;
    l.extLine1Linetype = a.ext_line_1_linetype;
    l.extLine2Linetype = a.ext_line_2_linetype;
    l.dimLineExtension = a.dim_line_extend;
    l.fixedExtensionLength = a.ext_line_fixed;
    l.fixedExtensionLengthValue = a.ext_line_fixed_length;
    return l;
}

} // namespace Corva::CanvasDimension
