#include "canvas/entities/canvaslayerlookup.h"

#include "core/guithread.h"
#include "model/layers/semanticlayercatalog.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

QString semanticIndexKey(const QString& host, const QString& key)
{
    return host.toLower() + QLatin1Char('\n') + key.toLower();
}

bool sameSemantic(const SemanticLayerState& s, const QString& host, const QString& key)
{
    return s.host_layer.compare(host, Qt::CaseInsensitive) == 0
           && normalizedSemanticLayerKey(s.key).compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

const LayerDef* CanvasLayerLookup::layerDefinition(const QString& name) const
{
    if (!m_layers)
        return nullptr;
    QString key = name.trimmed();
    if (key.isEmpty())
        key = QStringLiteral("0");
    const QList<LayerDef>& list = *m_layers;
    if (isGuiThread() && !m_layerIndex.matches(list.size(), list.constData())) {
        m_layerIndex.positions.clear();
        m_layerIndex.positions.reserve(list.size());
        for (int i = 0; i < list.size(); ++i)
            m_layerIndex.positions.insert(list[i].name.toLower(), i);
        m_layerIndex.size = list.size();
        m_layerIndex.data = list.constData();
    }
    if (m_layerIndex.matches(list.size(), list.constData())) {
        const auto it = m_layerIndex.positions.constFind(key.toLower());
        if (it != m_layerIndex.positions.constEnd() && it.value() >= 0 && it.value() < list.size())
            return &list[it.value()];
    }
    for (const LayerDef& layer : list)
        if (layer.name.compare(key, Qt::CaseInsensitive) == 0)
            return &layer;
    return nullptr;
}

const SemanticLayerState* CanvasLayerLookup::semanticLayerDefinition(const QString& hostName,
                                                                     const QString& semanticName) const
{
    if (!m_semantic)
        return nullptr;
    const QString key = normalizedSemanticLayerKey(semanticName);
    if (key.isEmpty())
        return nullptr;
    QString host = hostName.trimmed();
    if (host.isEmpty())
        host = QCoreApplication::translate("DrawingCanvas", "Sin capa");
    const QList<SemanticLayerState>& list = *m_semantic;
    const bool gui = isGuiThread();
    if (gui && !m_semanticIndex.matches(list.size(), list.constData())) {
        m_semanticIndex.positions.clear();
        m_semanticIndex.positions.reserve(list.size());
        for (int i = 0; i < list.size(); ++i)
            m_semanticIndex.positions.insert(
                semanticIndexKey(list[i].host_layer.trimmed(), normalizedSemanticLayerKey(list[i].key)), i);
        m_semanticIndex.size = list.size();
        m_semanticIndex.data = list.constData();
    }
    if (m_semanticIndex.matches(list.size(), list.constData())) {
        const auto it = m_semanticIndex.positions.constFind(semanticIndexKey(host, key));
        if (it != m_semanticIndex.positions.constEnd()) {
            const int pos = it.value();
            if (pos >= 0 && pos < list.size() && sameSemantic(list[pos], host, key))
                return &list[pos];
            if (gui) {
                m_semanticIndex.size = -1;
                m_semanticIndex.data = nullptr;
            }
        }
    }
    for (const SemanticLayerState& s : list)
        if (sameSemantic(s, host, key))
            return &s;
    return nullptr;
}

CadLinetype CanvasLayerLookup::resolvedLayerLinetype(const QString& name) const
{
    const LayerDef* layer = layerDefinition(name);
    return layer ? layer->linetype : CadLinetype::Continuous;
}

double CanvasLayerLookup::resolvedLayerLinetypeScale(const QString& name) const
{
    const LayerDef* layer = layerDefinition(name);
    if (!layer || !std::isfinite(layer->linetype_scale))
        return 1.0;
    return std::clamp(layer->linetype_scale, 0.05, 100.0);
}

} // namespace Corva
