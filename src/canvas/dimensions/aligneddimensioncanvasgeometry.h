#pragma once

// Where an aligned dimension lies on the model canvas, what it reads, how wide a gap its text
// cuts into the dimension line, and the layout the shared primitive builder draws. The
// dimension pass, the dimension index, the hit tests and the tool preview all use these, so
// every use agrees. World coordinates.

#include "cad/kit/labels/aligneddimension.h"
#include "model/entities/dimension/dimensiondata.h"

#include <QPointF>
#include <QString>

namespace Corva::CanvasDimension {

struct DimensionScreenGeometry
{
    bool valid = false;
    QPointF direction;   // unit, start → end
    QPointF normal;      // direction turned a quarter turn counter-clockwise
    QPointF lineStart;   // start + normal × offset
    QPointF lineEnd;     // end + normal × offset
    QPointF textAnchor;
    double length = 0.0;
    double offset = 0.0;  // the effective offset
};

// Invalid (all zero) when the definition points coincide or the length is not finite. The
// text anchor is the manual text position when set, else the middle of the dimension line
// moved by the vertical placement code: 0 on the line, 2 outwards on the offset side, 4 below
// and any other code above the line as it is read.
DimensionScreenGeometry alignedDimensionGeometry(const DimensionData& dimension);

// The trimmed override, else the measured length (through the measure in force) in the
// dimension's text units with the program's distance decimals.
QString dimensionDisplayText(const DimensionData& dimension);

// Half the width of the gap the text leaves in the dimension line.
double dimensionTextHalfGapWorld(const DimensionData& dimension, const DimensionScreenGeometry& geometry,
                                 const QString& text, double unused = 0.0);

AlignedDimensionLayout canvasAlignedDimensionLayout(const DimensionData& dimension,
                                                    const DimensionScreenGeometry& geometry, double textHalfGap);

} // namespace Corva::CanvasDimension
