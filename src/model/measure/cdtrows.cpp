#include "model/measure/cdtrows.h"

#include "geo/cdtheadertext.h"

#include <cmath>

namespace Corva {

namespace {

void applyPoints(QList<Lot::CDTRow>& rows, const QList<QPointF>& points, CdtDatumMode mode,
                 int decimals)
{
    const int d = decimals < 0 ? 0 : decimals;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Lot::CDTRow& row = rows[i];
        row.altEast = cdtFixedText(points.at(i).x(), d);
        row.altNorth = cdtFixedText(points.at(i).y(), d);
        if (mode == CdtDatumMode::Alternativo) {
            row.east = row.altEast;
            row.north = row.altNorth;
        }
    }
}

bool allFinite(const QList<QPointF>& points)
{
    for (const QPointF& p : points)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    return true;
}

} // namespace

CdtDatumMode fillCdtAlternativeColumns(QList<Lot::CDTRow>& rows, const QList<Vertex>& vertices,
                                       const DatumDelta& delta, CdtDatumMode mode, int decimals)
{
    if (mode == CdtDatumMode::Principal || !delta.available || !std::isfinite(delta.delta_e) ||
        !std::isfinite(delta.delta_n) || rows.isEmpty() || rows.size() != vertices.size())
        return CdtDatumMode::Principal;
    QList<QPointF> points;
    points.reserve(vertices.size());
    for (const Vertex& v : vertices) {
        if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y))
            return CdtDatumMode::Principal;
        points.append(QPointF(v.pos.x + delta.delta_e, v.pos.y + delta.delta_n));
    }
    applyPoints(rows, points, mode, decimals);
    return mode;
}

CdtDatumMode fillCdtAlternativeColumnsFromPoints(QList<Lot::CDTRow>& rows,
                                                 const QList<QPointF>& points, CdtDatumMode mode,
                                                 int decimals)
{
    if (mode == CdtDatumMode::Principal || rows.isEmpty() || rows.size() != points.size() ||
        !allFinite(points))
        return CdtDatumMode::Principal;
    applyPoints(rows, points, mode, decimals);
    return mode;
}

QStringList cdtRowValues(const Lot::CDTRow& row, bool withBearing, bool northEastOrder,
                         CdtDatumMode mode)
{
    QStringList v{row.vertex, row.side, row.distance, row.angle};
    if (withBearing)
        v.append(row.bearing);
    if (northEastOrder)
        v << row.north << row.east;
    else
        v << row.east << row.north;
    if (mode == CdtDatumMode::Ambos) {
        if (northEastOrder)
            v << row.altNorth << row.altEast;
        else
            v << row.altEast << row.altNorth;
    }
    return v;
}

} // namespace Corva
