#pragma once

#include <QList>
#include <QString>

namespace Corva {

// Where every entity of a list went after the list changed, from the entity ids before and
// after: one entry per old index, the new index of the same entity or −1. Ids that occur once
// in both lists follow their entity anywhere; entities without an id (or with a repeated one)
// keep their position only inside an unchanged head or tail of the list.
QList<int> stableEntityIndexRemap(const QList<QString>& oldKeys, const QList<QString>& newKeys);

} // namespace Corva
