#pragma once

// The guides painted over the drawing while the move, copy, rotate, scale or align tool runs:
// base or pivot point, a dotted link to the cursor, a readout capsule, the one-field numeric
// panel of rotate and scale, and the hint line. Templates over the canvas's world-to-view
// mapping; the tools' picks arrive as arguments and nothing is kept between paints.

#include "cad/commandui/drawinginput.h"
#include "cad/commandui/transformguideui.h"

#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>

#include <cmath>
#include <limits>

class QPainter;

namespace Corva {

namespace CadCommandUi {

struct TransformState
{
    int mode = 0;  // 0 move, 1 copy, 2 rotate, 3 scale
    bool hasBase = false;
    QPointF base;
    QPointF current;
    double angle = 0.0;
    double factor = 1.0;
    QString typedText;
    double unitFactor = 1.0;
    bool dark = false;
    CadNumericInputAnchor anchor;
    double referenceAngle = 0.0;
    const TransformGuideUi::LabelSpace* labelSpace = nullptr;
};

namespace Detail {

// The transform state with its points already in view coordinates.
struct TransformView
{
    int mode = 0;
    bool hasBase = false;
    QPointF base;
    QPointF current;
    double worldDistance = 0.0;
    double angle = 0.0;
    double factor = 1.0;
    QString typedText;
    bool dark = false;
    CadNumericInputAnchor anchor;
    double referenceAngle = 0.0;
    const TransformGuideUi::LabelSpace* labelSpace = nullptr;
};

DrawingInputLayout paintTransform(QPainter& painter, const QSize& view, const TransformView& state);
// The hint line of a transform tool in its current step.
QList<TransformGuideUi::HintPart> transformHint(int mode, bool hasBase, const QString& typedText);

} // namespace Detail

template <class Map>
DrawingInputLayout drawTransform(QPainter& painter, const QSize& view, Map&& map, const TransformState& state)
{
    Detail::TransformView v;
    v.mode = state.mode;
    v.hasBase = state.hasBase;
    v.base = map(state.base);
    v.current = map(state.current);
    v.worldDistance = std::hypot(state.current.x() - state.base.x(), state.current.y() - state.base.y()) * state.unitFactor;
    v.angle = state.angle;
    v.factor = state.factor;
    v.typedText = state.typedText;
    v.dark = state.dark;
    v.anchor = state.anchor;
    v.referenceAngle = state.referenceAngle;
    v.labelSpace = state.labelSpace;
    return Detail::paintTransform(painter, view, v);
}

} // namespace CadCommandUi

namespace AlignToolUi {

namespace Detail {

QPointF roundedToSixtyFourths(const QPointF& p);
QList<TransformGuideUi::HintPart> alignHint(qsizetype sources, qsizetype targets, bool askScale);
void paintOverlay(QPainter& painter, const QSize& view, const QList<QPointF>& sources, const QList<QPointF>& targets,
                  const QPointF& cursor, bool askScale, const QString& typedAnswer, bool dark,
                  const TransformGuideUi::LabelSpace* labelSpace, double factor);

} // namespace Detail

template <class Map>
void drawOverlay(QPainter& painter, const QSize& view, Map&& map, const QList<QPointF>& sources,
                 const QList<QPointF>& targets, const QPointF& cursor, bool askScale, const QString& typedAnswer,
                 bool dark, const TransformGuideUi::LabelSpace* labelSpace)
{
    QList<QPointF> s;
    QList<QPointF> t;
    for (const QPointF& p : sources)
        s.append(Detail::roundedToSixtyFourths(map(p)));
    for (const QPointF& p : targets)
        t.append(Detail::roundedToSixtyFourths(map(p)));
    double factor = std::numeric_limits<double>::quiet_NaN();
    if (sources.size() >= 2 && targets.size() >= 2) {
        const QPointF ds = sources.at(1) - sources.at(0);
        const QPointF dt = targets.at(1) - targets.at(0);
        const double sourceLength = std::hypot(ds.x(), ds.y());
        if (sourceLength > 1e-12)
            factor = std::hypot(dt.x(), dt.y()) / sourceLength;
    }
    Detail::paintOverlay(painter, view, s, t, Detail::roundedToSixtyFourths(map(cursor)), askScale, typedAnswer, dark,
                         labelSpace, factor);
}

} // namespace AlignToolUi

} // namespace Corva
