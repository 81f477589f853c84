#pragma once

#include "lots/annotation/lotannotationlayouttypes.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>

#include <optional>

namespace Corva {

// Lays out the automatic annotations of one lot: vertex labels, side distance labels and the
// central label stack. Pure functions of their arguments (any thread); nothing is thrown or
// logged: an unusable request gives an invalid placement that still carries the request's
// index and text, so result lists match request lists by position. Results are re-derived bit
// for bit by the layout guard, so this code is compiled without floating-point contraction.
class LotAnnotationLayoutEngine
{
public:
    static VertexLabelPlacement resolveVertexLabel(const QList<Vertex>& ring,
                                                   const QPointF& labelAnchor,
                                                   const QPainterPath& lotPath,
                                                   const VertexLabelLayoutRequest& request);
    static SegmentDistanceLabelPlacement resolveSegmentDistanceLabel(
        const QList<Vertex>& ring, const QPointF& labelAnchor, const QPainterPath& lotPath,
        const SegmentDistanceLabelLayoutRequest& request);

    // The forms the automatic layout uses: the lot path's finiteness is checked once per lot.
    static VertexLabelPlacement resolveVertexLabelWithPathValidity(
        const QList<Vertex>& ring, const QPointF& labelAnchor, const QPainterPath& lotPath,
        const VertexLabelLayoutRequest& request, bool pathValid);
    static SegmentDistanceLabelPlacement resolveSegmentDistanceLabelWithPathValidity(
        const QList<Vertex>& ring, const QPointF& labelAnchor, const QPainterPath& lotPath,
        const SegmentDistanceLabelLayoutRequest& request, bool pathValid);

    // Midpoint of the side from `a` to `b` (curved by a's bulge) under a profile. `curved`, when
    // given, tells whether the side was taken as an arc. NaN where the profile gives none.
    static QPointF segmentMidpointWorld(const Vertex& a, const Vertex& b,
                                        CurvedSegmentMidpointProfile profile,
                                        bool* curved = nullptr);
    // Half the extent of a label box of `text` at `textHeight` along the direction `v`.
    static double vertexLabelVisualHalfExtent(const QPointF& v, const QString& text,
                                              double textHeight);

    static CentralLabelStackPlacement resolveCentralStack(
        const CentralLabelStackLayoutRequest& request);
    // The central texts as rows in a frame outside the lot, with a leader back to it.
    static CentralLabelCalloutPlacement resolveCentralCallout(
        const CentralLabelCalloutLayoutRequest& request);
};

// The side on which a label of distance `dist` from `p` along `v` belongs: -v/|v| when only the
// opposite point lies in `path` (with preferInside, when only it lies inside), else v/|v|.
QPointF chooseSegmentLabelDirectionByContainment(const QPointF& p, const QPointF& v, double dist,
                                                 const QPainterPath& path, bool preferInside);

// The two unit normals of the side from `start` to `end`: the inward one points towards
// `anchor` as seen from `midpoint`, the outward one away. None for a side of length 1e-9 or less.
struct SegmentNormals
{
    QPointF inward;
    QPointF outward;
};
std::optional<SegmentNormals> segmentDirectrixNormalsByAnchor(const QPointF& start,
                                                              const QPointF& end,
                                                              const QPointF& midpoint,
                                                              const QPointF& anchor);

namespace AnnotationLayoutDetail {

// (x, y) / |(x, y)| computed after scaling by the larger magnitude, so very long and very
// short vectors neither overflow nor underflow; (0, 0) for a zero or non-finite vector.
QPointF normalized(const QPointF& v);
// |v| >= minimum, tested without overflow; false for a zero or non-finite vector and for a
// minimum that is not a positive finite number.
bool vectorLengthAtLeast(const QPointF& v, double minimum);
double vertexLabelVisualHalfExtentImpl(const QPointF& v, const QString& text, double h,
                                       bool normalise);
// The display angle of a world direction under a view transform, turned to read upright
// (within -90 to 90, or exactly 90 ... 270 mapped by adding 180).
std::optional<double> uprightDisplayAngle(const QPointF& v, const QTransform& t);
bool segmentHasCurvedBulge(const Vertex& a, const Vertex& b);
// The point at fraction t of the arc from a to b with the given bulge, through its centre and
// sweep 4 atan(bulge); none when the side is too short or too flat to be an arc.
std::optional<QPointF> arcPointByCentre(const QPointF& a, const QPointF& b, double bulge, double t);
bool finitePath(const QPainterPath& path);

// Equality within the integrity tolerance: |a - b| <= max(|a|, 1, |b|) * 2^-46.
bool integrityNear(double a, double b);
bool integrityPointNear(const QPointF& a, const QPointF& b);
// Re-derives a stack from its request around `anchor` and compares it with `placement`.
bool centralPlacementMatchesRequest(const QPointF& anchor,
                                    const CentralLabelStackLayoutRequest& request,
                                    const CentralLabelStackPlacement& placement);

// Not projective, and m11, m12, m21, m22, dx, dy finite.
bool finiteAffineTransform(const QTransform& t);
// Lays the callout out again from its request and compares: exact numbers, fuzzy points.
bool centralCalloutPlacementMatchesRequest(const CentralLabelCalloutLayoutRequest& request,
                                           const CentralLabelCalloutPlacement& placement);

} // namespace AnnotationLayoutDetail

} // namespace Corva
