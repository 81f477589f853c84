#pragma once

// The canvas's lookup of layer definitions by name (colour, linetype, width, visibility, lock)
// and of semantic sub-layers of a host layer. Both keep a lower-case name index that only the
// GUI thread builds, stamped with the list size and data pointer it was built for; any other
// thread, or a stale index, falls back to a linear scan. Paint-pool threads therefore read the
// index only while it matches the current list, and the GUI thread rebuilds it only between
// paints (it waits for its paint tasks), so no lock is needed.

#include "model/layers/layerdef.h"
#include "model/layers/semanticlayerstate.h"

#include <QHash>
#include <QList>
#include <QString>

namespace Corva {

class CanvasLayerLookup
{
public:
    void setLayers(const QList<LayerDef>* layers) { m_layers = layers; }
    void setSemanticLayers(const QList<SemanticLayerState>* semantic) { m_semantic = semantic; }
    const QList<LayerDef>* layers() const { return m_layers; }
    const QList<SemanticLayerState>* semanticLayers() const { return m_semantic; }

    // Trimmed name, empty meaning "0", compared ignoring case; null when none.
    const LayerDef* layerDefinition(const QString& name) const;
    // Host trimmed ("Sin capa" when empty) and the normalized semantic key; null when the key
    // normalizes to nothing or no record matches.
    const SemanticLayerState* semanticLayerDefinition(const QString& host, const QString& semanticName) const;

    // Linetype of the named layer, Continuous when none.
    CadLinetype resolvedLayerLinetype(const QString& name) const;
    // Linetype scale of the named layer clamped to 0.05..100; 1 when none or not finite.
    double resolvedLayerLinetypeScale(const QString& name) const;

private:
    struct Index
    {
        QHash<QString, int> positions;
        qsizetype size = -1;
        const void* data = nullptr;
        bool matches(qsizetype n, const void* d) const { return size == n && data == d; }
    };
    const QList<LayerDef>* m_layers = nullptr;
    const QList<SemanticLayerState>* m_semantic = nullptr;
    mutable Index m_layerIndex;
    mutable Index m_semanticIndex;
};

} // namespace Corva
