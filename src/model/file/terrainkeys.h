#pragma once

#include "model/maps/terrain/terraincontourstyle.h"
#include "model/maps/terrain/terrainworkflowsettings.h"

#include <QColor>
#include <QJsonObject>
#include <QString>

// Keywords under which terrain rasters, point clouds, terrain contours and the contour style
// store their modes in the project file, and the tolerant readers that turn a keyword back
// into its value. The first keyword of each reader is the one the writer emits.
namespace Corva {

enum TerrainRasterRenderMode : int {
    TerrainRenderElevationContinuous = 0,
    TerrainRenderElevationClassified = 1,
    TerrainRenderHillshade = 2,
    TerrainRenderColoredHillshade = 3,
    TerrainRenderSlopeContinuous = 4,
    TerrainRenderSlopeClassified = 5,
};

enum TerrainSlopeUnit : int {
    TerrainSlopeDegrees = 0,
    TerrainSlopePercent = 1,
};

enum PointCloudColorMode : int {
    PointCloudColorElevation = 0,
    PointCloudColorRgb = 1,
    PointCloudColorSolid = 2,
};

enum TerrainContourSourceType : int {
    TerrainContourSourceUnknown = 0,
    TerrainContourSourceTin = 1,
    TerrainContourSourceRaster = 2,
};

enum TerrainContourLabelMode : int {
    TerrainContourLabelsMajorOnly = 0,
    TerrainContourLabelsMinorOnly = 1,
    TerrainContourLabelsAllVisible = 2,
    TerrainContourLabelsNone = 3,
};

enum TerrainContourLabelPlacementMode : int {
    TerrainContourLabelPlacementAutomatic = 0,
    TerrainContourLabelPlacementGuide = 1,
};

// Readers: the keyword is trimmed and lower-cased; an unknown keyword gives the fallback.
TerrainRasterRenderMode terrainRasterRenderModeFromKey(const QString& key,
                                                       TerrainRasterRenderMode fallback);
TerrainSlopeUnit terrainSlopeUnitFromKey(const QString& key, TerrainSlopeUnit fallback);
PointCloudColorMode pointCloudColorModeFromKey(const QString& key, PointCloudColorMode fallback);
// An empty keyword gives unknown, whatever the fallback.
TerrainContourSourceType terrainContourSourceTypeFromKey(const QString& key,
                                                         TerrainContourSourceType fallback);
// An empty keyword gives none, whatever the fallback.
TerrainContourAreaType terrainContourAreaTypeFromKey(const QString& key,
                                                     TerrainContourAreaType fallback);
TerrainContourLabelMode terrainContourLabelModeFromKey(const QString& key,
                                                       TerrainContourLabelMode fallback);
TerrainContourLabelPlacementMode
terrainContourLabelPlacementModeFromKey(const QString& key,
                                        TerrainContourLabelPlacementMode fallback);

// The preset named by `name` (trimmed, any case: "Terrain", "Turbo", "Viridis", "Magma",
// "Plasma", "Grayscale", "Custom"); an unknown name gives the fallback. presetName writes them.
ColormapPreset presetFromName(const QString& name, ColormapPreset fallback);

// Writers: the keyword the file stores for a value (values out of range as the first row).
QString terrainRasterRenderModeKey(int mode);
QString terrainSlopeUnitKey(int unit);
QString pointCloudColorModeKey(int mode);
QString terrainContourSourceTypeKey(int type);
QString terrainContourAreaTypeKey(int type);
QString terrainContourLabelModeKey(int mode);
QString terrainContourLabelPlacementModeKey(int mode);

// The colour under `key`: a missing or non-string value reads as the fallback's #rrggbb
// (so it comes back fully opaque); a text that does not parse returns the fallback itself.
QColor colorFromJson(const QJsonObject& object, const QString& key, const QColor& fallback);

} // namespace Corva
