#pragma once

#include "geo/cdtdatummode.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Corva {

// A labelled run of columns (a datum's coordinate pair in a dual table).
struct CdtColumnGroup
{
    int firstColumn = 0;
    int span = 0;
    QString label;
};

// The columns of a technical data table: header texts, relative widths and groups.
struct CdtColumnLayout
{
    QStringList headers;
    QList<double> widths;
    double totalWidth = 0.0;
    QList<CdtColumnGroup> groups;

    // The first group that holds the column, or −1.
    int groupIndexForColumn(int column) const;
    // The n + 1 column boundaries from `left` across `tableWidth`.
    QList<double> columnPositions(double left, double tableWidth) const;
};

// VÉRTICE, LADO, DIST., ÁNGULO, [RUMBO], the coordinate pair (ESTE/NORTE or NORTE/ESTE) and, for
// Ambos, the alternative pair; Ambos also gets one group per pair under the datum labels.
CdtColumnLayout buildCdtColumnLayout(bool withBearing, bool northEastOrder, CdtDatumMode mode,
                                     const QString& mainDatumLabel,
                                     const QString& alternativeDatumLabel);

} // namespace Corva
