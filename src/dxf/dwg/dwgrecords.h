#pragma once

#include "model/entities/cadlinetype.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corva {

// Plain records in which the DWG reader carries decoded drawing content from its parsers to
// the converters. Strings are UTF-8 bytes as decoded, handles unsigned 64-bit (0 = none),
// angles radians, coordinates as stored in the file.

struct Point3D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct Vertex2D
{
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

// Fields every entity record begins with.
struct DwgEntityCommon
{
    uint64_t handle = 0;
    uint64_t layerHandle = 0;
    std::string layer = "0";
    uint64_t linetypeHandle = 0;
    std::string linetype = "ByLayer";
    double linetypeScale = 1.0;
    int32_t colorIndex = 256;
    bool hasTrueColor = false;
    int32_t trueColor = 0;
    int32_t lineweight = -1;
    bool paperSpace = false;
    bool blockOwned = false;
    uint64_t ownerHandle = 0;
};

struct LWPolyline : DwgEntityCommon
{
    bool closed = false;
    double constantWidth = 0.0;
    double elevation = 0.0;
    double thickness = 0.0;
    Point3D extrusion{0.0, 0.0, 1.0};
    std::vector<Vertex2D> vertices;
};

struct LineEntity : DwgEntityCommon
{
    Point3D start;
    Point3D end;
    double thickness = 0.0;
    Point3D extrusion{0.0, 0.0, 1.0};
};

struct CircleEntity : DwgEntityCommon
{
    Point3D center;
    double radius = 0.0;
    double thickness = 0.0;
    Point3D extrusion{0.0, 0.0, 1.0};
};

struct ArcEntity : DwgEntityCommon
{
    Point3D center;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double thickness = 0.0;
    Point3D extrusion{0.0, 0.0, 1.0};
};

struct EllipseEntity : DwgEntityCommon
{
    Point3D center;
    Point3D majorAxis;
    Point3D extrusion{0.0, 0.0, 1.0};
    double axisRatio = 0.0;
    double startParameter = 0.0;
    double endParameter = 6.283185307179586;
};

struct PointEntity : DwgEntityCommon
{
    Point3D position;
    double thickness = 0.0;
    Point3D extrusion{0.0, 0.0, 1.0};
    double xAxisAngle = 0.0;
};

struct TextEntity : DwgEntityCommon
{
    std::string styleName = "Standard";
    uint64_t styleHandle = 0;
    Point3D insertion;
    Point3D alignment;
    bool hasAlignment = false;
    Point3D extrusion{0.0, 0.0, 1.0};
    double height = 0.0;
    double rotation = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    bool widthFactorSet = false;
    bool obliqueSet = false;
    double thickness = 0.0;
    double elevation = 0.0;
    int32_t generationFlags = 0;
    int32_t horizontalAlignment = 0;
    int32_t verticalAlignment = 0;
    std::string value;
    uint64_t dataEndBit = 0;
};

struct MTextEntity : DwgEntityCommon
{
    std::string styleName = "Standard";
    uint64_t styleHandle = 0;
    Point3D insertion;
    Point3D extrusion{0.0, 0.0, 1.0};
    Point3D xAxisDirection{1.0, 0.0, 0.0};
    double height = 0.0;
    double referenceWidth = 0.0;
    bool referenceWidthSet = false;
    double definedHeight = 0.0;
    double actualWidth = 0.0;
    double actualHeight = 0.0;
    int32_t attachment = 1;
    int32_t drawingDirection = 0;
    int32_t lineSpacingStyle = 0;
    double lineSpacingFactor = 1.0;
    int32_t backgroundFlags = 0;
    double backgroundScale = 0.0;
    int32_t backgroundColorIndex = 0;
    int32_t backgroundTrueColor = -1;
    bool hasRotation = false;
    double rotation = 0.0;
    std::string contents;
};

struct SplineEntity : DwgEntityCommon
{
    int32_t scenario = 0;
    int32_t degree = 0;
    bool rational = false;
    bool closed = false;
    bool periodic = false;
    bool weighted = false;
    double knotTolerance = 0.0;
    double controlTolerance = 0.0;
    double fitTolerance = 0.0;
    std::vector<double> knots;
    std::vector<Point3D> controlPoints;
    std::vector<double> weights;
    std::vector<Point3D> fitPoints;
    Point3D startTangent;
    Point3D endTangent;
};

struct HatchBoundaryPath
{
    int32_t flags = 0;
    bool polyline = false;
    std::vector<Vertex2D> vertices;
    bool closed = false;
};

struct HatchEntity : DwgEntityCommon
{
    std::string patternName = "SOLID";
    bool solidFill = true;
    bool associative = false;
    int32_t pathCount = 0;
    double elevation = 0.0;
    Point3D extrusion{0.0, 0.0, 1.0};
    std::vector<HatchBoundaryPath> paths;
    bool gradient = false;
    double patternScale = 1.0;
    double patternAngle = 0.0;
    int32_t hatchStyle = 0;
    int32_t patternType = 0;
    int32_t fillColorIndex = -1;
    bool hasFillTrueColor = false;
    int32_t fillTrueColor = 0;
    int32_t transparency = -1;
};

struct SolidEntity : DwgEntityCommon
{
    Point3D corners[4];
    double thickness = 0.0;
    Point3D extrusion{0.0, 0.0, 1.0};
};

struct TraceEntity : SolidEntity
{
};

struct Face3DEntity : DwgEntityCommon
{
    Point3D corners[4];
    int16_t invisibleEdges = 0;
};

struct PolylineEntity : DwgEntityCommon
{
    uint16_t flags = 0;
    std::vector<Point3D> vertices;
    Point3D extrusion{0.0, 0.0, 1.0};
};

struct Polyline3DEntity : DwgEntityCommon
{
    bool closed = false;
    bool splineFit = false;
    std::vector<uint64_t> vertexHandles;
};

struct DwgVertex3D
{
    uint64_t handle = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    uint8_t flags = 0;
};

struct InsertEntity : DwgEntityCommon
{
    uint64_t blockHandle = 0;
    Point3D insertion;
    double scale[3] = {1.0, 1.0, 1.0};
    double rotation = 0.0;
    Point3D extrusion{0.0, 0.0, 1.0};
    bool isDimension = false;
};

// Lineweights of the DWG lineweight index 0 to 23, in hundredths of a millimetre.
inline constexpr const std::array<int, 24>& kDwgLineweights = kStandardDxfLineweights;

struct Bounds2D
{
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    bool valid = false;

    void add(double x, double y)
    {
        if (!valid) {
            minX = maxX = x;
            minY = maxY = y;
            valid = true;
            return;
        }
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
    }
};

struct DxfTextStyleRecord
{
    std::string name;
    std::string fontFile;
    std::string bigFontFile;
    double fixedHeight = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0; // degrees
    uint32_t fontFlags = 0;
};

struct DwgLayerRecordInfo
{
    bool valid = false;
    std::string name;
    int32_t colorIndex = 7;
    bool hasTrueColor = false;
    int32_t trueColor = 0;
    int32_t lineweight = -3;
    std::string linetype = "Continuous";
    bool frozen = false;
    bool off = false;
    uint64_t linetypeHandle = 0;
};

// Block data one read gathers while walking objects; block expansion consumes it.
struct DwgBlockData
{
    std::vector<Polyline3DEntity> polylines3d;
    std::map<uint64_t, std::vector<DwgVertex3D>> vertices3dByOwner;
    std::vector<InsertEntity> inserts;
    std::vector<TextEntity> attributes;
    std::map<uint64_t, Point3D> blockBasePoints;
};

struct DxfParseResult
{
    std::vector<LWPolyline> lwPolylines;
    std::vector<LineEntity> lines;
    std::vector<CircleEntity> circles;
    std::vector<TextEntity> texts;
    std::vector<MTextEntity> mtexts;
    std::vector<ArcEntity> arcs;
    std::vector<SplineEntity> splines;
    std::vector<HatchEntity> hatches;
    std::vector<PointEntity> points;
    std::vector<EllipseEntity> ellipses;
    std::vector<SolidEntity> solids;
    std::vector<TraceEntity> traces;
    std::vector<Face3DEntity> faces3d;
    std::vector<PolylineEntity> polylines;
    std::vector<DxfTextStyleRecord> textStyles;
    std::map<std::string, DwgLayerRecordInfo> layers;
};

struct DwgCollectedEntities
{
    std::vector<LWPolyline> lwPolylines;
    std::vector<PolylineEntity> polylines;
    std::vector<LineEntity> lines;
    std::vector<CircleEntity> circles;
    std::vector<ArcEntity> arcs;
    std::vector<EllipseEntity> ellipses;
    std::vector<SplineEntity> splines;
    std::vector<HatchEntity> hatches;
    std::vector<PointEntity> points;
    std::vector<TextEntity> texts;
    std::vector<MTextEntity> mtexts;
    std::vector<DxfTextStyleRecord> textStyles;
    std::map<std::string, DwgLayerRecordInfo> layers;
};

struct DwgEntityCounts
{
    int32_t geometryCount = 0;
    int32_t textCount = 0;
    int32_t hatchCount = 0;
};

struct DwgReadOptions
{
    bool lotPreloadPass = false;
    bool countOnly = false;
    bool collectLines = true;
    bool collectCurves = true;
    bool collectHatches = true;
    bool collectPoints = true;
    bool collectSolids = true;
    bool collectTexts = true;
};

} // namespace Corva
