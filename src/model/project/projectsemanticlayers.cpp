// Semantic sub-layers: the display state of each kind of lot annotation on each host layer.

#include "model/project/project.h"

#include "model/layers/layername.h"
#include "model/layers/semanticlayercatalog.h"

#include <QHash>
#include <QSet>

namespace Corva {

namespace {

// Host-name form, case-folded, "|", normalised key: e.g. "lotes|area_labels".
QString semanticLayerCompositeId(const QString& host, const QString& key)
{
    return normalizedSemanticHostLayerName(host).toCaseFolded() + QLatin1Char('|') +
           normalizedSemanticLayerKey(key);
}

qsizetype findSemanticLayer(const QList<SemanticLayerState>& list, const QString& host,
                            const QString& key)
{
    const QString k = normalizedSemanticLayerKey(key);
    if (k.isEmpty())
        return -1;
    const QString h = normalizedSemanticHostLayerName(host);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const SemanticLayerState& s = list.at(i);
        if (s.host_layer.compare(h, Qt::CaseInsensitive) == 0 &&
            s.key.compare(k, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

SemanticLayerState* Project::semanticLayer(const QString& host, const QString& key)
{
    if (capas_semanticas.isEmpty())
        return nullptr;
    capas_semanticas.detach();
    const qsizetype i = findSemanticLayer(capas_semanticas, host, key);
    return i < 0 ? nullptr : &capas_semanticas[i];
}

const SemanticLayerState* Project::semanticLayer(const QString& host, const QString& key) const
{
    const qsizetype i = findSemanticLayer(capas_semanticas, host, key);
    return i < 0 ? nullptr : &capas_semanticas.at(i);
}

SemanticLayerState* Project::ensureSemanticLayer(const QString& host, const QString& key)
{
    // A key outside the catalogue has no sub-layer: appending an empty-keyed entry on every
    // call would only grow the list until the next rebuild.
    const QString k = normalizedSemanticLayerKey(key);
    if (k.isEmpty())
        return nullptr;
    if (SemanticLayerState* existing = semanticLayer(host, k))
        return existing;
    SemanticLayerState s;
    s.host_layer = normalizedSemanticHostLayerName(host);
    s.key = k;
    s.draw_order = static_cast<int>(capas_semanticas.size());
    capas_semanticas.append(s);
    return &capas_semanticas.last();
}

void Project::setSemanticLayerVisible(const QString& host, const QString& key, bool visible)
{
    SemanticLayerState* s = ensureSemanticLayer(host, key);
    if (!s || s->visible == visible)
        return;
    s->visible = visible;
    markChanged();
}

void Project::setSemanticLayerLocked(const QString& host, const QString& key, bool locked)
{
    SemanticLayerState* s = ensureSemanticLayer(host, key);
    if (!s || s->locked == locked)
        return;
    s->locked = locked;
    markChanged();
}

void Project::setSemanticLayerColor(const QString& host, const QString& key, const QColor& color)
{
    const qsizetype before = capas_semanticas.size();
    SemanticLayerState* s = ensureSemanticLayer(host, key);
    if (!s || s->color == color)
        return;
    s->color = color;
    if (capas_semanticas.size() != before)
        markChanged();
    else
        markRestyled();
}

void Project::removeSemanticLayersForHost(const QString& host)
{
    const QString h = normalizedSemanticHostLayerName(host);
    for (qsizetype i = capas_semanticas.size() - 1; i >= 0; --i) {
        if (capas_semanticas.at(i).host_layer.compare(h, Qt::CaseInsensitive) == 0)
            capas_semanticas.removeAt(i);
    }
}

void Project::renameSemanticLayerHost(const QString& oldHost, const QString& newHost)
{
    const QString from = normalizedSemanticHostLayerName(oldHost);
    const QString to = normalizedSemanticHostLayerName(newHost);
    if (from.compare(to, Qt::CaseInsensitive) == 0)
        return;
    for (qsizetype i = 0; i < capas_semanticas.size(); ++i) {
        if (capas_semanticas.at(i).host_layer.compare(from, Qt::CaseInsensitive) == 0)
            capas_semanticas[i].host_layer = to;
    }
}

QStringList Project::collectSemanticHostLayerNames() const
{
    QStringList hosts;
    QSet<QString> seen;
    for (const Lot& lot : poligonos_data) {
        const QString h = normalizedSemanticHostLayerName(lot.nombre_capa);
        const QString folded = h.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        hosts.append(h);
    }
    return hosts;
}

void Project::rebuildSemanticLayerRegistry()
{
    const QStringList hosts = collectSemanticHostLayerNames();
    const QStringList keys = semanticLayerKeys();

    QHash<QString, SemanticLayerState> indexed;
    indexed.reserve(capas_semanticas.size());
    for (const SemanticLayerState& s : capas_semanticas) {
        const QString k = normalizedSemanticLayerKey(s.key);
        if (k.isEmpty())
            continue;
        SemanticLayerState copy = s;
        copy.host_layer = normalizedSemanticHostLayerName(s.host_layer);
        copy.key = k;
        indexed.insert(semanticLayerCompositeId(copy.host_layer, k), copy);
    }

    QList<SemanticLayerState> rebuilt;
    rebuilt.reserve(hosts.size() * keys.size());
    for (const QString& host : hosts) {
        // A host whose kinds were all hidden keeps new kinds hidden too.
        bool anyIndexed = false;
        bool anyVisible = false;
        for (const QString& key : keys) {
            const auto it = indexed.constFind(semanticLayerCompositeId(host, key));
            if (it == indexed.cend())
                continue;
            anyIndexed = true;
            anyVisible = anyVisible || it->visible;
        }
        const bool defaultVisible = !(anyIndexed && !anyVisible);
        for (qsizetype n = 0; n < keys.size(); ++n) {
            const QString& key = keys.at(n);
            const auto it = indexed.constFind(semanticLayerCompositeId(host, key));
            SemanticLayerState s;
            if (it != indexed.cend()) {
                s = it.value();
            } else {
                s.host_layer = host;
                s.key = key;
                s.visible = defaultVisible;
            }
            s.draw_order = static_cast<int>(n);
            rebuilt.append(s);
        }
    }
    capas_semanticas = rebuilt;
}

} // namespace Corva
