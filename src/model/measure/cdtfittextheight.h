#pragma once

#include "geo/cdtcolumnlayout.h"
#include "geo/cdtdatummode.h"
#include "model/lot/lot.h"

#include <QList>
#include <QString>

namespace Corva {

// The largest text (cap) height up to `requestedHeight` at which every header, value and group
// label of the table fits its column, in the unit of `tableWidth`. Never below 0.6 for Arial
// (the smallest legible plotted height) or 0.01 otherwise. Needs a QGuiApplication (fonts).
double cdtColumnFitTextHeight(double requestedHeight, const CdtColumnLayout& layout,
                              const QList<Lot::CDTRow>& rows, bool withBearing, bool northEastOrder,
                              CdtDatumMode mode, double tableWidth, const QString& fontFamily);

} // namespace Corva
