#include "dxf/write/dims/dxfdimstyle.h"

#include "dxf/write/dxfpairs.h"
#include "model/entities/dimension/dimensiongroupjson.h"
#include "model/entities/cadlinetype.h"
#include "model/entities/dimension/dimensionnormalize.h"
#include "model/file/jsonfieldreaders.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

constexpr int kMaxDimStyleNameLength = 255;

double positiveScale(double s)
{
    return (std::isfinite(s) && s > 0.0) ? s : 1.0;
}

const DimXdataItem* findCode(const QList<DimXdataItem>& items, int code)
{
    for (const DimXdataItem& item : items) {
        if (item.varCode == code)
            return &item;
    }
    return nullptr;
}

// Colour of a part from its colour text, with the by-block colour given.
void applyDimColor(DimPartDxfStyle& style, const QString& colorText, int byBlockAci,
                   const QColor& byBlockColor)
{
    const QString spec = normalizedDimColorSpec(colorText);
    if (spec == QLatin1StringView("BYLAYER")) {
        style.aciColor = 256;
    } else if (spec == QLatin1StringView("BYBLOCK")) {
        style.aciColor = byBlockAci;
        style.trueColor = byBlockColor;
    } else {
        style.trueColor = QColor::fromString(spec);
    }
}

} // namespace

bool DimXdataItem::sameValue(const DimXdataItem& other) const
{
    if (valueCode != other.valueCode)
        return false;
    switch (valueCode) {
    case 1040:
        return std::abs(realValue - other.realValue)
               <= std::max({std::abs(realValue), 1.0, std::abs(other.realValue)}) * 1e-9;
    case 1070:
        return intValue == other.intValue;
    case 1005:
        return textValue.compare(other.textValue, Qt::CaseInsensitive) == 0;
    default:
        return textValue == other.textValue;
    }
}

bool isDimArrowBlockCode(int code)
{
    return code == 173 || code == 342 || code == 343 || code == 344;
}

int dimColorSpecAci(const QString& colorText)
{
    const QString spec = normalizedDimColorSpec(colorText);
    if (spec == QLatin1StringView("BYBLOCK"))
        return 0;
    if (spec == QLatin1StringView("BYLAYER"))
        return 256;
    return rgbToNearestAci(QColor::fromString(spec));
}

QList<DimXdataItem> dimensionLinesArrowsXdata(const DimensionLinesArrows& la,
                                              const DimArrowBlockFn& arrowBlock)
{
    QList<DimXdataItem> items;
    const bool differ = la.arrow_1 != la.arrow_2;
    items.append(DimXdataItem::realItem(41, la.arrow_size));
    items.append(DimXdataItem::realItem(142, 0.0));
    items.append(DimXdataItem::intItem(173, differ ? 1 : 0));
    if (arrowBlock) {
        if (!differ) {
            const QString h = arrowBlock(la.arrow_1);
            if (!h.isEmpty())
                items.append(DimXdataItem::handleItem(342, h));
        } else {
            const QString h1 = arrowBlock(la.arrow_1);
            const QString h2 = arrowBlock(la.arrow_2);
            if (!h1.isEmpty())
                items.append(DimXdataItem::handleItem(343, h1));
            if (!h2.isEmpty())
                items.append(DimXdataItem::handleItem(344, h2));
        }
    }
    items.append(DimXdataItem::realItem(46, la.dim_line_extend));
    items.append(DimXdataItem::intItem(176, dimColorSpecAci(la.dim_line_color)));
    items.append(DimXdataItem::intItem(177, dimColorSpecAci(la.ext_line_color)));
    items.append(DimXdataItem::intItem(371, la.dim_line_lineweight));
    items.append(DimXdataItem::intItem(372, la.ext_line_lineweight));
    items.append(DimXdataItem::intItem(290, la.ext_line_fixed ? 1 : 0));
    items.append(DimXdataItem::realItem(49, la.ext_line_fixed_length));
    return items;
}

QList<DimXdataItem> dimensionTextUnitsXdata(const DimensionTextUnits& tu, int decimals)
{
    QList<DimXdataItem> items;
    items.append(DimXdataItem::intItem(77, tu.text_vertical));
    items.append(DimXdataItem::intItem(178, dimColorSpecAci(tu.text_color)));
    items.append(DimXdataItem::intItem(271, std::clamp(decimals, 0, 8)));
    items.append(DimXdataItem::intItem(278, tu.decimal_separator == QLatin1StringView(",") ? 44 : 46));
    items.append(DimXdataItem::realItem(45, tu.round_off));
    items.append(DimXdataItem::realItem(144, tu.measurement_scale));
    items.append(DimXdataItem::intItem(78, 4 * (tu.suppress_leading_zeros ? 1 : 0)
                                               + 8 * (tu.suppress_trailing_zeros ? 1 : 0)));
    if (!tu.prefix.isEmpty() || !tu.suffix.isEmpty())
        items.append(DimXdataItem::textItem(3, tu.prefix + QStringLiteral("<>") + tu.suffix));
    return items;
}

QList<DimXdataItem> dimStyleOverrideItems(const QList<DimXdataItem>& ownItems,
                                          const QList<DimXdataItem>& styleItems,
                                          const QString& closedFilledHandle)
{
    bool arrowsDiffer = false;
    for (int code : {173, 342, 343, 344}) {
        const DimXdataItem* own = findCode(ownItems, code);
        const DimXdataItem* styled = findCode(styleItems, code);
        if (bool(own) != bool(styled) || (own && !own->sameValue(*styled)))
            arrowsDiffer = true;
    }
    QList<DimXdataItem> out;
    for (const DimXdataItem& item : ownItems) {
        if (isDimArrowBlockCode(item.varCode)) {
            if (arrowsDiffer)
                out.append(item);
            continue;
        }
        const DimXdataItem* styled = findCode(styleItems, item.varCode);
        if (!styled || !item.sameValue(*styled))
            out.append(item);
    }
    if (arrowsDiffer && !closedFilledHandle.isEmpty() && !styleItems.isEmpty()) {
        bool styleHasBlock = false;
        for (int code : {342, 343, 344}) {
            const DimXdataItem* styled = findCode(styleItems, code);
            if (styled && styled->textValue != QLatin1StringView("0"))
                styleHasBlock = true;
        }
        if (styleHasBlock) {
            for (DimXdataItem& item : out) {
                if (isDimArrowBlockCode(item.varCode) && item.valueCode == 1005
                    && item.textValue == QLatin1StringView("0"))
                    item.textValue = closedFilledHandle;
            }
        }
    }
    return out;
}

DimPartDxfStyle dimPartDxfStyle(const DimensionLinesArrows& la, DimPart part, int byBlockAci,
                                const QColor& byBlockColor)
{
    DimPartDxfStyle style;
    const bool dimLine = part == DimPart::DimLine1 || part == DimPart::DimLine2
                         || part == DimPart::Arrow1 || part == DimPart::Arrow2;
    applyDimColor(style, dimLine ? la.dim_line_color : la.ext_line_color, byBlockAci, byBlockColor);
    const int lineweight = dimLine ? la.dim_line_lineweight : la.ext_line_lineweight;
    if (lineweight >= 0)
        style.lineweightCode = lineweight;
    QString linetype;
    switch (part) {
    case DimPart::DimLine1:
    case DimPart::DimLine2:
        linetype = la.dim_line_linetype;
        break;
    case DimPart::ExtLine1:
        linetype = la.ext_line_1_linetype;
        break;
    case DimPart::ExtLine2:
        linetype = la.ext_line_2_linetype;
        break;
    default:
        return style; // arrows have no linetype
    }
    const QString spec = normalizedDimLinetypeSpec(linetype);
    if (spec != QLatin1StringView("BYBLOCK") && spec != QLatin1StringView("BYLAYER"))
        style.linetypeName = cadLinetypeToString(cadLinetypeFromDxfName(spec));
    return style;
}

DimPartDxfStyle dimTextDxfStyle(const DimensionTextUnits& tu, int byBlockAci,
                                const QColor& byBlockColor)
{
    DimPartDxfStyle style;
    applyDimColor(style, tu.text_color, byBlockAci, byBlockColor);
    return style;
}

DimStyleExport readDimStyleExportJson(const QJsonObject& dimension, int defaultDecimals)
{
    DimStyleExport out;
    const QJsonObject style = FileRead::object(dimension, QStringLiteral("dimension_style"));
    const QString name = FileRead::string(style, QStringLiteral("name")).trimmed();
    if (style.isEmpty() || name.isEmpty()) {
        out.vars.precision = defaultDecimals;
        return out;
    }
    out.valid = true;
    out.name = dimStyleDxfName(name);
    out.overallScale = positiveScale(FileRead::number(style, QStringLiteral("overall_scale"), 1.0));
    DimStyleExportVars& v = out.vars;
    v.textHeight = std::max(0.2, FileRead::number(style, QStringLiteral("text_height"), 2.5));
    v.textGap = std::max(0.0, FileRead::number(style, QStringLiteral("text_offset"), 0.625));
    v.extensionOffset = std::max(0.0, FileRead::number(style, QStringLiteral("extension_offset"), 0.625));
    v.extensionExtend = std::max(0.0, FileRead::number(style, QStringLiteral("extension_extend"), 1.25));
    v.suppressExtensionLine1 = FileRead::boolean(style, QStringLiteral("suppress_extension_line_1"), false);
    v.suppressExtensionLine2 = FileRead::boolean(style, QStringLiteral("suppress_extension_line_2"), false);
    v.suppressDimensionLine1 = FileRead::boolean(style, QStringLiteral("suppress_dimension_line_1"), false);
    v.suppressDimensionLine2 = FileRead::boolean(style, QStringLiteral("suppress_dimension_line_2"), false);
    v.linesArrows = readDimensionLinesArrowsJson(style, DimensionLinesArrows{});
    v.textUnits = readDimensionTextUnitsJson(style, DimensionTextUnits{});
    v.precision = v.textUnits.unit_decimals >= 0 ? v.textUnits.unit_decimals : defaultDecimals;
    return out;
}

QString dimStyleDxfName(const QString& name)
{
    static const QString refused = QStringLiteral("<>/\\\":;?*|=,`");
    QString out = name.trimmed();
    for (QChar& c : out) {
        if (c.unicode() < 32 || refused.contains(c))
            c = u'_';
    }
    if (out.size() > kMaxDimStyleNameLength) {
        qsizetype cut = kMaxDimStyleNameLength;
        if (out.at(cut - 1).isHighSurrogate())
            --cut;
        out.truncate(cut);
    }
    if (out.isEmpty())
        out = QStringLiteral("Estilo");
    for (const char* reserved : {"Standard", "EstiloCotaCorvantis", "EstiloAnguloCorvantis"}) {
        if (out.compare(QLatin1StringView(reserved), Qt::CaseInsensitive) == 0) {
            out += QStringLiteral(" (CV)");
            break;
        }
    }
    return out;
}

QList<DimXdataItem> dimStyleExportItems(const DimStyleExportVars& vars, double overallScale,
                                        const DimArrowBlockFn& arrowBlock)
{
    const double s = positiveScale(overallScale);
    QList<DimXdataItem> items;
    items.append(DimXdataItem::realItem(40, s));
    DimensionLinesArrows la = vars.linesArrows;
    la.arrow_size /= s;
    la.dim_line_extend /= s;
    la.ext_line_fixed_length /= s;
    // The style lists every arrow: "0" stands for the arrow without a block.
    items += dimensionLinesArrowsXdata(la, [&arrowBlock](DimArrowKind kind) {
        const QString h = arrowBlock ? arrowBlock(kind) : QString();
        return h.isEmpty() ? QStringLiteral("0") : h;
    });
    items.append(DimXdataItem::realItem(42, vars.extensionOffset / s));
    items.append(DimXdataItem::realItem(44, vars.extensionExtend / s));
    items.append(DimXdataItem::realItem(140, vars.textHeight / s));
    items.append(DimXdataItem::realItem(147, vars.textGap / s));
    items.append(DimXdataItem::intItem(75, vars.suppressExtensionLine1 ? 1 : 0));
    items.append(DimXdataItem::intItem(76, vars.suppressExtensionLine2 ? 1 : 0));
    items.append(DimXdataItem::intItem(281, vars.suppressDimensionLine1 ? 1 : 0));
    items.append(DimXdataItem::intItem(282, vars.suppressDimensionLine2 ? 1 : 0));
    items += dimensionTextUnitsXdata(vars.textUnits, vars.precision);
    if (!findCode(items, 3))
        items.append(DimXdataItem::textItem(3, QString()));
    if (!vars.textStyleHandle.isEmpty())
        items.append(DimXdataItem::handleItem(340, vars.textStyleHandle));
    return items;
}

} // namespace Corva
