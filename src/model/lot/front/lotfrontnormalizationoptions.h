#pragma once

#include "model/lot/front/lotfrontstreetprojection.h"

#include <QList>
#include <QString>

namespace Corva {

// Tuning of the analysis of lot fronts. Lengths in project units (metres), angles in degrees.
// The defaults are the values the commands pass.
struct LotFrontNormalizationOptions
{
    double tolerance = 0.001;           // base distance tolerance of the neighbour analysis
    double snapDistance = 0.05;         // a point this close counts as on a line or touching
    double minSharedOverlap = 0.05;     // smallest overlap for two sides to count as shared
    double minSharedOverlapRatio = 0.5; // same, as a fraction of the shorter side
    double chainMaxAngleDeg = 20.0;     // largest bend between free sides of one chain
    double streetMaxAngleDeg = 35.0;    // largest angle of a street text or line to a side
    double shortSideRelativeTolerance = 0.15;
    double shortSideAbsoluteTolerance = 0.5;
    double minFrontLength = 5.0;
    double streetSearchDistance = 0.0; // 0 or less: automatic search distance
    bool useColindanteTexts = true;    // street-like neighbour texts count as evidence
    QString streetTextLayer = QStringLiteral("CALLES_COLINDANTES"); // blank: any layer
    QList<LotFrontStreetProjection> streetProjections;
};

} // namespace Corva
