#pragma once

// Four command overlays painted over the drawing while their tool runs: the measure polyline
// with its length capsules and running total, the offset preview with its distance field, the
// height line of a text being created, and what a trim or extend click would cut away or grow.
// Screen pixels; the measure and trim/extend painters take the caller's world-to-view mapping.

#include "cad/commandui/drawinginput.h"
#include "cad/commandui/transformguideui.h"
#include "core/vec3.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <QString>

#include <cmath>
#include <functional>

class QPainter;

namespace Corva {

// The outcome of planning one trim or extend click.
struct TrimExtendPlan
{
    bool valid = false;
    bool extend = false;
    bool continuesStroke = false;
    QString message;
    int targetKind = -1;   // 0 a CAD line, 1 a polyline, −1 none
    int targetIndex = -1;
    bool closed = false;
    QList<QList<Vec3>> keptPieces;
    QList<QList<Vec3>> removedSpans;
    bool erasedWhole = false;
    int endIndex = -1;
    Vec3 newEnd;
    Vec3 oldEnd;
};

namespace CadCommandUi {

struct TrimExtendOverlay
{
    const TrimExtendPlan* plan = nullptr;
    bool active = false;
    bool extendMode = false;
    QPointF cursor{-1.0, -1.0};
    QColor color;
    bool darkCanvas = false;
    QPainterPath clip;
};

namespace Detail {

void paintMeasure(QPainter& painter, const QSize& view, const QList<QPointF>& screenPoints, const QPointF& screenCursor,
                  const QList<double>& lengths, double rubberLength, int decimals, bool dark,
                  TransformGuideUi::LabelSpace& space);
void paintTrimExtend(QPainter& painter, const TrimExtendOverlay& overlay, const QList<QPolygonF>& removedSpans,
                     const QPointF& oldEnd, const QPointF& newEnd);

} // namespace Detail

// The measured polyline; `length` measures a segment in world units (planar when empty).
template <class Mapper>
void drawMeasure(QPainter& painter, const QSize& view, Mapper&& toScreen, const QList<QPointF>& points,
                 const QPointF& cursor, int decimals, bool dark, TransformGuideUi::LabelSpace& space,
                 const std::function<double(const QPointF&, const QPointF&)>& length)
{
    const auto measure = [&length](const QPointF& a, const QPointF& b) {
        return length ? length(a, b) : std::hypot(b.x() - a.x(), b.y() - a.y());
    };
    QList<QPointF> screen;
    QList<double> lengths;
    for (int i = 0; i < points.size(); ++i) {
        screen.append(toScreen(points.at(i)));
        if (i > 0)
            lengths.append(measure(points.at(i - 1), points.at(i)));
    }
    const double rubber = points.isEmpty() ? 0.0 : measure(points.last(), cursor);
    Detail::paintMeasure(painter, view, screen, toScreen(cursor), lengths, rubber, decimals, dark, space);
}

DrawingInputLayout drawOffset(QPainter& painter, const QSize& view, const QPointF& cursor, bool picking, double distance,
                              const QString& typedText, bool sideStage, const QList<QPointF>& preview, bool closed,
                              const CadNumericInputAnchor& anchor);

void drawTextHeightDrag(QPainter& painter, const QSize& view, const QPointF& base, const QPointF& cursor, double height,
                        const QString& unit, bool dark, TransformGuideUi::LabelSpace& space);

template <class Mapper>
void drawTrimExtendPreview(QPainter& painter, const QSize& view, Mapper&& toScreen, const TrimExtendOverlay& overlay)
{
    (void)view;
    if (!overlay.plan || !overlay.active)
        return;
    QList<QPolygonF> spans;
    for (const QList<Vec3>& span : overlay.plan->removedSpans) {
        QPolygonF mapped;
        for (const Vec3& p : span)
            mapped.append(toScreen(QPointF(p.x, p.y)));
        spans.append(mapped);
    }
    Detail::paintTrimExtend(painter, overlay, spans, toScreen(QPointF(overlay.plan->oldEnd.x, overlay.plan->oldEnd.y)),
                            toScreen(QPointF(overlay.plan->newEnd.x, overlay.plan->newEnd.y)));
}

QString trimExtendHint(bool extendTool, bool shiftToggled, bool strokeStarted, int referenceCount);

} // namespace CadCommandUi

} // namespace Corva
