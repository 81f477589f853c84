#pragma once

#include <QList>

namespace Corva {

class Project;
struct SurveyPoint;
class Lot;

// Indices of the entities a model edit acts on, one list per kind in transform order.
struct ModelEditSelection
{
    QList<int> lots;
    QList<int> baseGeometries;
    QList<int> polylines;
    QList<int> surveyPoints;
    QList<int> texts;
    QList<int> dimensions;
    QList<int> supportPointCallouts;
};

struct ModelEditResult
{
    // Valid indices counted (each list sorted and de-duplicated first).
    int count = 0;
    // Whether anything was translated.
    bool changed = false;
};

namespace ModelEditService {

// Translates the selected entities by (dx, dy); elevations stay. Nothing is counted for a
// non-finite displacement; a displacement below 1e-12 in both components counts the entities
// but moves none. Lots carry their manual annotation placements along and their metrics go
// stale; vertices of lots and base geometries drop their pre-conversion positions; hatches and
// leaders compose the translation; dimensions move their text position when they have one;
// survey points get new geographic coordinates. Marks nothing: the caller does.
ModelEditResult moveSelection(Project& project, const ModelEditSelection& selection, double dx,
                              double dy);

} // namespace ModelEditService

// Recomputes the point's latitude and longitude from its east and north in the project's
// coordinate system, when the point has geographic coordinates (or `force`) and the system
// can give them; returns whether it did.
bool updateSurveyPointGeographicFromProject(const Project& project, SurveyPoint& point,
                                            bool force = false);

// The lot's perimeter in the published measure mode, rounded as reports show it.
double lotPerimeterForReportDisplay(const Lot& lot);

} // namespace Corva
