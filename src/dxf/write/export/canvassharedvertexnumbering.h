#pragma once

#include <QJsonObject>
#include <QList>
#include <QMultiHash>
#include <QPointF>
#include <QString>

#include <cstdint>

namespace Corva {

// The canvas's numbers of shared lot vertices ("canvas_shared_vertex_ids" of the export
// options: [east, north, id] entries), looked up by position within a tolerance through a
// grid of cells ten tolerances wide. Entries whose cell number would not fit a signed 64-bit
// integer (huge or non-finite coordinates) are skipped, and such queries answer -1.
class CanvasSharedVertexNumbering
{
public:
    struct Entry
    {
        double east = 0;
        double north = 0;
        qint32 id = 0;
    };

    CanvasSharedVertexNumbering(const QJsonObject& options, double tolerance);

    // The id of a stored vertex within the tolerance (later entries of a cell first), or -1.
    qint32 idFor(const QPointF& position) const;
    qint32 highestId() const { return m_highestId; }
    const QList<Entry>& entries() const { return m_entries; }

    static QString key(qint64 cx, qint64 cy);

private:
    bool cellOf(double x, double y, qint64& cx, qint64& cy) const;

    double m_tolerance;
    QList<Entry> m_entries;
    QMultiHash<QString, qint32> m_cells;
    qint32 m_highestId = 0;
};

} // namespace Corva
