#include "cad/kit/directrix/directrixleader.h"

#include "model/measure/cadfontfamily.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace Corva {

namespace {

struct MeasuringFont
{
    QFont font;
    double capHeight = 1.0;
};

const MeasuringFont& measuringFont()
{
    static MeasuringFont mf;
    static std::once_flag once;
    std::call_once(once, [] {
        mf.font = QFont(cadResolvedFontFamily(QStringLiteral("Arial"), false));
        mf.font.setHintingPreference(QFont::PreferNoHinting);
        mf.font.setPixelSize(1000);
        mf.capHeight = std::max(QFontMetricsF(mf.font).capHeight(), 1.0);
    });
    return mf;
}

QPainterPath strokedLeader(const QList<QPointF>& points, double textHeight)
{
    QPainterPath line(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        line.lineTo(points.at(i));
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(0.18 * textHeight, 0.05));
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line);
}

QPointF unit(const QPointF& v)
{
    const double len = std::hypot(v.x(), v.y());
    return len > 0.0 ? v / len : QPointF();
}

} // namespace

QSizeF directrixTextSize(double textHeight, const QString& text)
{
    const MeasuringFont& mf = measuringFont();
    const double advance = QFontMetricsF(mf.font).horizontalAdvance(text.isEmpty() ? QStringLiteral("M") : text);
    return QSizeF(textHeight * (advance / mf.capHeight + 0.32), textHeight * 1.2);
}

OrthogonalLeaderCandidate buildOrthogonalLeaderCandidate(const QPointF& anchor, const QPointF& normal,
                                                         double textHeight, double directrixLength,
                                                         const QSizeF& textSize, double minTextWidth,
                                                         double laneOffset)
{
    OrthogonalLeaderCandidate c;
    c.anchor = anchor;
    if (!(textHeight > 1e-9) || !(directrixLength > 1e-9))
        return c;
    const double len = std::hypot(normal.x(), normal.y());
    const QPointF u = len > 1e-9 ? normal / len : QPointF(0, -1);
    const double l = textHeight * directrixLength;
    c.elbow = anchor + u * l;
    const double s = std::abs(u.x()) > 1e-9 ? (u.x() > 0 ? 1.0 : -1.0) : 1.0;
    c.end = c.elbow + QPointF(s * 1.25 * l, 0) + laneOffset * QPointF(-u.y(), u.x());
    const double w = std::max(minTextWidth, textSize.width());
    const double h = std::max(textSize.height(), textHeight);
    double x = c.end.x();
    if (c.end.x() < c.elbow.x()) {
        c.textAlignment = int(Qt::AlignRight | Qt::AlignVCenter);
        x = c.end.x() - w;
    }
    c.textRect = QRectF(x, c.end.y() - h / 2.0, w, h);
    QPainterPath box;
    box.addRect(c.textRect.adjusted(-h / 2.0, -h / 2.0, h / 2.0, h / 2.0));
    c.screen.anchor = c.anchor;
    c.screen.elbow = c.elbow;
    c.screen.end = c.end;
    c.screen.textRect = c.textRect;
    c.screen.footprint = strokedLeader({c.anchor, c.elbow, c.end}, textHeight).united(box);
    c.screen.valid = true;
    return c;
}

QList<double> directrixLaneOffsetsScaled(double textHeight, double directrixLength, int laneCount)
{
    QList<double> out;
    if (!(textHeight > 1e-9) || laneCount < 1)
        return out;
    const double step = std::max(textHeight * std::max(0.45 * directrixLength, 1.45), 0.000001);
    out.append(0.0);
    for (int k = 1; out.size() < laneCount; ++k) {
        out.append(-k * step);
        if (out.size() < laneCount)
            out.append(k * step);
    }
    return out;
}

QList<OrthogonalLeaderCandidate> buildOrthogonalLeaderCandidateLanes(const QPointF& anchor, const QPointF& normalA,
                                                                     const QPointF& normalB, double textHeight,
                                                                     double directrixLength, const QSizeF& textSize,
                                                                     double minTextWidth, int laneCount)
{
    QList<OrthogonalLeaderCandidate> out;
    for (double offset : directrixLaneOffsetsScaled(textHeight, directrixLength, laneCount)) {
        out.append(buildOrthogonalLeaderCandidate(anchor, normalA, textHeight, directrixLength, textSize,
                                                  minTextWidth, offset));
        out.append(buildOrthogonalLeaderCandidate(anchor, normalB, textHeight, directrixLength, textSize,
                                                  minTextWidth, offset));
    }
    return out;
}

QRectF directrixRenderedTextRect(const OrthogonalLeaderCandidate& c, bool inward, const QPointF& doglegDirection,
                                 double textHeight, double directrixLength, const QString& text)
{
    const QPointF leg = c.elbow - c.anchor;
    if (!(textHeight > 1e-9) || !(std::hypot(leg.x(), leg.y()) > 1e-9) || !(directrixLength > 1e-9))
        return c.textRect;
    const int side = inward ? 0 : (c.end.x() >= c.elbow.x() ? 1 : -1);
    const QPointF u = unit(leg);
    const QPointF e = c.anchor + u * textHeight * directrixLength;
    const double run = 1.375 * textHeight * directrixLength;
    QPointF d;
    if (std::hypot(doglegDirection.x(), doglegDirection.y()) > 1e-9) {
        d = unit(doglegDirection);
    } else {
        const double sx = side != 0 ? side : (std::abs(u.x()) > 1e-9 ? (u.x() > 0 ? 1.0 : -1.0) : 1.0);
        d = QPointF(sx, 0);
    }
    const QPointF b = e + d * run;
    const QPointF t = b + d * 0.9 * textHeight;
    const QSizeF size = directrixTextSize(textHeight, text);
    const double n = static_cast<double>(text.size());
    const double w = std::max(size.width(), 0.6 * textHeight * n);
    if (d.x() >= 0)
        return QRectF(t.x(), t.y() - size.height(), w, size.height() + 0.2 * textHeight);
    return QRectF(t.x() + 0.25 * textHeight * d.x() - 0.6 * textHeight * n - w, t.y() - size.height(), 2.0 * w,
                  size.height() + 0.2 * textHeight);
}

double directrixRingDistance(const QPointF& p, const QList<QPointF>& ring)
{
    if (ring.size() < 2)
        return 0.0;
    double best = std::numeric_limits<double>::infinity();
    const qsizetype n = ring.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& a = ring.at(i);
        const QPointF& b = ring.at((i + 1) % n);
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double t = len2 <= 1e-12 ? 0.0 : std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0);
        const QPointF foot = a + t * ab;
        best = std::min(best, std::hypot(p.x() - foot.x(), p.y() - foot.y()));
    }
    return std::isfinite(best) ? best : 0.0;
}

QPointF chooseBestDoglegDirectionForInward(const QPointF& anchor, const QPointF& normal, double textHeight,
                                           double directrixLength, std::int64_t characterCount,
                                           const QPainterPath& region, const QList<QPointF>& ring,
                                           const QList<QPainterPath>& obstacles)
{
    const double nl = std::hypot(normal.x(), normal.y());
    if (!(textHeight > 1e-9) || !(directrixLength > 1e-9) || region.isEmpty() || !(nl > 1e-9))
        return QPointF(1, 0);
    const QPointF un = normal / nl;
    const double l = textHeight * directrixLength;
    const double run = 1.375 * textHeight * directrixLength;
    const double gap = 0.9 * textHeight;
    const double w = std::max(textHeight, 0.6 * textHeight * static_cast<double>(characterCount));
    double bestCost = std::numeric_limits<double>::infinity();
    QPointF best(1, 0);
    for (int i = 0; i < 24; ++i) {
        const double th = i * 2.0 * M_PI / 24.0;
        const QPointF d(std::cos(th), std::sin(th));
        if (std::abs(QPointF::dotProduct(un, d)) > 0.92)
            continue;
        const QPointF e = anchor + un * l;
        const QPointF b = e + d * run;
        const QPointF t = b + d * gap;
        const QPointF s = t + d * 0.25 * textHeight;
        const QPointF p = d.x() >= 0 ? s + 0.5 * textHeight * QPointF(-d.y(), d.x())
                                     : s + 0.5 * textHeight * QPointF(d.y(), -d.x());
        const QRectF box = d.x() >= 0 ? QRectF(p.x(), p.y() - 0.5 * textHeight, w, textHeight)
                                      : QRectF(p.x() - w, p.y() - 0.5 * textHeight, w, textHeight);
        const QPainterPath leader = strokedLeader({anchor, e, b, t}, textHeight);
        QPainterPath boxPath;
        boxPath.addRect(box);
        double cost = 0.0;
        const QPointF centre = box.center();
        for (const QPointF& q : {b, t, centre})
            if (!region.contains(q))
                cost += 50.0 * directrixRingDistance(q, ring);
        for (const QPainterPath& o : obstacles) {
            if (o.intersects(leader))
                cost += 100000.0;
            if (o.intersects(boxPath))
                cost += 100000.0;
        }
        if (region.contains(centre) && region.contains(t))
            cost -= directrixRingDistance(centre, ring);
        if (cost < bestCost) {
            bestCost = cost;
            best = d;
        }
    }
    return best;
}

} // namespace Corva
