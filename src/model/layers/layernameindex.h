#pragma once

#include <QHash>
#include <QReadWriteLock>
#include <QString>

namespace Corva {

// Lookup of layer positions by case-folded name, kept next to the project's layer list; known
// as Corva::Project::LayerNameIndex. Runtime state only: never copied or moved, a new or
// copied project starts with an empty one. Lookups read under the lock; a rebuild or a reset
// writes under it.
struct LayerNameIndex
{
    LayerNameIndex() = default;
    LayerNameIndex(const LayerNameIndex&) = delete;
    LayerNameIndex& operator=(const LayerNameIndex&) = delete;

    mutable QReadWriteLock lock;
    QHash<QString, qint64> positions;
    // Address of the layer list's element storage the index was built for; null when empty.
    const void* indexedData = nullptr;
    // Number of layers the index was built for; -1 when never built.
    qint64 indexedCount = -1;

    // Empties the index under its write lock.
    void reset()
    {
        QWriteLocker locker(&lock);
        positions.clear();
        indexedData = nullptr;
        indexedCount = -1;
    }
};

} // namespace Corva
