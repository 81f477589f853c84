#include "dxf/layout/layoutelementvisibility.h"

#include "dxf/write/dxflayername.h"

namespace {

bool visibleFlag(const QJsonObject& element)
{
    return element.value(QStringLiteral("visible")).toBool(true);
}

} // namespace

QJsonObject elementProps(const QJsonObject& element)
{
    return element.value(QStringLiteral("properties")).toObject();
}

QString elementLayer(const QJsonObject& element)
{
    return Corva::normalizedDxfLayerName(element.value(QStringLiteral("layer")).toString());
}

bool elementVisible(const QJsonObject& element, const QHash<QString, bool>& layerVisibility)
{
    if (!visibleFlag(element))
        return false;
    return layerVisibility.value(elementLayer(element), true);
}

bool elementExported(const QJsonObject& element, const QHash<QString, bool>& layerVisibility)
{
    if (elementVisible(element, layerVisibility))
        return true;
    if (!visibleFlag(element))
        return false;
    const QString type = normalizeStorageType(element.value(QStringLiteral("type")).toString());
    return isCadElementType(type) || type == QLatin1StringView("TEXT_STATIC")
           || type == QLatin1StringView("CAD_HATCH") || type == QLatin1StringView("TEXT");
}

void appendLayer(QList<QString>& layers, const QString& name)
{
    const QString n = Corva::normalizedDxfLayerName(name);
    if (!layers.contains(n))
        layers.append(n);
}

QString normalizeStorageType(const QString& type)
{
    QString t = type.trimmed().toUpper();
    t.replace(u'-', u'_');
    t.replace(u' ', u'_');
    return t;
}

bool isCadElementType(const QString& storageType)
{
    static const QSet<QString> types{
        QStringLiteral("CAD_ARC"),     QStringLiteral("CAD_LINE"),      QStringLiteral("CAD_POINT"),
        QStringLiteral("CAD_LEADER"),  QStringLiteral("CAD_SPLINE"),    QStringLiteral("CAD_SQUARE"),
        QStringLiteral("CAD_CIRCLE"),  QStringLiteral("CAD_POLYGON"),   QStringLiteral("CAD_ELLIPSE"),
        QStringLiteral("CAD_WIPEOUT"), QStringLiteral("CAD_POLYLINE"),  QStringLiteral("CAD_TRIANGLE"),
        QStringLiteral("CAD_RECTANGLE")};
    return types.contains(storageType);
}

QHash<QString, bool> layoutPaperLayerVisibility(const QJsonObject& design)
{
    QHash<QString, bool> map;
    const QJsonObject canvasLayers =
        design.value(QStringLiteral("canvas_settings")).toObject().value(QStringLiteral("layers")).toObject();
    for (auto it = canvasLayers.begin(); it != canvasLayers.end(); ++it)
        map.insert(Corva::normalizedDxfLayerName(it.key()), it.value().toBool(true));
    for (const QJsonValue& v : design.value(QStringLiteral("paper_layers")).toArray()) {
        const QJsonObject layer = v.toObject();
        const QString raw = layer.value(QStringLiteral("name")).toString();
        if (raw.trimmed().isEmpty())
            continue;
        map.insert(Corva::normalizedDxfLayerName(raw), layer.value(QStringLiteral("visible")).toBool(true));
    }
    return map;
}

QSet<QString> exportedPaperElementLayers(const QJsonObject& design, const QJsonArray& elements)
{
    const QHash<QString, bool> visibility = layoutPaperLayerVisibility(design);
    QSet<QString> layers;
    for (const QJsonValue& v : elements) {
        const QJsonObject e = v.toObject();
        if (!visibleFlag(e))
            continue;
        if (!visibility.value(elementLayer(e), true) && !elementExported(e, visibility))
            continue;
        layers.insert(elementLayer(e));
    }
    return layers;
}

QSet<QString> exportedPaperElementLayers(const QJsonObject& design)
{
    return exportedPaperElementLayers(design, design.value(QStringLiteral("elements")).toArray());
}
