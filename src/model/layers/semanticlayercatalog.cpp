#include "model/layers/semanticlayercatalog.h"

namespace Corva {

const QList<SemanticLayerCatalogRow>& semanticLayerCatalogData()
{
    static const QList<SemanticLayerCatalogRow> rows = {
        {QStringLiteral("vertex_markers"), QStringLiteral("Vertices"), QStringLiteral("circulos")},
        {QStringLiteral("vertex_labels"), QStringLiteral("Etiquetas de vertices"),
         QStringLiteral("vertices")},
        {QStringLiteral("distance_labels"), QStringLiteral("Etiquetas de distancias"),
         QStringLiteral("distancias")},
        {QStringLiteral("bearing_labels"), QStringLiteral("Etiquetas de rumbo"),
         QStringLiteral("rumbos")},
        {QStringLiteral("angle_labels"), QString::fromUtf8("Ángulos internos"),
         QStringLiteral("angulos")},
        {QStringLiteral("lot_name_labels"), QStringLiteral("Etiqueta central"),
         QStringLiteral("nombre_lote")},
        {QStringLiteral("owner_labels"), QStringLiteral("Propietario"),
         QStringLiteral("propietario")},
        {QStringLiteral("area_labels"), QStringLiteral("Area"), QStringLiteral("area")},
        {QStringLiteral("perimeter_labels"), QStringLiteral("Perimetro"),
         QStringLiteral("perimetro")},
        {QStringLiteral("centroid_marker"), QStringLiteral("Centroide"),
         QStringLiteral("centroide")},
        {QStringLiteral("centroid_text"), QStringLiteral("Centroide texto"),
         QStringLiteral("centroide_etiqueta")},
    };
    return rows;
}

QStringList semanticLayerKeys()
{
    QStringList keys;
    keys.reserve(semanticLayerCatalogData().size());
    for (const SemanticLayerCatalogRow& row : semanticLayerCatalogData())
        keys.append(row.key);
    return keys;
}

QString normalizedSemanticLayerKey(const QString& text)
{
    const QString key = text.trimmed().toLower();
    for (const SemanticLayerCatalogRow& row : semanticLayerCatalogData()) {
        if (row.key == key)
            return key;
    }
    return QString();
}

} // namespace Corva
