#include "dxf/write/dxflayerstyles.h"

#include "dxf/write/dxflayername.h"
#include "dxf/write/dxfpairs.h"

#include <QJsonArray>

#include <cmath>

QString dxfLinetypeName(Corva::CadLinetype linetype)
{
    // The same spellings as the program's own linetype keys.
    return Corva::cadLinetypeToString(linetype);
}

namespace {

Corva::CadLinetype lookup(const QHash<QString, Corva::CadLinetype>& map, const QString& layer)
{
    if (map.isEmpty())
        return Corva::CadLinetype::Continuous;
    return map.value(Corva::normalizedDxfLayerName(layer), Corva::CadLinetype::Continuous);
}

} // namespace

Corva::CadLinetype resolvedPaperLayerLinetype(const DxfLayerStyleMaps& context, const QString& layer)
{
    return lookup(context.paperLinetypes, layer);
}

Corva::CadLinetype resolvedPhysicalLayerLinetype(const DxfLayerStyleMaps& context, const QString& layer)
{
    return lookup(context.physicalLinetypes, layer);
}

double resolvedPhysicalLayerLinetypeScale(const DxfLayerStyleMaps& context, const QString& layer)
{
    return context.physicalLinetypeScales.value(Corva::normalizedDxfLayerName(layer), 1.0);
}

int resolvedPhysicalLayerLineWeightCode(const DxfLayerStyleMaps& context, const QString& layer)
{
    const double mm = context.physicalLineweightsMm.value(Corva::normalizedDxfLayerName(layer), 0.0);
    if (!std::isfinite(mm) || mm <= 0.01)
        return -3;
    const double hundredths = std::min(std::floor(mm * 100 + 0.5), 211.0);
    return Corva::layoutDxfLineweightCode(std::clamp(int(hundredths), 0, 211));
}

QHash<QString, QColor> buildPhysicalLayerColors(const QJsonObject& payload)
{
    QHash<QString, QColor> colors;
    for (const QJsonValue& v : payload.value(QLatin1StringView("project_layers")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString name = Corva::normalizedDxfLayerName(o.value(QLatin1StringView("name")).toString());
        const QColor c = QColor::fromString(o.value(QLatin1StringView("color")).toString().trimmed());
        if (!name.isEmpty() && c.isValid())
            colors.insert(name, c);
    }
    return colors;
}

QString modelPolylineDxfLinetype(const DxfLayerStyleMaps& context, const QJsonObject& polyline,
                                 const QString& layer)
{
    const int own = polyline.value(QLatin1StringView("linetype_override")).toInt(-1);
    const Corva::CadLinetype type =
        own < 0 ? resolvedPhysicalLayerLinetype(context, layer) : Corva::CadLinetype(own);
    return dxfLinetypeName(type);
}

double modelPolylineLinetypeScale(const DxfLayerStyleMaps& context, const QJsonObject& polyline,
                                  const QString& layer)
{
    const double own = polyline.value(QLatin1StringView("linetype_scale_override")).toDouble(0.0);
    if (own > 0 && std::isfinite(own))
        return std::clamp(own, 0.05, 100.0);
    return resolvedPhysicalLayerLinetypeScale(context, layer);
}
