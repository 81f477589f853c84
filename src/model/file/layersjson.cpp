#include "model/file/layersjson.h"

#include "model/file/jsonfieldreaders.h"
#include "model/layers/layername.h"
#include "model/layers/layerregistrydefaults.h"
#include "model/project/project.h"
#include "model/layers/semanticlayercatalog.h"

#include <QHash>

#include <cmath>

namespace Corva {

namespace {

using namespace FileRead;

const QString kContourIndex = QStringLiteral("CURVAS_INDICE");
const QString kContourNormal = QStringLiteral("CURVAS_NORMALES");

bool sameName(const QString& name, const QString& other)
{
    return name.trimmed().compare(other, Qt::CaseInsensitive) == 0;
}

double boundedLinetypeScale(double scale)
{
    if (!std::isfinite(scale))
        return 1.0;
    return clamp(scale, 0.05, 100.0);
}

QColor parseColour(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    return v.isString() ? QColor::fromString(v.toString()) : QColor();
}

} // namespace

void writeLayerSections(const Project& project, QJsonObject& root)
{
    if (!project.capas.isEmpty()) {
        QJsonArray layers;
        for (const LayerDef& l : project.capas) {
            QJsonObject o;
            o.insert(QStringLiteral("name"), l.name);
            o.insert(QStringLiteral("color"), l.color.name(QColor::HexRgb).toLower());
            o.insert(QStringLiteral("visible"), l.visible);
            o.insert(QStringLiteral("locked"), l.locked);
            o.insert(QStringLiteral("viewport_always_visible"), l.viewport_always_visible);
            if (l.cad_frozen)
                o.insert(QStringLiteral("cad_frozen"), true);
            o.insert(QStringLiteral("linetype"), cadLinetypeToString(l.linetype));
            o.insert(QStringLiteral("linetype_scale"), boundedLinetypeScale(l.linetype_scale));
            if (l.stroke_width > 0.01)
                o.insert(QStringLiteral("stroke_width"), l.stroke_width);
            o.insert(QStringLiteral("draw_order"), l.draw_order);
            if (!l.subtipo.trimmed().isEmpty())
                o.insert(QStringLiteral("subtipo"), l.subtipo.trimmed());
            layers.append(o);
        }
        root.insert(QStringLiteral("capas"), layers);
    }
    if (!project.capas_semanticas.isEmpty()) {
        QJsonArray states;
        for (const SemanticLayerState& s : project.capas_semanticas) {
            QJsonObject o;
            o.insert(QStringLiteral("host_layer"), s.host_layer);
            o.insert(QStringLiteral("key"), s.key);
            if (s.color.isValid())
                o.insert(QStringLiteral("color"), s.color.name(QColor::HexArgb).toLower());
            o.insert(QStringLiteral("visible"), s.visible);
            o.insert(QStringLiteral("locked"), s.locked);
            o.insert(QStringLiteral("draw_order"), s.draw_order);
            states.append(o);
        }
        root.insert(QStringLiteral("capas_semanticas"), states);
    }
}

void readLayerSections(const QJsonObject& root, Project& project)
{
    if (root.contains(QLatin1String("capas"))) {
        const QJsonArray layers = root.value(QLatin1String("capas")).toArray();
        // Position of each layer read so far by case-folded canonical name.
        QHash<QString, qsizetype> positions;
        positions.reserve(project.capas.size() + layers.size());
        for (qsizetype i = 0; i < project.capas.size(); ++i)
            positions.insert(project.capas.at(i).name.toCaseFolded(), i);
        project.capas.reserve(project.capas.size() + layers.size());
        for (const QJsonValue& v : layers) {
            // An element of another type reads as an empty object, as the writer never makes
            // one; it names layer "0".
            const QJsonObject o = v.toObject();
            LayerDef l;
            l.name = canonicalPhysicalLayerName(string(o, QStringLiteral("name")));
            l.color = parseColour(o, QStringLiteral("color"));
            if (!l.color.isValid())
                l.color = defaultLayerRegistryColor(l.name, QColor(0, 0, 0));
            l.visible = boolean(o, QStringLiteral("visible"), true);
            l.locked = boolean(o, QStringLiteral("locked"), false);
            l.viewport_always_visible =
                boolean(o, QStringLiteral("viewport_always_visible"), false);
            l.cad_frozen = boolean(o, QStringLiteral("cad_frozen"), false);
            l.linetype = cadLinetypeFromString(
                string(o, QStringLiteral("linetype"), QStringLiteral("Continuous")));
            l.linetype_scale =
                boundedLinetypeScale(number(o, QStringLiteral("linetype_scale"), 1.0));
            l.stroke_width = number(o, QStringLiteral("stroke_width"), 0.0);
            seedContourLayerStyle(l);
            l.draw_order = integer(o, QStringLiteral("draw_order"), int(project.capas.size()));
            l.subtipo = string(o, QStringLiteral("subtipo")).trimmed();

            const QString key = l.name.toCaseFolded();
            const auto found = positions.constFind(key);
            if (found != positions.cend()) {
                LayerDef& existing = project.capas[found.value()];
                existing.color = l.color;
                existing.visible = l.visible;
                existing.locked = l.locked;
                existing.linetype = l.linetype;
                existing.linetype_scale = l.linetype_scale;
                existing.stroke_width = l.stroke_width;
                existing.draw_order = l.draw_order;
                existing.subtipo = l.subtipo;
            } else {
                positions.insert(key, project.capas.size());
                project.capas.append(l);
            }
            if (sameName(l.name, kContourIndex)) {
                project.terrain_contours.major_visible = l.visible;
                project.terrain_contour_style.major_color = l.color;
                project.terrain_contour_style.major_width = l.stroke_width;
            } else if (sameName(l.name, kContourNormal)) {
                project.terrain_contours.minor_visible = l.visible;
                project.terrain_contour_style.minor_color = l.color;
                project.terrain_contour_style.minor_width = l.stroke_width;
            }
        }
    }
    if (root.contains(QLatin1String("capas_semanticas"))) {
        const QJsonArray states = root.value(QLatin1String("capas_semanticas")).toArray();
        project.capas_semanticas.reserve(project.capas_semanticas.size() + states.size());
        for (const QJsonValue& v : states) {
            if (!v.isObject())
                continue;
            const QJsonObject o = v.toObject();
            SemanticLayerState s;
            s.host_layer = normalizedSemanticHostLayerName(string(o, QStringLiteral("host_layer")));
            s.key = normalizedSemanticLayerKey(string(o, QStringLiteral("key")));
            if (s.key.isEmpty())
                continue;
            s.color = parseColour(o, QStringLiteral("color"));
            s.visible = boolean(o, QStringLiteral("visible"), true);
            s.locked = boolean(o, QStringLiteral("locked"), false);
            s.draw_order =
                integer(o, QStringLiteral("draw_order"), int(project.capas_semanticas.size()));
            project.capas_semanticas.append(s);
        }
    }
}

} // namespace Corva
