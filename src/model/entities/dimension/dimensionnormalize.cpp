#include "model/entities/dimension/dimensionnormalize.h"

#include "model/entities/cadlinetype.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Corva {

namespace {

enum class ByWord { None, ByLayer, ByBlock };

ByWord byWord(const QString& trimmed)
{
    if (trimmed.compare(u"BYLAYER", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"PORCAPA", Qt::CaseInsensitive) == 0)
        return ByWord::ByLayer;
    if (trimmed.isEmpty() || trimmed.compare(u"BYBLOCK", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"PORBLOQUE", Qt::CaseInsensitive) == 0)
        return ByWord::ByBlock;
    return ByWord::None;
}

// "BYLAYER" or "BYBLOCK" for a by-word, empty for anything else.
QString byWordSpec(const QString& trimmed)
{
    switch (byWord(trimmed)) {
    case ByWord::ByLayer:
        return QStringLiteral("BYLAYER");
    case ByWord::ByBlock:
        return QStringLiteral("BYBLOCK");
    case ByWord::None:
        break;
    }
    return {};
}

} // namespace

QString normalizedDimColorSpec(const QString& spec)
{
    const QString s = spec.trimmed();
    if (const QString word = byWordSpec(s); !word.isEmpty())
        return word;
    const QColor c(s);
    if (!c.isValid())
        return QStringLiteral("BYBLOCK");
    return c.name(QColor::HexRgb).toUpper();
}

QString normalizedDimLinetypeSpec(const QString& spec)
{
    const QString s = spec.trimmed();
    if (const QString word = byWordSpec(s); !word.isEmpty())
        return word;
    return cadLinetypeToString(cadLinetypeFromDxfName(s)).toUpper();
}

int normalizedDimLineweight(int lineweight)
{
    if (lineweight == -1 || lineweight == -2 || lineweight == -3)
        return lineweight;
    if (lineweight < 0)
        return -2;
    // The standard DXF lineweights, in hundredths of a millimetre.
    static const QList<int> standard = [] {
        QList<int> weights;
        for (double mm : standardDxfLineweightsMm())
            weights.append(static_cast<int>(std::lround(mm * 100.0)));
        return weights;
    }();
    int best = standard.first();
    long long bestDistance = std::llabs(static_cast<long long>(lineweight) - best);
    for (int w : standard) {
        const long long d = std::llabs(static_cast<long long>(lineweight) - w);
        if (d < bestDistance) {
            best = w;
            bestDistance = d;
        }
    }
    return best;
}

void normalizeDimensionLinesArrows(DimensionLinesArrows& value)
{
    value.arrow_size = std::isfinite(value.arrow_size) ? std::max(0.0, value.arrow_size) : 0.75;
    value.dim_line_color = normalizedDimColorSpec(value.dim_line_color);
    value.ext_line_color = normalizedDimColorSpec(value.ext_line_color);
    value.dim_line_lineweight = normalizedDimLineweight(value.dim_line_lineweight);
    value.ext_line_lineweight = normalizedDimLineweight(value.ext_line_lineweight);
    value.dim_line_linetype = normalizedDimLinetypeSpec(value.dim_line_linetype);
    value.ext_line_1_linetype = normalizedDimLinetypeSpec(value.ext_line_1_linetype);
    value.ext_line_2_linetype = normalizedDimLinetypeSpec(value.ext_line_2_linetype);
    if (!(std::isfinite(value.dim_line_extend) && value.dim_line_extend > 0.0))
        value.dim_line_extend = 0.0;
    value.ext_line_fixed_length = std::isfinite(value.ext_line_fixed_length)
                                      ? std::max(0.0, value.ext_line_fixed_length)
                                      : 1.0;
}

void normalizeDimensionTextUnits(DimensionTextUnits& value)
{
    value.text_font = value.text_font.trimmed().left(128);
    if (value.text_font.isEmpty())
        value.text_font = QStringLiteral("Arial");
    value.text_color = normalizedDimColorSpec(value.text_color);
    value.unit_decimals = value.unit_decimals < 0 ? -1 : std::min(value.unit_decimals, 8);
    value.decimal_separator =
        value.decimal_separator.trimmed() == u"," ? QStringLiteral(",") : QStringLiteral(".");
    value.prefix = value.prefix.left(64);
    value.suffix = value.suffix.left(64);
    if (!(std::isfinite(value.round_off) && value.round_off > 0.0))
        value.round_off = 0.0;
    if (!(std::isfinite(value.measurement_scale) && value.measurement_scale > 0.0))
        value.measurement_scale = 1.0;
}

} // namespace Corva
