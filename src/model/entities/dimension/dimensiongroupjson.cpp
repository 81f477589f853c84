#include "model/entities/dimension/dimensiongroupjson.h"

#include "model/entities/dimension/dimarrowkind.h"

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace Corva {

namespace {

QString arrowToken(DimArrowKind kind)
{
    for (const DimArrowCatalogEntry& e : dimArrowCatalog()) {
        if (e.kind == kind)
            return e.token;
    }
    return QStringLiteral("oblique");
}

bool readArrow(const QJsonValue& v, DimArrowKind& out)
{
    if (v.isString()) {
        const QString t = v.toString().trimmed();
        for (const DimArrowCatalogEntry& e : dimArrowCatalog()) {
            if (t.compare(e.token, Qt::CaseInsensitive) == 0) {
                out = e.kind;
                return true;
            }
        }
        return false;
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::floor(d) == d && d >= 0 && d <= 19) {
            out = DimArrowKind(int(d));
            return true;
        }
    }
    return false;
}

void readNumber(const QJsonObject& o, const char* key, double& field)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isDouble() && std::isfinite(v.toDouble()))
        field = v.toDouble();
}

void readInt(const QJsonObject& o, const char* key, int& field)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return;
    const double d = v.toDouble();
    if (std::floor(d) == d && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max())
        field = int(d);
}

void readBool(const QJsonObject& o, const char* key, bool& field)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isBool())
        field = v.toBool();
}

void readString(const QJsonObject& o, const char* key, QString& field)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        field = v.toString();
}

template <typename T>
void put(QJsonObject& o, const char* key, const T& value, const T& def, bool onlyChanged)
{
    if (!onlyChanged || !(value == def))
        o.insert(QLatin1String(key), value);
}

} // namespace

void writeDimensionLinesArrowsJson(QJsonObject& o, const DimensionLinesArrows& v, bool onlyChanged)
{
    const DimensionLinesArrows d;
    if (!onlyChanged || v.arrow_1 != d.arrow_1)
        o.insert(QStringLiteral("arrow_1"), arrowToken(v.arrow_1));
    if (!onlyChanged || v.arrow_2 != d.arrow_2)
        o.insert(QStringLiteral("arrow_2"), arrowToken(v.arrow_2));
    put(o, "arrow_size", v.arrow_size, d.arrow_size, onlyChanged);
    put(o, "dim_line_color", v.dim_line_color, d.dim_line_color, onlyChanged);
    put(o, "ext_line_color", v.ext_line_color, d.ext_line_color, onlyChanged);
    put(o, "dim_line_lineweight", v.dim_line_lineweight, d.dim_line_lineweight, onlyChanged);
    put(o, "ext_line_lineweight", v.ext_line_lineweight, d.ext_line_lineweight, onlyChanged);
    put(o, "dim_line_linetype", v.dim_line_linetype, d.dim_line_linetype, onlyChanged);
    put(o, "ext_line_1_linetype", v.ext_line_1_linetype, d.ext_line_1_linetype, onlyChanged);
    put(o, "ext_line_2_linetype", v.ext_line_2_linetype, d.ext_line_2_linetype, onlyChanged);
    put(o, "dim_line_extend", v.dim_line_extend, d.dim_line_extend, onlyChanged);
    put(o, "ext_line_fixed", v.ext_line_fixed, d.ext_line_fixed, onlyChanged);
    put(o, "ext_line_fixed_length", v.ext_line_fixed_length, d.ext_line_fixed_length, onlyChanged);
}

void writeDimensionTextUnitsJson(QJsonObject& o, const DimensionTextUnits& v, bool onlyChanged)
{
    const DimensionTextUnits d;
    put(o, "text_font", v.text_font, d.text_font, onlyChanged);
    put(o, "text_color", v.text_color, d.text_color, onlyChanged);
    put(o, "text_vertical", v.text_vertical, d.text_vertical, onlyChanged);
    put(o, "unit_decimals", v.unit_decimals, d.unit_decimals, onlyChanged);
    put(o, "decimal_separator", v.decimal_separator, d.decimal_separator, onlyChanged);
    put(o, "measurement_scale", v.measurement_scale, d.measurement_scale, onlyChanged);
    put(o, "prefix", v.prefix, d.prefix, onlyChanged);
    put(o, "suffix", v.suffix, d.suffix, onlyChanged);
    put(o, "round_off", v.round_off, d.round_off, onlyChanged);
    put(o, "suppress_leading_zeros", v.suppress_leading_zeros, d.suppress_leading_zeros,
        onlyChanged);
    put(o, "suppress_trailing_zeros", v.suppress_trailing_zeros, d.suppress_trailing_zeros,
        onlyChanged);
}

DimensionLinesArrows readDimensionLinesArrowsJson(const QJsonObject& o,
                                                  const DimensionLinesArrows& defaults)
{
    DimensionLinesArrows v = defaults;
    DimArrowKind both;
    if (readArrow(o.value(QLatin1String("arrow")), both))
        v.arrow_1 = v.arrow_2 = both;
    readArrow(o.value(QLatin1String("arrow_1")), v.arrow_1);
    readArrow(o.value(QLatin1String("arrow_2")), v.arrow_2);
    if (o.contains(QLatin1String("arrow_size")))
        readNumber(o, "arrow_size", v.arrow_size);
    else
        readNumber(o, "tick_size", v.arrow_size);
    readString(o, "dim_line_color", v.dim_line_color);
    readString(o, "ext_line_color", v.ext_line_color);
    readInt(o, "dim_line_lineweight", v.dim_line_lineweight);
    readInt(o, "ext_line_lineweight", v.ext_line_lineweight);
    readString(o, "dim_line_linetype", v.dim_line_linetype);
    readString(o, "ext_line_1_linetype", v.ext_line_1_linetype);
    readString(o, "ext_line_2_linetype", v.ext_line_2_linetype);
    readNumber(o, "dim_line_extend", v.dim_line_extend);
    readBool(o, "ext_line_fixed", v.ext_line_fixed);
    readNumber(o, "ext_line_fixed_length", v.ext_line_fixed_length);
    return v;
}

DimensionTextUnits readDimensionTextUnitsJson(const QJsonObject& o,
                                              const DimensionTextUnits& defaults)
{
    DimensionTextUnits v = defaults;
    readString(o, "text_font", v.text_font);
    readString(o, "text_color", v.text_color);
    readInt(o, "text_vertical", v.text_vertical);
    readInt(o, "unit_decimals", v.unit_decimals);
    readString(o, "decimal_separator", v.decimal_separator);
    readNumber(o, "measurement_scale", v.measurement_scale);
    readString(o, "prefix", v.prefix);
    readString(o, "suffix", v.suffix);
    readNumber(o, "round_off", v.round_off);
    readBool(o, "suppress_leading_zeros", v.suppress_leading_zeros);
    readBool(o, "suppress_trailing_zeros", v.suppress_trailing_zeros);
    return v;
}

} // namespace Corva
