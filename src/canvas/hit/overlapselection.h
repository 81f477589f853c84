#pragma once

// One scored list of every entity under the cursor, the common currency of point picking: a
// plain click takes the first candidate, the pick menu lists them all, the transform tools take
// their source from it. Scores are screen pixels, lower is better.

#include <QList>
#include <QString>

namespace Corva {

struct OverlapSelectionCandidate
{
    // The higher value wins ties of equal score (it sits on top in the pick order).
    enum Type : int {
        BaseGeometry = 0,
        Lot = 1,
        Polyline = 2,
        ProjectText = 3,
        Dimension = 4,
        SurveyPoint = 5,
        SupportPointCallout = 6,
    };
    Type type = BaseGeometry;
    int index = -1;
    double score = 0.0;

    bool operator==(const OverlapSelectionCandidate&) const = default;
};

// On-screen pen width in pixels of a stroke `widthMm` millimetres wide with lineweight display
// on, at device pixel ratio `dpr` (1 when not a positive finite number); 1 with it off.
double overlapPenWidthPixels(double widthMm, bool lineweightDisplay, double dpr);

// Stroke width taking part in the score: the entity's own when above 0.01 mm, else its layer's
// (when given, finite and above 0.01), else 0.25.
double overlapStrokeWidth(double entityWidthMm, const double* layerWidthMm);

struct OverlapScoreInputs
{
    double scale = 1.0;          // pixels per world unit
    double tolerance = 0.0;      // world units
    bool lineweightDisplay = true;
    double dpr = 1.0;
};

// Adds a candidate by the scoring rule: D = max(distance · s − P/2, 0) for strokes (base
// geometry, lot, polyline), max(distance · s, 0) for the others; score D when D ≤ T (the pixel
// tolerance), else T + 1 when the point lies inside, else nothing. Negative indices and
// non-finite scores add nothing. Returns whether it added one.
bool addOverlapCandidate(QList<OverlapSelectionCandidate>& out, const OverlapScoreInputs& in,
                         OverlapSelectionCandidate::Type type, int index, double distance,
                         bool inside, double strokeWidthMm);

// Stable order by round(score · 1000) ascending (64-bit), then the higher type, then the higher
// index. With `nearestOnly` only the candidates with a finite score within 0.5 px of the first
// one stay (the first always stays).
void orderOverlapCandidates(QList<OverlapSelectionCandidate>& candidates, bool nearestOnly);

} // namespace Corva
