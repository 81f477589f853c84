#include "model/layers/layerregistrydefaults.h"

namespace Corva {

namespace {

bool isNamed(const QString& name, QLatin1String wanted)
{
    return name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
}

const QLatin1String kContourIndex("CURVAS_INDICE");
const QLatin1String kContourNormal("CURVAS_NORMALES");

} // namespace

bool isContourIndexLayerName(const QString& name)
{
    return isNamed(name, kContourIndex);
}

bool isContourNormalLayerName(const QString& name)
{
    return isNamed(name, kContourNormal);
}

QColor defaultLayerRegistryColor(const QString& name, const QColor& fallback)
{
    if (isContourIndexLayerName(name))
        return QColor(0xFF, 0xEB, 0x3B);
    if (isContourNormalLayerName(name))
        return QColor(0x4C, 0xAF, 0x50);
    return fallback;
}

void seedContourLayerStyle(LayerDef& layer)
{
    if (isContourIndexLayerName(layer.name)) {
        if (!layer.color.isValid())
            layer.color = QColor(0xFF, 0xEB, 0x3B);
        if (layer.stroke_width <= 0.01)
            layer.stroke_width = 0.4;
    } else if (isContourNormalLayerName(layer.name)) {
        if (!layer.color.isValid())
            layer.color = QColor(0x4C, 0xAF, 0x50);
        if (layer.stroke_width <= 0.01)
            layer.stroke_width = 0.15;
    }
}

} // namespace Corva
