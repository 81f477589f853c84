#include "dxf/write/dxfrectclip.h"

#include "dxf/write/dxfgeometry.h"
#include "dxf/write/export/exportjsonreaders.h"

#include <QJsonValue>

#include <cmath>

void WorldBounds::merge(const WorldBounds& other)
{
    if (!other.valid)
        return;
    if (!valid) {
        *this = other;
        return;
    }
    minX = std::min(minX, other.minX);
    maxX = std::max(maxX, other.maxX);
    minY = std::min(minY, other.minY);
    maxY = std::max(maxY, other.maxY);
    width = std::max(maxX - minX, 1e-9);
    height = std::max(maxY - minY, 1e-9);
}

void WorldBounds::addPoint(double x, double y)
{
    WorldBounds p;
    p.valid = true;
    p.minX = p.maxX = x;
    p.minY = p.maxY = y;
    p.width = p.height = 1e-9;
    merge(p);
}

QRectF rectFromWorldBounds(const WorldBounds& b)
{
    if (!b.valid)
        return QRectF();
    QRectF r = QRectF(QPointF(b.minX, b.minY), QPointF(b.maxX, b.maxY)).normalized();
    if (r.width() < 1e-6)
        r = QRectF(r.left() - 5e-7, r.top(), r.width() + 1e-6, r.height());
    if (r.height() < 1e-6)
        r = QRectF(r.left(), r.top() - 5e-7, r.width(), r.height() + 1e-6);
    return r.normalized();
}

bool clipIntersectsRect(const std::optional<QRectF>& clip, const QRectF& rect)
{
    if (!clip)
        return true;
    const QRectF a = clip->normalized(), b = rect.normalized();
    if (a.width() <= 0 || a.height() <= 0 || b.width() <= 0 || b.height() <= 0)
        return false;
    return std::max(a.left(), b.left()) < std::min(a.right(), b.right())
           && std::max(a.top(), b.top()) < std::min(a.bottom(), b.bottom());
}

namespace {

bool containsClosed(const QRectF& r, const QPointF& p)
{
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

bool segmentsMeet(const QPointF& p1, const QPointF& p2, const QPointF& q1, const QPointF& q2)
{
    const double d1x = p2.x() - p1.x(), d1y = p2.y() - p1.y();
    const double d2x = q2.x() - q1.x(), d2y = q2.y() - q1.y();
    const double den = d1x * d2y - d1y * d2x;
    if (std::abs(den) < 1e-12)
        return false;
    const double t = ((q1.x() - p1.x()) * d2y - (q1.y() - p1.y()) * d2x) / den;
    const double u = ((q1.x() - p1.x()) * d1y - (q1.y() - p1.y()) * d1x) / den;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

double dist(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

} // namespace

bool segmentIntersectsRect(const QPointF& a, const QPointF& b, const QRectF& rect)
{
    const QRectF r = rect.normalized();
    if (containsClosed(r, a) || containsClosed(r, b))
        return true;
    const QPointF tl = r.topLeft(), tr = r.topRight(), br = r.bottomRight(), bl = r.bottomLeft();
    return segmentsMeet(a, b, tl, tr) || segmentsMeet(a, b, tr, br) || segmentsMeet(a, b, br, bl)
           || segmentsMeet(a, b, bl, tl);
}

bool clipSegmentToRect(const QPointF& a, const QPointF& b, const QRectF& rect, QPointF& outA,
                       QPointF& outB)
{
    const QRectF r = rect.normalized();
    const double L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    // One pair of parallel sides: lo <= a + t d <= hi.
    auto clipAxis = [&](double start, double d, double lo, double hi) {
        if (std::abs(d) < 1e-12)
            return start >= lo && start <= hi;
        double tLo = (lo - start) / d, tHi = (hi - start) / d;
        if (d < 0)
            std::swap(tLo, tHi);
        t0 = std::max(t0, tLo);
        t1 = std::min(t1, tHi);
        return t0 <= t1;
    };
    if (!clipAxis(a.x(), dx, L, R) || !clipAxis(a.y(), dy, T, B))
        return false;
    outA = QPointF(a.x() + t0 * dx, a.y() + t0 * dy);
    outB = QPointF(a.x() + t1 * dx, a.y() + t1 * dy);
    return true;
}

QList<QList<QPointF>> clipOpenPolylineToRect(const QList<QPointF>& points, const QRectF& rect)
{
    QList<QList<QPointF>> pieces;
    if (points.size() < 2)
        return pieces;
    QList<QPointF> piece;
    auto flushPiece = [&]() {
        if (piece.size() > 1)
            pieces.append(piece);
        piece.clear();
    };
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        QPointF a, b;
        if (!clipSegmentToRect(points[i], points[i + 1], rect, a, b)) {
            flushPiece();
            continue;
        }
        if (!piece.isEmpty() && dist(piece.last(), a) > 1e-8)
            flushPiece();
        if (piece.isEmpty() || dist(piece.last(), a) >= 1e-8)
            piece.append(a);
        if (dist(piece.last(), b) >= 1e-8)
            piece.append(b);
    }
    flushPiece();
    return pieces;
}

QList<QPointF> clipPolygonToRect(const QList<QPointF>& points, const QRectF& rect)
{
    if (points.size() < 3)
        return {};
    const QRectF r = rect.normalized();
    const double L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
    QList<QPointF> ring = points;
    // side: 0 left, 1 right, 2 top, 3 bottom
    for (int side = 0; side < 4; ++side) {
        const bool xAxis = side < 2;
        const double edge = side == 0 ? L : side == 1 ? R : side == 2 ? T : B;
        auto inside = [&](const QPointF& p) {
            const double v = xAxis ? p.x() : p.y();
            return (side == 0 || side == 2) ? v >= edge - 1e-9 : v <= edge + 1e-9;
        };
        auto crossing = [&](const QPointF& p, const QPointF& q) {
            const double pv = xAxis ? p.x() : p.y(), qv = xAxis ? q.x() : q.y();
            const double diff = qv - pv;
            const double t = std::abs(diff) < 1e-12 ? 0.0 : std::clamp((edge - pv) / diff, 0.0, 1.0);
            QPointF c(p.x() + t * (q.x() - p.x()), p.y() + t * (q.y() - p.y()));
            (xAxis ? c.rx() : c.ry()) = edge;
            return c;
        };
        QList<QPointF> out;
        auto append = [&out](const QPointF& p) {
            if (out.isEmpty() || dist(out.last(), p) >= 1e-8)
                out.append(p);
        };
        QPointF prev = ring.last();
        for (const QPointF& p : ring) {
            if (inside(p)) {
                if (!inside(prev))
                    append(crossing(prev, p));
                append(p);
            } else if (inside(prev)) {
                append(crossing(prev, p));
            }
            prev = p;
        }
        if (out.isEmpty())
            return {};
        ring = out;
    }
    if (ring.size() < 2)
        return {};
    if (dist(ring.last(), ring.first()) < 1e-8)
        ring.removeLast();
    if (ring.size() < 3)
        return {};
    return ring;
}

namespace {

int wholeComponent(const QJsonValue& v, int fallback)
{
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    if (d != std::floor(d) || std::abs(d) > 2147483647.0)
        return 0;
    return int(d);
}

} // namespace


QColor layoutElementFillColor(const QJsonObject& properties)
{
    const QJsonObject fill = properties.value(QLatin1StringView("solid_fill")).toObject();
    if (!fill.isEmpty()) {
        const QColor c = Corva::applySolidFillAlpha(jsonRgbColor(fill.value(QLatin1StringView("rgb"))), fill);
        if (c.isValid())
            return c;
        if (fill.contains(QLatin1StringView("r")) && fill.contains(QLatin1StringView("g"))
            && fill.contains(QLatin1StringView("b"))) {
            auto comp = [&](const char* k, int def) {
                return std::clamp(wholeComponent(fill.value(QLatin1StringView(k)), def), 0, 255);
            };
            return QColor(comp("r", 0), comp("g", 0), comp("b", 0), comp("a", 255));
        }
    }
    const int r = wholeComponent(properties.value(QLatin1StringView("fill_r")), -1);
    const int g = wholeComponent(properties.value(QLatin1StringView("fill_g")), -1);
    const int b = wholeComponent(properties.value(QLatin1StringView("fill_b")), -1);
    if (r >= 0 && g >= 0 && b >= 0) {
        const int a = wholeComponent(properties.value(QLatin1StringView("fill_alpha")), 255);
        return QColor(std::min(r, 255), std::min(g, 255), std::min(b, 255), std::clamp(a, 0, 255));
    }
    return {};
}
