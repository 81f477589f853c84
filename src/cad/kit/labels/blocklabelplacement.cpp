#include "cad/kit/labels/blocklabelplacement.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

double length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

bool pointInPolygon(const QPointF& p, const QList<QPointF>& poly)
{
    const qsizetype n = poly.size();
    bool inside = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& s = poly.at((i + n - 1) % n);
        const QPointF& e = poly.at(i);
        const QPointF se = e - s;
        const double len2 = dot(se, se);
        if (len2 <= 1e-14) {
            if (length(p - s) <= 1e-7)
                return true;
        } else if (std::abs(cross(se, p - s)) <= 1e-7 * std::sqrt(len2)) {
            const double d = dot(p - s, se);
            if (d >= -1e-7 && d <= len2 + 1e-7)
                return true;
        }
        if ((s.y() > p.y()) != (e.y() > p.y())
            && p.x() <= s.x() + (e.x() - s.x()) * (p.y() - s.y()) / (e.y() - s.y()))
            inside = !inside;
    }
    return inside;
}

double overlapArea(const QRectF& a, const QRectF& b)
{
    const QRectF i = a.intersected(b);
    return i.isValid() ? i.width() * i.height() : 0.0;
}

bool onSegment(const QPointF& p, const QPointF& s, const QPointF& e, double t)
{
    const QPointF se = e - s;
    const double c = std::abs(cross(se, p - s));
    if (c > t)
        return false;
    const double len2 = dot(se, se);
    if (len2 <= t * t && length(p - s) <= t)
        return true;
    if (c <= t * std::sqrt(len2)) {
        const double d = dot(p - s, se);
        return d >= -t && d <= len2 + t;
    }
    return false;
}

QList<QPointF> clipHalfPlane(const QList<QPointF>& poly, int axis, double value, bool keepGreater)
{
    QList<QPointF> out;
    if (poly.size() < 3)
        return out;
    auto coord = [axis](const QPointF& p) { return axis == 0 ? p.x() : p.y(); };
    auto in = [&](const QPointF& p) { return keepGreater ? coord(p) >= value : coord(p) <= value; };
    QPointF prev = poly.last();
    bool prevIn = in(prev);
    for (const QPointF& cur : poly) {
        const bool curIn = in(cur);
        if (curIn != prevIn) {
            const double t = (value - coord(prev)) / (coord(cur) - coord(prev));
            out.append(prev + (cur - prev) * t);
        }
        if (curIn)
            out.append(cur);
        prev = cur;
        prevIn = curIn;
    }
    return out;
}

struct Score
{
    int cls = 4;
    double cost = 0.0;
    QPointF point;
    bool beats(const Score& other) const
    {
        return cls < other.cls || (cls == other.cls && cost < other.cost);
    }
};

QRectF centred(const QPointF& p, const QSizeF& s)
{
    return QRectF(p.x() - s.width() / 2.0, p.y() - s.height() / 2.0, s.width(), s.height()).normalized();
}

} // namespace

int screenRectOutsideCornerCount(const QRectF& r, const QList<QPointF>& polygon)
{
    if (polygon.size() < 3)
        return 9;
    const QPointF c = r.center();
    const QPointF samples[9] = {r.topLeft(),
                                r.topRight(),
                                r.bottomRight(),
                                r.bottomLeft(),
                                QPointF(c.x(), r.top()),
                                QPointF(r.right(), c.y()),
                                QPointF(c.x(), r.bottom()),
                                QPointF(r.left(), c.y()),
                                c};
    int outside = 0;
    for (const QPointF& p : samples)
        outside += pointInPolygon(p, polygon) ? 0 : 1;
    return outside;
}

double screenPolygonAreaInsideRect(const QList<QPointF>& polygon, const QRectF& rect)
{
    const QRectF r = rect.normalized();
    QList<QPointF> p = clipHalfPlane(polygon, 0, r.left(), true);
    p = clipHalfPlane(p, 0, r.right(), false);
    p = clipHalfPlane(p, 1, r.top(), true);
    p = clipHalfPlane(p, 1, r.bottom(), false);
    if (p.size() < 3)
        return 0.0;
    double sum = 0.0;
    for (qsizetype i = 0; i < p.size(); ++i)
        sum += cross(p.at(i), p.at((i + 1) % p.size()));
    return std::abs(sum) / 2.0;
}

bool screenSegmentsIntersect(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d,
                             double t)
{
    if (onSegment(c, a, b, t) || onSegment(d, a, b, t) || onSegment(a, c, d, t) || onSegment(b, c, d, t))
        return true;
    return (cross(b - a, c - a) > 0) != (cross(b - a, d - a) > 0)
           && (cross(d - c, a - c) > 0) != (cross(d - c, b - c) > 0);
}

bool screenRectIntersectsPolygon(const QRectF& rect, const QList<QPointF>& polygon)
{
    if (!(rect.width() > 0.0) || !(rect.height() > 0.0) || polygon.size() < 3)
        return false;
    const QRectF r = rect.normalized();
    const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
    for (const QPointF& c : corners)
        if (pointInPolygon(c, polygon))
            return true;
    for (const QPointF& v : polygon)
        if (v.x() >= r.left() && v.x() <= r.right() && v.y() >= r.top() && v.y() <= r.bottom())
            return true;
    const qsizetype n = polygon.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& s = polygon.at(i);
        const QPointF& e = polygon.at((i + 1) % n);
        for (int k = 0; k < 4; ++k)
            if (screenSegmentsIntersect(s, e, corners[k], corners[(k + 1) % 4], 1e-7))
                return true;
    }
    return false;
}

std::optional<QPointF> resolveManzanaLabelScreenPlacement(const QPointF& anchor, const QSizeF& size,
                                                          const QList<QPointF>& polygon,
                                                          const QList<QRectF>& obstacles,
                                                          const ManzanaLabelPlacementOptions& o)
{
    if (polygon.size() < 3 || !(size.width() > 0.0) || !(size.height() > 0.0))
        return anchor;
    const double m = std::max(o.margin, 0.0);
    QList<QRectF> grown;
    QList<QRectF> plain;
    for (const QRectF& ob : obstacles) {
        if (ob.width() > 0.0 && ob.height() > 0.0) {
            plain.append(ob.normalized());
            grown.append(ob.normalized().adjusted(-m, -m, m, m));
        }
    }
    const bool useText = o.textSize.width() > 0.0 && o.textSize.height() > 0.0;
    const double textMargin = useText ? 0.15 * o.textSize.height() : 0.0;

    auto score = [&](const QPointF& p) {
        Score s;
        s.point = p;
        const QRectF r = centred(p, size);
        const QRectF rPlus = r.adjusted(-m, -m, m, m);
        const bool inside = pointInPolygon(p, polygon);
        const int k = screenRectOutsideCornerCount(rPlus, polygon);
        const bool fullyInside = inside && k == 0;
        double dSum = 0.0;
        for (const QRectF& g : grown)
            dSum += overlapArea(g, r);
        const QRectF t = useText ? centred(p, o.textSize) : r;
        const QRectF q = o.tightTextMode ? t.adjusted(-textMargin, -textMargin, textMargin, textMargin) : rPlus;
        bool conflict = false;
        if (o.avoidPolygonsEnabled) {
            for (const QList<QPointF>& a : o.avoidPolygons) {
                if (screenRectIntersectsPolygon(q, a)) {
                    conflict = true;
                    break;
                }
            }
        }
        if (!conflict && o.containerPolygon.size() >= 3)
            conflict = screenRectOutsideCornerCount(t, o.containerPolygon) > 0;
        double sSum = 0.0;
        bool clear = false;
        if (o.tightTextMode) {
            for (const QRectF& pr : plain)
                sSum += overlapArea(q, pr);
            clear = inside && sSum <= 0.1 && screenRectOutsideCornerCount(q, polygon) == 0;
        }
        const double d = length(p - anchor);
        const double qArea = q.width() * q.height();
        if (conflict) {
            s.cls = 4;
            s.cost = 2e9 + 1200.0 * dSum + 10000.0 * k + d;
        } else if (fullyInside && dSum <= 0.1) {
            s.cls = 0;
            s.cost = 2e9 + 1200.0 * dSum + 10000.0 * k + d;
        } else if (clear) {
            s.cls = 1;
            s.cost = 1000.0 * dSum + 8000.0 * k + d;
        } else if (inside && o.tightTextMode && qArea > 0.0) {
            const double f = std::max(1.0 - screenPolygonAreaInsideRect(polygon, q) / qArea, 0.0);
            const double penalty = f > 1e-4 ? 5e8 + 4e8 * f : 0.0;
            s.cls = 2;
            s.cost = 1200.0 * dSum + 5000.0 * sSum + penalty + d;
        } else if (inside && o.tightTextMode) {
            s.cls = 2;
            s.cost = 1200.0 * dSum + 5000.0 * sSum + d;
        } else if (inside) {
            s.cls = 2;
            s.cost = 1200.0 * dSum + 8000.0 * k + d;
        } else {
            s.cls = 3;
            s.cost = 1e9 + 1200.0 * dSum + 10000.0 * k + d;
        }
        return s;
    };

    Score best = score(anchor);
    auto consider = [&](const QPointF& p) {
        const Score s = score(p);
        if (s.beats(best))
            best = s;
    };
    auto gridFallback = [&]() {
        double minX = polygon.first().x();
        double maxX = minX;
        double minY = polygon.first().y();
        double maxY = minY;
        for (const QPointF& p : polygon) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        const bool tight = useText && o.tightTextMode;
        const double w = tight ? o.textSize.width() : size.width();
        const double h = tight ? o.textSize.height() : size.height();
        const double mm = tight ? textMargin : m;
        const double x0 = minX + w / 2.0 + mm;
        const double x1 = maxX - w / 2.0 - mm;
        const double y0 = minY + h / 2.0 + mm;
        const double y1 = maxY - h / 2.0 - mm;
        if (!(x0 <= x1) || !(y0 <= y1))
            return;
        const double e = tight ? std::max(0.25 * o.ringStep, 0.25 * std::min(w, h))
                               : std::max(o.ringStep, 0.75 * std::min(size.width(), size.height()));
        auto values = [](double first, double lo, double hi, double step) {
            QList<double> out;
            auto add = [&](double v) {
                v = std::clamp(v, lo, hi);
                for (double u : out)
                    if (std::abs(u - v) < 0.5)
                        return;
                out.append(v);
            };
            add(first);
            add((lo + hi) / 2.0);
            // Computed by index: at most about 37 steps for a step of a 36th of the range.
            const double st = std::max(step, (hi - lo) / 36.0);
            if (st > 0.0) {
                const auto count = static_cast<qint64>(std::floor((hi + 1e-6 - lo) / st));
                for (qint64 i = 0; i <= std::min<qint64>(count, 64); ++i)
                    add(lo + st * static_cast<double>(i));
            } else {
                add(lo);
            }
            add(hi);
            return out;
        };
        const QList<double> xs = values(anchor.x(), x0, x1, e);
        const QList<double> ys = values(anchor.y(), y0, y1, e);
        for (double y : ys)
            for (double x : xs)
                consider(QPointF(x, y));
    };

    const double step = std::max(o.ringStep, 0.45 * std::max(size.width(), size.height()));
    for (int i = 1;; ++i) {
        const double radius = step * i;
        for (int j = 0; j < 16; ++j) {
            const double a = qDegreesToRadians(j * 22.5);
            consider(anchor + radius * QPointF(std::cos(a), std::sin(a)));
        }
        if (best.cls == 0) {
            if (best.cost <= radius + 1e-6 || i >= o.ringCount)
                break;
        } else if (i >= o.ringCount) {
            gridFallback();
            break;
        }
    }
    const int limit = o.avoidPolygonsEnabled && !o.avoidPolygons.isEmpty() ? 3 : 4;
    if (best.cls < limit)
        return best.point;
    return std::nullopt;
}

QPointF resolveManzanaLabelScreenCenter(const QPointF& anchor, const QSizeF& size,
                                        const QList<QPointF>& polygon, const QList<QRectF>& obstacles,
                                        const ManzanaLabelPlacementOptions& options)
{
    return resolveManzanaLabelScreenPlacement(anchor, size, polygon, obstacles, options).value_or(anchor);
}

} // namespace Corva
