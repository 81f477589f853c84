#include "model/layout/layoutvariantkeys.h"

#include "model/project/jsonobjectmap.h"

#include <QHash>
#include <QUuid>

#include <algorithm>

namespace Corva {

namespace {

using namespace Qt::StringLiterals;

const QString kElementId = u"element_id"_s;
const QString kBaseElementIds = u"base_element_ids"_s;

// Trimmed old key -> its distinct non-blank trimmed new keys, in position order. Built once so
// that long key lists stay linear.
QHash<QString, QStringList> targetsByOldKey(const QStringList& oldKeys, const QStringList& newKeys)
{
    QHash<QString, QStringList> targets;
    targets.reserve(oldKeys.size());
    for (qsizetype j = 0; j < oldKeys.size(); ++j) {
        const QString from = oldKeys.at(j).trimmed();
        const QString to = newKeys.at(j).trimmed();
        if (from.isEmpty() || to.isEmpty())
            continue;
        QStringList& list = targets[from];
        if (!list.contains(to))
            list.append(to);
    }
    return targets;
}

} // namespace

QString newLayoutElementId()
{
    return "el_"_L1 + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

QString layoutElementId(const QJsonObject& element)
{
    return element.value(kElementId).toString().trimmed();
}

void ensureLayoutElementId(QJsonObject* element, bool force)
{
    if (!element)
        return;
    if (!force && !layoutElementId(*element).isEmpty())
        return;
    element->insert(kElementId, newLayoutElementId());
}

QJsonArray ensureLayoutElementIds(const QJsonArray& elements, bool force)
{
    QJsonArray out;
    for (const QJsonValue& v : elements) {
        if (!v.isObject()) {
            out.append(v);
            continue;
        }
        QJsonObject o = v.toObject();
        ensureLayoutElementId(&o, force);
        out.append(o);
    }
    return out;
}

QSet<QString> layoutElementIdSet(const QJsonArray& elements)
{
    QSet<QString> ids;
    for (const QJsonValue& v : elements) {
        if (!v.isObject())
            continue;
        const QString id = layoutElementId(v.toObject());
        if (!id.isEmpty())
            ids.insert(id);
    }
    return ids;
}

QSet<QString> layoutHiddenElementIdSet(const QJsonObject& variant)
{
    QSet<QString> ids;
    for (const QJsonValue& v : variant.value("hidden_element_ids"_L1).toArray()) {
        // Read like element ids: a value that is not a string names no element.
        const QString id = v.toString().trimmed();
        if (!id.isEmpty())
            ids.insert(id);
    }
    return ids;
}

QString lotVariantKey(const QString& handle, const QString& uuid, int index)
{
    const QString u = uuid.trimmed();
    if (!u.isEmpty())
        return "UUID:"_L1 + u;
    const QString h = handle.trimmed();
    if (!h.isEmpty())
        return "H:"_L1 + h;
    return "OBJ:"_L1 + QString::number(index);
}

QJsonObject migratedLotVariantKeys(const QJsonObject& variants, const QStringList& oldKeys,
                                   const QStringList& newKeys)
{
    if (variants.isEmpty() || oldKeys.size() != newKeys.size())
        return variants;
    const QHash<QString, QStringList> targets = targetsByOldKey(oldKeys, newKeys);
    QSet<QString> current;
    for (const QString& k : newKeys) {
        const QString t = k.trimmed();
        if (!t.isEmpty())
            current.insert(t);
    }
    QMap<QString, QJsonValue> out = jsonObjectToMap(variants);
    QSet<QString> visited;
    for (const QString& raw : oldKeys) {
        const QString key = raw.trimmed();
        if (key.isEmpty() || visited.contains(key))
            continue;
        visited.insert(key);
        if (!variants.contains(key))
            continue;
        const QStringList to = targets.value(key);
        if (to.isEmpty())
            continue;
        const QJsonValue value = variants.value(key);
        for (const QString& t : to) {
            if (t == key || out.contains(t))
                continue;
            out.insert(t, value);
        }
        if (!current.contains(key))
            out.remove(key);
    }
    return jsonObjectFromMap(out);
}

QSet<QString> migratedLotVariantRefs(const QSet<QString>& refs, const QStringList& oldKeys,
                                     const QStringList& newKeys)
{
    if (refs.isEmpty())
        return {};
    if (oldKeys.size() != newKeys.size())
        return refs;
    const QHash<QString, QStringList> targets = targetsByOldKey(oldKeys, newKeys);
    QSet<QString> out;
    for (const QString& raw : refs) {
        const QString ref = raw.trimmed();
        if (ref.isEmpty())
            continue;
        const auto it = targets.constFind(ref);
        if (it == targets.cend()) {
            out.insert(ref);
            continue;
        }
        for (const QString& t : *it)
            out.insert(t);
    }
    return out;
}

bool lotVariantShouldAutoOpen(const QString& ref, const QJsonObject& variants,
                              const QSet<QString>& disabledRefs, const QSet<QString>& enabledRefs)
{
    const QString r = ref.trimmed();
    if (r.isEmpty())
        return false;
    if (enabledRefs.contains(r))
        return true;
    return variants.contains(r) && !disabledRefs.contains(r);
}

bool lotVariantShouldAutoOpen(const QString& ref, const QJsonObject& variants,
                              const QSet<QString>& disabledRefs)
{
    return lotVariantShouldAutoOpen(ref, variants, disabledRefs, QSet<QString>());
}

QJsonArray normalizeLotVariantBaseElementIds(const QJsonArray& ids)
{
    QJsonArray out;
    QSet<QString> seen;
    for (const QJsonValue& v : ids) {
        if (!v.isString())
            continue;
        const QString id = v.toString().trimmed();
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        out.append(id);
    }
    return out;
}

QJsonArray captureLotVariantBaseElementIds(const QJsonArray& baseElements)
{
    QJsonArray ids;
    for (const QJsonValue& v : baseElements) {
        if (!v.isObject())
            continue;
        const QString id = layoutElementId(v.toObject());
        if (!id.isEmpty())
            ids.append(id);
    }
    return normalizeLotVariantBaseElementIds(ids);
}

bool lotVariantHasBaseElementCut(const QJsonObject& variant)
{
    return variant.value(kBaseElementIds).isArray();
}

QSet<QString> lotVariantBaseElementIdSet(const QJsonObject& variant)
{
    QSet<QString> ids;
    const QJsonArray list =
        normalizeLotVariantBaseElementIds(variant.value(kBaseElementIds).toArray());
    for (const QJsonValue& v : list)
        ids.insert(v.toString());
    return ids;
}

QJsonObject ensureLotVariantBaseElementCut(const QJsonObject& variant,
                                           const QJsonArray& baseElements)
{
    QJsonObject out = variant;
    if (lotVariantHasBaseElementCut(variant))
        out.insert(kBaseElementIds,
                   normalizeLotVariantBaseElementIds(variant.value(kBaseElementIds).toArray()));
    else
        out.insert(kBaseElementIds, captureLotVariantBaseElementIds(baseElements));
    return out;
}

QJsonObject ensureLotVariantBaseElementCuts(const QJsonObject& variants,
                                            const QSet<QString>& enabledRefs,
                                            const QJsonArray& baseElements)
{
    QStringList work = variants.keys();
    QSet<QString> listed(work.cbegin(), work.cend());
    QStringList enabled;
    for (const QString& r : enabledRefs) {
        const QString t = r.trimmed();
        if (!t.isEmpty())
            enabled.append(t);
    }
    std::sort(enabled.begin(), enabled.end());
    for (const QString& r : std::as_const(enabled)) {
        if (listed.contains(r))
            continue;
        listed.insert(r);
        work.append(r);
    }
    // The cut of every variant that lacks one is the same list; capture it once.
    const QJsonArray captured = captureLotVariantBaseElementIds(baseElements);
    QMap<QString, QJsonValue> out = jsonObjectToMap(variants);
    for (const QString& key : std::as_const(work)) {
        const auto it = variants.constFind(key);
        if (it != variants.constEnd() && !it->isObject())
            continue;
        const QJsonObject variant = it != variants.constEnd() ? it->toObject() : QJsonObject();
        if (lotVariantHasBaseElementCut(variant)) {
            out.insert(key, ensureLotVariantBaseElementCut(variant, baseElements));
        } else {
            QJsonObject withCut = variant;
            withCut.insert(kBaseElementIds, captured);
            out.insert(key, withCut);
        }
    }
    return jsonObjectFromMap(out);
}

} // namespace Corva
