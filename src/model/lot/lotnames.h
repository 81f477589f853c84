#pragma once

#include "model/project/project.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Corva {

// Names of lots. A name key is a name trimmed and case-folded (accents count); two names clash
// when their keys are equal, and an empty key never clashes. Urban lots may repeat a name in
// different blocks; agricultural and rural properties must be unique in the whole project, by
// name and by their cadastral references.

// The lot's trimmed display name, or "Lote <index + 1>", or "Lote" for a negative index.
QString fallbackLotDisplayName(const Lot& lot, int index);

// The name keys a rural lot reserves: its shown name, its cadastral unit (not for a sub-lot in
// subdivision mode), lote, nombre and sublote; each once, empty keys left out.
QStringList lotNameTokensForGlobalUniqueness(const Lot& lot, int index,
                                             Project::OperationMode mode);

// Index of the first lot of `lots` whose name clashes with `name` for `lot` (at `lotIndex`, -1
// when not in the list) in block `manzana`, or -1.
int findLotNameConflictIndex(const QList<Lot>& lots, const Lot& lot, int lotIndex,
                             const QString& name, const QString& manzana,
                             Project::OperationMode mode);

} // namespace Corva
