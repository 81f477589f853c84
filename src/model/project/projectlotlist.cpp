// Lot-list operations of the project. The lot list's order is its drawing order, and much of
// the project refers to lots by position; every operation that changes positions rewrites every
// such reference through one index map in the same call.

#include "model/layout/lotreferencejson.h"
#include "model/lot/lotstableref.h"
#include "model/project/project.h"

#include <QSet>

namespace Corva {

namespace {

// Rewrites every holder of positional lot references: the layout designs and their target lots,
// the UI state, the parent-lot data and the parent references of every lot.
void remapProjectLotReferences(QList<LayoutEntry>& entries, QJsonObject& uiState,
                               QJsonObject& parentLotData, QList<Lot>& lots, const LotIndexMap& map)
{
    // Adding a lot at the end moves no position; designs and UI state are rebuilt only where a
    // reference really changes, so an import of many lots does not copy them for every lot.
    const auto wouldChange = [&map](const QJsonObject& object) {
        return !object.isEmpty() && layoutLotReferencesWouldChange(object, QString(), map);
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const LayoutEntry& entry = std::as_const(entries).at(i);
        const bool dataChanges = wouldChange(entry.data);
        const QString targetRef = remapPositionalLotRef(entry.auto_target_lot_ref, map);
        if (!dataChanges && targetRef == entry.auto_target_lot_ref) {
            continue;
        }
        LayoutEntry& changed = entries[i];
        if (dataChanges) {
            changed.data = remapLayoutLotReferenceObject(changed.data, map, QString());
        }
        changed.auto_target_lot_ref = targetRef;
    }
    if (wouldChange(uiState)) {
        uiState = remapLayoutLotReferenceObject(uiState, map, QString());
    }
    for (const QString& key : {QStringLiteral("lote_matriz_ref"), QStringLiteral("uc_ref")}) {
        const QJsonValue value = parentLotData.value(key);
        if (!value.isString()) {
            continue;
        }
        const QString remapped = remapPositionalLotRef(value.toString(), map);
        if (remapped.isEmpty()) {
            parentLotData.remove(key);
        } else {
            parentLotData.insert(key, remapped);
        }
    }
    for (Lot& lot : lots) {
        const QString matrixRef = remapPositionalLotRef(lot.report_data.lote_matriz_ref, map);
        const QString ucRef = remapPositionalLotRef(lot.report_data.uc_ref, map);
        // Only lots whose references change are written, so untouched lots stay shared.
        if (matrixRef != lot.report_data.lote_matriz_ref) {
            lot.report_data.lote_matriz_ref = matrixRef;
        }
        if (ucRef != lot.report_data.uc_ref) {
            lot.report_data.uc_ref = ucRef;
        }
    }
}

// Map from a table of old index -> new index; an index beyond the table stays.
LotIndexMap tableMap(const QList<int>& table)
{
    return [table](int i) { return i < 0 || i >= table.size() ? i : table.at(i); };
}

QString normalizedUuid(const QString& uuid)
{
    return uuid.trimmed().toCaseFolded();
}

} // namespace

bool lotMatchesStableRefAliases(const Lot& lot, int index, const QString& ref)
{
    const QString wanted = ref.trimmed();
    if (wanted.isEmpty()) {
        return false;
    }
    const auto same = [&wanted](const QString& candidate) {
        return QString::compare(wanted, candidate, Qt::CaseInsensitive) == 0;
    };
    const QString handle = lot.handle.trimmed();
    if (!handle.isEmpty() && same(QStringLiteral("H:") + handle)) {
        return true;
    }
    const QString id = lot.id_lote.trimmed();
    if (!id.isEmpty() && same(QStringLiteral("ID:") + id)) {
        return true;
    }
    const QString uuid = lot.uuid.trimmed();
    if (!uuid.isEmpty() && same(QStringLiteral("UUID:") + uuid)) {
        return true;
    }
    const QString position = QString::number(index);
    return same(QStringLiteral("OBJ:") + position) || same(QStringLiteral("IDX:") + position) ||
           same(QStringLiteral("INDEX:") + position);
}

int Project::addLot(const Lot& lot)
{
    return insertLot(static_cast<int>(poligonos_data.size()), lot);
}

int Project::insertLot(int index, const Lot& lot)
{
    const int count = static_cast<int>(poligonos_data.size());
    const int at = std::clamp(index, 0, count);
    poligonos_data.insert(at, lot);
    remapProjectLotReferences(layout_designs, ui_state, datos_lote_matriz, poligonos_data,
                              [at](int i) { return i < 0 ? i : (i >= at ? i + 1 : i); });
    if (active_lot_index >= at) {
        ++active_lot_index;
    }
    markChanged();
    return at;
}

void Project::replaceLotWithLots(int index, const QList<Lot>& lots)
{
    if (index < 0 || index >= poligonos_data.size()) {
        return;
    }
    if (lots.isEmpty()) {
        removeLot(index);
        return;
    }
    const QString oldUuid = normalizedUuid(poligonos_data.at(index).uuid);
    const QString newUuid = normalizedUuid(lots.first().uuid);
    const int n = static_cast<int>(lots.size());

    poligonos_data.removeAt(index);
    for (int i = 0; i < n; ++i) {
        poligonos_data.insert(index + i, lots.at(i));
    }
    remapProjectLotReferences(
        layout_designs, ui_state, datos_lote_matriz, poligonos_data,
        [index, n](int i) { return i < 0 ? i : (i > index ? i + n - 1 : i); });
    if (index < active_lot_index) {
        active_lot_index += n - 1;
    }
    rememberLotReplacementUuidAlias(oldUuid, newUuid);
    markChanged();
}

void Project::removeLot(int index)
{
    if (index < 0 || index >= poligonos_data.size()) {
        return;
    }
    const bool wasMatrix = poligonos_data.at(index).subdivision_role == 1;
    if (wasMatrix) {
        restoreMatrixLotLayer(index);
    }
    poligonos_data.removeAt(index);
    remapProjectLotReferences(
        layout_designs, ui_state, datos_lote_matriz, poligonos_data,
        [index](int i) { return i < 0 ? i : (i == index ? -1 : (i > index ? i - 1 : i)); });
    if (active_lot_index > index || active_lot_index >= poligonos_data.size()) {
        --active_lot_index;
    }
    if (wasMatrix) {
        for (const char* key : {"lote_matriz", "lote_matriz_ref", "uc", "uc_ref"}) {
            datos_lote_matriz.remove(QLatin1String(key));
        }
        for (Lot& lot : poligonos_data) {
            ReportData& data = lot.report_data;
            if (!data.lote_matriz.isEmpty() || !data.lote_matriz_ref.isEmpty() ||
                !data.uc.isEmpty() || !data.uc_ref.isEmpty()) {
                data.lote_matriz.clear();
                data.lote_matriz_ref.clear();
                data.uc.clear();
                data.uc_ref.clear();
            }
        }
    }
    markChanged();
}

void Project::moveLot(int from, int to)
{
    const int count = static_cast<int>(poligonos_data.size());
    if (from < 0 || from >= count) {
        return;
    }
    const int dest = std::clamp(to, 0, count - 1);
    if (dest == from) {
        return;
    }
    // The moved lot takes `dest`; the lots it passes shift one place towards `from`.
    const LotIndexMap map = [from, dest](int i) {
        if (i == from) {
            return dest;
        }
        if (from < dest && i > from && i <= dest) {
            return i - 1;
        }
        if (dest < from && i >= dest && i < from) {
            return i + 1;
        }
        return i;
    };
    poligonos_data.move(from, dest);
    remapProjectLotReferences(layout_designs, ui_state, datos_lote_matriz, poligonos_data, map);
    active_lot_index = map(active_lot_index);
    markChanged();
}

void Project::moveBaseGeometry(int from, int to)
{
    const int count = static_cast<int>(lineas_data.size());
    if (from < 0 || from >= count) {
        return;
    }
    const int dest = std::clamp(to, 0, count - 1);
    if (dest == from) {
        return;
    }
    lineas_data.move(from, dest);
    markChanged();
}

void Project::reorderLots(const QList<int>& order)
{
    if (order.isEmpty()) {
        return;
    }
    const int count = static_cast<int>(poligonos_data.size());
    const QString activeUuid = active_lot_index >= 0 && active_lot_index < count
                                   ? poligonos_data.at(active_lot_index).uuid
                                   : QString();

    QList<int> table(count, -1);
    QList<Lot> reordered;
    reordered.reserve(count);
    for (int old : order) {
        if (old < 0 || old >= count || table.at(old) >= 0) {
            continue;
        }
        table[old] = static_cast<int>(reordered.size());
        reordered.append(poligonos_data.at(old));
    }
    for (int old = 0; old < count; ++old) {
        if (table.at(old) < 0) {
            table[old] = static_cast<int>(reordered.size());
            reordered.append(poligonos_data.at(old));
        }
    }
    poligonos_data = reordered;
    remapProjectLotReferences(layout_designs, ui_state, datos_lote_matriz, poligonos_data,
                              tableMap(table));
    if (!activeUuid.isEmpty()) {
        active_lot_index = -1;
        for (int i = 0; i < count; ++i) {
            if (poligonos_data.at(i).uuid == activeUuid) {
                active_lot_index = i;
                break;
            }
        }
    } else {
        active_lot_index = count > 0 ? 0 : -1;
    }
    markChanged();
}

void Project::rememberLotReplacementUuidAlias(const QString& oldUuid, const QString& newUuid)
{
    const QString from = normalizedUuid(oldUuid);
    const QString to = normalizedUuid(newUuid);
    if (from.isEmpty() || to.isEmpty() || from == to) {
        return;
    }
    lot_replacement_uuid_aliases.insert(from, to);
}

QString Project::replacementLotUuidFor(const QString& uuid) const
{
    const QString key = normalizedUuid(uuid);
    if (key.isEmpty()) {
        return QString();
    }
    const QString value = normalizedUuid(lot_replacement_uuid_aliases.value(key));
    return value.isEmpty() || value == key ? QString() : value;
}

QString Project::replacementParentUuidFor(const QString& uuid) const
{
    const QString key = normalizedUuid(uuid);
    if (key.isEmpty()) {
        return QString();
    }
    QString parent;
    for (auto it = lot_replacement_uuid_aliases.constBegin();
         it != lot_replacement_uuid_aliases.constEnd(); ++it) {
        if (normalizedUuid(it.value()) != key) {
            continue;
        }
        const QString old = normalizedUuid(it.key());
        if (parent.isEmpty()) {
            parent = old;
        } else if (parent != old) {
            return QString();
        }
    }
    return parent;
}

QString Project::stableLotRef(int index) const
{
    if (index < 0 || index >= poligonos_data.size()) {
        return QString();
    }
    const Lot& lot = poligonos_data.at(index);
    const QString handle = lot.handle.trimmed();
    if (!handle.isEmpty()) {
        return QStringLiteral("H:%1").arg(handle);
    }
    const QString id = lot.id_lote.trimmed();
    if (!id.isEmpty()) {
        return QStringLiteral("ID:%1").arg(id);
    }
    const QString uuid = lot.uuid.trimmed();
    if (!uuid.isEmpty()) {
        return QStringLiteral("UUID:%1").arg(uuid);
    }
    return QStringLiteral("OBJ:%1").arg(index);
}

int Project::findLotIndexByStableRef(const QString& ref) const
{
    const QString wanted = ref.trimmed();
    if (wanted.isEmpty()) {
        return -1;
    }
    for (qsizetype i = 0; i < poligonos_data.size(); ++i) {
        if (lotMatchesStableRefAliases(poligonos_data.at(i), static_cast<int>(i), wanted)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace Corva
