// Export payload readers.
//
// safeInteriorPoint: the area centroid is taken relative to the first vertex (UTM magnitudes
// would otherwise cancel in the cross products); when it does not lie strictly inside, up to
// 25 horizontal scan lines look for the widest inside interval, the first one placed midway
// between the two vertex heights that bracket the middle so that it avoids vertices.
#include "dxf/write/export/exportjsonreaders.h"

#include "core/fastrandomuuid.h"

#include <QJsonArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr double kEps = 1e-9;

double num(const QJsonArray& a, qsizetype i)
{
    return (i < a.size() && a[i].isDouble()) ? a[i].toDouble() : 0.0;
}

std::optional<int> readAlpha(const QJsonValue& v)
{
    if (v.isDouble() && std::isfinite(v.toDouble()))
        return int(std::clamp(std::round(v.toDouble()), 0.0, 255.0));
    if (v.isString()) {
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok, 10);
        if (ok)
            return int(std::clamp<qlonglong>(n, 0, 255));
    }
    return std::nullopt;
}

double crossXY(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

} // namespace

QList<Corva::Vertex> parseVertices(const QJsonValue& value, QList<QPointF>* altPoints)
{
    if (altPoints)
        altPoints->clear();
    QList<Corva::Vertex> out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    QList<QPointF> alt;
    bool altComplete = true;
    for (const QJsonValue& entry : array) {
        const QJsonObject o = entry.toObject();
        Corva::Vertex v;
        v.qa_vertex_id = Corva::fastRandomUuid();
        const QJsonArray pos = o.value(QLatin1StringView("pos")).toArray();
        v.pos = {num(pos, 0), num(pos, 1), num(pos, 2)};
        v.bulge = o.value(QLatin1StringView("bulge")).toDouble(0.0);
        v.id = o.value(QLatin1StringView("id")).toString();
        const QJsonValue pre = o.value(QLatin1StringView("pos_pre_conversion"));
        if (pre.isArray() && pre.toArray().size() >= 2) {
            const QJsonArray p = pre.toArray();
            v.pos_pre_conversion = Corva::Vec3{num(p, 0), num(p, 1), p.size() >= 3 ? num(p, 2) : v.pos.z};
        }
        if (altPoints) {
            const QJsonArray a = o.value(QLatin1StringView("pos_alt")).toArray();
            if (a.size() >= 2 && a[0].isDouble() && a[1].isDouble() && std::isfinite(a[0].toDouble())
                && std::isfinite(a[1].toDouble()))
                alt.append(QPointF(a[0].toDouble(), a[1].toDouble()));
            else
                altComplete = false;
        }
        out.append(v);
    }
    if (altPoints && !array.isEmpty() && altComplete && alt.size() == out.size())
        *altPoints = alt;
    return out;
}

QString jsonToString(const QJsonValue& value, const QString& fallback)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Six significant digits (printf's %g) would turn a time stamp of 1712345678901 into
        // 1.71235e+12, and 1234567 m2 into 1.23457e+06: numbers keep every digit they have.
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) <= 9007199254740992.0)
            return QString::number(qint64(d));
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
        return QString::fromLatin1(buf, int(end - buf));
    }
    default:
        return fallback;
    }
}

QPointF averagePoint(const QList<Corva::Vertex>& ring)
{
    if (ring.isEmpty())
        return {};
    double sx = 0, sy = 0;
    for (const Corva::Vertex& v : ring) {
        sx += v.pos.x;
        sy += v.pos.y;
    }
    return {sx / double(ring.size()), sy / double(ring.size())};
}

bool pointInPolygonInclusive(const QPointF& c, const QList<QPointF>& p)
{
    const qsizetype n = p.size();
    if (n < 3)
        return false;
    bool inside = false;
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const double ex = p[i].x() - p[j].x(), ey = p[i].y() - p[j].y();
        const double dx = c.x() - p[j].x(), dy = c.y() - p[j].y();
        const double dot = ex * dx + ey * dy;
        if (std::abs(crossXY(ex, ey, dx, dy)) <= kEps && dot >= -kEps && dot <= ex * ex + ey * ey + kEps)
            return true;
        if ((p[i].y() > c.y()) != (p[j].y() > c.y())
            && c.x() < p[i].x() + (c.y() - p[i].y()) * (p[j].x() - p[i].x()) / (p[j].y() - p[i].y()))
            inside = !inside;
    }
    return inside;
}

QPointF safeInteriorPoint(const QList<Corva::Vertex>& ring)
{
    const qsizetype n = ring.size();
    if (n == 0)
        return {};
    if (n <= 2)
        return averagePoint(ring);
    QList<QPointF> p;
    p.reserve(n);
    for (const Corva::Vertex& v : ring)
        p.append(QPointF(v.pos.x, v.pos.y));

    // Area centroid relative to p0.
    double S = 0, mx = 0, my = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype k = (i + 1) % n;
        const double ax = p[i].x() - p[0].x(), ay = p[i].y() - p[0].y();
        const double bx = p[k].x() - p[0].x(), by = p[k].y() - p[0].y();
        const double c = crossXY(ax, ay, bx, by);
        S += c;
        mx += (ax + bx) * c;
        my += (ay + by) * c;
    }
    const QPointF C = std::abs(S) < kEps ? averagePoint(ring)
                                         : QPointF(p[0].x() + mx / (3 * S), p[0].y() + my / (3 * S));

    bool onEdge = false;
    bool inside = false;
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const double ex = p[i].x() - p[j].x(), ey = p[i].y() - p[j].y();
        const double dx = C.x() - p[j].x(), dy = C.y() - p[j].y();
        const double dot = ex * dx + ey * dy;
        if (std::abs(crossXY(ex, ey, dx, dy)) <= kEps && dot >= -kEps && dot <= ex * ex + ey * ey + kEps)
            onEdge = true;
        if ((p[i].y() > C.y()) != (p[j].y() > C.y())
            && C.x() < p[i].x() + (C.y() - p[i].y()) * (p[j].x() - p[i].x()) / (p[j].y() - p[i].y()))
            inside = !inside;
    }
    if (!onEdge && inside)
        return C;

    double minX = p[0].x(), maxX = minX, minY = p[0].y(), maxY = minY;
    for (const QPointF& q : p) {
        minX = std::min(minX, q.x());
        maxX = std::max(maxX, q.x());
        minY = std::min(minY, q.y());
        maxY = std::max(maxY, q.y());
    }
    if (maxX - minX < kEps && maxY - minY < kEps)
        return averagePoint(ring);

    const double m = (minY + maxY) / 2;
    double above = maxY, below = minY;
    bool haveAbove = false, haveBelow = false;
    for (const QPointF& q : p) {
        if (q.y() > m && (!haveAbove || q.y() < above)) {
            above = q.y();
            haveAbove = true;
        }
        if (q.y() < m && (!haveBelow || q.y() > below)) {
            below = q.y();
            haveBelow = true;
        }
    }
    const double y0 = (above - below > kEps) ? (above + below) / 2 : m;

    auto probe = [&](double y, QPointF& hit) {
        QList<double> xs;
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF &a = p[i], &b = p[(i + 1) % n];
            if ((a.y() <= y && y < b.y()) || (b.y() <= y && y < a.y()))
                xs.append(a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x()));
        }
        if (xs.size() < 2)
            return false;
        std::sort(xs.begin(), xs.end());
        bool chosen = false;
        double bestW = 0, bestMid = 0;
        for (qsizetype k = 0; k + 1 < xs.size(); k += 2) {
            const double w = xs[k + 1] - xs[k];
            if (w <= kEps)
                continue;
            const double mid = (xs[k] + xs[k + 1]) / 2;
            if (!chosen || w > bestW + kEps
                || (std::abs(w - bestW) <= kEps && std::abs(mid - C.x()) < std::abs(bestMid - C.x()))) {
                chosen = true;
                bestW = w;
                bestMid = mid;
            }
        }
        if (chosen)
            hit = QPointF(bestMid, y);
        return chosen;
    };

    QPointF hit;
    if (probe(y0, hit))
        return hit;
    const double h = (maxY - minY) / 24;
    if (h > kEps) {
        for (int k = 1; k <= 12; ++k) {
            if (y0 - k * h > minY + kEps && probe(y0 - k * h, hit))
                return hit;
            if (y0 + k * h < maxY - kEps && probe(y0 + k * h, hit))
                return hit;
        }
    }
    if (onEdge || inside)
        return C;
    const QPointF B((minX + maxX) / 2, m);
    if (pointInPolygonInclusive(B, p))
        return B;
    return averagePoint(ring);
}

namespace Corva {

QColor applySolidFillAlpha(const QColor& color, const QJsonObject& fill)
{
    if (!color.isValid())
        return color;
    QColor c = color;
    for (const char* key : {"a", "alpha"}) {
        if (const auto a = readAlpha(fill.value(QLatin1StringView(key))))
            c.setAlpha(*a);
    }
    return c;
}

QJsonValue valueCaseInsensitive(const QJsonObject& object, const QString& key)
{
    const auto exact = object.constFind(key);
    if (exact != object.constEnd())
        return exact.value();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QJsonValue(QJsonValue::Null);
}

} // namespace Corva
