// Layout entries of a project: the list operations, the id repair, the annotation-profile rule
// of designs and the coordinate-system copy that every real design carries.

#include "model/project/project.h"

#include "model/file/projectsectionsjson.h"

#include <QSet>
#include <QUuid>

namespace Corva {

namespace {

using namespace Qt::StringLiterals;

QString freshLayoutId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

// Not empty, and either blank on purpose or holding elements or further pages.
bool hasMaterializedDesign(const QJsonObject& design)
{
    if (design.isEmpty())
        return false;
    return design.value("blank"_L1).toBool(false) || design.contains("elements"_L1) ||
           design.contains("additional_pages"_L1);
}

} // namespace

void repairLayoutEntryIds(QList<LayoutEntry>* entries)
{
    if (!entries)
        return;
    QSet<QString> given;
    for (LayoutEntry& e : *entries) {
        const QUuid parsed = QUuid::fromString(e.layout_id.trimmed());
        QString id = parsed.isNull() ? QString() : parsed.toString(QUuid::WithoutBraces).toLower();
        // A clash among random version-4 identifiers is practically impossible; the bound only
        // keeps the loop finite whatever happens.
        for (int attempt = 0; (id.isEmpty() || given.contains(id)) && attempt < 1000; ++attempt)
            id = freshLayoutId();
        given.insert(id);
        e.layout_id = id;
    }
}

int Project::addLayoutEntry(const LayoutEntry& entry)
{
    layout_designs.append(entry);
    LayoutEntry& added = layout_designs.last();
    if (!active_annotation_profile_id.isEmpty()) {
        const QString named = added.data.value("annotation_profile_id"_L1).toString();
        if (!hasAnnotationProfile(named))
            added.data.insert("annotation_profile_id"_L1, active_annotation_profile_id);
    }
    repairLayoutEntryIds(&layout_designs);
    return int(layout_designs.size()) - 1;
}

int Project::duplicateLayoutEntry(int index, const QString& name)
{
    if (index < 0 || index >= layout_designs.size())
        return -1;
    LayoutEntry copy = layout_designs.at(index);
    if (!name.trimmed().isEmpty())
        copy.name = name.trimmed();
    copy.file_path.clear();
    copy.auto_role.clear();
    copy.layout_id = freshLayoutId();
    return addLayoutEntry(copy);
}

void Project::removeLayoutEntry(int index)
{
    if (index < 0 || index >= layout_designs.size())
        return;
    layout_designs.removeAt(index);
}

void Project::setLayoutEntryData(int index, const QJsonObject& design)
{
    if (index < 0 || index >= layout_designs.size())
        return;
    repairLayoutEntryIds(&layout_designs);
    LayoutEntry& e = layout_designs[index];
    const QString oldProfile = e.data.value("annotation_profile_id"_L1).toString();
    e.data = design;
    if (active_annotation_profile_id.isEmpty())
        return;
    const QString named = e.data.value("annotation_profile_id"_L1).toString();
    if (!hasAnnotationProfile(named))
        e.data.insert("annotation_profile_id"_L1,
                      hasAnnotationProfile(oldProfile) ? oldProfile : active_annotation_profile_id);
}

void Project::setLayoutEntryName(int index, const QString& name)
{
    if (index < 0 || index >= layout_designs.size())
        return;
    repairLayoutEntryIds(&layout_designs);
    layout_designs[index].name = name;
}

void Project::setLayoutDesignData(const QJsonObject& design)
{
    if (layout_designs.isEmpty()) {
        LayoutEntry e;
        e.name = u"Layout 1"_s;
        e.data = design;
        addLayoutEntry(e);
        return;
    }
    repairLayoutEntryIds(&layout_designs);
    layout_designs[0].data = design;
}

void Project::setLayoutDesignPath(const QString& path)
{
    if (layout_designs.isEmpty()) {
        LayoutEntry e;
        e.name = u"Layout 1"_s;
        e.file_path = path;
        addLayoutEntry(e);
        return;
    }
    repairLayoutEntryIds(&layout_designs);
    layout_designs[0].file_path = path;
}

void Project::syncLayoutProjectCrsSnapshots()
{
    const CoordSystemParams& cs = coordinate_system_params;
    QJsonObject snapshot;
    if (cs.isValid()) {
        snapshot = projectCrsJson(cs);
        snapshot.insert("datum_delta_e"_L1, datum_delta_e);
        snapshot.insert("datum_delta_n"_L1, datum_delta_n);
        if (datum_pivot && datum_pivot->isValid())
            snapshot.insert("datum_pivot"_L1, datum_pivot->toJson());
    }
    for (LayoutEntry& e : layout_designs) {
        if (!hasMaterializedDesign(e.data))
            continue;
        if (snapshot.isEmpty())
            e.data.remove("project_crs"_L1);
        else
            e.data.insert("project_crs"_L1, snapshot);
    }
}

} // namespace Corva
