#include "dxf/write/export/exportlayers.h"

#include "dxf/write/dxflayername.h"
#include "dxf/write/dxfpairs.h"
#include "model/format/formatconfig.h"

#include <cmath>

QString physicalLayerVisibilityKey(const QString& layer)
{
    return Corva::normalizedDxfLayerName(layer).toCaseFolded();
}

QHash<QString, bool> buildPhysicalLayerVisibility(const QJsonObject& payload)
{
    QHash<QString, bool> map;
    for (const QJsonValue& v : payload.value(QLatin1StringView("project_layers")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString name = o.value(QLatin1StringView("name")).toString().trimmed();
        if (name.isEmpty())
            continue;
        map.insert(physicalLayerVisibilityKey(name), o.value(QLatin1StringView("visible")).toBool(true));
    }
    return map;
}

QHash<QString, int> buildHiddenLayerState(const QJsonObject& payload)
{
    QHash<QString, int> state;
    for (const char* member : {"project_layers", "paper_layers"}) {
        for (const QJsonValue& v : payload.value(QLatin1StringView(member)).toArray()) {
            const QJsonObject o = v.toObject();
            const QString key = physicalLayerVisibilityKey(o.value(QLatin1StringView("name")).toString());
            if (key.isEmpty())
                continue;
            if (o.value(QLatin1StringView("visible")).toBool(true))
                state.remove(key);
            else
                state.insert(key, o.value(QLatin1StringView("cad_frozen")).toBool(false) ? 2 : 1);
        }
    }
    return state;
}

QJsonArray elementsIntersectingPaper(const QJsonArray& elements, const QRectF& paper)
{
    QJsonArray out;
    for (const QJsonValue& v : elements) {
        if (!v.isObject()) {
            out.append(v);
            continue;
        }
        const QJsonObject e = v.toObject();
        const QRectF r(e.value(QLatin1StringView("x")).toDouble(0), e.value(QLatin1StringView("y")).toDouble(0),
                       std::max(e.value(QLatin1StringView("width")).toDouble(0), 0.000001),
                       std::max(e.value(QLatin1StringView("height")).toDouble(0), 0.000001));
        if (r.intersects(paper))
            out.append(v);
    }
    return out;
}

bool shouldExportPaperLayerDefinition(const QString& layer, const QSet<QString>& exportedLayers)
{
    const QString name = Corva::normalizedDxfLayerName(layer);
    return name == QLatin1StringView("Default") || exportedLayers.contains(name);
}

int snapDxfLineWeightCode(int lineweight)
{
    // The same nearest-code rule as the layout exporter's.
    return Corva::layoutDxfLineweightCode(lineweight);
}

int modelPhysicalLayerLineWeightCode(const QHash<QString, double>& strokeWidthsMm, const QString& layer)
{
    const double mm = strokeWidthsMm.value(Corva::normalizedDxfLayerName(layer), 0.0);
    if (!(mm > 0) || !std::isfinite(mm))
        return -1;
    return snapDxfLineWeightCode(int(std::min(mm * 100 + 0.5, 1e6)));
}

namespace Corva {

QString cdtCoordinateOrder(const QJsonObject& settings, const QString& fallback)
{
    const QString order = settings.value(QLatin1StringView("orden_coordenadas"))
                              .toString(settings.value(QLatin1StringView("coordinate_order")).toString(fallback));
    return normalizedCdtCoordinateOrder(order, fallback);
}

} // namespace Corva
