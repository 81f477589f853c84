#include "model/file/projectsectionsjson.h"

#include "model/file/jsonfieldreaders.h"
#include "model/file/lotrecordjson.h"
#include "model/project/jsonobjectmap.h"
#include "model/layout/layoutvariantkeys.h"
#include "model/project/project.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

using namespace Qt::StringLiterals;

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString colorName(const QColor& c)
{
    return c.name(QColor::HexRgb).toLower();
}

QString normalizedRenderQuality(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return (t == "fast"_L1 || t == "high"_L1) ? t : u"balanced"_s;
}

QStringList trimmedNonEmptyList(const QJsonValue& v, bool unique)
{
    QStringList out;
    QSet<QString> seen;
    const QJsonArray a = v.toArray();
    for (const QJsonValue& e : a) {
        const QString t = e.toString().trimmed();
        if (t.isEmpty() || (unique && seen.contains(t)))
            continue;
        seen.insert(t);
        out.append(t);
    }
    return out;
}

// The distinct non-empty to-references of every table entry, by trimmed from-reference, in
// table order. Built once per design so that large lot lists stay linear.
using TargetIndex = QHash<QString, QStringList>;

TargetIndex targetIndex(const LotReferenceMigration& table)
{
    TargetIndex index;
    index.reserve(table.from.size());
    for (qsizetype j = 0; j < table.from.size(); ++j) {
        const QString t = table.to.at(j).trimmed();
        if (t.isEmpty())
            continue;
        QStringList& targets = index[table.from.at(j).trimmed()];
        if (!targets.contains(t))
            targets.append(t);
    }
    return index;
}

QJsonObject migratedKeys(const QJsonObject& object, const LotReferenceMigration& table)
{
    return migratedLotVariantKeys(object, table.from, table.to);
}

QSet<QString> trimmedNonEmptySet(const QJsonValue& v)
{
    QSet<QString> out;
    for (const QJsonValue& e : v.toArray()) {
        const QString t = e.toString().trimmed();
        if (!t.isEmpty())
            out.insert(t);
    }
    return out;
}

QJsonArray migratedRefs(const QJsonArray& refs, const LotReferenceMigration& table)
{
    const QSet<QString> out =
        migratedLotVariantRefs(trimmedNonEmptySet(refs), table.from, table.to);
    QStringList sorted(out.cbegin(), out.cend());
    std::sort(sorted.begin(), sorted.end());
    return QJsonArray::fromStringList(sorted);
}

QJsonObject migratedContextScales(const QJsonObject& cas, const LotReferenceMigration& table)
{
    const TargetIndex index = targetIndex(table);
    // Worked on ordered maps and turned back into an object once: inserting into and removing
    // from the object key by key would be quadratic in the number of keys.
    const QMap<QString, QJsonValue> in = jsonObjectToMap(cas);
    QMap<QString, QJsonValue> out = in;
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        const QString& k = it.key();
        qsizetype at = k.indexOf("|scope=variant:"_L1);
        qsizetype len = qstrlen("|scope=variant:");
        if (at < 0) {
            at = k.indexOf("|scope=lock:"_L1);
            len = qstrlen("|scope=lock:");
        }
        if (at < 0)
            continue;
        const QString prefix = k.left(at + len);
        const QString ref = k.mid(at + len).trimmed();
        QStringList targets;
        if (!ref.isEmpty()) {
            targets = index.value(ref);
            if (targets.isEmpty())
                targets = {ref};
        }
        if (targets.isEmpty()) {
            out.remove(k);
            continue;
        }
        bool keepOld = false;
        for (const QString& t : targets) {
            const QString n = prefix + t;
            auto found = out.find(n);
            if (found == out.end())
                found = out.insert(n, it.value());
            if (n == k || found.value() != it.value())
                keepOld = true;
        }
        if (!keepOld)
            out.remove(k);
    }
    return jsonObjectFromMap(out);
}

} // namespace

QString projectExternalPathToJson(const QString& projectFilePath, const QString& filePath)
{
    const QString c = QDir::cleanPath(QDir::fromNativeSeparators(filePath.trimmed()));
    if (filePath.trimmed().isEmpty())
        return QString();
    if (QDir::isRelativePath(c))
        return c;
    const QString folder = QFileInfo(projectFilePath).absolutePath();
    const QString r = QDir::cleanPath(QDir(folder).relativeFilePath(c));
    if (r == ".."_L1 || r.startsWith("../"_L1))
        return c;
    return r;
}

QString projectExternalPathFromJson(const QString& projectFilePath, const QString& stored)
{
    const QString c = QDir::cleanPath(QDir::fromNativeSeparators(stored.trimmed()));
    if (stored.trimmed().isEmpty() || !QDir::isRelativePath(c))
        return stored.trimmed().isEmpty() ? QString() : c;
    return QDir::cleanPath(QFileInfo(projectFilePath).absoluteDir().absoluteFilePath(c));
}

QJsonObject externalMapLayerToJson(const ExternalMapLayer& l)
{
    QJsonObject o{{"id"_L1, l.id},
                  {"name"_L1, l.name},
                  {"service_type"_L1, l.service_type},
                  {"url"_L1, l.url},
                  {"layers"_L1, l.layers},
                  {"attribution"_L1, l.attribution},
                  {"wms_crs"_L1, l.wms_crs},
                  {"wms_version"_L1, l.wms_version},
                  {"is_visible"_L1, l.is_visible},
                  {"opacity"_L1, l.opacity},
                  {"draw_order"_L1, l.draw_order},
                  {"max_zoom"_L1, l.max_zoom},
                  {"transparent"_L1, l.transparent},
                  {"render_quality"_L1, normalizedRenderQuality(l.render_quality)},
                  {"query_enabled"_L1, l.query_enabled},
                  {"highlight_color"_L1, colorName(l.highlight_color)},
                  {"tint_enabled"_L1, l.tint_enabled}};
    if (l.tint_color.isValid())
        o.insert("tint_color"_L1, FileRead::colorText(l.tint_color));
    return o;
}

ExternalMapLayer externalMapLayerFromJson(const QJsonObject& o)
{
    ExternalMapLayer l;
    l.id = FileRead::string(o, u"id"_s);
    l.name = FileRead::string(o, u"name"_s);
    l.url = FileRead::string(o, u"url"_s);
    l.layers = FileRead::string(o, u"layers"_s);
    l.attribution = FileRead::string(o, u"attribution"_s);
    l.service_type = FileRead::string(o, u"service_type"_s, u"wms"_s);
    const QString crs = FileRead::string(o, u"wms_crs"_s);
    l.wms_crs = crs.trimmed().isEmpty() ? u"CRS:84"_s : crs;
    const QString version = FileRead::string(o, u"wms_version"_s);
    l.wms_version = version.trimmed().isEmpty() ? u"1.3.0"_s : version;
    l.is_visible = FileRead::boolean(o, u"is_visible"_s, true);
    l.transparent = FileRead::boolean(o, u"transparent"_s, true);
    l.opacity = FileRead::clamp(FileRead::number(o, u"opacity"_s, 1.0), 0.0, 1.0);
    l.draw_order = FileRead::integer(o, u"draw_order"_s, 0);
    l.max_zoom = std::clamp(FileRead::integer(o, u"max_zoom"_s, 20), 1, 22);
    // Kept as written when it names one of the three qualities; the writer normalises it.
    const QString quality = FileRead::string(o, u"render_quality"_s, u"balanced"_s);
    l.render_quality =
        quality.trimmed().toLower() == normalizedRenderQuality(quality) ? quality : u"balanced"_s;
    l.query_enabled = FileRead::boolean(o, u"query_enabled"_s, true);
    l.tint_enabled = FileRead::boolean(o, u"tint_enabled"_s, false);
    const QColor highlight(FileRead::string(o, u"highlight_color"_s));
    if (highlight.isValid())
        l.highlight_color = highlight;
    const QColor tint(FileRead::string(o, u"tint_color"_s));
    if (tint.isValid())
        l.tint_color = tint;
    return l;
}

QString canonicalLotKey(const Lot& lot, int index)
{
    return lotVariantKey(lot.handle, lot.uuid, index);
}

QString stableLotReference(const Lot& lot, int index)
{
    if (!lot.handle.trimmed().isEmpty())
        return "H:"_L1 + lot.handle.trimmed();
    if (!lot.id_lote.trimmed().isEmpty())
        return "ID:"_L1 + lot.id_lote.trimmed();
    if (!lot.uuid.trimmed().isEmpty())
        return "UUID:"_L1 + lot.uuid.trimmed();
    return "OBJ:"_L1 + QString::number(index);
}

void appendLayoutLotReferenceMigration(const QList<Lot>& lots, LotReferenceMigration& table)
{
    const auto add = [&](const QString& from, const QString& to) {
        if (from.trimmed().isEmpty() || to.trimmed().isEmpty())
            return;
        table.from.append(from.trimmed());
        table.to.append(to.trimmed());
    };
    for (int i = 0; i < int(lots.size()); ++i) {
        const Lot& lot = lots.at(i);
        const QString key = canonicalLotKey(lot, i);
        if (!lot.handle.trimmed().isEmpty())
            add("H:"_L1 + lot.handle.trimmed(), key);
        if (!lot.id_lote.trimmed().isEmpty())
            add("ID:"_L1 + lot.id_lote.trimmed(), key);
        if (!lot.uuid.trimmed().isEmpty())
            add("UUID:"_L1 + lot.uuid.trimmed(), key);
        add("OBJ:"_L1 + QString::number(i), key);
        add("IDX:"_L1 + QString::number(i), key);
        add("INDEX:"_L1 + QString::number(i), key);
    }
}

QJsonObject layoutDesignWithCanonicalLotVariantRefs(const QJsonObject& design,
                                                    const LotReferenceMigration& table)
{
    if (design.isEmpty() || table.from.size() != table.to.size())
        return design;
    const int schema = FileRead::integer(design, u"layout_lot_variants_schema"_s, 1);
    if (schema >= 4)
        return design;
    QJsonObject d = design;
    if (d.value("layout_lot_variants"_L1).isObject())
        d.insert("layout_lot_variants"_L1,
                 migratedKeys(d.value("layout_lot_variants"_L1).toObject(), table));
    for (const char* k :
         {"layout_lot_variants_disabled_refs", "layout_lot_variants_enabled_refs"}) {
        const QString key = QString::fromLatin1(k);
        if (d.value(key).isArray())
            d.insert(key, migratedRefs(d.value(key).toArray(), table));
    }
    // Variants name master elements by element id, and each keeps the list of master elements
    // its sheet is made from; both must exist before the design is stored or used.
    const QSet<QString> enabled =
        trimmedNonEmptySet(d.value("layout_lot_variants_enabled_refs"_L1));
    const QJsonObject variants = d.value("layout_lot_variants"_L1).toObject();
    if (!variants.isEmpty() || !enabled.isEmpty()) {
        const QJsonArray elements = ensureLayoutElementIds(d.value("elements"_L1).toArray(), false);
        d.insert("elements"_L1, elements);
        d.insert("layout_lot_variants"_L1,
                 ensureLotVariantBaseElementCuts(variants, enabled, elements));
    }
    if (!d.value("layout_lot_variants"_L1).toObject().isEmpty() ||
        !d.value("layout_lot_variants_enabled_refs"_L1).toArray().isEmpty())
        d.insert("layout_lot_variants_schema"_L1, 3);
    if (d.value("scale_text_mode"_L1).isObject()) {
        QJsonObject stm = d.value("scale_text_mode"_L1).toObject();
        for (const char* k : {"drivers_by_lot_ref", "applied_scales_by_lot_ref"}) {
            const QString key = QString::fromLatin1(k);
            if (stm.value(key).isObject())
                stm.insert(key, migratedKeys(stm.value(key).toObject(), table));
        }
        if (stm.value("context_applied_scales"_L1).isObject())
            stm.insert(
                "context_applied_scales"_L1,
                migratedContextScales(stm.value("context_applied_scales"_L1).toObject(), table));
        d.insert("scale_text_mode"_L1, stm);
    }
    return d;
}

QJsonObject layoutDesignWithoutOrphanLotVariants(const QJsonObject& design,
                                                 const QSet<QString>& valid)
{
    QJsonObject d = design;
    if (d.contains("layout_lot_variants"_L1)) {
        // Rebuilt in key order rather than removed from: removals one by one would be
        // quadratic in the number of variants.
        const QJsonObject all = d.value("layout_lot_variants"_L1).toObject();
        QJsonObject variants;
        for (auto it = all.begin(); it != all.end(); ++it) {
            if (valid.contains(it.key()))
                variants.insert(it.key(), it.value());
        }
        if (variants.isEmpty())
            d.remove("layout_lot_variants"_L1);
        else
            d.insert("layout_lot_variants"_L1, variants);
    }
    for (const char* k :
         {"layout_lot_variants_disabled_refs", "layout_lot_variants_enabled_refs"}) {
        const QString key = QString::fromLatin1(k);
        if (!d.contains(key))
            continue;
        QJsonArray kept;
        for (const QJsonValue& v : d.value(key).toArray()) {
            const QString t = v.toString().trimmed();
            if (!t.isEmpty() && valid.contains(t))
                kept.append(t);
        }
        if (kept.isEmpty())
            d.remove(key);
        else
            d.insert(key, kept);
    }
    if (!d.contains("layout_lot_variants"_L1) && !d.contains("layout_lot_variants_enabled_refs"_L1))
        d.remove("layout_lot_variants_schema"_L1);
    return d;
}

void removeLegacyCentroidTextRotationStyleKeys(QJsonObject& object)
{
    object.remove("centroid_text_rotate_with_central"_L1);
    object.remove("centroid_text_rotation_deg"_L1);
}

QJsonObject layoutDesignWithoutLegacyCentroidTextRotationStyles(const QJsonObject& design)
{
    if (!design.value("global_styles"_L1).isObject())
        return design;
    QJsonObject d = design;
    QJsonObject styles = d.value("global_styles"_L1).toObject();
    removeLegacyCentroidTextRotationStyleKeys(styles);
    if (styles.isEmpty())
        d.remove("global_styles"_L1);
    else
        d.insert("global_styles"_L1, styles);
    return d;
}

namespace ProjectSections {

void writeMapAndViewer(QJsonObject& root, const Project& p)
{
    root.insert("basemap_settings"_L1, p.basemap_settings.toJson());
    if (p.doziziro_mostrar_estados)
        root.insert("doziziro_mostrar_estados"_L1, true);
    if (!p.proyecto_uuid.isEmpty())
        root.insert("proyecto_uuid"_L1, p.proyecto_uuid);
    if (!p.token_publico.isEmpty() || !p.exponer_todo || !p.lotes_excluidos.isEmpty()) {
        root.insert("corvavisor"_L1, QJsonObject{{"token_publico"_L1, p.token_publico},
                                                 {"exponer_todo"_L1, p.exponer_todo},
                                                 {"lotes_excluidos"_L1,
                                                  QJsonArray::fromStringList(p.lotes_excluidos)}});
    }
    if (!p.external_map_layers.isEmpty()) {
        QJsonArray layers;
        for (const ExternalMapLayer& l : p.external_map_layers)
            layers.append(externalMapLayerToJson(l));
        root.insert("external_map_layers"_L1, layers);
    }
    if (!p.project_data.isEmpty())
        root.insert("project_data"_L1, p.project_data.toJson());
    if (!p.gnss_sessions.isEmpty()) {
        QJsonArray sessions;
        for (const GnssSession& s : p.gnss_sessions)
            sessions.append(s.toJson());
        root.insert("gnss_sessions"_L1, sessions);
    }
}

void readMapAndViewer(const QJsonObject& root, Project& p)
{
    if (root.contains("basemap_settings"_L1))
        p.basemap_settings =
            BasemapSettings::fromJson(root.value("basemap_settings"_L1).toObject());
    p.doziziro_mostrar_estados = FileRead::boolean(root, u"doziziro_mostrar_estados"_s, false);
    p.proyecto_uuid = FileRead::string(root, u"proyecto_uuid"_s);
    const QJsonObject viewer = root.value("corvavisor"_L1).toObject();
    p.token_publico = FileRead::string(viewer, u"token_publico"_s);
    p.exponer_todo = FileRead::boolean(viewer, u"exponer_todo"_s, true);
    p.lotes_excluidos.clear();
    for (const QJsonValue& v : viewer.value("lotes_excluidos"_L1).toArray()) {
        const QString t = v.toString().trimmed();
        if (!t.isEmpty())
            p.lotes_excluidos.append(t);
    }
    if (root.contains("external_map_layers"_L1)) {
        for (const QJsonValue& v : root.value("external_map_layers"_L1).toArray()) {
            if (!v.isObject())
                continue;
            ExternalMapLayer l = externalMapLayerFromJson(v.toObject());
            if (l.id.trimmed().isEmpty())
                l.id = newId();
            if (l.draw_order < 0)
                l.draw_order = int(p.external_map_layers.size());
            p.external_map_layers.append(l);
        }
    }
    if (root.contains("project_data"_L1))
        p.project_data = ProjectDataStore::fromJson(root.value("project_data"_L1).toObject());
    if (root.contains("gnss_sessions"_L1)) {
        for (const QJsonValue& v : root.value("gnss_sessions"_L1).toArray()) {
            if (v.isObject())
                p.gnss_sessions.append(GnssSession::fromJson(v.toObject()));
        }
    }
}

void writeLayouts(QJsonObject& root, const Project& p)
{
    if (!p.datos_lote_matriz.isEmpty())
        root.insert("datos_lote_matriz"_L1, p.datos_lote_matriz);
    if (!p.layout_designs.isEmpty()) {
        LotReferenceMigration table;
        appendLayoutLotReferenceMigration(p.poligonos_data, table);
        QSet<QString> valid;
        for (int i = 0; i < int(p.poligonos_data.size()); ++i) {
            const Lot& lot = p.poligonos_data.at(i);
            valid.insert(canonicalLotKey(lot, i));
            const QString stable = stableLotReference(lot, i).trimmed();
            if (!stable.isEmpty())
                valid.insert(stable);
            valid.insert("OBJ:"_L1 + QString::number(i));
        }
        for (const QString& f : std::as_const(table.from))
            valid.insert(f.trimmed());
        QJsonArray entries;
        QJsonObject firstDesign;
        for (qsizetype i = 0; i < p.layout_designs.size(); ++i) {
            const LayoutEntry& e = p.layout_designs.at(i);
            QJsonObject d = layoutDesignWithCanonicalLotVariantRefs(e.data, table);
            d = layoutDesignWithoutLegacyCentroidTextRotationStyles(d);
            if (!d.isEmpty())
                d = layoutDesignWithoutOrphanLotVariants(d, valid);
            QJsonObject entry{{"layout_id"_L1, e.layout_id}, {"name"_L1, e.name}, {"data"_L1, d}};
            if (!e.file_path.isEmpty())
                entry.insert("file_path"_L1, e.file_path);
            if (!e.auto_role.isEmpty())
                entry.insert("auto_role"_L1, e.auto_role);
            if (!e.auto_target_lot_ref.isEmpty())
                entry.insert("auto_target_lot_ref"_L1, e.auto_target_lot_ref);
            entries.append(entry);
            if (i == 0)
                firstDesign = d;
        }
        root.insert("layout_designs"_L1, entries);
        root.insert("layout_design_data"_L1, firstDesign);
        if (!p.layout_designs.first().file_path.isEmpty())
            root.insert("layout_design_path"_L1, p.layout_designs.first().file_path);
    }
    root.insert("subdivision_auto_layouts"_L1, p.subdivision_auto_layouts);
    if (!p.subdivision_auto_layouts_dismissed.isEmpty())
        root.insert("subdivision_auto_layouts_dismissed"_L1,
                    QJsonArray::fromStringList(p.subdivision_auto_layouts_dismissed));
}

void readLayouts(const QJsonObject& root, Project& p)
{
    if (root.contains("datos_lote_matriz"_L1))
        p.datos_lote_matriz = root.value("datos_lote_matriz"_L1).toObject();
    if (root.contains("layout_designs"_L1)) {
        for (const QJsonValue& v : root.value("layout_designs"_L1).toArray()) {
            if (!v.isObject())
                continue;
            const QJsonObject o = v.toObject();
            LayoutEntry e;
            e.layout_id = FileRead::string(o, u"layout_id"_s);
            e.name = FileRead::string(o, u"name"_s);
            e.data =
                layoutDesignWithoutLegacyCentroidTextRotationStyles(o.value("data"_L1).toObject());
            e.file_path = FileRead::string(o, u"file_path"_s);
            e.auto_role = FileRead::string(o, u"auto_role"_s).trimmed();
            e.auto_target_lot_ref = FileRead::string(o, u"auto_target_lot_ref"_s).trimmed();
            p.layout_designs.append(e);
        }
    } else if (root.contains("layout_design_data"_L1)) {
        LayoutEntry e;
        e.name = u"Layout 1"_s;
        e.data = layoutDesignWithoutLegacyCentroidTextRotationStyles(
            root.value("layout_design_data"_L1).toObject());
        e.file_path = FileRead::string(root, u"layout_design_path"_s);
        p.layout_designs.append(e);
    }
    LotReferenceMigration table;
    appendLayoutLotReferenceMigration(p.poligonos_data, table);
    for (LayoutEntry& e : p.layout_designs)
        e.data = layoutDesignWithCanonicalLotVariantRefs(e.data, table);
    repairLayoutEntryIds(&p.layout_designs);
    p.subdivision_auto_layouts = FileRead::boolean(root, u"subdivision_auto_layouts"_s, false);
    p.subdivision_auto_layouts_dismissed =
        trimmedNonEmptyList(root.value("subdivision_auto_layouts_dismissed"_L1), true);
}

void writePresentation(QJsonObject& root, const Project& p)
{
    if (!p.lot_label_fonts.isDefault())
        root.insert("lot_label_fonts"_L1, p.lot_label_fonts.toJson());
    if (!p.annotation_profiles.isEmpty()) {
        root.insert("annotation_profiles_schema"_L1, 1);
        root.insert("annotation_profiles"_L1, p.annotationProfiles());
        root.insert("active_annotation_profile_id"_L1, p.active_annotation_profile_id);
    }
    if (!p.ui_state.isEmpty()) {
        QJsonObject u = p.ui_state;
        removeLegacyCentroidTextRotationStyleKeys(u);
        root.insert("ui_state"_L1, u);
        if (u.contains("csv_label_type"_L1))
            root.insert("csv_label_type"_L1, u.value("csv_label_type"_L1));
        if (u.value("format_config"_L1).isObject())
            root.insert("format_config"_L1, u.value("format_config"_L1));
    }
}

void readPresentation(const QJsonObject& root, Project& p)
{
    p.lot_label_fonts = LotLabelFonts::fromJson(root.value("lot_label_fonts"_L1).toObject());
    QSet<QString> ids;
    for (const QJsonValue& v : root.value("annotation_profiles"_L1).toArray()) {
        const QJsonObject profile = v.toObject();
        const QString id = FileRead::string(profile, u"id"_s);
        if (id.isEmpty() || ids.contains(id) ||
            FileRead::string(profile, u"name"_s).trimmed().isEmpty())
            continue;
        ids.insert(id);
        p.annotation_profiles.append(profile);
    }
    p.active_annotation_profile_id = FileRead::string(root, u"active_annotation_profile_id"_s);
    if (!ids.contains(p.active_annotation_profile_id) && !p.annotation_profiles.isEmpty())
        p.active_annotation_profile_id = p.annotation_profiles.first().value("id"_L1).toString();
    if (root.contains("ui_state"_L1)) {
        QJsonObject u = root.value("ui_state"_L1).toObject();
        removeLegacyCentroidTextRotationStyleKeys(u);
        p.ui_state = u;
    }
    if (root.contains("csv_label_type"_L1))
        p.ui_state.insert("csv_label_type"_L1, root.value("csv_label_type"_L1));
    if (root.value("format_config"_L1).isObject())
        p.ui_state.insert("format_config"_L1, root.value("format_config"_L1));
}

} // namespace ProjectSections

// --- Annotation profiles as the file stores them ---

namespace {

// The keys of a lot's annotation style inside a profile.
constexpr const char* kAnnotationStyleKeys[] = {"labels_hidden",
                                                "central_label_outside",
                                                "central_label_offset",
                                                "central_callout_gap_factor",
                                                "central_callout_arrow_factor",
                                                "central_callout_segment",
                                                "central_label_rotation_deg",
                                                "central_label_owner_text_height",
                                                "central_label_name_text_height",
                                                "central_label_area_perimeter_text_height",
                                                "centroid_text_height",
                                                "central_label_show_owner",
                                                "central_label_show_name",
                                                "central_label_show_area",
                                                "central_label_show_perimeter",
                                                "show_vertices",
                                                "vertex_label_text_height",
                                                "segment_distance_text_height",
                                                "vertex_label_distance",
                                                "vertex_circle_fill",
                                                "vertex_circle_radius",
                                                "segment_distance_label_distance",
                                                "bearing_text_height",
                                                "bearing_label_distance",
                                                "angle_text_height",
                                                "angle_arc_radius",
                                                "angle_arrow_size",
                                                "angle_leader_length",
                                                "show_angles",
                                                "angle_leader",
                                                "use_directrices",
                                                "directrices_threshold",
                                                "directrix_length",
                                                "directrix_overrides"};

} // namespace

QJsonObject lotAnnotationStylesByUuid(const Project& project)
{
    // Collected in a map and turned into an object once, in key order: inserting random uuids
    // into the object one by one is quadratic in the number of lots.
    QMap<QString, QJsonValue> styles;
    for (const Lot& lot : project.poligonos_data)
        styles.insert(lot.uuid, project.annotationStyleJson(lot));
    return jsonObjectFromMap(styles);
}

bool Project::hasAnnotationProfile(const QString& id) const
{
    for (const QJsonObject& profile : annotation_profiles) {
        if (profile.value("id"_L1).toString() == id)
            return true;
    }
    return false;
}

QJsonObject Project::annotationStyleJson(const Lot& lot) const
{
    Lot styled;
    styled.copyAnnotationStyleFrom(lot);
    const QJsonObject written = lotToJson(styled);
    QJsonObject out;
    for (const char* k : kAnnotationStyleKeys) {
        const QString key = QString::fromLatin1(k);
        if (written.contains(key))
            out.insert(key, written.value(key));
    }
    return out;
}

QJsonObject Project::annotationProfileSnapshot(const QString& id) const
{
    for (const QJsonObject& profile : annotation_profiles) {
        if (profile.value("id"_L1).toString() != id)
            continue;
        QJsonObject copy = profile;
        if (id == active_annotation_profile_id) {
            copy.insert("lots"_L1, lotAnnotationStylesByUuid(*this));
        }
        return copy;
    }
    return {};
}

QJsonArray Project::annotationProfiles() const
{
    QJsonArray out;
    for (const QJsonObject& profile : annotation_profiles)
        out.append(annotationProfileSnapshot(profile.value("id"_L1).toString()));
    return out;
}

} // namespace Corva
