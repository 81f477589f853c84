// Rows of a lot's technical data table, as ready-to-print texts. Every output of the program
// (panel, sheet tables, DXF, CSV, spreadsheet and Word reports) prints these same strings, so
// rounding happens here once: half to even on the scaled value, fixed notation.

#include "model/entities/technicaldatatable.h"

#include "model/format/angleformat.h"
#include "model/format/bearingformat.h"
#include "model/lot/internalangle.h"
#include "model/lot/lot.h"
#include "model/lot/measuredsegmentlength.h"

#include <cmath>

namespace Corva {

QString formatArcAngleLikePython(const ArcParams& arc, int radiusDecimals, bool plain)
{
    const QString sweepText = formatRoundedFixed(std::abs(arc.sweep) * 180.0 / M_PI, 2);
    const QString radiusText = formatRoundedFixed(arc.radius, radiusDecimals);
    return plain ? QStringLiteral("%1° R%2").arg(sweepText, radiusText)
                 : QStringLiteral("∠%1° R%2").arg(sweepText, radiusText);
}

QList<Lot::CDTRow> Lot::generateCDTData(int coordDecimals, int distanceDecimals, int angleDecimals,
                                        bool includeBearing, const QString& bearingLanguage,
                                        bool plainArcCell,
                                        const SegmentLengthFunction& segmentLength) const
{
    QList<CDTRow> rows;
    const qsizetype n = vertices.size();
    if (n < 3)
        return rows;
    const SegmentLengthFunction measure = resolveSegmentLengthFunction(segmentLength);
    ensureMetrics(); // the internal angle needs the orientation
    const bool ccw = is_ccw;

    rows.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const Vertex& vi = vertices[i];
        const Vertex& vj = vertices[(i + 1) % n];
        CDTRow row;
        row.vertex = vi.id;
        row.side = QStringLiteral("%1 - %2").arg(vi.id, vj.id);
        row.east = formatRoundedFixed(vi.pos.x, coordDecimals);
        row.north = formatRoundedFixed(vi.pos.y, coordDecimals);

        const std::optional<ArcParams> arc = bulgeToArcParams(vi.pos, vj.pos, vi.bulge);
        if (!arc) {
            const double length =
                measure ? measure(vi, vj) : std::hypot(vj.pos.x - vi.pos.x, vj.pos.y - vi.pos.y);
            row.distance = formatRoundedFixed(length, distanceDecimals);
            row.angle =
                formatAngleLikePython(internalAngleDegrees(vertices, i, ccw), angleDecimals);
        } else {
            const double length = measure ? measure(vi, vj) : std::abs(arc->sweep) * arc->radius;
            row.distance = QStringLiteral("⌒%1").arg(formatRoundedFixed(length, distanceDecimals));
            row.angle = formatArcAngleLikePython(*arc, distanceDecimals, plainArcCell);
        }
        if (includeBearing)
            row.bearing = formatBearingLikePython(vi.pos, vj.pos, bearingLanguage);
        rows.append(row);
    }
    return rows;
}

} // namespace Corva
