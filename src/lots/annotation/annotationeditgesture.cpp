#include "lots/annotation/annotationeditgesture.h"

#include "cad/kit/callout/calloutboundary.h"
#include "lots/annotation/annotationnumerics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva {

namespace {

using AnnotationLayoutDetail::finitePoint;
using AnnotationLayoutDetail::kPi;

// The label of the start vertex of the ring side nearest to `p`; a later side must be strictly
// nearer to win.
QString nearestSideStartLabel(const QList<Vertex>& ring, const QPointF& p)
{
    const qsizetype n = ring.size();
    double best = std::numeric_limits<double>::max();
    QString label;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a(ring.at(i).pos.x, ring.at(i).pos.y);
        const QPointF b(ring.at((i + 1) % n).pos.x, ring.at((i + 1) % n).pos.y);
        const QPointF d = b - a;
        const double len2 = d.x() * d.x() + d.y() * d.y();
        QPointF q = a;
        if (len2 > 1e-18) {
            double t = ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2;
            t = std::clamp(t, 0.0, 1.0);
            q = a + t * d;
        }
        const double dist = std::hypot(p.x() - q.x(), p.y() - q.y());
        if (dist < best) {
            best = dist;
            label = ring.at(i).id;
        }
    }
    return label;
}

} // namespace

std::optional<AnnotationEditGesture> AnnotationEditGesture::begin(
    const LotAnnotationEditState& state, const QList<Vertex>& ring, const AnnotationEditScope& scope,
    const AnnotationEditHandle& handle, AnnotationGrip grip, const QTransform& lotToPointer,
    const QPointF& press)
{
    if (!state.matches(state.lotId(), ring) || !scope.isValid())
        return std::nullopt;
    if (!finitePoint(handle.anchor) || !std::isfinite(handle.angle) || !finitePoint(press))
        return std::nullopt;
    const auto gripNumber = static_cast<std::uint32_t>(grip);
    if (lotToPointer.m13() != 0.0 || lotToPointer.m23() != 0.0 || lotToPointer.m33() != 1.0 ||
        gripNumber > 3 || !lotToPointer.isInvertible())
        return std::nullopt;
    bool invertible = false;
    const QTransform viewToModel = lotToPointer.inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    const QPointF pressPoint = viewToModel.map(press);
    if (!finitePoint(pressPoint))
        return std::nullopt;

    const int kind = static_cast<int>(handle.target.kind);
    const qsizetype leaderPoints = handle.leader.size();
    const bool hasLeader = leaderPoints == 3;
    if (leaderPoints != 0 && !hasLeader)
        return std::nullopt;
    if (grip == AnnotationGrip::Rotate && pressPoint == handle.anchor)
        return std::nullopt;
    if (grip == AnnotationGrip::Elbow && !hasLeader)
        return std::nullopt;
    const bool directrixLeader = hasLeader && (kind == 1 || kind == 7);
    if (kind == 7 && !directrixLeader)
        return std::nullopt;
    if (grip == AnnotationGrip::Rotate && (kind == 6 || directrixLeader || handle.leaderFlag))
        return std::nullopt;
    if (grip == AnnotationGrip::Radius &&
        (kind != 8 || !handle.angleGrip || !finitePoint(*handle.angleGrip) ||
         !finitePoint(handle.angleCentre) || *handle.angleGrip == handle.angleCentre))
        return std::nullopt;
    for (const QPointF& p : handle.leader) {
        if (!finitePoint(p))
            return std::nullopt;
    }

    AnnotationEditGesture g;
    AnnotationManualPlacement p =
        state.effectivePlacement(handle.target, scope).value_or(AnnotationManualPlacement{});
    p.target = handle.target;
    p.scope = scope;
    if (grip == AnnotationGrip::Radius) {
        const QPointF r = *handle.angleGrip - handle.angleCentre;
        p.arcRadius = std::hypot(r.x(), r.y());
    } else if (grip == AnnotationGrip::Rotate) {
        p.rotation = handle.angle;
    } else if (hasLeader) {
        QString label;
        if (kind == 7) {
            label = nearestSideStartLabel(ring, handle.anchor);
            g.m_boundary = LotCentralCallout::sampleBoundary(ring);
        } else {
            for (qsizetype i = 0; i < ring.size(); ++i) {
                const auto side = state.target(1, i);
                if (side && *side == handle.target) {
                    label = ring.at(i).id;
                    break;
                }
            }
        }
        if (label.isEmpty())
            label = handle.target.start;
        p.position.reset();
        p.rotation.reset();
        p.directrix = AnnotationManualDirectrix{label, handle.leader.at(1), handle.anchor, true};
    } else {
        p.directrix.reset();
        p.mode = 1;
        p.position = handle.anchor;
    }
    LotAnnotationEditState scratch = state;
    if (!scratch.setPlacement(p))
        return std::nullopt;

    g.m_base = state;
    g.m_placement = p;
    g.m_handle = handle;
    g.m_grip = grip;
    g.m_viewToModel = viewToModel;
    g.m_pressPoint = pressPoint;
    return g;
}

std::optional<LotAnnotationEditState> AnnotationEditGesture::preview(const QPointF& pointer) const
{
    if (!finitePoint(pointer))
        return std::nullopt;
    const QPointF mapped = m_viewToModel.map(pointer);
    const QPointF d = mapped - m_pressPoint;
    if (!finitePoint(mapped) || !finitePoint(d))
        return std::nullopt;
    if (d.x() == 0.0 && d.y() == 0.0)
        return m_base;
    AnnotationManualPlacement p = m_placement;
    if (m_grip == AnnotationGrip::Rotate) {
        const QPointF a = m_pressPoint - m_handle.anchor;
        const QPointF b = mapped - m_handle.anchor;
        if (!finitePoint(a) || !finitePoint(b) || (a.x() == 0.0 && a.y() == 0.0) ||
            (b.x() == 0.0 && b.y() == 0.0))
            return std::nullopt;
        const double turn = (std::atan2(b.y(), b.x()) - std::atan2(a.y(), a.x())) * 180.0 / kPi;
        p.rotation = std::remainder(turn + m_handle.angle, 360.0);
    } else if (m_grip == AnnotationGrip::Radius) {
        const QPointF r = *m_handle.angleGrip + d - m_handle.angleCentre;
        const double radius = std::hypot(r.x(), r.y());
        if (!std::isfinite(radius) || !(radius > 1e-9))
            return std::nullopt;
        p.arcRadius = radius;
    } else if (!p.directrix) {
        p.position = m_handle.anchor + d;
    } else if (m_grip == AnnotationGrip::Elbow) {
        p.directrix->elbow = m_handle.leader.at(1) + d;
    } else {
        QPointF text = m_handle.anchor + d;
        if (!m_boundary.isEmpty())
            text = LotCentralCallout::nearestBoundaryPoint(m_boundary, text);
        p.directrix->text = text;
    }
    LotAnnotationEditState next = m_base;
    if (!next.setPlacement(p))
        return std::nullopt;
    return next;
}

std::optional<LotAnnotationEditState> AnnotationEditGesture::commit(
    const LotAnnotationEditState& current, const QPointF& release) const
{
    if (!current.sameRevision(m_base))
        return std::nullopt;
    auto next = preview(release);
    if (!next || next->sameRevision(m_base))
        return std::nullopt;
    return next;
}

} // namespace Corva
