#include "cad/construct/painterpathtrim.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

// Qt flattens curves to about half a unit; flattening a 4× enlarged copy keeps chords within
// about an eighth of a pixel of screen curves.
constexpr double kFlattenZoom = 4.0;

double segmentLength(const QPointF& a, const QPointF& b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

QPointF lerp(const QPointF& a, const QPointF& b, double t)
{
    return a + (b - a) * t;
}

} // namespace

FlattenedPainterPath::FlattenedPainterPath(const QPainterPath& path)
{
    if (path.isEmpty())
        return;
    const QTransform up = QTransform::fromScale(kFlattenZoom, kFlattenZoom);
    const QTransform down = QTransform::fromScale(1.0 / kFlattenZoom, 1.0 / kFlattenZoom);
    for (const QPolygonF& poly : path.toSubpathPolygons(up)) {
        if (poly.isEmpty())
            continue;
        const QPolygonF part = down.map(poly);
        m_parts.append(part);
        m_partStart.append(m_length);
        for (int i = 1; i < part.size(); ++i)
            m_length += segmentLength(part[i - 1], part[i]);
    }
    if (!std::isfinite(m_length)) {
        m_parts.clear();
        m_partStart.clear();
        m_length = 0.0;
    }
}

QPointF FlattenedPainterPath::pointAtLength(double distance) const
{
    if (m_parts.isEmpty())
        return {};
    const double d = std::clamp(distance, 0.0, m_length);
    for (int p = 0; p < m_parts.size(); ++p) {
        const QPolygonF& part = m_parts[p];
        double at = m_partStart[p];
        for (int i = 1; i < part.size(); ++i) {
            const double len = segmentLength(part[i - 1], part[i]);
            if (d <= at + len || (p == m_parts.size() - 1 && i == part.size() - 1))
                return len > 0.0 ? lerp(part[i - 1], part[i], std::clamp((d - at) / len, 0.0, 1.0)) : part[i];
            at += len;
        }
    }
    return m_parts.last().last();
}

QPainterPath FlattenedPainterPath::segment(double from, double to) const
{
    QPainterPath out;
    double a = std::clamp(std::min(from, to), 0.0, m_length);
    double b = std::clamp(std::max(from, to), 0.0, m_length);
    if (!(b > a))
        return out;
    for (int p = 0; p < m_parts.size(); ++p) {
        const QPolygonF& part = m_parts[p];
        double at = m_partStart[p];
        bool open = false;
        for (int i = 1; i < part.size(); ++i) {
            const double len = segmentLength(part[i - 1], part[i]);
            const double s0 = at;
            const double s1 = at + len;
            at = s1;
            if (len <= 0.0 || s1 < a || s0 > b)
                continue;
            const QPointF p0 = s0 >= a ? part[i - 1] : lerp(part[i - 1], part[i], (a - s0) / len);
            const QPointF p1 = s1 <= b ? part[i] : lerp(part[i - 1], part[i], (b - s0) / len);
            if (!open) {
                out.moveTo(p0);
                open = true;
            }
            out.lineTo(p1);
        }
    }
    return out;
}

QPainterPath trimmedPainterPath(const QPainterPath& path, double fromFraction, double toFraction)
{
    const FlattenedPainterPath flat(path);
    return flat.segment(fromFraction * flat.length(), toFraction * flat.length());
}

} // namespace Corva
