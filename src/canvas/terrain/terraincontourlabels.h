#pragma once

// Where contour elevation labels go and what they read.

#include "model/maps/terrain/terraincontourline.h"

#include <QList>
#include <QString>

namespace Corva {

// Vertices for automatic labels of a line without stored ones, for label height `h` (world
// units): none for fewer than three points or a line shorter than 2h; one label on a normal
// line, floor(L / max(80h, 20)) clamped to 1..3 on an index line, at the interior vertices
// nearest to equal divisions of the length.
QList<int> automaticContourLabelAnchors(const TerrainContourLine& line, double h);
// The label's text: its own label, trimmed, else the elevation with `decimals` (clamped 0..6).
QString contourLabelText(const TerrainContourLine& line, int decimals);
// A screen angle in degrees folded into −90..90 so that labels read upright.
double uprightLabelAngle(double degrees);

} // namespace Corva
