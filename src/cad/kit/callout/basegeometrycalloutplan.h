#pragma once

#include "cad/kit/callout/lotcentralcallout.h"
#include "core/vertex.h"
#include "model/entities/basegeometrycallout.h"
#include "model/format/formatconfig.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

// Callouts of base geometries (circles, polygons, closed polylines): name, area and perimeter
// rows planned like a lot callout, so canvas, sheets and DXF draw them alike.
namespace Corva::BaseGeometryCallout {

struct Style
{
    double titleHeight = 1.2;
    double detailHeight = 1.0;
    double angle = 0.0;
    double gapFactor = 3.0;
    double arrowFactor = 0.7;
    QString areaPrefix;
    QString perimeterPrefix;
    FormatConfig format;

    // Every field, in declaration order (a changed style re-plans every callout).
    friend bool operator==(const Style&, const Style&) = default;
};

LotCentralCallout::Plan plan(const QString& name, const QString& layerName, const QList<Vertex>& vertices,
                             const QString& kind, const Settings& settings, const Style& style, const QColor& colour,
                             const QString& rowLayer, int colourIndex, double radius);
// The callout ring: a circle's two semicircles, a polygon's vertices, a closed polyline
// without its closing vertex; empty otherwise.
QList<Vertex> ring(const QList<Vertex>& vertices, const QString& kind, double radius);
QList<Vertex> circleRing(const Vec3& centre, double radius);
QList<LotCentralCallout::Row> rows(const QString& title, const QList<Vertex>& ring, const Settings& settings,
                                   const Style& style, const QColor& colour, const QString& rowLayer, int colourIndex,
                                   double circleRadius);
QString joinPrefix(const QString& prefix, const QString& defaultLabel, const QString& value);
QString formatArea(double squareMetres, const FormatConfig& format);
QString displayName(const QString& name, const QString& kind, int index);
QPointF anchorPoint(const QList<Vertex>& ring);
QPointF shapeAnchor(const QList<Vertex>& ring, double circleRadius);
QRectF bounds(const LotCentralCallout::Plan& plan);

namespace detail {
// Box shift along the leader that gives its first segment a set length, cached per thread.
QPointF normalizedLeaderShift(const QList<QPointF>& boundary, const QList<LotCentralCallout::Row>& rows,
                              const Style& style, const LotCentralCallout::SegmentAnchor& anchor,
                              LotCentralCallout::Style calloutStyle);
} // namespace detail

} // namespace Corva::BaseGeometryCallout
