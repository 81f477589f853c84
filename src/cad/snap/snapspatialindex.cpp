// Snap index: construction, entity inserters, maintenance and nearest queries.
//
// Curves are kept exact where they can be: bulged sides and ARC records become arc entries
// (centre, radius, start direction, signed sweep) and CIRCLE records circle entries, tested
// exactly by the queries. Only splines (16 samples per span through their control points) and
// ellipses (128 chords of the whole ellipse) are sampled into segments, which carry no
// midpoint. A bulge b makes the side an arc of signed sweep θ = 4·atan(b) and signed radius
// chord / (2·sin(θ/2)); the straightness rule is the one of sideGeometry.

#include "cad/snap/snapspatialindex.h"

#include "cad/construct/cadfactory.h"
#include "core/sidegeometry.h"
#include "core/vertex.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/entities/surveypoint.h"
#include "model/lot/lot.h"

#include <QSet>

#include <algorithm>

namespace Corva {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

QPointF planar(const Vertex& v)
{
    return QPointF(v.pos.x, v.pos.y);
}

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

bool typeIs(const LineData& line, const char* type)
{
    return line.entity_type.trimmed().compare(QLatin1String(type), Qt::CaseInsensitive) == 0;
}

void pointBox(const QPointF& p, double lo[2], double hi[2])
{
    lo[0] = hi[0] = p.x();
    lo[1] = hi[1] = p.y();
}

void segmentBox(const QPointF& a, const QPointF& b, double lo[2], double hi[2])
{
    lo[0] = std::min(a.x(), b.x());
    lo[1] = std::min(a.y(), b.y());
    hi[0] = std::max(a.x(), b.x());
    hi[1] = std::max(a.y(), b.y());
}

void circleBox(const QPointF& c, double r, double lo[2], double hi[2])
{
    lo[0] = c.x() - r;
    lo[1] = c.y() - r;
    hi[0] = c.x() + r;
    hi[1] = c.y() + r;
}

SnapSpatialIndex::SegmentEntry straight(const QPointF& a, const QPointF& b, int owner)
{
    SnapSpatialIndex::SegmentEntry s;
    s.start = a;
    s.end = b;
    s.owner = owner;
    return s;
}

SnapSpatialIndex::SegmentEntry curvePiece(const QPointF& a, const QPointF& b, int owner)
{
    SnapSpatialIndex::SegmentEntry s = straight(a, b, owner);
    s.hasMidpoint = false;
    s.curveSample = true;
    return s;
}

void keep(SnapSpatialIndex::SnapResult& best, int kind, const QPointF& point, double d, double radius)
{
    if (d < radius && d < best.distance)
        best = {kind, point, d};
}

} // namespace

// --- Appending entries ---

int SnapSpatialIndex::appendVertex(const QPointF& position, bool isSurveyPoint)
{
    const int id = int(vertices.size());
    vertices.append({position, isSurveyPoint});
    double lo[2];
    double hi[2];
    pointBox(position, lo, hi);
    vertexTree.Insert(lo, hi, id);
    return id;
}

int SnapSpatialIndex::appendSegment(const SegmentEntry& segment)
{
    const int id = int(segments.size());
    segments.append(segment);
    double lo[2];
    double hi[2];
    segmentBox(segment.start, segment.end, lo, hi);
    segmentTree.Insert(lo, hi, id);
    return id;
}

int SnapSpatialIndex::appendCircle(const CircleEntry& circle)
{
    const int id = int(circles.size());
    circles.append(circle);
    double lo[2];
    double hi[2];
    circleBox(circle.center, circle.radius, lo, hi);
    circleTree.Insert(lo, hi, id);
    return id;
}

int SnapSpatialIndex::appendArc(const ArcEntry& arc)
{
    const int id = int(arcs.size());
    arcs.append(arc);
    double lo[2];
    double hi[2];
    circleBox(arc.center, arc.radius, lo, hi);
    arcTree.Insert(lo, hi, id);
    return id;
}

// --- Full rebuild ---

void SnapSpatialIndex::rebuild(const QList<QPointF>& temporaryPoints, const QList<LineData>* lines,
                               const QList<SurveyPoint>* surveyPoints,
                               const QList<PolylineData>* polylines, const QList<Corva::Lot>* lots,
                               const QList<QPointF>& traceA, const QList<QPointF>& traceB,
                               const VisibilityFilter* filter)
{
    vertexTree.RemoveAll();
    segmentTree.RemoveAll();
    circleTree.RemoveAll();
    arcTree.RemoveAll();
    vertices.clear();
    segments.clear();
    circles.clear();
    arcs.clear();
    ownerLookup.clear();
    lineSlots.clear();
    polylineSlots.clear();
    lotSlots.clear();
    dynamicVertexIds.clear();
    dynamicSegmentIds.clear();
    nextOwnerId = 0;
    staleEntryCount = 0;
    built = false;

    for (const QPointF& p : temporaryPoints)
        dynamicVertexIds.append(appendVertex(p));

    if (lines) {
        lineSlots.resize(lines->size());
        for (int i = 0; i < lines->size(); ++i) {
            const LineData& line = lines->at(i);
            const bool shown = line.is_visible && (!filter || !filter->lineFilter || filter->lineFilter(line));
            if (shown)
                updateLine(i, line, true);
        }
    }
    if (surveyPoints) {
        // Coincident points (the same 0.1 mm cell, halves rounded away from zero) give one entry.
        // Rounded as doubles, so no coordinate can overflow an integer.
        QSet<QPair<double, double>> seen;
        for (const SurveyPoint& point : *surveyPoints) {
            if (!std::isfinite(point.pos.x) || !std::isfinite(point.pos.y) || !point.is_visible)
                continue;
            if (filter && filter->surveyPointFilter && !filter->surveyPointFilter(point))
                continue;
            const QPair<double, double> key(std::round(point.pos.x * 10000.0),
                                            std::round(point.pos.y * 10000.0));
            if (seen.contains(key))
                continue;
            seen.insert(key);
            appendVertex(QPointF(point.pos.x, point.pos.y), true);
        }
    }
    if (polylines) {
        polylineSlots.resize(polylines->size());
        for (int i = 0; i < polylines->size(); ++i) {
            const PolylineData& polyline = polylines->at(i);
            if (polyline.is_visible
                && (!filter || !filter->polylineFilter || filter->polylineFilter(polyline)))
                updatePolyline(i, polyline, true);
        }
    }
    if (lots) {
        lotSlots.resize(lots->size());
        for (int i = 0; i < lots->size(); ++i) {
            const Corva::Lot& lot = lots->at(i);
            if (lot.is_visible && (!filter || !filter->lotFilter || filter->lotFilter(lot)))
                updateLot(i, lot, true);
        }
    }
    insertDynamicTrace(traceA);
    insertDynamicTrace(traceB);
    built = true;
}

void SnapSpatialIndex::addDynamicVertex(double x, double y)
{
    dynamicVertexIds.append(appendVertex(QPointF(x, y)));
}

void SnapSpatialIndex::insertDynamicTrace(const QList<QPointF>& points)
{
    if (points.size() < 2)
        return;
    // The last point is the one just placed under the cursor: snapping to it would stick.
    for (qsizetype k = 0; k + 1 < points.size(); ++k)
        dynamicVertexIds.append(appendVertex(points.at(k)));
    const int owner = nextOwnerId++;
    for (qsizetype k = 0; k + 1 < points.size(); ++k) {
        if (distance(points.at(k + 1), points.at(k)) > 1e-12)
            dynamicSegmentIds.append(appendSegment(straight(points.at(k), points.at(k + 1), owner)));
    }
}

// --- Entity inserters ---

void SnapSpatialIndex::insertLineEntity(const LineData& line, int owner)
{
    if (typeIs(line, "ARC") && insertParametricArc(line, owner))
        return;
    if (typeIs(line, "SPLINE") && insertSplineSegments(line, owner))
        return;
    for (const Vertex& v : line.vertices)
        appendVertex(planar(v));
    if (isCircleLineData(line) && !line.vertices.isEmpty() && line.radius > 0.0) {
        const QPointF centre = planar(line.vertices.front());
        if (finitePoint(centre) && std::isfinite(line.radius))
            appendCircle({centre, line.radius, owner});
        return;
    }
    if (typeIs(line, "ELLIPSE") && insertEllipseSegments(line, owner))
        return;
    const qsizetype n = line.vertices.size();
    if (n < 2)
        return;
    for (qsizetype k = 0; k + 1 < n; ++k)
        insertVertexSegment(line.vertices.at(k), line.vertices.at(k + 1), owner);
    if (line.geometry_type == QLatin1String("polygon"))
        insertVertexSegment(line.vertices.at(n - 1), line.vertices.at(0), owner);
}

bool SnapSpatialIndex::insertParametricArc(const LineData& line, int owner)
{
    const double r = line.radius;
    const double a = line.start_angle;
    double b = line.end_angle;
    if (line.vertices.isEmpty() || !std::isfinite(r) || !(r > 0.0) || !std::isfinite(a)
        || !std::isfinite(b))
        return false;
    // Bring the end past the start by whole turns, counted rather than looped so that a huge
    // difference cannot spin.
    if (a >= b)
        b += 360.0 * (std::floor((a - b) / 360.0) + 1.0);
    if (a >= b) // the count was lost to rounding for huge angles
        return false;
    const double sweep = (b - a) * M_PI / 180.0;
    if (!(sweep > 1e-12 && sweep < kTwoPi - 1e-12))
        return false;
    const QPointF c = planar(line.vertices.front());
    const double start = a * M_PI / 180.0;
    const QPointF startPoint = c + r * QPointF(std::cos(start), std::sin(start));
    const QPointF endPoint = c + r * QPointF(std::cos(start + sweep), std::sin(start + sweep));
    appendVertex(c);
    appendVertex(startPoint);
    appendVertex(endPoint);
    if (finitePoint(c))
        appendArc({c, r, start, sweep, owner, startPoint, endPoint});
    return true;
}

bool SnapSpatialIndex::insertSplineSegments(const LineData& line, int owner)
{
    if (line.vertices.size() < 2)
        return false;
    QList<QPointF> controls;
    controls.reserve(line.vertices.size());
    for (const Vertex& v : line.vertices) {
        controls.append(planar(v));
        appendVertex(controls.back());
    }
    const QList<QPointF> samples = CadFactory::splinePolylineFromControlPoints(controls, 16);
    for (qsizetype i = 0; i + 1 < samples.size(); ++i)
        appendSegment(curvePiece(samples.at(i), samples.at(i + 1), owner));
    return true;
}

bool SnapSpatialIndex::insertEllipseSegments(const LineData& line, int owner)
{
    if (line.vertices.isEmpty())
        return false;
    const double ax = line.major_axis_x;
    const double ay = line.major_axis_y;
    const double length = std::hypot(ax, ay);
    if (!std::isfinite(length) || length <= 1e-9)
        return false;
    const double k = std::isfinite(line.minor_ratio) ? std::clamp(std::abs(line.minor_ratio), 1e-6, 1.0)
                                                     : 1.0;
    const QPointF major(ax, ay);
    const QPointF minor = length * k * QPointF(-ay / length, ax / length);
    const QPointF c = planar(line.vertices.front());
    const auto at = [&](int i) {
        const double t = double(i % 128) * kTwoPi / 128.0;
        return c + major * std::cos(t) + minor * std::sin(t);
    };
    QPointF previous = at(0);
    for (int i = 1; i <= 128; ++i) {
        const QPointF next = at(i);
        appendSegment(curvePiece(previous, next, owner));
        previous = next;
    }
    return true;
}

void SnapSpatialIndex::insertVertexSegment(const Vertex& from, const Vertex& to, int owner)
{
    const QPointF a = planar(from);
    const QPointF b = planar(to);
    const SideArc arc = sideArc(from.pos, from.bulge, to.pos);
    if (!arc.curved) {
        appendSegment(straight(a, b, owner));
        return;
    }
    const QPointF centre(arc.centreX, arc.centreY);
    if (!finitePoint(centre) || !std::isfinite(arc.radius) || !std::isfinite(arc.startAngle)
        || !std::isfinite(arc.sweep) || arc.radius == 0.0 || !(std::abs(arc.sweep) > 1e-12)
        || !(std::abs(arc.sweep) < kTwoPi - 1e-12))
        return;
    appendArc({centre, arc.radius, arc.startAngle, arc.sweep, owner, a, b});
}

void SnapSpatialIndex::insertPolylineEntity(const PolylineData& polyline, int owner)
{
    const qsizetype n = polyline.points.size();
    for (const Vec3& p : polyline.points)
        appendVertex(QPointF(p.x, p.y));
    if (n < 2)
        return;
    bool curved = false;
    if (polyline.bulges.size() == n) {
        for (qsizetype k = 0; k + 1 < n && !curved; ++k)
            curved = std::abs(polyline.bulges.at(k)) > 1e-10;
    }
    if (curved) {
        const QList<Vertex> chain = polyline.vertexChain();
        if (!chain.isEmpty()) {
            for (qsizetype k = 0; k + 1 < chain.size(); ++k)
                insertVertexSegment(chain.at(k), chain.at(k + 1), owner);
            return;
        }
    }
    for (qsizetype k = 0; k + 1 < n; ++k) {
        const Vec3& a = polyline.points.at(k);
        const Vec3& b = polyline.points.at(k + 1);
        appendSegment(straight(QPointF(a.x, a.y), QPointF(b.x, b.y), owner));
    }
}

void SnapSpatialIndex::insertLotEntity(const Corva::Lot& lot, int owner)
{
    const qsizetype n = lot.vertices.size();
    for (const Vertex& v : lot.vertices)
        appendVertex(planar(v));
    if (n < 2)
        return;
    for (qsizetype k = 0; k < n; ++k)
        insertVertexSegment(lot.vertices.at(k), lot.vertices.at((k + 1) % n), owner);
}

// --- Maintenance ---

QList<SnapSpatialIndex::EntitySlot>& SnapSpatialIndex::slotsOf(OwnerKind kind)
{
    switch (kind) {
    case OwnerKind::BaseGeometry:
        return lineSlots;
    case OwnerKind::Polyline:
        return polylineSlots;
    case OwnerKind::Lot:
        break;
    }
    return lotSlots;
}

void SnapSpatialIndex::eraseSlotEntries(EntitySlot& slot)
{
    double lo[2];
    double hi[2];
    for (int id = slot.vertexBegin; id < slot.vertexEnd; ++id) {
        pointBox(vertices.at(id).position, lo, hi);
        vertexTree.Remove(lo, hi, id);
    }
    for (int id = slot.segmentBegin; id < slot.segmentEnd; ++id) {
        segmentBox(segments.at(id).start, segments.at(id).end, lo, hi);
        segmentTree.Remove(lo, hi, id);
    }
    for (int id = slot.circleBegin; id < slot.circleEnd; ++id) {
        circleBox(circles.at(id).center, circles.at(id).radius, lo, hi);
        circleTree.Remove(lo, hi, id);
    }
    for (int id = slot.arcBegin; id < slot.arcEnd; ++id) {
        circleBox(arcs.at(id).center, arcs.at(id).radius, lo, hi);
        arcTree.Remove(lo, hi, id);
    }
    staleEntryCount += (slot.vertexEnd - slot.vertexBegin) + (slot.segmentEnd - slot.segmentBegin)
                     + (slot.circleEnd - slot.circleBegin) + (slot.arcEnd - slot.arcBegin);
    slot.vertexBegin = slot.vertexEnd = 0;
    slot.segmentBegin = slot.segmentEnd = 0;
    slot.circleBegin = slot.circleEnd = 0;
    slot.arcBegin = slot.arcEnd = 0;
}

template <class Insert>
void SnapSpatialIndex::updateEntity(OwnerKind kind, int index, bool visible, Insert&& insert)
{
    EntitySlot& slot = slotsOf(kind)[index];
    eraseSlotEntries(slot);
    if (!visible) {
        if (slot.owner >= 0)
            ownerLookup.remove(ownerKey(kind, index));
        slot.owner = -1;
        return;
    }
    if (slot.owner < 0) {
        slot.owner = nextOwnerId++;
        if (index >= 0)
            ownerLookup.insert(ownerKey(kind, index), slot.owner);
    }
    const int v0 = int(vertices.size());
    const int s0 = int(segments.size());
    const int c0 = int(circles.size());
    const int a0 = int(arcs.size());
    insert(slot.owner);
    slot.vertexBegin = v0;
    slot.vertexEnd = int(vertices.size());
    slot.segmentBegin = s0;
    slot.segmentEnd = int(segments.size());
    slot.circleBegin = c0;
    slot.circleEnd = int(circles.size());
    slot.arcBegin = a0;
    slot.arcEnd = int(arcs.size());
}

void SnapSpatialIndex::updateLine(int index, const LineData& line, bool visible)
{
    updateEntity(OwnerKind::BaseGeometry, index, visible,
                 [&](int owner) { insertLineEntity(line, owner); });
}

void SnapSpatialIndex::updatePolyline(int index, const PolylineData& polyline, bool visible)
{
    updateEntity(OwnerKind::Polyline, index, visible,
                 [&](int owner) { insertPolylineEntity(polyline, owner); });
}

void SnapSpatialIndex::updateLot(int index, const Corva::Lot& lot, bool visible)
{
    updateEntity(OwnerKind::Lot, index, visible, [&](int owner) { insertLotEntity(lot, owner); });
}

void SnapSpatialIndex::setDynamicEntries(const QList<QPointF>& temporaryPoints,
                                         const QList<QPointF>& traceA, const QList<QPointF>& traceB,
                                         const QList<QPointF>& extraVertices)
{
    double lo[2];
    double hi[2];
    for (const int id : std::as_const(dynamicVertexIds)) {
        pointBox(vertices.at(id).position, lo, hi);
        vertexTree.Remove(lo, hi, id);
    }
    for (const int id : std::as_const(dynamicSegmentIds)) {
        segmentBox(segments.at(id).start, segments.at(id).end, lo, hi);
        segmentTree.Remove(lo, hi, id);
    }
    staleEntryCount += int(dynamicVertexIds.size() + dynamicSegmentIds.size());
    dynamicVertexIds.clear();
    dynamicSegmentIds.clear();
    for (const QPointF& p : temporaryPoints)
        dynamicVertexIds.append(appendVertex(p));
    insertDynamicTrace(traceA);
    insertDynamicTrace(traceB);
    for (const QPointF& p : extraVertices)
        addDynamicVertex(p.x(), p.y());
}

void SnapSpatialIndex::insertSlots(OwnerKind kind, int first, int count)
{
    QList<EntitySlot>& slotList = slotsOf(kind);
    const bool appended = first == slotList.size();
    slotList.insert(first, count, EntitySlot{});
    if (!appended)
        rebuildOwnerLookup();
}

void SnapSpatialIndex::removeSlots(OwnerKind kind, int first, int count)
{
    QList<EntitySlot>& slotList = slotsOf(kind);
    const bool last = first + count == slotList.size();
    for (int i = first; i < first + count; ++i) {
        eraseSlotEntries(slotList[i]);
        if (last && slotList.at(i).owner >= 0)
            ownerLookup.remove(ownerKey(kind, i));
    }
    slotList.remove(first, count);
    if (!last)
        rebuildOwnerLookup();
}

void SnapSpatialIndex::rebuildOwnerLookup()
{
    ownerLookup.clear();
    for (const OwnerKind kind : {OwnerKind::BaseGeometry, OwnerKind::Polyline, OwnerKind::Lot}) {
        const QList<EntitySlot>& slotList = slotsOf(kind);
        for (int i = 0; i < slotList.size(); ++i) {
            if (slotList.at(i).owner >= 0)
                ownerLookup.insert(ownerKey(kind, i), slotList.at(i).owner);
        }
    }
}

// --- Queries ---

bool SnapSpatialIndex::excluded(const SegmentEntry& segment, const Exclusion* exclusion)
{
    return exclusion && exclusion->owner >= 0 && segment.owner == exclusion->owner
        && (distance(segment.start, exclusion->point) <= 1e-6
            || distance(segment.end, exclusion->point) <= 1e-6);
}

bool SnapSpatialIndex::excluded(const ArcEntry& arc, const Exclusion* exclusion)
{
    return exclusion && exclusion->owner >= 0 && arc.owner == exclusion->owner
        && (distance(arc.startPoint, exclusion->point) <= 1e-6
            || distance(arc.endPoint, exclusion->point) <= 1e-6);
}

SnapSpatialIndex::SnapResult SnapSpatialIndex::queryNearestVertex(const QPointF& p, double radius,
                                                                  const QPointF* ignore) const
{
    return queryNearestVertexIf(p, radius, [ignore](const VertexEntry& entry) {
        return !ignore || distance(entry.position, *ignore) > 1e-9;
    });
}

SnapSpatialIndex::SnapResult SnapSpatialIndex::queryNearestSurveyPoint(const QPointF& p, double radius,
                                                                       const QPointF* ignore) const
{
    return queryNearestVertexIf(p, radius, [ignore](const VertexEntry& entry) {
        return entry.isSurveyPoint && (!ignore || distance(entry.position, *ignore) > 1e-9);
    });
}

SnapSpatialIndex::SnapResult SnapSpatialIndex::queryNearestMidpoint(const QPointF& p, double radius,
                                                                    const Exclusion* exclusion) const
{
    SnapResult best;
    forEachNearbySegment(p, radius, [&](const SegmentEntry& s) {
        if (!s.hasMidpoint || excluded(s, exclusion))
            return;
        const QPointF m = (s.start + s.end) / 2.0;
        keep(best, 2, m, distance(p, m), radius);
    });
    forEachNearbyArc(p, radius, [&](const ArcEntry& arc) {
        if (excluded(arc, exclusion))
            return;
        const double mid = arc.startAngle + arc.sweep / 2.0;
        const QPointF m = arc.center + arc.radius * QPointF(std::cos(mid), std::sin(mid));
        keep(best, 2, m, distance(p, m), radius);
    });
    return best;
}

SnapSpatialIndex::SnapResult SnapSpatialIndex::queryNearestCircleCenter(const QPointF& p, double radius,
                                                                        const QPointF* ignore) const
{
    SnapResult best;
    forEachNearbyCircle(p, radius, [&](const CircleEntry& circle) {
        if (ignore && distance(circle.center, *ignore) <= 1e-9)
            return;
        const double c = distance(p, circle.center);
        if (c < 1e-12)
            return;
        keep(best, 1, circle.center, std::abs(c - circle.radius), radius);
    });
    return best;
}

SnapSpatialIndex::SnapResult SnapSpatialIndex::queryNearestSegment(const QPointF& p, double radius,
                                                                   const Exclusion* exclusion) const
{
    SnapResult best;
    forEachNearbySegment(p, radius, [&](const SegmentEntry& s) {
        if (!s.snappable || excluded(s, exclusion))
            return;
        const QPointF d = s.end - s.start;
        const double length2 = QPointF::dotProduct(d, d);
        if (length2 < 1e-18)
            return;
        const double t = std::clamp(QPointF::dotProduct(p - s.start, d) / length2, 0.0, 1.0);
        const QPointF f = s.start + t * d;
        keep(best, 3, f, distance(p, f), radius);
    });
    forEachNearbyCircle(p, radius, [&](const CircleEntry& circle) {
        const double c = distance(p, circle.center);
        if (c < 1e-12)
            return;
        const QPointF f = circle.center + (p - circle.center) * (circle.radius / c);
        keep(best, 3, f, std::abs(c - circle.radius), radius);
    });
    forEachNearbyArc(p, radius, [&](const ArcEntry& arc) {
        if (excluded(arc, exclusion))
            return;
        if (distance(p, arc.center) >= 1e-12) {
            const double theta = std::atan2(p.y() - arc.center.y(), p.x() - arc.center.x());
            double u = arc.sweep >= 0.0 ? theta - arc.startAngle : arc.startAngle - theta;
            u = std::fmod(u, kTwoPi);
            if (u < 0.0)
                u += kTwoPi;
            if (u <= std::abs(arc.sweep) + 1e-12 || u >= kTwoPi - 1e-12) {
                const QPointF f = arc.center + arc.radius * QPointF(std::cos(theta), std::sin(theta));
                keep(best, 3, f, distance(p, f), radius);
            }
        }
        const double end = arc.startAngle + arc.sweep;
        const QPointF s = arc.center + arc.radius * QPointF(std::cos(arc.startAngle), std::sin(arc.startAngle));
        const QPointF e = arc.center + arc.radius * QPointF(std::cos(end), std::sin(end));
        keep(best, 3, s, distance(p, s), radius);
        keep(best, 3, e, distance(p, e), radius);
    });
    return best;
}

} // namespace Corva
