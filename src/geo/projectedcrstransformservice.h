#pragma once

#include "geo/coordsystemparams.h"
#include "geo/datumdef.h"
#include "geo/projectedsystemdef.h"

#include <QList>
#include <QString>

#include <optional>

namespace Corva {

// The only way between project grid coordinates and WGS 84 latitude/longitude: UTM on every
// registered datum, and the national transverse Mercator grids of the catalogue. Both
// catalogues are built once on first use and are read-only afterwards, so every operation
// may run on any thread.
class ProjectedCrsTransformService
{
public:
    enum class DatumSupportLevel : int {
        Supported = 0,
        ApproximateAsWgs84 = 1, // no parameters: coordinates are read as WGS 84
        Unsupported = 2,
    };

    static const QList<ProjectedSystemDef>& projectedSystemRegistry();
    // Exact, case-sensitive id match; an empty id finds nothing.
    static std::optional<ProjectedSystemDef> findProjectedSystem(const QString& id);
    static const ProjectedSystemDef* findProjectedSystemDef(const QString& id);
    // Registry lookup by exact normalised datum identifier.
    static const DatumDef* findDatum(const QString& datumId);
    static int datumRegistrySize();

    static DatumSupportLevel supportsDatum(const CoordSystemParams& params);
    // Empty when fully supported.
    static QString supportMessage(const CoordSystemParams& params);
    static QString warningForUnsupportedDatum(const CoordSystemParams& params);

    // Grid → WGS 84. False (outputs untouched) when an output pointer is missing, the datum is
    // unsupported, the custom system is unknown, or the input or the result is not a real
    // place (non-finite, latitude beyond ±90°).
    static bool projectUtmToGeographic(const CoordSystemParams& params, double easting,
                                       double northing, double* latitude, double* longitude,
                                       DatumSupportLevel* level = nullptr,
                                       QString* warning = nullptr);
    // WGS 84 → grid, always in the parameters' zone; across the equator the grid continues in
    // the project's hemisphere. False as above, and for a latitude beyond ±90° or a longitude
    // beyond ±180°.
    static bool geographicToProjectUtm(const CoordSystemParams& params, double latitude,
                                       double longitude, double* easting, double* northing,
                                       DatumSupportLevel* level = nullptr,
                                       QString* warning = nullptr);
};

} // namespace Corva
