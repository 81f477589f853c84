#pragma once

// Trimming a painter path by length, which Qt offers only from 6.10 on (QPainterPath::trimmed).
// The path is flattened once (curves to chords straying at most about 0.1 unit, so callers pass
// screen coordinates), and lengths, points and trimmed pieces are all measured on that one
// polyline, so dashes laid out along the measured length meet the path they are cut from.

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>

namespace Corva {

class FlattenedPainterPath
{
public:
    explicit FlattenedPainterPath(const QPainterPath& path);
    double length() const { return m_length; }
    // The point at a distance along the path, clamped to [0, length]; (0, 0) for an empty path.
    QPointF pointAtLength(double distance) const;
    // The part of the path between two distances (clamped, swapped when reversed), keeping
    // breaks between subpaths; empty when nothing of positive length lies between them.
    QPainterPath segment(double from, double to) const;

private:
    QList<QPolygonF> m_parts;
    QList<double> m_partStart; // distance at which each part starts
    double m_length = 0.0;
};

// The part of the path between two fractions of its length (the shim of QPainterPath::trimmed).
QPainterPath trimmedPainterPath(const QPainterPath& path, double fromFraction, double toFraction);

} // namespace Corva
