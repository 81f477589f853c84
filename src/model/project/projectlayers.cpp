// The project's layer registry: lookup by canonical name through a lazily rebuilt index,
// adding, restyling, renaming and removing layers, and keeping the registry covering every
// layer an entity names. The two contour layers mirror the terrain contour style and flags.

#include "model/project/project.h"

#include "model/layers/layername.h"
#include "model/layers/layerregistrydefaults.h"

#include <QHash>
#include <QReadLocker>
#include <QSet>
#include <QWriteLocker>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

const QString kContourIndex = QStringLiteral("CURVAS_INDICE");
const QString kContourNormal = QStringLiteral("CURVAS_NORMALES");

bool sameCanonical(const QString& layerText, const QString& canonical)
{
    return canonicalPhysicalLayerName(layerText).compare(canonical, Qt::CaseInsensitive) == 0;
}

bool isOpaqueWhite(const QColor& c)
{
    return c.isValid() && c.rgba() == qRgba(255, 255, 255, 255);
}

// Steps 2 to 5 of adding a layer: the new record, its colour, contour seeding and the
// synchronisation with the contour style and flags (which this may change).
LayerDef makeRegistryLayer(ProjectDocument& doc, const QString& canonical, const QColor& color)
{
    LayerDef layer;
    layer.name = canonical;
    const bool colorTaken = color.isValid() && !isOpaqueWhite(color);
    layer.color = colorTaken ? color : defaultLayerRegistryColor(canonical, QColor(0, 0, 0));
    seedContourLayerStyle(layer);
    TerrainContourStyle& style = doc.terrain_contour_style;
    if (isContourIndexLayerName(canonical)) {
        if (!colorTaken && style.major_color.isValid())
            layer.color = style.major_color;
        if (style.major_width > 0.01)
            layer.stroke_width = style.major_width;
        layer.visible = doc.terrain_contours.major_visible;
        style.major_color = layer.color;
        style.major_width = layer.stroke_width;
    } else if (isContourNormalLayerName(canonical)) {
        if (!colorTaken && style.minor_color.isValid())
            layer.color = style.minor_color;
        if (style.minor_width > 0.01)
            layer.stroke_width = style.minor_width;
        layer.visible = doc.terrain_contours.minor_visible;
        style.minor_color = layer.color;
        style.minor_width = layer.stroke_width;
    }
    return layer;
}

double clampedLinetypeScale(double scale)
{
    if (!std::isfinite(scale))
        return 1.0;
    return std::clamp(scale, 0.05, 100.0);
}

// Applies a layer's visibility to the contour flags when it is one of the contour layers;
// true when a flag changed.
bool applyContourVisibility(ProjectDocument& doc, const QString& canonical, bool visible)
{
    TerrainContourSet& set = doc.terrain_contours;
    const bool major = set.major_visible;
    const bool minor = set.minor_visible;
    const bool any = set.is_visible;
    if (isContourIndexLayerName(canonical)) {
        set.major_visible = visible;
        set.is_visible = visible || set.minor_visible;
    } else if (isContourNormalLayerName(canonical)) {
        set.minor_visible = visible;
        set.is_visible = visible || set.major_visible;
    }
    return set.major_visible != major || set.minor_visible != minor || set.is_visible != any;
}

// Stores `value` in `target`; true when that changed it.
template <typename T>
bool assignChanged(T& target, const T& value)
{
    if (target == value)
        return false;
    target = value;
    return true;
}

// Whether renaming the semantic host `from` to `to` would move any sub-layer.
bool semanticHostWouldMove(const QList<SemanticLayerState>& list, const QString& from,
                           const QString& to)
{
    const QString fromHost = normalizedSemanticHostLayerName(from);
    if (fromHost.compare(normalizedSemanticHostLayerName(to), Qt::CaseInsensitive) == 0)
        return false;
    return std::any_of(list.cbegin(), list.cend(), [&](const SemanticLayerState& s) {
        return s.host_layer.compare(fromHost, Qt::CaseInsensitive) == 0;
    });
}

// Calls fn(layerText) for each entity layer field that removing or renaming a layer rewrites:
// lots (layer, matrix original and managed layers), base geometries, polylines, CAD texts,
// dimensions, support point callouts and survey points.
template <typename Fn>
void forEachMovableLayerField(ProjectDocument& doc, Fn&& fn)
{
    for (Lot& lot : doc.poligonos_data) {
        fn(lot.nombre_capa);
        fn(lot.matrix_original_layer);
        fn(lot.matrix_managed_layer);
    }
    for (LineData& e : doc.lineas_data)
        fn(e.layer);
    for (PolylineData& e : doc.polylines_data)
        fn(e.layer);
    for (TextData& e : doc.textos_cad_data)
        fn(e.layer);
    for (DimensionData& e : doc.cotas_data)
        fn(e.layer);
    for (SupportPointCallout& e : doc.support_point_callouts_data)
        fn(e.layer);
    for (SurveyPoint& e : doc.puntos_topograficos)
        fn(e.layer);
}

// Calls fn(layerText, isVisible) for the six entity kinds whose visibility follows their layer.
template <typename Fn>
void forEachVisibilityEntity(ProjectDocument& doc, Fn&& fn)
{
    for (Lot& e : doc.poligonos_data)
        fn(e.nombre_capa, e.is_visible);
    for (LineData& e : doc.lineas_data)
        fn(e.layer, e.is_visible);
    for (PolylineData& e : doc.polylines_data)
        fn(e.layer, e.is_visible);
    for (TextData& e : doc.textos_cad_data)
        fn(e.layer, e.is_visible);
    for (DimensionData& e : doc.cotas_data)
        fn(e.layer, e.is_visible);
    for (SupportPointCallout& e : doc.support_point_callouts_data)
        fn(e.layer, e.is_visible);
}

// Layer texts that entities name, in the registry's visiting order; stops early when fn
// returns false.
template <typename Fn>
void forEachUsedLayerText(const ProjectDocument& doc, Fn&& fn)
{
    for (const Lot& e : doc.poligonos_data) {
        if (!fn(e.nombre_capa))
            return;
    }
    for (const LineData& e : doc.lineas_data) {
        if (!fn(e.layer))
            return;
    }
    for (const PolylineData& e : doc.polylines_data) {
        if (!fn(e.layer))
            return;
    }
    for (const TextData& e : doc.textos_cad_data) {
        if (!fn(e.layer))
            return;
    }
    for (const DimensionData& e : doc.cotas_data) {
        if (!fn(e.layer))
            return;
    }
    for (const SupportPointCallout& e : doc.support_point_callouts_data) {
        if (!fn(e.layer))
            return;
    }
    bool anyMajor = false;
    bool anyMinor = false;
    for (const TerrainContourLine& line : doc.terrain_contours.lines) {
        (line.major ? anyMajor : anyMinor) = true;
        if (anyMajor && anyMinor)
            break;
    }
    if (anyMajor && !fn(kContourIndex))
        return;
    if (anyMinor)
        fn(kContourNormal);
}

} // namespace

qsizetype Project::layerPositionByCanonicalName(const QString& canonicalName) const
{
    const qsizetype count = capas.size();
    if (count == 0)
        return -1;
    const void* storage = capas.constData();
    const QString key = canonicalName.toCaseFolded();

    {
        QReadLocker locker(&layer_name_index.lock);
        const bool current =
            layer_name_index.indexedData == storage && layer_name_index.indexedCount == count;
        if (current) {
            const auto it = layer_name_index.positions.constFind(key);
            if (it != layer_name_index.positions.cend()) {
                const qint64 p = it.value();
                if (p >= 0 && p < count &&
                    capas.at(p).name.compare(canonicalName, Qt::CaseInsensitive) == 0)
                    return p;
            }
        }
    }

    // The index is stale, wrong (a layer renamed in place) or does not know the name.
    qsizetype found = -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (capas.at(i).name.compare(canonicalName, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        for (qsizetype i = 0; i < count; ++i) {
            if (sameCanonical(capas.at(i).name, canonicalName)) {
                found = i;
                break;
            }
        }
    }

    QWriteLocker locker(&layer_name_index.lock);
    const bool current =
        layer_name_index.indexedData == storage && layer_name_index.indexedCount == count;
    if (!(current && found < 0)) {
        LayerNameIndex& index = layer_name_index;
        index.positions.clear();
        index.positions.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            const QString folded = capas.at(i).name.toCaseFolded();
            if (!index.positions.contains(folded))
                index.positions.insert(folded, i);
        }
        index.indexedData = storage;
        index.indexedCount = count;
    }
    return found;
}

LayerDef* Project::layerByName(const QString& name)
{
    if (capas.isEmpty())
        return nullptr;
    capas.detach();
    const qsizetype p = layerPositionByCanonicalName(canonicalPhysicalLayerName(name));
    return p < 0 ? nullptr : &capas[p];
}

const LayerDef* Project::layerByName(const QString& name) const
{
    const qsizetype p = layerPositionByCanonicalName(canonicalPhysicalLayerName(name));
    return p < 0 ? nullptr : &capas.at(p);
}

LayerDef* Project::addLayer(const QString& name, const QColor& color)
{
    const QString canonical = canonicalPhysicalLayerName(name);
    if (LayerDef* existing = layerByName(canonical))
        return existing;
    LayerDef layer = makeRegistryLayer(*this, canonical, color);
    layer.draw_order = static_cast<int>(capas.size());
    capas.append(layer);
    markChanged();
    return &capas.last();
}

QStringList Project::collectLayerNames() const
{
    QStringList names;
    QSet<QString> seen;
    forEachUsedLayerText(*this, [&](const QString& text) {
        const QString canonical = canonicalPhysicalLayerName(text);
        const QString lower = canonical.toLower();
        if (!seen.contains(lower)) {
            seen.insert(lower);
            names.append(canonical);
        }
        return true;
    });
    return names;
}

void Project::rebuildLayerRegistry()
{
    const qsizetype before = capas.size();
    const QStringList names = collectLayerNames();
    // The same test as layerByName (stored names in canonical form, ignoring case), kept in a
    // local set: every append would otherwise invalidate the name index and make a registry of
    // many new layers quadratic.
    QSet<QString> present;
    present.reserve(capas.size() + names.size());
    for (const LayerDef& layer : std::as_const(capas))
        present.insert(canonicalPhysicalLayerName(layer.name).toCaseFolded());
    for (const QString& name : names) {
        if (present.contains(name.toCaseFolded()))
            continue;
        present.insert(name.toCaseFolded());
        LayerDef layer = makeRegistryLayer(*this, name, QColor());
        layer.draw_order = static_cast<int>(capas.size());
        capas.append(layer);
    }
    // Filling gaps is bookkeeping, not an edit: caches must see it, the modified flag must not.
    if (capas.size() != before)
        runtime_state.advance(ModelChange::All);
}

void Project::ensureLayerRegistryCoversEntities()
{
    bool missing = false;
    QString lastFound;
    bool haveLastFound = false;
    const Project& self = *this;
    forEachUsedLayerText(*this, [&](const QString& text) {
        if (haveLastFound && text == lastFound)
            return true;
        if (!self.layerByName(text)) {
            missing = true;
            return false;
        }
        lastFound = text;
        haveLastFound = true;
        return true;
    });
    if (missing)
        rebuildLayerRegistry();
}

void Project::removeLayer(const QString& name, const QString& targetName)
{
    // Entities are matched and moved by canonical name, as every other layer operation
    // compares them: "Calles " or "calles" must not stay behind on a removed "Calles".
    const QString removed = canonicalPhysicalLayerName(name);
    const QString target = canonicalPhysicalLayerName(
        targetName.trimmed().isEmpty() ? QStringLiteral("0") : targetName);
    bool changed = false;
    forEachMovableLayerField(*this, [&](QString& layerText) {
        if (sameCanonical(layerText, removed))
            changed = assignChanged(layerText, target) || changed;
    });
    const qsizetype p = layerPositionByCanonicalName(removed);
    if (p >= 0) {
        capas.removeAt(p);
        changed = true;
    }
    const qsizetype semanticBefore = capas_semanticas.size();
    removeSemanticLayersForHost(removed);
    changed = changed || capas_semanticas.size() != semanticBefore;
    // A name that no layer, entity or sub-layer bears leaves the project as it was.
    if (!changed)
        return;
    addLayer(target, QColor());
    markChanged();
}

void Project::renameLayer(const QString& oldName, const QString& newName)
{
    if (oldName == newName || newName.trimmed().isEmpty())
        return;
    const QString oldCanonical = canonicalPhysicalLayerName(oldName);
    const QString newCanonical = canonicalPhysicalLayerName(newName);
    bool changed = false;
    if (LayerDef* layer = layerByName(oldCanonical))
        changed = assignChanged(layer->name, newCanonical);
    forEachMovableLayerField(*this, [&](QString& layerText) {
        if (sameCanonical(layerText, oldCanonical))
            changed = assignChanged(layerText, newCanonical) || changed;
    });
    if (semanticHostWouldMove(capas_semanticas, oldCanonical, newCanonical)) {
        renameSemanticLayerHost(oldCanonical, newCanonical);
        changed = true;
    }
    if (changed)
        markChanged();
}

void Project::setLayerVisible(const QString& name, bool visible)
{
    LayerDef* layer = layerByName(name);
    if (!layer)
        return;
    bool changed = assignChanged(layer->visible, visible);
    const QString canonical = canonicalPhysicalLayerName(name);
    changed = applyContourVisibility(*this, canonical, visible) || changed;
    forEachVisibilityEntity(*this, [&](const QString& layerText, bool& isVisible) {
        if (isVisible != visible && sameCanonical(layerText, canonical)) {
            isVisible = visible;
            changed = true;
        }
    });
    if (changed)
        markChanged();
}

void Project::hideLayers(const QStringList& names)
{
    if (names.size() < 2 ||
        qEnvironmentVariableIsSet("CORVANTIS_DISABLE_HIDDEN_LAYERS_SINGLE_PASS")) {
        for (const QString& name : names)
            setLayerVisible(name, false);
        return;
    }
    QStringList hidden;
    bool changed = false;
    for (const QString& name : names) {
        LayerDef* layer = layerByName(name);
        if (!layer)
            continue;
        changed = assignChanged(layer->visible, false) || changed;
        const QString canonical = canonicalPhysicalLayerName(name);
        changed = applyContourVisibility(*this, canonical, false) || changed;
        hidden.append(canonical);
    }
    if (hidden.isEmpty())
        return;
    auto lessCi = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    std::sort(hidden.begin(), hidden.end(), lessCi);
    QHash<QString, bool> verdicts;
    forEachVisibilityEntity(*this, [&](const QString& layerText, bool& isVisible) {
        auto it = verdicts.constFind(layerText);
        if (it == verdicts.cend()) {
            const QString canonical = canonicalPhysicalLayerName(layerText);
            const bool inList =
                std::binary_search(hidden.cbegin(), hidden.cend(), canonical, lessCi);
            it = verdicts.insert(layerText, inList);
        }
        if (it.value() && isVisible) {
            isVisible = false;
            changed = true;
        }
    });
    if (changed)
        markChanged();
}

void Project::setLayerStrokeWidth(const QString& name, double widthMm)
{
    LayerDef* layer = layerByName(name);
    if (!layer)
        return;
    const double oldWidth = layer->stroke_width;
    const double width = (std::isfinite(widthMm) && widthMm > 0.0) ? widthMm : 0.0;
    bool changed = assignChanged(layer->stroke_width, width);
    const QString canonical = canonicalPhysicalLayerName(name);
    if (isContourIndexLayerName(canonical))
        changed = assignChanged(terrain_contour_style.major_width, width) || changed;
    else if (isContourNormalLayerName(canonical))
        changed = assignChanged(terrain_contour_style.minor_width, width) || changed;

    // An entity whose own width merely repeated the old layer width (or the base geometry
    // default where the layer had none) falls back to the layer.
    auto followsLayer = [oldWidth](double own) {
        if (own <= 0.01)
            return true;
        if (oldWidth > 0.01)
            return std::abs(own - oldWidth) <= 0.005;
        return std::abs(own - 0.15) <= 0.005;
    };
    for (PolylineData& pl : polylines_data) {
        if (sameCanonical(pl.layer, canonical) && followsLayer(pl.stroke_width))
            changed = assignChanged(pl.stroke_width, 0.0) || changed;
    }
    for (LineData& line : lineas_data) {
        if (!sameCanonical(line.layer, canonical))
            continue;
        if (line.geometry_type.trimmed().toLower() == u"point")
            continue;
        if (line.vertices.size() <= 1 && !isCircleLineData(line))
            continue;
        if (followsLayer(line.stroke_width))
            changed = assignChanged(line.stroke_width, 0.0) || changed;
    }
    if (changed)
        markChanged();
}

void Project::setLayerLocked(const QString& name, bool locked)
{
    LayerDef* layer = layerByName(name);
    if (!layer)
        return;
    if (assignChanged(layer->locked, locked))
        markChanged();
}

void Project::setLayerColor(const QString& name, const QColor& color)
{
    LayerDef* layer = layerByName(name);
    if (!layer)
        return;
    bool changed = assignChanged(layer->color, color);
    if (isContourIndexLayerName(layer->name))
        changed = assignChanged(terrain_contour_style.major_color, color) || changed;
    else if (isContourNormalLayerName(layer->name))
        changed = assignChanged(terrain_contour_style.minor_color, color) || changed;
    if (changed)
        markRestyled();
}

void Project::setLayerLinetype(const QString& name, CadLinetype linetype)
{
    LayerDef* layer = layerByName(name);
    if (!layer)
        return;
    if (assignChanged(layer->linetype, linetype))
        markChanged();
}

void Project::setLayerLinetypeScale(const QString& name, double scale)
{
    LayerDef* layer = layerByName(name);
    if (!layer)
        return;
    if (assignChanged(layer->linetype_scale, clampedLinetypeScale(scale)))
        markChanged();
}

void Project::reorderLayer(const QString& name, int drawOrder)
{
    LayerDef* layer = layerByName(name);
    if (!layer)
        return;
    if (assignChanged(layer->draw_order, drawOrder))
        markChanged();
}

QString Project::effectiveSubtype(const LineData& line) const
{
    if (line.subtipo.has_value())
        return line.subtipo->trimmed();
    const LayerDef* layer = layerByName(line.layer);
    return layer ? layer->subtipo.trimmed() : QString();
}

QStringList Project::subtypeValuesInUse() const
{
    QStringList values;
    QSet<QString> seen;
    auto take = [&](const QString& text) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return;
        const QString folded = t.toCaseFolded();
        if (seen.contains(folded))
            return;
        seen.insert(folded);
        values.append(t);
    };
    for (const LayerDef& layer : capas)
        take(layer.subtipo);
    for (const LineData& line : lineas_data) {
        if (line.subtipo.has_value())
            take(*line.subtipo);
    }
    std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return values;
}

void Project::moveEntityToLayer(const QString& kind, int index, const QString& layerName)
{
    addLayer(layerName, QColor());
    auto place = [&](auto& list, auto member) {
        if (index >= 0 && index < list.size())
            list[index].*member = layerName;
    };
    if (kind == u"lot")
        place(poligonos_data, &Lot::nombre_capa);
    else if (kind == u"line")
        place(lineas_data, &LineData::layer);
    else if (kind == u"text")
        place(textos_cad_data, &TextData::layer);
    else if (kind == u"survey")
        place(puntos_topograficos, &SurveyPoint::layer);
    else if (kind == u"polyline")
        place(polylines_data, &PolylineData::layer);
    else if (kind == u"dimension")
        place(cotas_data, &DimensionData::layer);
    else if (kind == u"support_point")
        place(support_point_callouts_data, &SupportPointCallout::layer);
    markChanged();
}

} // namespace Corva
