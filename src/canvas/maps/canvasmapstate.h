#pragma once

// The small states of the model canvas that other parts of the program set from outside: the
// AI analysis area, the terrain contour area and its label guide, the live GNSS marker with
// its trail, the basemap switch and provider, and the project coordinate system with the first
// view over Peru that an empty project gets when the basemap is switched on. Plain values and
// functions; DrawingCanvas forwards to them and asks for the repaints. World coordinates.

#include "canvas/canvasviewtransform.h"
#include "geo/coordsystemparams.h"
#include "geo/geographicreference.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <limits>
#include <optional>

namespace Corva {

// The AI analysis area: the normalised rectangle, or nothing when a side is below 1e-9.
std::optional<QRectF> normalizedAiAnalysisArea(const QRectF& rect);

// Stores a contour generation area: three or more points (a closing point that repeats the
// first within 1e-9 is dropped); fewer points empty it. False when nothing changed because the
// area was empty and stays empty.
bool storeTerrainContourArea(QPolygonF& stored, const QPolygonF& polygon);

// A picked label guide in order without non-finite points and without a point within 1e-9 of
// the previous kept one.
QPolygonF cleanedContourLabelGuide(const QList<QPointF>& points);

struct GnssLiveMarker
{
    static constexpr int kTrailLimit = 4096;
    static constexpr int kTrailDrop = 512;

    bool visible = false;
    QPointF position;
    double accuracy = std::numeric_limits<double>::quiet_NaN();
    bool rtkFixed = false;
    bool trailEnabled = false;
    QList<QPointF> trail;  // oldest first

    // False (ignored) for a non-finite position. The trail takes the position when it is empty
    // or more than 0.02 units from its last point; past 4096 points the oldest 512 go.
    bool set(const QPointF& position, double accuracy, bool rtkFixed);
    // False when nothing changed.
    bool hide();
    bool setTrailEnabled(bool on);
    bool clearTrail();
};

// The scale `gnssFollowRecenter` keeps for a position: the current one clamped for it; nothing
// when the position's screen point lies inside the inner 60 % × 60 % of the widget (or it is
// not finite).
std::optional<double> gnssFollowScale(const CanvasViewTransform& view, const QPointF& position);

// The stored and the new system differ in what places data on the ground: zone, hemisphere,
// normalised datum, coordinate mode text or custom projected system.
bool coordinateSystemChanged(const CoordSystemParams& stored, const CoordSystemParams& next);

// The provider key: the trimmed text, or the current key when the text is blank.
QString basemapProviderKey(const QString& current, const QString& text);

bool shouldApplyEmptyPeruBasemapHomeView(const CoordSystemParams& system, bool crsValid, bool hasRenderableData);

struct BasemapHomeView
{
    QPointF centre;  // the projected point of Lima, on the view origin
    double scale = 1.0;
    QPointF pan;
};
// Fits the box of Peru (latitude −0.05..−18.5, longitude −81.5..−68.5) with an 8 % margin
// around the projected point of latitude −12.0464, longitude −77.0428. Nothing when a
// projection fails or the extent is degenerate.
std::optional<BasemapHomeView> emptyPeruBasemapHomeView(const CoordSystemParams& system, const QSizeF& widgetSize);

} // namespace Corva
