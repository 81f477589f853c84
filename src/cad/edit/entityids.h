#pragma once

#include "model/entities/linedata.h"
#include "model/entities/surveypoint.h"
#include "model/lot/lot.h"
#include "model/project/project.h"

#include <QList>
#include <QSet>
#include <QString>

namespace Corva {

// Identifiers and names of new and copied entities. An identifier is compared by its trimmed,
// case-folded form; identifiers are made with the case of their pattern.

// The trimmed, case-folded form under which identifiers are compared.
QString entityIdKey(const QString& id);

namespace EntityIds {

// Whether CORVANTIS_DISABLE_UNIQUE_ENTITY_IDS is set (read on each call).
bool uniqueEntityIdsDisabled();

// `pattern` filled with `start`, unless another record than `leaveOut` already carries that
// identifier: then the first of start + 1, start + 2, ... that no record (but `leaveOut`)
// carries. Works for every record type with an `id` member.
template <typename Record>
QString uniqueNumberedId(const QList<Record>& records, const QString& pattern, int start,
                         int leaveOut)
{
    const QString first = pattern.arg(start);
    if (uniqueEntityIdsDisabled()) {
        return first;
    }
    const QString firstKey = entityIdKey(first);
    bool collides = false;
    for (qsizetype j = 0; j < records.size() && !collides; ++j) {
        collides = j != leaveOut && entityIdKey(records.at(j).id) == firstKey;
    }
    if (!collides) {
        return first;
    }
    QSet<QString> taken;
    taken.reserve(records.size());
    for (qsizetype j = 0; j < records.size(); ++j) {
        if (j != leaveOut) {
            taken.insert(entityIdKey(records.at(j).id));
        }
    }
    // The set holds at most records.size() keys, so a free number is found within that many.
    for (qint64 n = qint64(start) + 1;; ++n) {
        const QString candidate = pattern.arg(n);
        if (!taken.contains(entityIdKey(candidate))) {
            return candidate;
        }
    }
}

} // namespace EntityIds

namespace BaseGeometryIds {

// The first "<base>_<n>" for n = start, start + 1, ... whose key is not in `taken`; base is the
// trimmed prefix, or `fallbackPrefix` when that is blank. `taken` is not changed.
QString firstFree(const QSet<QString>& taken, const QString& prefix,
                  const QString& fallbackPrefix, int start);
// Adds the keys of the lots' non-empty DXF handles (nothing for null).
void occupyLotHandles(QSet<QString>& taken, const QList<Lot>* lots);
// A fresh identifier among the base geometries and the lots' handles: firstFree from the
// count + 1 with the fallback "BG_MANUAL". Rebuilds the taken set on every call.
QString uniqueLineId(const QList<LineData>& lines, const QList<Lot>* lots,
                     const QString& prefix);

// Issues many base-geometry identifiers for one command from one taken set; gives the same
// identifiers as repeated uniqueLineId calls with the growing list.
class LineIdBatch
{
public:
    LineIdBatch(const QList<LineData>& lines, const QList<Lot>* lots);
    QString next(const QList<LineData>& currentLines, const QString& prefix);

private:
    QSet<QString> m_taken;
};

} // namespace BaseGeometryIds

// Identifiers of copied polylines, texts, dimensions and callouts: the pattern filled with
// count + 1, count + 2, ... skipping identifiers in use or already issued.
class CopyIdAllocator
{
public:
    // `existingIds` fill the taken set unless `checkExisting` is false.
    CopyIdAllocator(const QString& pattern, int existingCount, const QStringList& existingIds,
                    bool checkExisting);
    QString next();

private:
    QString m_pattern;
    int m_counter = 0;
    QSet<QString> m_taken;
};

// Whether CORVANTIS_DISABLE_UNIQUE_COPY_IDS is set.
bool uniqueCopyIdsDisabled();
// Whether CORVANTIS_DISABLE_BATCH_COPY_IDS is set.
bool batchCopyIdsDisabled();

// "<trimmed name> (copia)", or the name unchanged when it is blank.
QString copyDisplayName(const QString& name);

// Names of copied survey points, unique (exact comparison) among every point of the project
// and the copies made before in the same command. Keeps the names in a hash set so that
// naming k copies among n points costs O(n + k), not a scan per candidate.
class SurveyPointCopyNamer
{
public:
    explicit SurveyPointCopyNamer(const QList<SurveyPoint>& points);
    // `currentCount` is the number of points in the project at that moment (the base of an
    // unnamed point). The returned name is recorded as taken.
    QString next(const QString& sourceName, int currentCount);

private:
    QSet<QString> m_names;
};

// The name without its trailing counters ("Parcela (2) (3)" -> "Parcela"), trimmed.
QString stripDuplicateSuffix(const QString& name);

// A name for `lot` (a lot not yet in `lots`) that clashes with no lot under the naming policy
// of `mode`: the trimmed base ("Lote" when blank), else "<stem> (n)" for n = 2..9999, else the
// base.
QString makeUniqueLotNameForLotPolicy(const QList<Lot>& lots, Project::OperationMode mode,
                                      const Lot& lot, const QString& baseName);

// A new lot duplicating `source` under `name`: fresh identifiers, the ring, layer, front,
// easement flag and report data carried over; name in display name, lot id and report data;
// source type "manual", no DXF handle, visible, not archived, no boundary descriptions or
// neighbours; report area and perimeter recomputed.
Lot cloneLotForDuplication(const Lot& source, const QString& name);

} // namespace Corva
