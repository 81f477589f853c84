#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <optional>

// Clipping of sheet geometry to axis-parallel rectangles (Qt rectangles: the top is the
// smaller y). Tolerances: 1e-9 for inside tests, 1e-8 for duplicate points, 1e-12 for
// parallel segments, 1e-6 for thin bounds.

struct WorldBounds
{
    bool valid = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    double width = 0, height = 0; // at least 1e-9 when valid

    void merge(const WorldBounds& other);
    void addPoint(double x, double y);
};

// Null for invalid bounds; widened by 1e-6 (centred) where thinner, so that the bounds of a
// horizontal or vertical line or of a point still intersect.
QRectF rectFromWorldBounds(const WorldBounds& bounds);
// True without a clip; else whether the two overlap with a non-empty area.
bool clipIntersectsRect(const std::optional<QRectF>& clip, const QRectF& rect);
bool segmentIntersectsRect(const QPointF& a, const QPointF& b, const QRectF& rect);
// The part of a-b inside the rectangle (Liang-Barsky); false when none.
bool clipSegmentToRect(const QPointF& a, const QPointF& b, const QRectF& rect, QPointF& outA,
                       QPointF& outB);
QList<QList<QPointF>> clipOpenPolylineToRect(const QList<QPointF>& points, const QRectF& rect);
// Sutherland-Hodgman; no closing duplicate; at least 3 points or empty.
QList<QPointF> clipPolygonToRect(const QList<QPointF>& points, const QRectF& rect);

// The fill colour of a sheet CAD element ("solid_fill" with "rgb"/"alpha"/"a" or "r","g","b",
// else "fill_r", "fill_g", "fill_b", "fill_alpha"); invalid when it has none.
QColor layoutElementFillColor(const QJsonObject& properties);
