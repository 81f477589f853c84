// Annotation profiles: named sets of the sheets' global annotation styles and of every lot's
// annotation style. The active profile's lot styles live in the lots themselves; the others
// keep theirs as JSON keyed by lot uuid.

#include "model/project/project.h"

#include "model/file/projectsectionsjson.h"

#include <QUuid>

namespace Corva {

namespace {

using namespace Qt::StringLiterals;

// A lot whose annotation style is the one stored for it in a profile's "lots" (a lot missing
// there gets every annotation member unset).
Lot lotStyledBy(const Project& project, const Lot& lot, const QJsonObject& profile)
{
    const QJsonObject style = profile.value("lots"_L1).toObject().value(lot.uuid).toObject();
    Lot styled = lot;
    styled.copyAnnotationStyleFrom(project.lotFromJson(style));
    return styled;
}

const QJsonObject* profileById(const QList<QJsonObject>& profiles, const QString& id)
{
    for (const QJsonObject& p : profiles) {
        if (p.value("id"_L1).toString() == id)
            return &p;
    }
    return nullptr;
}

} // namespace

QString Project::annotationProfileName(const QString& id) const
{
    const QJsonObject* p = profileById(annotation_profiles, id);
    return p ? p->value("name"_L1).toString() : QString();
}

QJsonObject Project::annotationProfileStyles(const QString& id) const
{
    const QJsonObject* p = profileById(annotation_profiles, id);
    return p ? p->value("styles"_L1).toObject() : QJsonObject();
}

void Project::setAnnotationProfileStyles(const QString& id, const QJsonObject& styles)
{
    bool changed = false;
    for (QJsonObject& p : annotation_profiles) {
        if (p.value("id"_L1).toString() != id || p.value("styles"_L1).toObject() == styles)
            continue;
        p.insert("styles"_L1, styles);
        changed = true;
    }
    if (changed)
        markDirty(ModelChange::Annotation);
}

void Project::ensureAnnotationProfiles(const QJsonObject& styles)
{
    const bool wasModified = modified;
    if (!annotation_profiles.isEmpty()) {
        if (annotationProfileStyles(active_annotation_profile_id).isEmpty() && !styles.isEmpty())
            setAnnotationProfileStyles(active_annotation_profile_id, styles);
    } else {
        const QString id = createAnnotationProfile(u"Original"_s, QString());
        active_annotation_profile_id = id;
        for (QJsonObject& p : annotation_profiles) {
            if (p.value("id"_L1).toString() == id)
                p.insert("styles"_L1, styles);
        }
        for (LayoutEntry& e : layout_designs)
            e.data.insert("annotation_profile_id"_L1, id);
        markDirty(ModelChange::Annotation);
    }
    modified = wasModified;
}

QString Project::createAnnotationProfile(const QString& name, const QString& sourceId)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QString source = sourceId.isEmpty() ? active_annotation_profile_id : sourceId;
    QJsonObject profile = annotationProfileSnapshot(source);
    if (profile.isEmpty()) {
        profile = QJsonObject{{"lots"_L1, lotAnnotationStylesByUuid(*this)}};
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    profile.insert("id"_L1, id);
    profile.insert("name"_L1, trimmed);
    annotation_profiles.append(profile);
    markDirty(ModelChange::Annotation);
    return id;
}

bool Project::renameAnnotationProfile(const QString& id, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (QJsonObject& p : annotation_profiles) {
        if (p.value("id"_L1).toString() == id) {
            p.insert("name"_L1, trimmed);
            markDirty(ModelChange::Annotation);
            return true;
        }
    }
    return false;
}

bool Project::removeAnnotationProfile(const QString& id)
{
    if (id == active_annotation_profile_id || annotation_profiles.size() < 2 ||
        !hasAnnotationProfile(id))
        return false;
    for (const LayoutEntry& e : layout_designs) {
        if (e.data.value("annotation_profile_id"_L1).toString() == id)
            return false;
    }
    for (qsizetype i = 0; i < annotation_profiles.size(); ++i) {
        if (annotation_profiles.at(i).value("id"_L1).toString() == id) {
            annotation_profiles.removeAt(i);
            break;
        }
    }
    markDirty(ModelChange::Annotation);
    return true;
}

bool Project::setActiveAnnotationProfile(const QString& id)
{
    if (!hasAnnotationProfile(id) || id == active_annotation_profile_id)
        return false;
    const QList<Lot> styled = lotsForAnnotationProfile(id);
    for (QJsonObject& p : annotation_profiles) {
        if (p.value("id"_L1).toString() == active_annotation_profile_id)
            p = annotationProfileSnapshot(active_annotation_profile_id);
    }
    for (qsizetype i = 0; i < poligonos_data.size() && i < styled.size(); ++i)
        poligonos_data[i].copyAnnotationStyleFrom(styled.at(i));
    active_annotation_profile_id = id;
    markDirty(ModelChange::Annotation);
    return true;
}

Lot Project::lotForAnnotationProfile(int index, const QString& id) const
{
    if (index < 0 || index >= poligonos_data.size())
        return Lot();
    const Lot& lot = poligonos_data.at(index);
    if (id == active_annotation_profile_id)
        return lot;
    const QJsonObject* profile = profileById(annotation_profiles, id);
    return profile ? lotStyledBy(*this, lot, *profile) : lot;
}

QList<Lot> Project::lotsForAnnotationProfile(const QString& id) const
{
    if (id == active_annotation_profile_id || !hasAnnotationProfile(id))
        return poligonos_data;
    QList<Lot> out;
    out.reserve(poligonos_data.size());
    for (int i = 0; i < int(poligonos_data.size()); ++i)
        out.append(lotForAnnotationProfile(i, id));
    return out;
}

void Project::setLotAnnotationStyle(const QString& id, int index, const Lot& lot)
{
    if (index < 0 || index >= poligonos_data.size())
        return;
    if (id.isEmpty() || id == active_annotation_profile_id) {
        poligonos_data[index].copyAnnotationStyleFrom(lot);
        markDirty(ModelChange::Annotation);
        return;
    }
    const QString uuid = poligonos_data.at(index).uuid;
    bool changed = false;
    for (QJsonObject& p : annotation_profiles) {
        if (p.value("id"_L1).toString() != id)
            continue;
        QJsonObject lots = p.value("lots"_L1).toObject();
        lots.insert(uuid, annotationStyleJson(lot));
        p.insert("lots"_L1, lots);
        changed = true;
    }
    if (changed)
        markDirty(ModelChange::Annotation);
}

void Project::editLotInAnnotationProfile(const QString& id, int index,
                                         const std::function<void(Lot&)>& edit)
{
    if (index < 0 || index >= poligonos_data.size() || !edit)
        return;
    Lot edited = lotForAnnotationProfile(index, id);
    edit(edited);
    const Lot kept = poligonos_data.at(index);
    poligonos_data[index] = edited;
    if (!id.isEmpty() && id != active_annotation_profile_id && hasAnnotationProfile(id))
        poligonos_data[index].copyAnnotationStyleFrom(kept);
    setLotAnnotationStyle(id, index, edited);
}

void Project::restoreAnnotationProfileSnapshot(const QJsonObject& snapshot)
{
    const QString id = snapshot.value("id"_L1).toString();
    if (!hasAnnotationProfile(id))
        return;
    for (QJsonObject& p : annotation_profiles) {
        if (p.value("id"_L1).toString() == id)
            p = snapshot;
    }
    if (id == active_annotation_profile_id) {
        for (Lot& lot : poligonos_data)
            lot = lotStyledBy(*this, lot, snapshot);
    }
    markDirty(ModelChange::Annotation);
}

} // namespace Corva
