#pragma once

#include "core/vec3.h"
#include "core/vertex.h"
#include "geo/ellipsoid.h"
#include "geo/tmparams.h"

#include <QList>

namespace Corva::GeodeticMeasure {

// Measurement of project geometry on the ellipsoid instead of on the grid.
//
// Each side is densified in the grid (circular arcs always, to a 0.01 m sagitta; straight
// sides every 50 m under ShapePreserving), every grid point goes to latitude/longitude through
// the exact transverse Mercator inverse (Krüger's series to sixth order in the third
// flattening n, accurate to a few nanometres within a zone — not the Snyder series used for
// conversions), and lengths and areas come from GeographicLib's geodesic routines.
//
// Every function is pure and re-entrant; invalid projections give 0 (or false).

struct Projection
{
    Ellipsoid ellipsoid;
    TmParams tm;

    // a positive and finite; 0 ≤ f < 1; k0 positive and finite; |lat0| ≤ 90; lon0 and the false
    // origin finite.
    bool isValid() const;

    friend bool operator==(const Projection&, const Projection&) = default;
};

enum class EdgeModel : int {
    // A straight side is the geodesic between its vertices; not densified.
    GeodesicBetweenVertices = 0,
    // A straight side keeps its straight shape in the grid: densified every 50 m.
    ShapePreserving = 1,
};

// Upper bound of the points one ring may densify into for an area. Real lots stay far below
// (a 1,000-vertex lot with large arcs needs a few hundred thousand); coordinates entered in the
// wrong unit can ask for billions, and then the area is 0 instead of exhausting memory.
inline constexpr qsizetype kMaxRingAreaPoints = 2000000;

// lat0 0, lon0 6·zone − 183, k0 0.9996, false easting 500000, false northing 10000000 for 'S'
// or 's', else 0. The zone is not validated.
Projection utmProjection(const Ellipsoid& ellipsoid, int zone, char hemisphere);

// Exact inverse transverse Mercator; latitude/longitude in degrees written only on success.
bool gridToGeographic(const Projection& projection, double east, double north, double& latitude,
                      double& longitude);
// The exact forward transverse Mercator (used to check the inverse); false on failure.
bool geographicToGrid(const Projection& projection, double latitude, double longitude, double& east,
                      double& north);

// The interior points of the side a→b followed by b (never a); every created point has z 0.
QList<Vec3> densifiedSegment(const Vec3& a, const Vec3& b, double bulge, EdgeModel model);

// Geodesic distance between the geographic positions of a and b; 0 when either fails.
double geodesicDistance(const Projection& projection, const Vec3& a, const Vec3& b);

double segmentLength(const Projection& projection, const Vec3& a, const Vec3& b, double bulge,
                     EdgeModel model = EdgeModel::ShapePreserving);
double roundedSegmentLength(const Projection& projection, const Vec3& a, const Vec3& b,
                            double bulge, int decimals,
                            EdgeModel model = EdgeModel::ShapePreserving);
double ringPerimeter(const Projection& projection, const QList<Vertex>& ring,
                     EdgeModel model = EdgeModel::ShapePreserving);
// Each side rounded, then the rounded values added (the sum is not rounded again).
double roundedRingPerimeter(const Projection& projection, const QList<Vertex>& ring, int decimals,
                            EdgeModel model = EdgeModel::ShapePreserving);
// Non-negative area in m² on the ellipsoid.
double ringArea(const Projection& projection, const QList<Vertex>& ring,
                EdgeModel model = EdgeModel::ShapePreserving);

// Half to even at `decimals` (negative counts as 0). Non-finite values, and a power of ten that
// overflows (decimals above 308), leave the value as it is.
double roundToDecimals(double value, int decimals);

} // namespace Corva::GeodeticMeasure
