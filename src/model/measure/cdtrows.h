#pragma once

#include "geo/cdtcolumnlayout.h"
#include "geo/cdtdatummode.h"
#include "geo/datumdelta.h"
#include "model/lot/lot.h"

#include <QList>
#include <QPointF>
#include <QStringList>

namespace Corva {

// Fills the alternative-datum columns of a lot's technical data table: each vertex shifted by
// the delta, rounded half to even and written with `decimals` decimals; with Alternativo the
// main pair shows the alternative coordinates too. Returns the mode the table must be drawn in:
// Principal (rows untouched) when the mode is Principal, the delta is missing or not finite,
// there are no rows, the counts differ or a vertex is not finite.
CdtDatumMode fillCdtAlternativeColumns(QList<Lot::CDTRow>& rows, const QList<Vertex>& vertices,
                                       const DatumDelta& delta, CdtDatumMode mode, int decimals);
// The same with the alternative points given (east, north).
CdtDatumMode fillCdtAlternativeColumnsFromPoints(QList<Lot::CDTRow>& rows,
                                                 const QList<QPointF>& points, CdtDatumMode mode,
                                                 int decimals);
// The row's texts in column order (see buildCdtColumnLayout).
QStringList cdtRowValues(const Lot::CDTRow& row, bool withBearing, bool northEastOrder,
                         CdtDatumMode mode);

} // namespace Corva
