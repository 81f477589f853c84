#pragma once

#include "model/lot/annotation/lotannotationeditstate.h"

#include <QList>
#include <QPointF>
#include <QTransform>

#include <cstdint>
#include <optional>

namespace Corva {

enum class AnnotationGrip : std::int32_t {
    Body = 0,   // moves the text (or a directrix's text end)
    Rotate = 1, // turns the text about its anchor
    Elbow = 2,  // moves the elbow of a directrix
    Radius = 3, // changes the arc radius of a vertex angle
};

// What a drawn element offers to a drag; all points in lot coordinates.
struct AnnotationEditHandle
{
    AnnotationEditTarget target;
    QPointF anchor; // text position (a directrix's text end; the callout leader's lot end)
    double angle = 0.0;
    QList<QPointF> leader; // empty, or attachment, elbow, text end
    std::optional<QPointF> angleGrip;
    QPointF angleCentre;
    bool leaderFlag = false; // drawn with a leader of its own style: cannot be rotated
};

// One drag of an annotation element, from the press to the release: a pure computation on a
// copy of the lot's edit state. `preview` gives the state to draw live; `commit` gives the
// state to store, or nothing when the lot's state changed since the press or the drag changed
// nothing.
class AnnotationEditGesture
{
public:
    static std::optional<AnnotationEditGesture> begin(const LotAnnotationEditState& state,
                                                      const QList<Vertex>& ring,
                                                      const AnnotationEditScope& scope,
                                                      const AnnotationEditHandle& handle,
                                                      AnnotationGrip grip,
                                                      const QTransform& lotToPointer,
                                                      const QPointF& press);

    std::optional<LotAnnotationEditState> preview(const QPointF& pointer) const;
    std::optional<LotAnnotationEditState> commit(const LotAnnotationEditState& current,
                                                 const QPointF& release) const;

    const AnnotationManualPlacement& placement() const { return m_placement; }
    AnnotationGrip grip() const { return m_grip; }

private:
    LotAnnotationEditState m_base;
    AnnotationManualPlacement m_placement;
    AnnotationEditHandle m_handle;
    AnnotationGrip m_grip = AnnotationGrip::Body;
    QTransform m_viewToModel;
    QPointF m_pressPoint;
    QList<QPointF> m_boundary;
};

} // namespace Corva
