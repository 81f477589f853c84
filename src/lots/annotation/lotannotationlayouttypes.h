#pragma once

// The value records that go into and come out of LotAnnotationLayoutEngine: one request per
// lot, one layout per lot. Plain copyable values with implicitly shared Qt containers; all
// coordinates are world (project grid) coordinates unless a field says otherwise, all angles
// degrees. Enumerations are stored as 32-bit integers, so a stored value outside the listed
// ones is possible and makes the request invalid where the engine says so.

#include "cad/kit/directrix/directrixplanner.h"
#include "core/vertex.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <optional>

namespace Corva {

enum class CurvedSegmentMidpointProfile : std::int32_t {
    StraightOnly = 0, // chord midpoint on straight sides; a curved side has none
    ArcByCentre = 1,
    ArcBySagitta = 2,
};

enum class CurvedBoundaryPolicy : std::int32_t {
    Reject = 0,
    UseVertexRing = 1,
    UseSampledBoundary = 2,
};

enum class VertexLabelDirectionFallback : std::int32_t {
    None = 0,
    UnitDiagonal = 1,
    LegacyDiagonal = 2,
};

enum class SegmentNormalAnchor : std::int32_t {
    ChordMidpoint = 1,
    CurveMidpoint = 2,
};

enum class CentralStackOffsetMode : std::int32_t {
    HalfTotalHeight = 1,
    LowestEdge = 2,
};

enum class CentralCalloutLeaderStyle : std::int32_t {
    Frame = 0,
    Underline = 1,
};

enum class CentralCalloutPlacementMode : std::int32_t {
    BoundingBoxCorner = 0,
    PrincipalAxis = 1,
};

enum class DistanceDirectrixFailureReason : std::int32_t {
    None = 0,
    InvalidRequest = 1,
    BudgetExceeded = 2,
    AmbiguousOrdering = 3,
    CurvedSegmentUnsupported = 4,
    CurvedBoundaryRejected = 5,
    SampledBoundaryMissing = 6,
    InvalidPlans = 7,
};

struct VertexLabelLayoutRequest
{
    std::int32_t vertexIndex = 0;
    QString text;
    double offset = 0.0;
    double textHeight = 0.0;
    double clearance = 0.0;
    QPointF preferredDirection;
    bool usePreferredDirection = false;
    VertexLabelDirectionFallback fallback = VertexLabelDirectionFallback::None;
    bool forceContainmentCheck = false;
};

struct VertexLabelPlacement
{
    bool valid = false;
    std::int32_t vertexIndex = 0;
    QString text;
    QPointF anchor;
    QPointF direction;
    QPointF position;
    double distance = 0.0;
};

struct SegmentDistanceLabelLayoutRequest
{
    std::int32_t segmentIndex = 0;
    QString text;
    double offset = 0.0;
    double clearance = 0.0;
    bool outside = false;
    SegmentNormalAnchor normalAnchor{0}; // 0 is invalid: the caller chooses
    CurvedSegmentMidpointProfile midpointProfile = CurvedSegmentMidpointProfile::StraightOnly;
    bool forceContainmentCheck = false;
    QTransform viewTransform;
};

struct SegmentDistanceLabelPlacement
{
    bool valid = false;
    bool curvedMidpoint = false;
    std::int32_t segmentIndex = 0;
    QString text;
    QPointF anchor;
    QPointF direction;
    QPointF position;
    double distance = 0.0;
    double angleDegrees = 0.0;
};

struct CentralLabelBlockLayoutRequest
{
    QString key;
    QString text; // lines separated by line feeds
    double scale = 0.0;
};

struct CentralLabelStackLayoutRequest
{
    QPointF anchor;
    QList<CentralLabelBlockLayoutRequest> blocks;
    double rotationDegrees = 0.0;
    double lineHeight = 0.0;
    double verticalSpacingFactor = 0.0;
    bool hasOffset = false;
    double offsetDistance = 0.0;
    double offsetExtra = 0.0;
    CentralStackOffsetMode offsetMode{0}; // read only with hasOffset
};

struct CentralLabelLinePlacement
{
    QString key;
    std::int32_t blockIndex = -1;
    std::int32_t lineIndex = 0;
    QString text;
    QPointF position;
    double scale = 0.0;
    double rotationDegrees = 0.0;
};

struct CentralLabelBlockPlacement
{
    QString key;
    QString text;
    std::int32_t blockIndex = -1;
    QPointF center;
    double height = 0.0;
    double scale = 0.0;
    QList<CentralLabelLinePlacement> lines;
};

struct CentralLabelStackPlacement
{
    bool valid = false;
    QPointF anchor;
    QPointF center;
    double rotationDegrees = 0.0;
    double totalHeight = 0.0;
    double spacingFactor = 1.0;
    double lowExtent = 0.0;
    double highExtent = 0.0;
    double extent = 0.0;
    QList<CentralLabelBlockPlacement> blocks;
};

struct CentralLabelCalloutLeaderSegment
{
    Vertex start;
    Vertex end;
    double midpointClearance = 0.0;
};

struct CentralLabelCalloutBlockLayoutRequest
{
    QString key;
    QString text;
    double textHeight = 0.0;
    QList<double> lineWidths;
    QColor color;
    QString fontFamily;
    std::int32_t styleWord = 0;
};

struct CentralLabelCalloutLayoutRequest
{
    QList<QPointF> boundary;
    QList<CentralLabelCalloutBlockLayoutRequest> blocks;
    double rotationDegrees = 0.0;
    QPointF offset;
    double gapFactor = 0.0;
    double sizeFactor = 0.0;
    CentralCalloutLeaderStyle leaderStyle = CentralCalloutLeaderStyle::Frame;
    CentralCalloutPlacementMode placementMode = CentralCalloutPlacementMode::BoundingBoxCorner;
    std::optional<CentralLabelCalloutLeaderSegment> leaderSegment;
};

struct CentralLabelCalloutRowPlacement
{
    QString key;
    std::int32_t blockIndex = -1;
    std::int32_t lineIndex = 0;
    QString text;
    double textHeight = 0.0;
    double width = 0.0;
    QColor color;
    QString fontFamily;
    std::int32_t styleWord = 256;
    QPointF position;
    double rotationDegrees = 0.0;
};

struct CentralLabelCalloutPlacement
{
    bool valid = false;
    double rotationDegrees = 0.0;
    QList<CentralLabelCalloutRowPlacement> rows;
    QList<QPointF> frame;  // (least x, least y), (greatest x, least y), ... of the local frame
    QList<QPointF> leader; // point on the lot, elbow, point on the frame or underline
    double scaledSize = 0.0;
    CentralCalloutLeaderStyle leaderStyle = CentralCalloutLeaderStyle::Frame;
};

struct DistanceDirectrixLayoutRequest
{
    QList<DirectrixSegmentInput> segments;
    DirectrixEngineConfig config;
    QPainterPath lotPath;
    QList<QPointF> boundary;
    QList<QPainterPath> obstacles;
};

struct DistanceDirectrixLayoutResult
{
    bool ok = false;
    DistanceDirectrixFailureReason failureReason = DistanceDirectrixFailureReason::None;
    QList<DirectrixPlan> plans;
    bool obstaclesIncluded = false;
    QList<QPainterPath> obstacles;
};

struct LotAutomaticAnnotationLayoutRequest
{
    QList<Vertex> vertices;
    QPointF labelAnchor;
    QPointF centralAnchor;
    QPainterPath lotPath;
    QList<QPointF> sampledBoundary;
    CurvedBoundaryPolicy curvedBoundaryPolicy = CurvedBoundaryPolicy::Reject;
    CurvedSegmentMidpointProfile midpointProfile = CurvedSegmentMidpointProfile::StraightOnly;
    QList<VertexLabelLayoutRequest> vertexLabels;
    QList<SegmentDistanceLabelLayoutRequest> distanceLabels;
    std::optional<CentralLabelStackLayoutRequest> centralStack;
    std::optional<CentralLabelCalloutLayoutRequest> centralCallout;
    std::optional<DistanceDirectrixLayoutRequest> directrices;
};

struct LotAutomaticAnnotationLayout
{
    bool vertexLabelsSkipped = false;
    QList<VertexLabelPlacement> vertexLabels;
    bool distanceLabelsSkipped = false;
    QList<SegmentDistanceLabelPlacement> distanceLabels;
    std::optional<CentralLabelStackPlacement> centralStack;
    std::optional<CentralLabelCalloutPlacement> centralCallout;
    std::optional<DistanceDirectrixLayoutResult> directrices;
};

// The areas taken by the directrices of the lots already laid out in one batch.
struct LotAnnotationLayoutBatchContext
{
    QList<QPainterPath> occupied;
};

enum class AutomaticLayoutGuardReason : std::int32_t {
    Accepted = 0,
    StructureMismatch = 1,
    BatchBudgetExceeded = 2,
    VertexLabelBudgetExceeded = 3,
    VertexLabelMismatch = 4,
    DistanceLabelBudgetExceeded = 5,
    DistanceLabelMismatch = 6,
    CentralStackMismatch = 7,
    DirectrixMismatch = 8,
    CentralCalloutMismatch = 9,
    CentralConflict = 10,
    ManualPlacementRejected = 11,
};

struct GuardedAutomaticAnnotationLayout
{
    bool rejected = true;
    AutomaticLayoutGuardReason reason = AutomaticLayoutGuardReason::StructureMismatch;
    std::int32_t index = -1;
    LotAutomaticAnnotationLayout layout;
};

} // namespace Corva
