#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Placement of a block (manzana) label inside its outline, in screen coordinates (the DXF
// exporter mirrors its y axis before calling, so file and canvas agree), and the small screen
// geometry tests the search and the sheet viewports use.
namespace Corva {

struct ManzanaLabelPlacementOptions
{
    // Clearance around obstacles and around the label box for the block test; negative is 0.
    double margin = 0.0;
    double ringStep = 0.0;
    int ringCount = 22;
    QList<QList<QPointF>> avoidPolygons;
    bool avoidPolygonsEnabled = false;
    // With at least 3 points, the text rectangle must lie inside it.
    QList<QPointF> containerPolygon;
    bool tightTextMode = false;
    // Used only when both sides are positive.
    QSizeF textSize = QSizeF(-1, -1);
};

// The chosen label centre, or none when no candidate is acceptable.
std::optional<QPointF> resolveManzanaLabelScreenPlacement(const QPointF& anchor, const QSizeF& size,
                                                          const QList<QPointF>& polygon,
                                                          const QList<QRectF>& obstacles,
                                                          const ManzanaLabelPlacementOptions& options);
// The chosen centre, or the anchor when none was found.
QPointF resolveManzanaLabelScreenCenter(const QPointF& anchor, const QSizeF& size,
                                        const QList<QPointF>& polygon, const QList<QRectF>& obstacles,
                                        const ManzanaLabelPlacementOptions& options);

// How many of the rectangle's nine sample points (corners, edge middles, centre) lie outside
// the polygon (boundary counts as inside); 9 for fewer than 3 points.
int screenRectOutsideCornerCount(const QRectF& rect, const QList<QPointF>& polygon);
// Area of the polygon clipped to the rectangle.
double screenPolygonAreaInsideRect(const QList<QPointF>& polygon, const QRectF& rect);
bool screenRectIntersectsPolygon(const QRectF& rect, const QList<QPointF>& polygon);
// Segments a-b and c-d meet; touching and collinear overlap within `tolerance` count.
bool screenSegmentsIntersect(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d,
                             double tolerance);

} // namespace Corva
