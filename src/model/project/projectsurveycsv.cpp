// Survey-point CSV column layouts remembered per layer. Keys are canonical layer names with
// their letter case; lookups and clearing compare them ignoring case.

#include "model/layers/layername.h"
#include "model/project/project.h"

namespace Corva {

namespace {

bool sameLayerName(const QString& storedKey, const QString& canonical)
{
    return QString::compare(canonicalPhysicalLayerName(storedKey), canonical,
                            Qt::CaseInsensitive) == 0;
}

} // namespace

SurveyCsvSchema Project::surveyCsvSchemaForLayer(const QString& layerName) const
{
    const QString canonical = canonicalPhysicalLayerName(layerName);
    for (auto it = puntos_csv_schemas_by_layer.constBegin();
         it != puntos_csv_schemas_by_layer.constEnd(); ++it) {
        if (sameLayerName(it.key(), canonical)) {
            return it.value();
        }
    }
    return SurveyCsvSchema();
}

void Project::setSurveyCsvSchemaForLayer(const QString& layerName, const SurveyCsvSchema& schema)
{
    if (schema.column_order.isEmpty()) {
        clearSurveyCsvSchemaForLayer(layerName);
        return;
    }
    puntos_csv_schemas_by_layer.insert(canonicalPhysicalLayerName(layerName), schema);
}

void Project::clearSurveyCsvSchemaForLayer(const QString& layerName)
{
    const QString canonical = canonicalPhysicalLayerName(layerName);
    for (auto it = puntos_csv_schemas_by_layer.begin(); it != puntos_csv_schemas_by_layer.end();) {
        if (sameLayerName(it.key(), canonical)) {
            it = puntos_csv_schemas_by_layer.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Corva
