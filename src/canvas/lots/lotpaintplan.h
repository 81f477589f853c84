#pragma once

// The frame of the lot pass: which lots are painted in which order, the per-lot paint state
// every layer reads, and the outline/fill rules of a lot. Plain functions of values so that the
// banded painter's workers and tests use them without the widget.

#include <QColor>
#include <QList>
#include <QSet>

namespace Corva {

class Lot;

// Unselected candidates, then selected ones, then the active lot, each ascending: later lots
// paint over earlier ones, so the active lot is always on top.
QList<int> lotDrawOrder(QList<int> candidates, int activeIndex, const QSet<int>& selected);

struct LotPaintState
{
    bool highlighted = false; // active or selected
    bool active = false;
    bool muted = false;  // labels hidden, or sent to background (unless active or a matrix lot)
    bool street = false;
    bool labelsSuppressed = false; // street, or highlighted under a heavy move preview
};
LotPaintState resolveLotPaintState(const Lot& lot, int index, int activeIndex,
                                   const QSet<int>& selected, bool heavyMovePreview);

// The theme contrast rule of lot colours: on the dark theme ink at or below 14 in every
// component becomes white; on the light theme ink above 240 in every component becomes black.
QColor lotThemeContrast(const QColor& c, bool darkTheme);
// The lot's own outline colour (color_rgb) when every component is set, else invalid.
QColor lotOwnOutlineColor(const Lot& lot);

// Lineweight in millimetres: the lot's (> 0.01), else the layer's (finite, > 0.01), else 0.25.
double lotLineweightMm(double lotStrokeWidth, double layerStrokeWidth);
// Linetype scale: the lot's (> 0) or the layer's (finite, > 0), clamped to [0.05, 100]; else 1.
double lotLinetypeScale(double lotScale, double layerScale);

struct LotOutlineWidthInputs
{
    double lineweightMm = 0.25;
    double dpr = 1.0;
    bool lineweightDisplay = true;
    bool highlighted = false;
    bool active = false;
    bool zoomHairlineMode = false;
    bool wheelZoomActive = false;
};
// Hairline of a device: max(0.75·r, 1.02) / r px.
double canvasHairlineWidth(double dpr);
// Outline width in px (0 = cosmetic hairline).
double lotOutlineWidthPx(const LotOutlineWidthInputs& in);

// The solid fill colour from the lot's four components; invalid (and then not painted) when a
// component lies outside 0..255.
QColor lotSolidFillColor(const Lot& lot);

struct CanvasLotLabelSettings;

// Vertex markers of a lot: shown flag, circle radius (world) and fill, the lot's overrides
// replacing the canvas settings.
struct LotVertexMarkerStyle
{
    bool show = true;
    double radius = 0.4;
    bool fill = false;
    QColor fillColor; // invalid: the pen colour
};
LotVertexMarkerStyle resolveLotVertexMarkerStyle(const Lot& lot, const CanvasLotLabelSettings& settings);

} // namespace Corva
