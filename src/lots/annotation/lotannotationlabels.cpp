// Vertex labels and side distance labels of the automatic annotation layout, and the geometry
// they share with the rest of the engine.
//
// Method. A vertex label is pushed out of the lot along the bisector of its corner (the left
// perpendicular of the outgoing side on a straight run), flipped away from the lot's label
// anchor, at offset + clearance + the label box's half extent along that direction. A distance
// label sits beside its side's midpoint along the chord normal chosen by the label anchor (or
// by containment in the lot path), turned to read upright on the display.
//
// Numbers. Unit vectors are taken after scaling by the larger component, so UTM-sized and
// microscopic vectors neither overflow nor underflow. Arc midpoints follow the bulge
// convention of the vertices (bulge = tan(sweep / 4), positive counter-clockwise). The guard
// re-derives every placement and compares distances and angles exactly, so this file is
// compiled without floating-point contraction.

#include "lots/annotation/lotannotationlayoutengine.h"

#include "lots/annotation/annotationnumerics.h"

#include "cad/text/lotlabeltextmetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

using AnnotationLayoutDetail::finite;
using AnnotationLayoutDetail::finitePoint;
using AnnotationLayoutDetail::kPi;

namespace {

constexpr int kMaxLabelText = 4096;

// The scaled length of a vector: m * hypot(x / m, y / m); 0 for a zero or non-finite vector.
double scaledLength(const QPointF& v)
{
    const double m = std::max(std::fabs(v.x()), std::fabs(v.y()));
    if (!(m > 0.0) || !finite(m))
        return 0.0;
    const double h = std::hypot(v.x() / m, v.y() / m);
    if (!(h > 0.0) || !finite(h))
        return 0.0;
    return m * h;
}

double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

QPointF position(const Vertex& v)
{
    return QPointF(v.pos.x, v.pos.y);
}

QPointF chordMidpoint(const QPointF& a, const QPointF& b)
{
    QPointF m((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0);
    if (!finite(m.x()))
        m.setX(a.x() / 2.0 + b.x() / 2.0);
    if (!finite(m.y()))
        m.setY(a.y() / 2.0 + b.y() / 2.0);
    return m;
}

VertexLabelPlacement invalidVertexLabel(const VertexLabelLayoutRequest& r)
{
    VertexLabelPlacement p;
    p.vertexIndex = r.vertexIndex;
    p.text = r.text;
    return p;
}

SegmentDistanceLabelPlacement invalidDistanceLabel(const SegmentDistanceLabelLayoutRequest& r)
{
    SegmentDistanceLabelPlacement p;
    p.segmentIndex = r.segmentIndex;
    p.text = r.text;
    return p;
}

} // namespace

namespace AnnotationLayoutDetail {

QPointF normalized(const QPointF& v)
{
    const double m = std::max(std::fabs(v.x()), std::fabs(v.y()));
    if (!(m > 0.0) || !finite(m))
        return QPointF(0.0, 0.0);
    const double h = std::hypot(v.x() / m, v.y() / m);
    if (!(h > 0.0) || !finite(h))
        return QPointF(0.0, 0.0);
    return QPointF(v.x() / m / h, v.y() / m / h);
}

bool vectorLengthAtLeast(const QPointF& v, double minimum)
{
    const double m = std::max(std::fabs(v.x()), std::fabs(v.y()));
    if (!(m > 0.0) || !finite(m) || !(minimum > 0.0) || !finite(minimum))
        return false;
    const double h = std::hypot(v.x() / m, v.y() / m);
    if (!(h > 0.0) || !finite(h))
        return false;
    return m >= minimum / h;
}

double vertexLabelVisualHalfExtentImpl(const QPointF& v, const QString& text, double h,
                                       bool normalise)
{
    if (text.size() > kMaxLabelText || text.trimmed().isEmpty() || !(h > 1e-9) || !finite(h) ||
        !finitePoint(v))
        return 0.0;
    const QPointF u = normalise ? normalized(v) : v;
    if (!(scaledLength(u) > 1e-9))
        return 0.0;
    const double boxHeight = 1.2 * h;
    const double boxWidth =
        std::max(boxHeight, 0.65 * h * double(text.size()) * lotLabelWidthRatio(text));
    return (std::fabs(u.x()) * boxWidth + std::fabs(u.y()) * boxHeight) / 2.0;
}

std::optional<double> uprightDisplayAngle(const QPointF& v, const QTransform& t)
{
    if (!finitePoint(v) || t.m13() != 0.0 || t.m23() != 0.0 || t.m33() != 1.0)
        return std::nullopt;
    for (double e : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) {
        if (!finite(e))
            return std::nullopt;
    }
    const QPointF w(t.m11() * v.x() + t.m21() * v.y(), t.m12() * v.x() + t.m22() * v.y());
    if (!finitePoint(w) || (w.x() == 0.0 && w.y() == 0.0))
        return std::nullopt;
    double a = std::atan2(w.y(), w.x()) * 180.0 / kPi;
    if (std::fabs(a) > 90.0)
        a += 180.0;
    if (!finite(a))
        return std::nullopt;
    return a;
}

bool segmentHasCurvedBulge(const Vertex& a, const Vertex& b)
{
    const QPointF d(b.pos.x - a.pos.x, b.pos.y - a.pos.y);
    return finite(a.bulge) && std::fabs(a.bulge) >= 1e-10 && finitePoint(d) &&
           vectorLengthAtLeast(d, 1e-10);
}

std::optional<QPointF> arcPointByCentre(const QPointF& a, const QPointF& b, double bulge, double t)
{
    const QPointF d = b - a;
    const QPointF m((a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0);
    const double length = std::sqrt(d.x() * d.x() + d.y() * d.y());
    const double theta = 4.0 * std::atan(bulge);
    const double s = std::sin(theta / 2.0);
    if (std::fabs(bulge) < 1e-10 || length < 1e-10 || std::fabs(s) < 1e-15)
        return std::nullopt;
    const double radius = length / (2.0 * s);
    const double h = std::sqrt(std::fabs(radius * radius - (length / 2.0) * (length / 2.0)));
    const QPointF n = length > 1e-12 ? QPointF(-d.y() / length, d.x() / length) : QPointF();
    // The centre lies left of the chord for a minor counter-clockwise or a major clockwise arc.
    const double k = (bulge > 1.0 || (bulge >= -1.0 && bulge < 0.0)) ? -1.0 : 1.0;
    const QPointF c = m + k * h * n;
    const double alpha = std::atan2(a.y() - c.y(), a.x() - c.x());
    return c + std::fabs(radius) * QPointF(std::cos(alpha + theta * t), std::sin(alpha + theta * t));
}

bool finitePath(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!finite(e.x) || !finite(e.y))
            return false;
    }
    return true;
}

} // namespace AnnotationLayoutDetail

using namespace AnnotationLayoutDetail;

QPointF chooseSegmentLabelDirectionByContainment(const QPointF& p, const QPointF& v, double dist,
                                                 const QPainterPath& path, bool preferInside)
{
    const double length = scaledLength(v);
    if (!(length > 1e-9))
        return QPointF(0.0, 0.0);
    const QPointF u = v / length;
    if (dist > 1e-9 && !path.isEmpty()) {
        const bool plusInside = path.contains(p + dist * u);
        const bool minusInside = path.contains(p - dist * u);
        if (preferInside ? (minusInside && !plusInside) : (plusInside && !minusInside))
            return -u;
    }
    return u;
}

std::optional<SegmentNormals> segmentDirectrixNormalsByAnchor(const QPointF& start,
                                                              const QPointF& end,
                                                              const QPointF& midpoint,
                                                              const QPointF& anchor)
{
    const QPointF d = end - start;
    const double length = scaledLength(d);
    if (!(length > 1e-9))
        return std::nullopt;
    const QPointF n(-d.y() / length, d.x() / length);
    const QPointF inward = dot(n, anchor - midpoint) >= 0.0 ? n : -n;
    return SegmentNormals{inward, -inward};
}

QPointF LotAnnotationLayoutEngine::segmentMidpointWorld(const Vertex& a, const Vertex& b,
                                                        CurvedSegmentMidpointProfile profile,
                                                        bool* curved)
{
    bool arc = false;
    const auto report = [&](bool value) {
        if (curved)
            *curved = value;
    };
    const QPointF pa = position(a);
    const QPointF pb = position(b);
    const QPointF mid = chordMidpoint(pa, pb);
    const auto p = static_cast<std::uint32_t>(profile);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (p > 2) {
        report(false);
        return QPointF(nan, nan);
    }
    const QPointF d = pb - pa;
    const double bulge = a.bulge;
    arc = finite(bulge) && std::fabs(bulge) >= 1e-10 && finitePoint(d) &&
          vectorLengthAtLeast(d, 1e-10);
    report(arc);
    if (!arc)
        return mid;
    switch (profile) {
    case CurvedSegmentMidpointProfile::ArcBySagitta:
        return mid + QPointF(d.y(), -d.x()) * (bulge / 2.0);
    case CurvedSegmentMidpointProfile::ArcByCentre: {
        const auto onArc = arcPointByCentre(pa, pb, bulge, 0.5);
        if (!onArc) {
            report(false);
            return mid;
        }
        return *onArc;
    }
    case CurvedSegmentMidpointProfile::StraightOnly:
    default:
        return QPointF(nan, nan);
    }
}

double LotAnnotationLayoutEngine::vertexLabelVisualHalfExtent(const QPointF& v, const QString& text,
                                                              double textHeight)
{
    return vertexLabelVisualHalfExtentImpl(v, text, textHeight, true);
}

VertexLabelPlacement LotAnnotationLayoutEngine::resolveVertexLabel(
    const QList<Vertex>& ring, const QPointF& labelAnchor, const QPainterPath& lotPath,
    const VertexLabelLayoutRequest& request)
{
    return resolveVertexLabelWithPathValidity(ring, labelAnchor, lotPath, request,
                                              finitePath(lotPath));
}

SegmentDistanceLabelPlacement LotAnnotationLayoutEngine::resolveSegmentDistanceLabel(
    const QList<Vertex>& ring, const QPointF& labelAnchor, const QPainterPath& lotPath,
    const SegmentDistanceLabelLayoutRequest& request)
{
    return resolveSegmentDistanceLabelWithPathValidity(ring, labelAnchor, lotPath, request,
                                                       finitePath(lotPath));
}

VertexLabelPlacement LotAnnotationLayoutEngine::resolveVertexLabelWithPathValidity(
    const QList<Vertex>& ring, const QPointF& anchor, const QPainterPath& path,
    const VertexLabelLayoutRequest& r, bool pathValid)
{
    const VertexLabelPlacement invalid = invalidVertexLabel(r);
    const qsizetype n = ring.size();
    const auto fallback = static_cast<std::uint32_t>(r.fallback);
    if (n == 0 || r.vertexIndex < 0 || r.vertexIndex >= n || fallback > 2 || !pathValid ||
        !finitePoint(anchor) || !finite(r.offset) || r.offset < 0.0 || !finite(r.textHeight) ||
        r.textHeight < 0.0 || !finite(r.clearance) || r.clearance < 0.0 ||
        r.text.size() > kMaxLabelText)
        return invalid;
    const qsizetype i = r.vertexIndex;
    const QPointF prev = position(ring.at((i - 1 + n) % n));
    const QPointF cur = position(ring.at(i));
    const QPointF next = position(ring.at((i + 1) % n));
    if (!finitePoint(prev) || !finitePoint(cur) || !finitePoint(next))
        return invalid;

    QPointF v;
    if (r.usePreferredDirection) {
        if (!finitePoint(r.preferredDirection))
            return invalid;
        v = normalized(r.preferredDirection);
        if (!(scaledLength(v) > 1e-9))
            return invalid;
    } else {
        const double eps = r.fallback == VertexLabelDirectionFallback::UnitDiagonal ? 1e-12 : 1e-9;
        const QPointF toPrev = prev - cur;
        const QPointF toNext = next - cur;
        const QPointF fromAnchor = cur - anchor;
        if (!finitePoint(toPrev) || !finitePoint(toNext) || !finitePoint(fromAnchor))
            return invalid;
        const QPointF u1 = vectorLengthAtLeast(toPrev, eps) ? normalized(toPrev) : QPointF();
        const QPointF u2 = vectorLengthAtLeast(toNext, eps) ? normalized(toNext) : QPointF();
        if (scaledLength(u1) > 1e-9 && scaledLength(u2) > 1e-9) {
            QPointF s = u1 + u2;
            if (!vectorLengthAtLeast(s, 1e-9))
                s = QPointF(-u2.y(), u2.x()); // a straight run: the outgoing side's left normal
            v = normalized(s);
            if (dot(v, normalized(anchor - cur)) > 0.0)
                v = -v;
        } else {
            v = vectorLengthAtLeast(fromAnchor, eps) ? normalized(fromAnchor) : QPointF();
        }
    }

    bool normalise = true;
    if (!(scaledLength(v) > 1e-9)) {
        switch (r.fallback) {
        case VertexLabelDirectionFallback::LegacyDiagonal:
            v = QPointF(0.707, 0.707);
            normalise = false;
            break;
        case VertexLabelDirectionFallback::UnitDiagonal:
            v = QPointF(0.7071067811865476, 0.7071067811865476);
            break;
        default:
            return invalid;
        }
    }
    const double extent = vertexLabelVisualHalfExtentImpl(v, r.text, r.textHeight, normalise);
    const double distance = r.offset + r.clearance + extent;
    if (!finite(distance))
        return invalid;
    if (!path.isEmpty() || r.forceContainmentCheck)
        v = chooseSegmentLabelDirectionByContainment(cur, v, distance, path, false);
    const QPointF placed = cur + distance * v;
    if (!finitePoint(v) || !finitePoint(placed))
        return invalid;
    VertexLabelPlacement p = invalid;
    p.valid = true;
    p.anchor = cur;
    p.direction = v;
    p.position = placed;
    p.distance = distance;
    return p;
}

SegmentDistanceLabelPlacement LotAnnotationLayoutEngine::resolveSegmentDistanceLabelWithPathValidity(
    const QList<Vertex>& ring, const QPointF& anchor, const QPainterPath& path,
    const SegmentDistanceLabelLayoutRequest& r, bool pathValid)
{
    const SegmentDistanceLabelPlacement invalid = invalidDistanceLabel(r);
    const qsizetype n = ring.size();
    const auto profile = static_cast<std::uint32_t>(r.midpointProfile);
    const auto normalAnchor = static_cast<std::int32_t>(r.normalAnchor);
    if (n < 2 || r.segmentIndex < 0 || r.segmentIndex >= n || profile > 2 ||
        (normalAnchor != 1 && normalAnchor != 2) || !pathValid || !finitePoint(anchor) ||
        !finite(r.offset) || r.offset < 0.0 || !finite(r.clearance) || r.clearance < 0.0 ||
        r.text.size() > kMaxLabelText)
        return invalid;
    const Vertex& a = ring.at(r.segmentIndex);
    const Vertex& b = ring.at((r.segmentIndex + 1) % n);
    const QPointF pa = position(a);
    const QPointF pb = position(b);
    const QPointF chordMid = chordMidpoint(pa, pb);
    const QPointF d = pb - pa;
    if (!finite(a.bulge) || !finitePoint(pa) || !finitePoint(pb) || !finitePoint(chordMid) ||
        !finitePoint(d) || !(scaledLength(d) > 1e-9))
        return invalid;
    if (r.midpointProfile == CurvedSegmentMidpointProfile::StraightOnly &&
        segmentHasCurvedBulge(a, b))
        return invalid;
    bool curved = false;
    const QPointF m = segmentMidpointWorld(a, b, r.midpointProfile, &curved);
    if (!finitePoint(m))
        return invalid;
    const QPointF reference = r.normalAnchor == SegmentNormalAnchor::CurveMidpoint ? m : chordMid;
    if (!finitePoint(anchor - reference))
        return invalid;
    const auto normals = segmentDirectrixNormalsByAnchor(pa, pb, reference, anchor);
    if (!normals)
        return invalid;
    const double distance = r.offset + r.clearance;
    if (!finite(distance) || distance < 0.0)
        return invalid;
    QPointF direction;
    if (!path.isEmpty() || r.forceContainmentCheck)
        direction = chooseSegmentLabelDirectionByContainment(m, normals->inward, distance, path,
                                                             !r.outside);
    else
        direction = r.outside ? normals->outward : normals->inward;
    const auto angle = uprightDisplayAngle(d, r.viewTransform);
    if (!angle)
        return invalid;
    const QPointF placed = m + distance * direction;
    if (!finitePoint(direction) || !finitePoint(placed))
        return invalid;
    SegmentDistanceLabelPlacement p = invalid;
    p.valid = true;
    p.curvedMidpoint = curved;
    p.anchor = m;
    p.direction = direction;
    p.position = placed;
    p.distance = distance;
    p.angleDegrees = *angle;
    return p;
}

} // namespace Corva
