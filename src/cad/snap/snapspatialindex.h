#pragma once

// The snap index of the model canvas: every vertex, straight segment, circle and circular arc
// that object snapping can land on, each kind in a list (an entry's id is its position, which
// never moves between full rebuilds) and in an R-tree of boxes. Queries reach geometry only by
// box searches around the cursor, so their cost follows the geometry near the cursor, not the
// size of the project.
//
// Base geometries, polylines and lots are tracked entity by entity in slots (the ranges of the
// entries each produced), so one entity can be re-indexed without a full rebuild; dropped
// entries leave their tree but stay in their list, counted by staleEntryCount. Survey points
// are only rebuilt whole, and the geometry of the running drawing command is replaced as a
// group. World coordinates throughout; tolerances are world distances. GUI thread only.

#include "core/rtree.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <cmath>
#include <cstdint>
#include <functional>

namespace Corva {

struct LineData;
struct PolylineData;
struct SurveyPoint;
struct Vertex;
class Lot;

class SnapSpatialIndex
{
public:
    using Tree = RTree<int, double, 2, double, 8, 4>;

    struct VertexEntry
    {
        QPointF position;
        bool isSurveyPoint = false;
    };
    struct SegmentEntry
    {
        QPointF start;
        QPointF end;
        bool snappable = true;
        bool hasMidpoint = true;   // true straight sides; clear on pieces of sampled curves
        bool curveSample = false;  // pieces of sampled splines and ellipses
        int owner = -1;
    };
    struct CircleEntry
    {
        QPointF center;
        double radius = 0.0;
        int owner = -1;
    };
    struct ArcEntry
    {
        QPointF center;
        double radius = 0.0;
        double startAngle = 0.0;  // radians, direction of the start point from the centre
        double sweep = 0.0;       // radians, signed: positive counter-clockwise
        int owner = -1;
        QPointF startPoint;
        QPointF endPoint;
    };

    struct EntitySlot
    {
        int owner = -1;
        int vertexBegin = 0;
        int vertexEnd = 0;
        int segmentBegin = 0;
        int segmentEnd = 0;
        int circleBegin = 0;
        int circleEnd = 0;
        int arcBegin = 0;
        int arcEnd = 0;
    };

    enum class OwnerKind { BaseGeometry = 1, Polyline = 2, Lot = 3 };

    // The pieces of one entity that meet a dragged vertex are left out of the queries.
    struct Exclusion
    {
        int owner = -1;
        QPointF point;
    };

    struct SnapResult
    {
        int kind = 0;  // 0 none, 1 point, 2 midpoint, 3 nearest point on a curve
        QPointF point;
        double distance = 1.7976931348623157e308;
    };

    struct VisibilityFilter
    {
        std::function<bool(const LineData&)> lineFilter;
        std::function<bool(const PolylineData&)> polylineFilter;
        std::function<bool(const Corva::Lot&)> lotFilter;
        std::function<bool(const SurveyPoint&)> surveyPointFilter;
    };

    struct EntryCounts
    {
        qint64 vertices = 0;
        qint64 segments = 0;
    };

    SnapSpatialIndex() = default;
    SnapSpatialIndex(const SnapSpatialIndex&) = delete;
    SnapSpatialIndex& operator=(const SnapSpatialIndex&) = delete;

    // --- Full rebuild and inserters ---
    void rebuild(const QList<QPointF>& temporaryPoints, const QList<LineData>* lines,
                 const QList<SurveyPoint>* surveyPoints, const QList<PolylineData>* polylines,
                 const QList<Corva::Lot>* lots, const QList<QPointF>& traceA,
                 const QList<QPointF>& traceB, const VisibilityFilter* filter);
    void addDynamicVertex(double x, double y);
    void insertDynamicTrace(const QList<QPointF>& points);

    void insertLineEntity(const LineData& line, int owner);
    bool insertParametricArc(const LineData& line, int owner);
    bool insertSplineSegments(const LineData& line, int owner);
    bool insertEllipseSegments(const LineData& line, int owner);
    void insertVertexSegment(const Vertex& from, const Vertex& to, int owner);
    void insertPolylineEntity(const PolylineData& polyline, int owner);
    void insertLotEntity(const Corva::Lot& lot, int owner);

    // Direct additions (raster references, urban-layout rings) in the inserters' form.
    int appendVertex(const QPointF& position, bool isSurveyPoint = false);
    int appendSegment(const SegmentEntry& segment);

    // --- Maintenance between full rebuilds ---
    void setDynamicEntries(const QList<QPointF>& temporaryPoints, const QList<QPointF>& traceA,
                           const QList<QPointF>& traceB, const QList<QPointF>& extraVertices);
    void insertSlots(OwnerKind kind, int first, int count);
    void removeSlots(OwnerKind kind, int first, int count);
    void updateLine(int index, const LineData& line, bool visible);
    void updatePolyline(int index, const PolylineData& polyline, bool visible);
    void updateLot(int index, const Corva::Lot& lot, bool visible);
    void eraseSlotEntries(EntitySlot& slot);
    void rebuildOwnerLookup();

    // --- Queries ---
    template <class Predicate>
    SnapResult queryNearestVertexIf(const QPointF& p, double radius, Predicate&& accept) const;
    SnapResult queryNearestVertex(const QPointF& p, double radius, const QPointF* ignore) const;
    SnapResult queryNearestSurveyPoint(const QPointF& p, double radius, const QPointF* ignore) const;
    SnapResult queryNearestMidpoint(const QPointF& p, double radius, const Exclusion* exclusion) const;
    SnapResult queryNearestCircleCenter(const QPointF& p, double radius, const QPointF* ignore) const;
    SnapResult queryNearestSegment(const QPointF& p, double radius, const Exclusion* exclusion) const;

    // Every entry whose box meets the square p ± radius (boundary included), in walk order.
    template <class Visitor>
    void forEachNearbyVertex(const QPointF& p, double radius, Visitor&& visit) const
    {
        searchSquare(vertexTree, p, radius, [&](int id) { visit(vertices.at(id)); });
    }
    template <class Visitor>
    void forEachNearbySegment(const QPointF& p, double radius, Visitor&& visit) const
    {
        searchSquare(segmentTree, p, radius, [&](int id) { visit(segments.at(id)); });
    }
    template <class Visitor>
    void forEachNearbyCircle(const QPointF& p, double radius, Visitor&& visit) const
    {
        searchSquare(circleTree, p, radius, [&](int id) { visit(circles.at(id)); });
    }
    template <class Visitor>
    void forEachNearbyArc(const QPointF& p, double radius, Visitor&& visit) const
    {
        searchSquare(arcTree, p, radius, [&](int id) { visit(arcs.at(id)); });
    }
    // Vertices, then segments, whose box meets `bounds` and whose id is below the counts.
    template <class VertexVisitor, class SegmentVisitor>
    void visitInBounds(const QRectF& bounds, EntryCounts limits, VertexVisitor&& onVertex,
                       SegmentVisitor&& onSegment) const
    {
        const double lo[2] = {bounds.left(), bounds.top()};
        const double hi[2] = {bounds.right(), bounds.bottom()};
        vertexTree.Search(lo, hi, [&](int id) {
            if (id < limits.vertices)
                onVertex(vertices.at(id));
            return true;
        });
        segmentTree.Search(lo, hi, [&](int id) {
            if (id < limits.segments)
                onSegment(segments.at(id));
            return true;
        });
    }

    // The pieces of the exclusion's owner that touch its point (an end within 1e-6).
    static bool excluded(const SegmentEntry& segment, const Exclusion* exclusion);
    static bool excluded(const ArcEntry& arc, const Exclusion* exclusion);

    EntryCounts entryCounts() const { return {vertices.size(), segments.size()}; }
    static quint64 ownerKey(OwnerKind kind, int index)
    {
        return (quint64(static_cast<int>(kind)) << 32) + quint64(quint32(index));
    }

    // --- Data, in the order the canvas reads it ---
    QList<EntitySlot> lineSlots;
    QList<EntitySlot> polylineSlots;
    QList<EntitySlot> lotSlots;
    QList<int> dynamicVertexIds;
    QList<int> dynamicSegmentIds;
    int staleEntryCount = 0;
    bool built = false;
    QHash<quint64, int> ownerLookup;
    int nextOwnerId = 0;
    QList<VertexEntry> vertices;
    QList<SegmentEntry> segments;
    QList<CircleEntry> circles;
    QList<ArcEntry> arcs;
    Tree vertexTree;
    Tree segmentTree;
    Tree circleTree;
    Tree arcTree;

private:
    template <class Callback>
    static void searchSquare(const Tree& tree, const QPointF& p, double radius, Callback&& callback)
    {
        const double lo[2] = {p.x() - radius, p.y() - radius};
        const double hi[2] = {p.x() + radius, p.y() + radius};
        tree.Search(lo, hi, [&](int id) {
            callback(id);
            return true;
        });
    }

    QList<EntitySlot>& slotsOf(OwnerKind kind);
    int appendCircle(const CircleEntry& circle);
    int appendArc(const ArcEntry& arc);
    template <class Insert>
    void updateEntity(OwnerKind kind, int index, bool visible, Insert&& insert);
};

template <class Predicate>
SnapSpatialIndex::SnapResult SnapSpatialIndex::queryNearestVertexIf(const QPointF& p, double radius,
                                                                    Predicate&& accept) const
{
    SnapResult best;
    forEachNearbyVertex(p, radius, [&](const VertexEntry& entry) {
        if (!accept(entry))
            return;
        const double d = std::hypot(p.x() - entry.position.x(), p.y() - entry.position.y());
        if (d < radius && d < best.distance)
            best = {1, entry.position, d};
    });
    return best;
}

} // namespace Corva
