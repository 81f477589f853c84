#include "model/entities/dimension/dimensionstyledefaults.h"

#include "model/entities/dimension/dimensionnormalize.h"
#include "model/layers/layername.h"

#include <QColor>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Corva::Project", text);
}

// A finite value at least `low`; a non-finite one becomes `fallback`.
double finiteAtLeast(double v, double low, double fallback)
{
    return std::isfinite(v) ? std::max(v, low) : fallback;
}

} // namespace

DimensionStyleData makeDefaultDimensionStyle(bool textOnly)
{
    DimensionStyleData s;
    s.id = textOnly ? QStringLiteral("dim_text_only_default") : QStringLiteral("dim_line_default");
    s.name = textOnly ? tr("Solo texto") : tr("Cota con lineas");
    s.text_only = textOnly;
    s.suppress_extension_line_1 = textOnly;
    s.suppress_extension_line_2 = textOnly;
    s.suppress_dimension_line_1 = textOnly;
    s.suppress_dimension_line_2 = textOnly;
    return s;
}

void normalizeDimensionStyle(DimensionStyleData& s, int position)
{
    s.id = s.id.trimmed();
    if (s.id.isEmpty())
        s.id = QStringLiteral("dim_style_%1").arg(position + 1);
    s.name = s.name.trimmed();
    if (s.name.isEmpty())
        s.name = tr("Estilo cota %1").arg(position + 1);
    s.text_height = finiteAtLeast(s.text_height, 0.001, 2.5);
    s.text_offset = finiteAtLeast(s.text_offset, 0.0, 0.625);
    normalizeDimensionLinesArrows(s.lines_arrows);
    normalizeDimensionTextUnits(s.text_units);
    if (!(std::isfinite(s.overall_scale) && s.overall_scale > 0.0))
        s.overall_scale = 1.0;
    s.extension_offset = finiteAtLeast(s.extension_offset, 0.0, 0.625);
    s.extension_extend = finiteAtLeast(s.extension_extend, 0.0, 1.25);
    if (s.layer.isEmpty())
        s.layer = QStringLiteral("COTAS");
    s.layer = canonicalPhysicalLayerName(s.layer);
    const QColor color(s.color_hex.trimmed());
    s.color_hex =
        color.isValid() ? color.name(QColor::HexRgb).toUpper() : QStringLiteral("#000000");
    if (s.text_only) {
        s.suppress_extension_line_1 = true;
        s.suppress_extension_line_2 = true;
        s.suppress_dimension_line_1 = true;
        s.suppress_dimension_line_2 = true;
    }
}

} // namespace Corva
