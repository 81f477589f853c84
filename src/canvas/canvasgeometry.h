#pragma once

// Small stateless geometry, colour and label helpers shared by the canvas passes, caches, hit
// tests and previews. All coordinates are world coordinates (y north) unless stated.
//
// Arcs in vertex chains are DXF bulges on the side that starts at a vertex: included angle
// θ = 4·atan(bulge), positive counter-clockwise; a side is straight when |bulge| < 1e-10, its
// chord is below 1e-10 or |sin(θ/2)| < 1e-15. Arcs are sampled so that each chord deviates
// from the arc by at most the chord tolerance (normally 0.01 world units), never with more
// than the given number of segments per arc (normally 1024). Pure functions: any thread.

#include "core/vertex.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace Corva {

class Lot;
struct LineData;
struct TextData;

struct BulgeArc
{
    bool straight = true;
    QPointF center;
    double radius = 0.0;
    double startAngle = 0.0; // radians
    double sweep = 0.0;      // signed radians (θ)
    QPointF pointAt(double t) const;
};
BulgeArc bulgeArc(const Vertex& a, const Vertex& b);

QList<QPointF> sampledWorldPathPoints(const QList<Vertex>& chain, bool closed,
                                      double tolerance = 0.01, int maxSegmentsPerArc = 1024);
QRectF vertexChainWorldBounds(const QList<Vertex>& chain, bool closed);
QPointF polygonCentroidPoint(const QList<Vertex>& ring);
QPointF midpointForViewportSegment(const Vertex& a, const Vertex& b, bool* isArc);
// Angles in degrees; start ≥ end wraps end by whole turns (equal gives a full turn).
QList<QPointF> canvasArcPolyline(const QPointF& center, double radius, double startDeg,
                                 double endDeg, int minSegments);
bool canvasArcSweepContainsAngle(double start, double sweep, double angle);
QList<QPointF> ellipsePolygonFromCenterAndAxes(const QPointF& center, double a, double b,
                                               double rotation, int unused = 64);
QList<QPointF> squarePolygonFromDiagonal(const QPointF& p, const QPointF& q);
QPointF closestPointOnSegment(const QPointF& p, const QPointF& a, const QPointF& b);
bool pointInPolygonInclusive(const QPointF& p, const QList<Vertex>& ring);
bool pointInPolygonPoints(const QPointF& p, const QList<QPointF>& ring, bool onBoundary);
bool isClosedBasePolyline(const LineData& line);

QList<Vertex> verticesWithPreview(const QList<Vertex>& chain, int index, const QPointF& point);
QList<Vertex> translatedVertices(const QList<Vertex>& chain, const QPointF& delta);

// Near-black ink on a dark background becomes white, near-white on a light one black.
QColor adaptBlackWhiteForBg(const QColor& c, bool darkBackground);
QString normalizedCadTextAlignment(const QString& alignment);
// Texts below 8 px are laid out at 8 px and drawn scaled by this factor (≥ 1e-6).
double cadTextZoom(double height, double scale);
QString formatLotCenterName(const Lot& lot, int index);
QString joinLabelPrefix(const QString& prefix, const QString& value);
// Layer width when finite and > 0.01 mm, else the entity's under the same test, else 0.25.
double resolvedLayerStrokeWidth(double layerWidthMm, double entityWidthMm);
QColor resolveProjectTextColor(const TextData& text, bool darkTheme, const QColor& fallback);
// Colour of an imported DXF text: its true colour, else its ACI colour (1..255), else the theme
// default; then near-white on the light theme becomes black and near-black on the dark theme
// the default light ink. Arguments are the text's colour fields.
QColor resolveVisibleDxfTextColor(int trueColor, int colorAci, bool darkTheme);

} // namespace Corva
