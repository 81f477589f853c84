#pragma once

// Shared-vertex numbering for lot vertex labels: every distinct vertex position of the project
// gets one number, so a corner shared by several lots is labelled once, with one text and a
// direction that points away from all the lots meeting there.
//
// Two positions within 1e-5 world units are the same vertex; a grid of 2e-5 cells finds them
// with nine-cell lookups, so numbering is linear in the number of vertices. Pure values: the
// canvas keeps one numbering as a cache, and the lot pass computes a fresh one for frames with
// live previews.

#include "core/vertex.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <utility>

namespace Corva {

class Lot;

class SharedVertexGrid
{
public:
    struct Entry
    {
        int id = 0;
        QPointF point;
    };
    static constexpr double tolerance = 1e-5;
    static constexpr double cellSize = 2e-5;

    // Ignores a point with a non-finite coordinate.
    void insert(int id, const QPointF& p);
    // The smallest id within `tolerance` of p in the 3 × 3 cells around p's cell, else −1.
    int find(const QPointF& p) const;

private:
    QHash<std::pair<qint64, qint64>, QList<Entry>> m_cells;
};

struct SharedVertexLabelCacheEntry
{
    int number = 0;
    QString label;
    QPointF outwardDirection; // unit vector, or (0, 0) when none was found
};

struct SharedVertexLabelNumbering
{
    QHash<int, SharedVertexLabelCacheEntry> entries; // by number
    QList<QList<int>> numbers;                       // per lot, per vertex (< 1: none)
};

// The vertex rings to number, one per lot in list order, and whether each lot is visible
// (only visible lots give label directions).
struct SharedVertexRing
{
    const QList<Vertex>* vertices = nullptr;
    bool visible = true;
};
SharedVertexLabelNumbering computeSharedVertexNumbering(const QList<SharedVertexRing>& rings,
                                                        const QString& prefix, bool alphabetic);
SharedVertexLabelNumbering computeSharedVertexNumbering(const QList<Lot>& lots, const QString& prefix,
                                                        bool alphabetic);

class SharedVertexLabelCache
{
public:
    void markDirty() { m_dirty = true; }
    bool dirty() const { return m_dirty; }
    // Empty (but clean) while shared vertices are not shown.
    void rebuildIfNeeded(const QList<Lot>* lots, bool shown, const QString& prefix, bool alphabetic);
    const SharedVertexLabelNumbering& numbering() const { return m_numbering; }

private:
    SharedVertexLabelNumbering m_numbering;
    bool m_dirty = true;
};

// The export of the numbering: each positive number once, at the vertex where it first occurs.
QList<std::pair<QPointF, int>> sharedVertexNumberPositions(const QList<Lot>& lots,
                                                           const SharedVertexLabelNumbering& numbering);

} // namespace Corva
