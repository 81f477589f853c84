#pragma once

// Painting of one base geometry (a CAD line record: line, polyline or polygon with bulges,
// point, circle, arc, ellipse, spline, hatch, leader) in two steps. Preparation, on the GUI
// thread, resolves everything that depends on the record, its layer and the view into a small
// value (colour, pen, linetype, linetype scale, the world path to stroke); painting turns that
// value into ink, on the GUI thread or on a paint-pool thread painting a range of prepared
// records into an image of its own. Painting reads only the context, the records and the render
// cache, which the GUI thread does not change while paint tasks run.

#include "canvas/base/basegeometryrendercache.h"
#include "canvas/canvasviewtransform.h"
#include "model/entities/cadlinetype.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPen>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QTransform>

class QPainter;
class QWidget;

namespace Corva {

struct LayerDef;
struct LineData;
class CanvasLayerLookup;

struct PreparedBaseEntity
{
    int entityIndex = -1;
    const BaseGeometryRenderCacheEntry* cacheEntry = nullptr;
    // The world path to stroke (full or level of detail), inside the cache entry; null when the
    // painter builds the path itself.
    const QPainterPath* displayPath = nullptr;
    QPen pen;
    CadLinetype linetype = CadLinetype::Continuous;
    double linetypeScale = 1.0;
    bool hasDashPattern = false;
    bool roadCrossSection = false;
};

// One-entry memo of the last layer looked up by a run of preparations (exact name match).
struct BaseLayerMemo
{
    QString layerName;
    const LayerDef* layer = nullptr;
    bool valid = false;
};

// The canvas state that preparing and painting read.
struct BaseEntityPaintContext
{
    const QList<LineData>* lines = nullptr;
    const CanvasLayerLookup* layers = nullptr;
    CanvasViewTransform view;
    bool darkTheme = false;
    bool lineweightDisplay = true;
    bool zoomHairlineMode = false;
    bool zoomHairlineActive = false; // a wheel zoom in hairline mode is under way
    double dpr = 1.0;
    int activeIndex = -1;
    QSet<int> selected;
    double surveyPointRadius = 0.4;
    bool subPixelDetail = true;
    // Grips of curves (the input code sets what is hot): the geometry whose arc grips may be hot
    // (activeOrSelectedArcGeometryIndex) and its hot kind (ArcGripKind), the hot circle quadrant
    // (0 right, 1 top, 2 left, 3 bottom; -1 none) and whether the centre grip is hot.
    int arcGripGeometry = -1;
    int hotArcGripKind = 0;
    int hotQuadrant = -1;
    bool centreGripHot = false;
    // The widget told when a hatch cannot be shown (none: nobody is told).
    QWidget* noticeWidget = nullptr;
    bool isHighlighted(int index) const { return index == activeIndex || selected.contains(index); }
};

// Contrast rule of base geometry: near-black on the dark canvas becomes white, near-white on the
// light canvas black; invalid colours stay invalid.
QColor baseContrastAdjusted(const QColor& c, bool darkTheme);
// Entity colour: its true colour, else its ACI colour, else the theme default replaced by a valid
// layer colour; contrast-adjusted unless the record is a road cross-section.
QColor baseEntityColor(const LineData& line, const LayerDef* layer, bool darkTheme);
// Lineweight (mm) to logical pixels by the canvas table (below 0.275 mm six pixels per millimetre,
// at least a hairline, canvasHairlineWidth).
double canvasLineweightWidthPx(double lineweightMm, double dpr);
// The level-of-detail or full world path of an entry at a device scale (refreshing the entry's
// level-of-detail path when the scale changed).
const QPainterPath& baseGeometryDisplayPath(const BaseGeometryRenderCacheEntry& entry, double deviceScale);

PreparedBaseEntity prepareBaseEntity(const BaseEntityPaintContext& ctx, int index,
                                     const BaseGeometryRenderCacheEntry* entry, BaseLayerMemo* memo);
// worldToDevice maps world coordinates to the painter's logical coordinates.
void paintPreparedBaseEntity(const BaseEntityPaintContext& ctx, QPainter& painter, const PreparedBaseEntity& prepared,
                             const QTransform& worldToDevice, bool allowHighlight, bool hideGrips);
// Hatches and leaders; true when the record was one and is fully painted.
bool paintBaseSpecialGeometry(const BaseEntityPaintContext& ctx, QPainter& painter, const LineData& line,
                              const QTransform& worldToScreen, const QPen& pen, bool highlighted, bool hideGrips);

// Arc grip kinds: 0 none, 1 start point, 2 middle point, 3 end point, 4 centre.
enum class ArcGripKind { None = 0, Start = 1, Middle = 2, End = 3, Centre = 4 };
// The world points of an arc's grips (start, middle, end, centre), the end raised by whole turns
// until it exceeds the start.
QList<QPointF> arcGripPoints(const QPointF& centre, double radius, double startDeg, double endDeg);
// The active base geometry when it is a visible arc with a vertex and a positive radius, else the
// only selected geometry under the same test, else -1.
int activeOrSelectedArcGeometryIndex(const QList<LineData>* lines, int activeIndex, const QSet<int>& selected);

// A disc of `diameter` device pixels in the calling thread's sprite cache (cleared past 4096).
const QImage* subPixelDotSprite(const QColor& color, double diameter, double dpr);
// World to screen of the view: translate by centre + pan, scale (s, −s).
QTransform canvasWorldToScreen(const CanvasViewTransform& view);
void paintCanvasGrip(QPainter& painter, const QPointF& screen, bool hot);
QPen canvasSelectionHaloPen(bool darkTheme, double width);

} // namespace Corva
