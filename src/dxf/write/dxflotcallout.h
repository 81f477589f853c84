#pragma once

#include "cad/kit/callout/lotcentralcallout.h"
#include "dxf/write/dxfsheetannotations.h"

#include <QString>

class QTextStream;

// A lot's central callout as the CAD entity kit planned it: the frame as a closed LWPOLYLINE
// (not for shelf-line callouts), the leader as a MULTILEADER, each row as a TEXT centred on the
// row's ink position. Nothing for a plan without rows or without four frame corners. The
// writer state (text style, true colour) is as it was afterwards.
void writeDxfLotCallout(QTextStream& s, const Corva::LotCentralCallout::Plan& plan,
                        const Corva::DxfLeaderHandles& handles);

// The header of the callout's frame and leader: the row's layer, its colour as true colour
// (colour index -1) when it has one, else its ACI; lineweight 0; a new handle.
void writeCalloutEntityHeader(QTextStream& s, const QString& entityType,
                              const Corva::LotCentralCallout::Row& row);
