// Dimension styles of the project: seeding and repair of the
// style list, applying a style to a dimension, its overrides and the propagation of an edited
// style into the dimensions that follow it.

#include "model/project/project.h"

#include "model/entities/dimension/dimensionstyledefaults.h"
#include "model/layers/layername.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

bool numbersEqual(double a, double b)
{
    return std::abs(a - b) <= std::max(std::max(std::abs(a), 1.0), std::abs(b)) * 1e-9;
}

bool textsEqual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

DimensionData referenceDimension(const DimensionStyleData& style)
{
    DimensionData d;
    Project::applyDimensionStyleTo(d, style, false);
    return d;
}

double scaleOf(const DimensionStyleData& s)
{
    return (std::isfinite(s.overall_scale) && s.overall_scale > 0.0) ? s.overall_scale : 1.0;
}

} // namespace

void Project::ensureDefaultDimensionStyles()
{
    if (cotas_styles.isEmpty()) {
        cotas_styles.append(makeDefaultDimensionStyle(false));
        cotas_styles.append(makeDefaultDimensionStyle(true));
        cotas_default_style_id = cotas_styles.first().id;
    }
    QSet<QString> taken;
    // Per lower-cased base id, the first counter not yet known to be taken: every counter below
    // it was found taken before, and ids are never released, so the search resumes there. A
    // file with thousands of equal ids stays linear instead of quadratic.
    QHash<QString, qsizetype> nextCounter;
    for (qsizetype i = 0; i < cotas_styles.size(); ++i) {
        DimensionStyleData& style = cotas_styles[i];
        normalizeDimensionStyle(style, static_cast<int>(i));
        const QString base = style.id;
        const QString baseKey = base.toLower();
        QString candidate = base;
        if (taken.contains(candidate.toLower())) {
            qsizetype counter = nextCounter.value(baseKey, 2);
            candidate = QStringLiteral("%1_%2").arg(base).arg(counter);
            while (taken.contains(candidate.toLower()))
                candidate = QStringLiteral("%1_%2").arg(base).arg(++counter);
            nextCounter.insert(baseKey, counter + 1);
        }
        style.id = candidate;
        taken.insert(candidate.toLower());
    }
    const bool defaultFound =
        std::any_of(cotas_styles.cbegin(), cotas_styles.cend(),
                    [&](const DimensionStyleData& s) { return s.id == cotas_default_style_id; });
    if (!defaultFound)
        cotas_default_style_id = cotas_styles.first().id;
}

void Project::setDefaultDimensionStyleId(const QString& id)
{
    cotas_default_style_id = id.trimmed();
    ensureDefaultDimensionStyles();
}

DimensionStyleData Project::defaultDimensionStyle() const
{
    for (const DimensionStyleData& style : cotas_styles) {
        DimensionStyleData copy = style;
        normalizeDimensionStyle(copy, 0);
        if (copy.id == cotas_default_style_id)
            return copy;
    }
    return makeDefaultDimensionStyle(false);
}

const DimensionStyleData* Project::dimensionStyleById(const QString& id) const
{
    if (id.trimmed().isEmpty())
        return nullptr;
    for (const DimensionStyleData& style : cotas_styles) {
        if (style.id == id)
            return &style;
    }
    return nullptr;
}

int Project::dimensionStyleUsageCount(const QString& id) const
{
    if (id.trimmed().isEmpty())
        return 0;
    int count = 0;
    for (const DimensionData& d : cotas_data) {
        if (d.style_id == id)
            ++count;
    }
    return count;
}

void Project::applyDimensionStyleTo(DimensionData& dimension, const DimensionStyleData& style,
                                    bool keepOwnLayer)
{
    DimensionStyleData s = style;
    normalizeDimensionStyle(s, 0);
    const double k = s.overall_scale;
    dimension.text_height = s.text_height * k;
    dimension.text_offset = s.text_offset * k;
    dimension.extension_offset = s.extension_offset * k;
    dimension.extension_extend = s.extension_extend * k;
    dimension.lines_arrows = s.lines_arrows;
    dimension.lines_arrows.arrow_size *= k;
    dimension.lines_arrows.dim_line_extend *= k;
    dimension.lines_arrows.ext_line_fixed_length *= k;
    dimension.text_units = s.text_units;
    dimension.text_only = s.text_only;
    dimension.suppress_extension_line_1 = s.suppress_extension_line_1;
    dimension.suppress_extension_line_2 = s.suppress_extension_line_2;
    dimension.suppress_dimension_line_1 = s.suppress_dimension_line_1;
    dimension.suppress_dimension_line_2 = s.suppress_dimension_line_2;
    dimension.color_hex = s.color_hex;
    dimension.style_id = s.id;
    if (!keepOwnLayer) {
        dimension.layer = s.layer;
    } else {
        const QString own = dimension.layer.trimmed();
        if (own.isEmpty() || dimension.layer == u"0")
            dimension.layer = s.layer;
    }
}

QStringList Project::dimensionStyleOverrideKeys(const DimensionData& d,
                                                const DimensionStyleData& style)
{
    const DimensionData r = referenceDimension(style);
    const DimensionLinesArrows& la = d.lines_arrows;
    const DimensionLinesArrows& ra = r.lines_arrows;
    const DimensionTextUnits& lt = d.text_units;
    const DimensionTextUnits& rt = r.text_units;
    QStringList keys;
    auto num = [&](const char* key, double a, double b) {
        if (!numbersEqual(a, b))
            keys.append(QLatin1String(key));
    };
    auto text = [&](const char* key, const QString& a, const QString& b) {
        if (!textsEqual(a, b))
            keys.append(QLatin1String(key));
    };
    auto same = [&](const char* key, auto a, auto b) {
        if (a != b)
            keys.append(QLatin1String(key));
    };
    num("text_height", d.text_height, r.text_height);
    num("text_offset", d.text_offset, r.text_offset);
    num("extension_offset", d.extension_offset, r.extension_offset);
    num("extension_extend", d.extension_extend, r.extension_extend);
    text("color", d.color_hex, r.color_hex);
    same("text_only", d.text_only, r.text_only);
    same("suppress_extension_line_1", d.suppress_extension_line_1, r.suppress_extension_line_1);
    same("suppress_extension_line_2", d.suppress_extension_line_2, r.suppress_extension_line_2);
    same("suppress_dimension_line_1", d.suppress_dimension_line_1, r.suppress_dimension_line_1);
    same("suppress_dimension_line_2", d.suppress_dimension_line_2, r.suppress_dimension_line_2);
    same("arrow_1", la.arrow_1, ra.arrow_1);
    same("arrow_2", la.arrow_2, ra.arrow_2);
    num("arrow_size", la.arrow_size, ra.arrow_size);
    text("dim_line_color", la.dim_line_color, ra.dim_line_color);
    text("ext_line_color", la.ext_line_color, ra.ext_line_color);
    same("dim_line_weight", la.dim_line_lineweight, ra.dim_line_lineweight);
    same("ext_line_weight", la.ext_line_lineweight, ra.ext_line_lineweight);
    text("dim_line_linetype", la.dim_line_linetype, ra.dim_line_linetype);
    text("ext_line_1_linetype", la.ext_line_1_linetype, ra.ext_line_1_linetype);
    text("ext_line_2_linetype", la.ext_line_2_linetype, ra.ext_line_2_linetype);
    num("dim_line_extend", la.dim_line_extend, ra.dim_line_extend);
    same("ext_line_fixed", la.ext_line_fixed, ra.ext_line_fixed);
    num("ext_line_fixed_length", la.ext_line_fixed_length, ra.ext_line_fixed_length);
    text("text_font", lt.text_font, rt.text_font);
    text("text_color", lt.text_color, rt.text_color);
    same("text_vertical", lt.text_vertical, rt.text_vertical);
    same("unit_decimals", lt.unit_decimals, rt.unit_decimals);
    text("decimal_separator", lt.decimal_separator, rt.decimal_separator);
    text("prefix", lt.prefix, rt.prefix);
    text("suffix", lt.suffix, rt.suffix);
    num("round_off", lt.round_off, rt.round_off);
    num("measurement_scale", lt.measurement_scale, rt.measurement_scale);
    same("suppress_leading_zeros", lt.suppress_leading_zeros, rt.suppress_leading_zeros);
    same("suppress_trailing_zeros", lt.suppress_trailing_zeros, rt.suppress_trailing_zeros);
    return keys;
}

bool Project::clearDimensionStyleOverrides(DimensionData& dimension) const
{
    if (dimension.style_id.trimmed().isEmpty())
        return false;
    const DimensionStyleData* style = dimensionStyleById(dimension.style_id);
    if (!style)
        return false;
    applyDimensionStyleTo(dimension, *style, true);
    return true;
}

namespace {

// Carries one field of a dimension from the before-reference to the after-reference.
class StyleFieldCarrier
{
public:
    explicit StyleFieldCarrier(double ratio) : m_ratio(ratio) {}

    // Scaled sizes: follow the style when equal to it, else scale an override by the ratio.
    void scaled(double& value, double before, double after)
    {
        if (numbersEqual(value, before)) {
            assign(value, after);
        } else if (m_ratio != 1.0) {
            value *= m_ratio;
            m_changed = true;
        }
    }
    void number(double& value, double before, double after)
    {
        if (numbersEqual(value, before))
            assign(value, after);
    }
    void text(QString& value, const QString& before, const QString& after)
    {
        if (textsEqual(value, before) && value != after) {
            value = after;
            m_changed = true;
        }
    }
    template <typename T>
    void exact(T& value, T before, T after)
    {
        if (value == before)
            assign(value, after);
    }

    bool changed() const { return m_changed; }

private:
    template <typename T>
    void assign(T& value, const T& after)
    {
        if (!(value == after)) {
            value = after;
            m_changed = true;
        }
    }

    double m_ratio = 1.0;
    bool m_changed = false;
};

} // namespace

int Project::propagateDimensionStyleChange(const DimensionStyleData& before,
                                           const DimensionStyleData& after)
{
    DimensionStyleData b = before;
    DimensionStyleData a = after;
    normalizeDimensionStyle(b, 0);
    normalizeDimensionStyle(a, 0);
    const DimensionData rb = referenceDimension(b);
    const DimensionData ra = referenceDimension(a);
    double ratio = scaleOf(after) / scaleOf(before);
    if (std::abs(ratio - 1.0) <= 1e-12)
        ratio = 1.0;

    int changedCount = 0;
    for (qsizetype i = 0; i < cotas_data.size(); ++i) {
        if (cotas_data.at(i).style_id != a.id)
            continue;
        DimensionData d = cotas_data.at(i);
        StyleFieldCarrier c(ratio);
        c.scaled(d.text_height, rb.text_height, ra.text_height);
        c.scaled(d.text_offset, rb.text_offset, ra.text_offset);
        c.scaled(d.extension_offset, rb.extension_offset, ra.extension_offset);
        c.scaled(d.extension_extend, rb.extension_extend, ra.extension_extend);
        DimensionLinesArrows& la = d.lines_arrows;
        const DimensionLinesArrows& ba = rb.lines_arrows;
        const DimensionLinesArrows& aa = ra.lines_arrows;
        c.scaled(la.arrow_size, ba.arrow_size, aa.arrow_size);
        c.scaled(la.dim_line_extend, ba.dim_line_extend, aa.dim_line_extend);
        c.scaled(la.ext_line_fixed_length, ba.ext_line_fixed_length, aa.ext_line_fixed_length);
        DimensionTextUnits& lt = d.text_units;
        const DimensionTextUnits& bt = rb.text_units;
        const DimensionTextUnits& at = ra.text_units;
        c.number(lt.round_off, bt.round_off, at.round_off);
        c.number(lt.measurement_scale, bt.measurement_scale, at.measurement_scale);
        c.text(d.color_hex, rb.color_hex, ra.color_hex);
        c.text(la.dim_line_color, ba.dim_line_color, aa.dim_line_color);
        c.text(la.ext_line_color, ba.ext_line_color, aa.ext_line_color);
        c.text(la.dim_line_linetype, ba.dim_line_linetype, aa.dim_line_linetype);
        c.text(la.ext_line_1_linetype, ba.ext_line_1_linetype, aa.ext_line_1_linetype);
        c.text(la.ext_line_2_linetype, ba.ext_line_2_linetype, aa.ext_line_2_linetype);
        c.text(lt.text_font, bt.text_font, at.text_font);
        c.text(lt.text_color, bt.text_color, at.text_color);
        c.text(lt.decimal_separator, bt.decimal_separator, at.decimal_separator);
        c.text(lt.prefix, bt.prefix, at.prefix);
        c.text(lt.suffix, bt.suffix, at.suffix);
        c.exact(d.text_only, rb.text_only, ra.text_only);
        c.exact(d.suppress_extension_line_1, rb.suppress_extension_line_1,
                ra.suppress_extension_line_1);
        c.exact(d.suppress_extension_line_2, rb.suppress_extension_line_2,
                ra.suppress_extension_line_2);
        c.exact(d.suppress_dimension_line_1, rb.suppress_dimension_line_1,
                ra.suppress_dimension_line_1);
        c.exact(d.suppress_dimension_line_2, rb.suppress_dimension_line_2,
                ra.suppress_dimension_line_2);
        c.exact(la.ext_line_fixed, ba.ext_line_fixed, aa.ext_line_fixed);
        c.exact(lt.suppress_leading_zeros, bt.suppress_leading_zeros, at.suppress_leading_zeros);
        c.exact(lt.suppress_trailing_zeros, bt.suppress_trailing_zeros, at.suppress_trailing_zeros);
        c.exact(la.arrow_1, ba.arrow_1, aa.arrow_1);
        c.exact(la.arrow_2, ba.arrow_2, aa.arrow_2);
        c.exact(la.dim_line_lineweight, ba.dim_line_lineweight, aa.dim_line_lineweight);
        c.exact(la.ext_line_lineweight, ba.ext_line_lineweight, aa.ext_line_lineweight);
        c.exact(lt.text_vertical, bt.text_vertical, at.text_vertical);
        c.exact(lt.unit_decimals, bt.unit_decimals, at.unit_decimals);
        if (c.changed()) {
            cotas_data[i] = d;
            ++changedCount;
        }
    }
    if (changedCount > 0)
        markChanged();
    return changedCount;
}

DimensionData Project::dimensionPrototypeFromDefaultStyle(const QString& layerName) const
{
    DimensionData d;
    applyDimensionStyleTo(d, defaultDimensionStyle(), false);
    const QString trimmed = layerName.trimmed();
    const QString canonical = canonicalPhysicalLayerName(trimmed);
    if (!trimmed.isEmpty() && canonical != u"0")
        d.layer = canonical;
    return d;
}

} // namespace Corva
