#include "mainwindow/documents/roadsectionentities.h"

#include "model/project/project.h"

namespace Corva {

namespace {

bool isSectionSourceType(const QString& type)
{
    return type.compare(QStringLiteral("road_cross_section"), Qt::CaseInsensitive) == 0;
}

bool nonEmptyIn(const QString& id, const QSet<QString>& ids)
{
    return !id.trimmed().isEmpty() && ids.contains(id);
}

} // namespace

bool roadSectionMarkerOwnsLineId(const RoadCrossSectionRecord& section, const QString& id)
{
    const QString key = id.trimmed();
    return !key.isEmpty() && section.marker_part_line_ids.contains(key);
}

bool roadSectionMarkerOwnsTextId(const RoadCrossSectionRecord& section, const QString& id)
{
    const QString key = id.trimmed();
    return !key.isEmpty() && section.marker_part_text_ids.contains(key);
}

QString roadCrossSectionIdForBaseGeometryIndex(const Project& project, int index)
{
    if (index < 0 || index >= project.lineas_data.size()) {
        return {};
    }
    const QString id = project.lineas_data.at(index).id.trimmed();
    if (id.isEmpty()) {
        return {};
    }
    for (const RoadCrossSectionRecord& section : project.secciones_viales_data) {
        if (section.line_entity_id == id || roadSectionMarkerOwnsLineId(section, id)) {
            return section.id;
        }
    }
    return {};
}

QString roadCrossSectionIdForProjectTextIndex(const Project& project, int index)
{
    if (index < 0 || index >= project.textos_cad_data.size()) {
        return {};
    }
    const QString id = project.textos_cad_data.at(index).id.trimmed();
    if (id.isEmpty()) {
        return {};
    }
    for (const RoadCrossSectionRecord& section : project.secciones_viales_data) {
        if (section.start_label_text_id == id || section.end_label_text_id == id
            || section.width_label_text_id == id || roadSectionMarkerOwnsTextId(section, id)) {
            return section.id;
        }
    }
    return {};
}

bool isRoadCrossSectionBaseGeometryIndex(const Project& project, int index)
{
    if (index < 0 || index >= project.lineas_data.size()) {
        return false;
    }
    return isSectionSourceType(project.lineas_data.at(index).source_type)
           || !roadCrossSectionIdForBaseGeometryIndex(project, index).isEmpty();
}

bool isRoadCrossSectionProjectTextIndex(const Project& project, int index)
{
    if (index < 0 || index >= project.textos_cad_data.size()) {
        return false;
    }
    return isSectionSourceType(project.textos_cad_data.at(index).source_type)
           || !roadCrossSectionIdForProjectTextIndex(project, index).isEmpty();
}

bool selectionContainsRoadCrossSectionEntities(const Project& project, const QSet<int>& bases,
                                               const QSet<int>& texts)
{
    for (int index : bases) {
        if (isRoadCrossSectionBaseGeometryIndex(project, index)) {
            return true;
        }
    }
    for (int index : texts) {
        if (isRoadCrossSectionProjectTextIndex(project, index)) {
            return true;
        }
    }
    return false;
}

QString roadCrossSectionEditBlockedMessage()
{
    return QStringLiteral("La sección vial es un inventario: elimínela completa y vuelva a "
                          "crearla para cambiar su geometría.");
}

bool removeRoadCrossSectionById(Project& project, const QString& id)
{
    if (id.trimmed().isEmpty()) {
        return false;
    }
    qsizetype position = -1;
    for (qsizetype i = 0; i < project.secciones_viales_data.size(); ++i) {
        if (project.secciones_viales_data.at(i).id == id) {
            position = i;
            break;
        }
    }
    if (position < 0) {
        return false;
    }
    const RoadCrossSectionRecord section = project.secciones_viales_data.at(position);
    QSet<QString> lines(section.marker_part_line_ids.cbegin(), section.marker_part_line_ids.cend());
    if (!section.line_entity_id.trimmed().isEmpty()) {
        lines.insert(section.line_entity_id);
    }
    QSet<QString> texts(section.marker_part_text_ids.cbegin(), section.marker_part_text_ids.cend());
    for (const QString& label : {section.start_label_text_id, section.end_label_text_id,
                                 section.width_label_text_id}) {
        if (!label.trimmed().isEmpty()) {
            texts.insert(label);
        }
    }
    project.secciones_viales_data.removeAt(position);
    for (qsizetype i = project.lineas_data.size() - 1; i >= 0; --i) {
        if (lines.contains(std::as_const(project.lineas_data).at(i).id)) {
            project.lineas_data.removeAt(i);
        }
    }
    for (qsizetype i = project.textos_cad_data.size() - 1; i >= 0; --i) {
        if (texts.contains(std::as_const(project.textos_cad_data).at(i).id)) {
            project.textos_cad_data.removeAt(i);
        }
    }
    return true;
}

bool removeRoadCrossSectionsReferencingEntities(Project& project, const QSet<QString>& lineIds,
                                                const QSet<QString>& textIds)
{
    if (lineIds.isEmpty() && textIds.isEmpty()) {
        return false;
    }
    QStringList referenced;
    for (const RoadCrossSectionRecord& s : std::as_const(project.secciones_viales_data)) {
        bool hit = nonEmptyIn(s.line_entity_id, lineIds) || nonEmptyIn(s.start_label_text_id, textIds)
                   || nonEmptyIn(s.end_label_text_id, textIds)
                   || nonEmptyIn(s.width_label_text_id, textIds);
        for (const QString& id : lineIds) {
            hit = hit || roadSectionMarkerOwnsLineId(s, id);
        }
        for (const QString& id : textIds) {
            hit = hit || roadSectionMarkerOwnsTextId(s, id);
        }
        if (hit) {
            referenced << s.id;
        }
    }
    bool removed = false;
    for (const QString& id : std::as_const(referenced)) {
        removed = removeRoadCrossSectionById(project, id) || removed;
    }
    return removed;
}

} // namespace Corva
