#pragma once

// Live overlays of the model canvas painted over the scene image in every frame, in screen
// space with cosmetic pens: the highlighted Peru administrative area, the features selected on
// an external map service, the AI analysis area and the live GNSS position. Free functions of
// plain data; each saves and restores the painter.

#include "canvas/canvasviewtransform.h"
#include "canvas/maps/canvasmapstate.h"

#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace Corva {

struct MapHighlight
{
    QList<QPolygonF> polygons;  // world
    QString caption;            // trimmed
    QColor color;               // external selection only; invalid → (0, 190, 255)
};

// Where the caption box of the administrative highlight goes: 10 px inside the highlighted
// area's top-left, kept 8 px inside the widget.
QPointF peruCaptionBoxPosition(const QRectF& anchor, const QSizeF& box, const QSizeF& widget);
// The accuracy circle's radius in pixels, or nothing below 4 px (or for no accuracy).
std::optional<double> gnssAccuracyRadiusPx(double accuracy, double scale);

// A caption of the overlay font (Arial 8) whose baseline starts at `baseline`, on a box of its
// text grown by 4 pixels left and right and 2 above and below.
void paintOverlayCaption(QPainter& painter, const QPointF& baseline, const QString& text, const QColor& fill,
                         const QColor& textColour);

void paintPeruAdminAreaHighlight(QPainter& painter, const CanvasViewTransform& view, const MapHighlight& highlight);
void paintExternalMapSelectionHighlight(QPainter& painter, const CanvasViewTransform& view,
                                        const MapHighlight& highlight);
void paintAiAnalysisArea(QPainter& painter, const CanvasViewTransform& view, const QRectF& area);
void paintGnssLive(QPainter& painter, const CanvasViewTransform& view, const GnssLiveMarker& marker);

} // namespace Corva
