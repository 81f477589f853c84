#include "dxf/write/export/canvassharedvertexnumbering.h"

#include <QJsonArray>

#include <cmath>

namespace Corva {

CanvasSharedVertexNumbering::CanvasSharedVertexNumbering(const QJsonObject& options,
                                                         double tolerance)
    : m_tolerance(tolerance)
{
    const QJsonArray list = options.value(QLatin1StringView("canvas_shared_vertex_ids")).toArray();
    for (const QJsonValue& item : list) {
        const QJsonArray a = item.toArray();
        if (a.size() < 3)
            continue;
        const double east = a[0].toDouble(0.0);
        const double north = a[1].toDouble(0.0);
        const double idValue = a[2].isDouble() ? a[2].toDouble() : -1.0;
        if (!(idValue >= 1) || idValue != std::floor(idValue) || idValue > 2147483647.0)
            continue;
        qint64 cx = 0, cy = 0;
        if (!cellOf(east, north, cx, cy))
            continue;
        const auto id = qint32(idValue);
        m_cells.insert(key(cx, cy), qint32(m_entries.size()));
        m_entries.append({east, north, id});
        m_highestId = std::max(m_highestId, id);
    }
}

bool CanvasSharedVertexNumbering::cellOf(double x, double y, qint64& cx, qint64& cy) const
{
    const double side = 10.0 * m_tolerance;
    if (!std::isfinite(x) || !std::isfinite(y) || !(side > 0) || !std::isfinite(side))
        return false;
    const double fx = std::floor(x / side), fy = std::floor(y / side);
    // Converting a double outside the int64 range is undefined; the neighbour cells (+-1)
    // must fit as well.
    constexpr double kLimit = 9.0e18;
    if (!(std::abs(fx) < kLimit) || !(std::abs(fy) < kLimit))
        return false;
    cx = qint64(fx);
    cy = qint64(fy);
    return true;
}

qint32 CanvasSharedVertexNumbering::idFor(const QPointF& position) const
{
    qint64 cx = 0, cy = 0;
    if (m_entries.isEmpty() || !cellOf(position.x(), position.y(), cx, cy))
        return -1;
    for (qint64 dx = -1; dx <= 1; ++dx) {
        for (qint64 dy = -1; dy <= 1; ++dy) {
            // values() lists the most recently inserted first
            const QList<qint32> indexes = m_cells.values(key(cx + dx, cy + dy));
            for (qint32 i : indexes) {
                const Entry& e = m_entries[i];
                if (std::hypot(e.east - position.x(), e.north - position.y()) <= m_tolerance)
                    return e.id;
            }
        }
    }
    return -1;
}

QString CanvasSharedVertexNumbering::key(qint64 cx, qint64 cy)
{
    return QString::number(cx) + u':' + QString::number(cy);
}

} // namespace Corva
