// The central callout of a lot: the central texts as rows in a rectangular frame set outside
// the lot, with a three-point leader back to it.
//
// Method. Everything is laid out in the callout's local frame: the first boundary point is its
// origin and its axes are turned by the label rotation. The frame goes beyond the corner of
// greatest x and y of the boundary's box, or, for a long thin lot in principal-axis mode (axis
// ratio sqrt(l1 / l2) of the boundary's covariance at least 2.5), beside the middle of its long
// axis on the side of the axis normal. The leader ends on the nearest point of the closed
// boundary, or on a given side (arc-aware) away from its middle by a clearance. Results are
// re-derived bit for bit by the guard: this file is compiled without floating-point contraction.

#include "lots/annotation/lotannotationlayoutengine.h"

#include "cad/kit/callout/calloutboundary.h"
#include "lots/annotation/annotationnumerics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

using AnnotationLayoutDetail::finite;
using AnnotationLayoutDetail::finitePoint;
using AnnotationLayoutDetail::kPi;

namespace {

constexpr qsizetype kMaxBoundary = 100000;
constexpr qsizetype kMaxBlocks = 256;
constexpr qsizetype kMaxBlockText = 65536;
constexpr qsizetype kMaxCalloutText = 262144;
constexpr qsizetype kMaxLines = 4096;

bool finiteVertex(const Vertex& v)
{
    return finite(v.pos.x) && finite(v.pos.y) && finite(v.pos.z);
}

// Nearest point of the closed polyline through `points` to `q`; none on a non-finite value.
std::optional<QPointF> nearestOnClosed(const QList<QPointF>& points, const QPointF& q)
{
    const QPointF p = LotCentralCallout::nearestBoundaryPoint(points, q);
    if (!finitePoint(p))
        return std::nullopt;
    return p;
}

// The point at parameter p of the side from `s` to `e` curved by s's bulge.
QPointF sidePointAt(const Vertex& s, const Vertex& e, double p)
{
    const QPointF a(s.pos.x, s.pos.y);
    const QPointF b(e.pos.x, e.pos.y);
    if (const auto onArc = AnnotationLayoutDetail::arcPointByCentre(a, b, s.bulge, p))
        return *onArc;
    return a + p * (b - a);
}

} // namespace

namespace AnnotationLayoutDetail {

bool finiteAffineTransform(const QTransform& t)
{
    return t.m13() == 0.0 && t.m23() == 0.0 && t.m33() == 1.0 && finite(t.m11()) &&
           finite(t.m12()) && finite(t.m21()) && finite(t.m22()) && finite(t.dx()) && finite(t.dy());
}

} // namespace AnnotationLayoutDetail

using namespace AnnotationLayoutDetail;

CentralLabelCalloutPlacement LotAnnotationLayoutEngine::resolveCentralCallout(
    const CentralLabelCalloutLayoutRequest& r)
{
    const CentralLabelCalloutPlacement invalid{false, 0.0, {}, {}, {}, 0.0,
                                               CentralCalloutLeaderStyle::Frame};
    // 1. Validity.
    if (r.boundary.size() < 3 || r.boundary.size() > kMaxBoundary || r.blocks.isEmpty() ||
        r.blocks.size() > kMaxBlocks || !finite(r.rotationDegrees) || !finitePoint(r.offset) ||
        !finite(r.gapFactor) || !(r.gapFactor > 0.0) || !finite(r.sizeFactor) ||
        !(r.sizeFactor > 0.0) || static_cast<std::uint32_t>(r.leaderStyle) >= 2 ||
        static_cast<std::uint32_t>(r.placementMode) >= 2)
        return invalid;
    for (const QPointF& p : r.boundary) {
        if (!finitePoint(p))
            return invalid;
    }
    if (r.leaderSegment &&
        (!finiteVertex(r.leaderSegment->start) || !finiteVertex(r.leaderSegment->end) ||
         !finite(r.leaderSegment->start.bulge) || !finite(r.leaderSegment->midpointClearance) ||
         r.leaderSegment->midpointClearance < 0.0))
        return invalid;

    // 2. Rows.
    QList<CentralLabelCalloutRowPlacement> rows;
    qsizetype textTotal = 0;
    qsizetype lineTotal = 0;
    double stackHeight = 0.0;
    double widest = 0.0;
    double tallest = 0.0;
    for (qsizetype i = 0; i < r.blocks.size(); ++i) {
        const CentralLabelCalloutBlockLayoutRequest& block = r.blocks.at(i);
        if (block.text.size() > kMaxBlockText)
            return invalid;
        textTotal += block.text.size();
        if (textTotal > kMaxCalloutText)
            return invalid;
        if (!finite(block.textHeight) || !(block.textHeight > 0.0) || block.text.trimmed().isEmpty())
            continue;
        const QStringList lines = block.text.split(QLatin1Char('\n'));
        lineTotal += lines.size();
        if (lines.size() != block.lineWidths.size() || lineTotal > kMaxLines)
            return invalid;
        for (qsizetype j = 0; j < lines.size(); ++j) {
            const double width = block.lineWidths.at(j);
            if (!finite(width) || width < 0.0)
                return invalid;
            CentralLabelCalloutRowPlacement row;
            row.key = block.key;
            row.blockIndex = std::int32_t(i);
            row.lineIndex = std::int32_t(j);
            row.text = lines.at(j);
            row.textHeight = block.textHeight;
            row.width = width;
            row.color = block.color;
            row.fontFamily = block.fontFamily;
            row.styleWord = block.styleWord;
            row.rotationDegrees = r.rotationDegrees;
            rows.append(row);
            stackHeight += 1.3 * block.textHeight;
            if (!finite(stackHeight))
                return invalid;
            widest = std::max(widest, width);
            tallest = std::max(tallest, block.textHeight);
        }
    }
    if (rows.isEmpty())
        return invalid;

    // 3. Frame size.
    const double margin = 0.7 * tallest;
    const double gap = tallest * std::clamp(r.gapFactor, 0.2, 50.0);
    const double scaledSize = tallest * std::clamp(r.sizeFactor, 0.05, 10.0);
    const double width = 2.0 * margin + std::max(widest, 2.0 * tallest);
    const double height = 2.0 * margin + stackHeight;
    if (!finite(gap) || !finite(scaledSize) || !finite(width) || !finite(height) ||
        !(width > 0.0) || !(height > 0.0) || !(scaledSize > 0.0))
        return invalid;

    // 4. Local frame: origin at the first boundary point, axes turned by the rotation.
    const double a = r.rotationDegrees * kPi / 180.0;
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const QPointF origin = r.boundary.first();
    const QTransform toWorld(ca, sa, -sa, ca, origin.x(), origin.y());
    bool invertible = false;
    const QTransform toLocal = toWorld.inverted(&invertible);
    if (!invertible || !finiteAffineTransform(toWorld) || !finiteAffineTransform(toLocal))
        return invalid;
    QList<QPointF> local;
    local.reserve(r.boundary.size());
    double minX = std::numeric_limits<double>::max();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const QPointF& p : r.boundary) {
        const QPointF q = toLocal.map(p);
        if (!finitePoint(q))
            return invalid;
        local.append(q);
        minX = std::min(minX, q.x());
        minY = std::min(minY, q.y());
        maxX = std::max(maxX, q.x());
        maxY = std::max(maxY, q.y());
    }

    // 5. and 6. Frame centre and the direction from the frame towards the lot.
    QPointF centre(maxX + gap + width / 2.0, maxY + gap + height / 2.0);
    QPointF towardsLot(-1.0, 0.0);
    if (r.placementMode == CentralCalloutPlacementMode::PrincipalAxis) {
        QPointF centroid(0.0, 0.0);
        for (const QPointF& q : local)
            centroid += q;
        centroid /= double(local.size());
        double sxx = 0.0, sxy = 0.0, syy = 0.0;
        for (const QPointF& q : local) {
            const QPointF dq = q - centroid;
            sxx += dq.x() * dq.x();
            sxy += dq.x() * dq.y();
            syy += dq.y() * dq.y();
        }
        const double det = sxx * syy - sxy * sxy;
        const double tr = sxx + syy;
        const double disc = tr * tr / 4.0 - det;
        if (!finitePoint(centroid) || !finite(tr) || !finite(det) || !finite(disc))
            return invalid;
        const double s = std::sqrt(std::max(disc, 0.0));
        const double l1 = tr / 2.0 + s;
        const double l2 = tr / 2.0 - s;
        const bool elongated = (l2 > 1e-12 && std::sqrt(l1 / l2) >= 2.5) || (l2 <= 1e-12 && l1 > 1e-12);
        if (elongated) {
            const double phi = std::atan2(2.0 * sxy, sxx - syy) / 2.0;
            const QPointF u(std::cos(phi), std::sin(phi));
            QPointF n(-std::sin(phi), std::cos(phi));
            if (std::cos(phi) < -1e-9 || (std::fabs(std::cos(phi)) <= 1e-9 && std::sin(phi) > 0.0))
                n = -n;
            double lo = std::numeric_limits<double>::max();
            double hi = -lo;
            for (const QPointF& q : local) {
                const QPointF dq = q - centroid;
                const double pu = dq.x() * u.x() + dq.y() * u.y();
                lo = std::min(lo, pu);
                hi = std::max(hi, pu);
            }
            const double band = std::max((hi - lo) / 4.0, tallest);
            const double mid = (hi + lo) / 2.0;
            bool any = false;
            double q = 0.0;
            for (const QPointF& p : local) {
                const QPointF dq = p - centroid;
                const double pu = dq.x() * u.x() + dq.y() * u.y();
                if (std::fabs(pu - mid) <= band) {
                    const double pn = dq.x() * n.x() + dq.y() * n.y();
                    q = any ? std::max(q, pn) : pn;
                    any = true;
                }
            }
            if (!any)
                q = 0.0;
            centre = centroid + mid * u +
                     (width * std::fabs(n.x()) / 2.0 + height * std::fabs(n.y()) / 2.0 + gap + q) * n;
            towardsLot = -n;
        }
    }

    // 7. The user's shift and the frame.
    const QTransform localLinear(toLocal.m11(), toLocal.m12(), toLocal.m21(), toLocal.m22(), 0.0, 0.0);
    centre += localLinear.map(r.offset);
    const double left = centre.x() - width / 2.0;
    const double right = left + width;
    const double low = centre.y() - height / 2.0;
    const double high = low + height;
    if (!finite(left) || !finite(right) || !finite(low) || !finite(high))
        return invalid;
    CentralLabelCalloutPlacement p;
    p.frame = {toWorld.map(QPointF(left, low)), toWorld.map(QPointF(right, low)),
               toWorld.map(QPointF(right, high)), toWorld.map(QPointF(left, high))};
    for (const QPointF& corner : p.frame) {
        if (!finitePoint(corner))
            return invalid;
    }

    // 8. Rows from the top down.
    double top = centre.y() + stackHeight / 2.0;
    for (CentralLabelCalloutRowPlacement& row : rows) {
        const double y = top - 0.65 * row.textHeight;
        top = y - 0.65 * row.textHeight;
        row.position = toWorld.map(QPointF(centre.x(), y));
        if (!finitePoint(row.position))
            return invalid;
    }

    // 9. Leader: attachment on the frame or underline, elbow, target on the lot.
    QPointF attachment;
    QPointF elbow;
    if (r.leaderStyle == CentralCalloutLeaderStyle::Underline) {
        const double hw = std::max(tallest, width / 2.0 - 0.49 * tallest);
        const double y = centre.y() - stackHeight / 2.0 - 0.3 * tallest;
        const QPointF leftEnd(centre.x() - hw, y);
        const QPointF rightEnd(centre.x() + hw, y);
        const auto nl = nearestOnClosed(local, leftEnd);
        const auto nr = nearestOnClosed(local, rightEnd);
        if (!nl || !nr)
            return invalid;
        const double dl = std::hypot(leftEnd.x() - nl->x(), leftEnd.y() - nl->y());
        const double dr = std::hypot(rightEnd.x() - nr->x(), rightEnd.y() - nr->y());
        if (dr <= dl) {
            elbow = rightEnd;
            attachment = leftEnd;
        } else {
            elbow = leftEnd;
            attachment = rightEnd;
        }
    } else if (std::fabs(towardsLot.x()) >= std::fabs(towardsLot.y())) {
        const bool east = towardsLot.x() > 0.0;
        attachment = QPointF(east ? right : left, centre.y());
        elbow = attachment + QPointF(east ? 0.6 * gap : -0.6 * gap, 0.0);
    } else {
        const bool north = towardsLot.y() > 0.0;
        attachment = QPointF(centre.x(), north ? high : low);
        elbow = attachment + QPointF(0.0, north ? 0.6 * gap : -0.6 * gap);
    }
    QPointF target;
    if (r.leaderSegment) {
        const CentralLabelCalloutLeaderSegment& side = *r.leaderSegment;
        const double length = side.start.segmentLengthTo(side.end);
        if (!finite(length))
            return invalid;
        QPointF candidate = toLocal.map(sidePointAt(side.start, side.end, 0.5));
        if (side.midpointClearance > 0.0 && length > 1e-9) {
            const double ratio = side.midpointClearance / length;
            const double p0 = ratio < 0.45 ? 0.5 - ratio : 0.0;
            const double p1 = ratio < 0.45 ? 0.5 + ratio : 1.0;
            const QPointF c0 = toLocal.map(sidePointAt(side.start, side.end, p0));
            const QPointF c1 = toLocal.map(sidePointAt(side.start, side.end, p1));
            const double d0 = std::hypot(c0.x() - elbow.x(), c0.y() - elbow.y());
            const double d1 = std::hypot(c1.x() - elbow.x(), c1.y() - elbow.y());
            candidate = d1 < d0 ? c1 : c0;
        }
        target = candidate;
    } else {
        const auto nearest = nearestOnClosed(local, elbow);
        if (!nearest)
            return invalid;
        target = *nearest;
    }
    if (!finitePoint(target))
        return invalid;
    p.leader = {toWorld.map(target), toWorld.map(elbow), toWorld.map(attachment)};
    for (const QPointF& q : p.leader) {
        if (!finitePoint(q))
            return invalid;
    }

    p.valid = true;
    p.rotationDegrees = r.rotationDegrees;
    p.rows = rows;
    p.scaledSize = scaledSize;
    p.leaderStyle = r.leaderStyle;
    return p;
}

namespace AnnotationLayoutDetail {

bool centralCalloutPlacementMatchesRequest(const CentralLabelCalloutLayoutRequest& request,
                                           const CentralLabelCalloutPlacement& placement)
{
    const CentralLabelCalloutPlacement again = LotAnnotationLayoutEngine::resolveCentralCallout(request);
    if (!again.valid || !placement.valid || again.rotationDegrees != placement.rotationDegrees ||
        again.scaledSize != placement.scaledSize || again.leaderStyle != placement.leaderStyle ||
        again.rows.size() != placement.rows.size() || again.frame.size() != placement.frame.size() ||
        again.leader.size() != placement.leader.size())
        return false;
    for (qsizetype i = 0; i < again.frame.size(); ++i) {
        if (!(again.frame.at(i) == placement.frame.at(i)))
            return false;
    }
    for (qsizetype i = 0; i < again.leader.size(); ++i) {
        if (!(again.leader.at(i) == placement.leader.at(i)))
            return false;
    }
    for (qsizetype i = 0; i < again.rows.size(); ++i) {
        const CentralLabelCalloutRowPlacement& x = again.rows.at(i);
        const CentralLabelCalloutRowPlacement& y = placement.rows.at(i);
        if (x.key != y.key || x.blockIndex != y.blockIndex || x.lineIndex != y.lineIndex ||
            x.text != y.text || x.textHeight != y.textHeight || x.width != y.width ||
            x.color != y.color || x.fontFamily != y.fontFamily || x.styleWord != y.styleWord ||
            !(x.position == y.position) || x.rotationDegrees != y.rotationDegrees)
            return false;
    }
    return true;
}

} // namespace AnnotationLayoutDetail

} // namespace Corva
