#include "cad/kit/callout/lotcentralcallout.h"

#include "cad/kit/leader/dxfleadergeometry.h"
#include "cad/text/lotlabeltextmetrics.h"
#include "core/sidegeometry.h"
#include "model/entities/dxfleader.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Corva::LotCentralCallout {

namespace {

double dist(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

struct Measured
{
    QList<Row> rows;
    double maxH = 0.0;
    double sumH = 0.0;
    double maxW = 0.0;
};

Measured measureRows(const QList<Row>& input)
{
    Measured m;
    for (const Row& row : input) {
        if (!std::isfinite(row.height) || !(row.height > 0.0) || row.text.trimmed().isEmpty())
            continue;
        for (const QString& line : row.text.split(QLatin1Char('\n'))) {
            Row r = row;
            r.text = line;
            r.position = QPointF();
            const double w = centeredTextPath(r, 0.0).boundingRect().width();
            m.rows.append(r);
            m.maxH = std::max(m.maxH, r.height);
            m.sumH += 1.3 * r.height;
            m.maxW = std::max(m.maxW, w);
        }
    }
    return m;
}

QTransform frameTransform(const QPointF& origin, double angle)
{
    QTransform rotation;
    rotation.rotate(angle);
    return rotation * QTransform::fromTranslate(origin.x(), origin.y());
}

// Rows stacked downwards from the top of a band of sumH centred on (cx, cy), positions mapped
// through `t`.
void placeRows(QList<Row>& rows, const QTransform& t, double cx, double yTop)
{
    for (Row& r : rows) {
        const double y = yTop - 0.65 * r.height;
        r.position = t.map(QPointF(cx, y));
        yTop = y - 0.65 * r.height;
    }
}

double segmentLength(const QList<Vertex>& ring, int segment)
{
    const Vertex& a = ring.at(segment);
    const Vertex& b = ring.at((segment + 1) % ring.size());
    return sideGeometry(a.pos, a.bulge, b.pos).length;
}

double clampedFactor(double f, double lo, double hi, double fallback)
{
    return std::isfinite(f) && f > 0.0 ? std::clamp(f, lo, hi) : fallback;
}

} // namespace

Style styleFromId(const QString& id)
{
    const QString t = id.trimmed().toLower();
    if (t == QLatin1String("linea") || t == QLatin1String("leader") || t == QLatin1String("mleader")
        || t == QLatin1String("directriz"))
        return Style::Leader;
    return Style::Frame;
}

Style styleFromProps(const QJsonObject& props, Style fallback)
{
    const QString s = props.value(QLatin1String("central_callout_style")).toString().trimmed();
    return s.isEmpty() ? fallback : styleFromId(s);
}

QString coordinates(const QPointF& point, int decimals, bool northFirst)
{
    const int d = std::max(decimals, 0);
    const QString e = QStringLiteral("E: %1").arg(point.x(), 0, 'f', d);
    const QString n = QStringLiteral("N: %1").arg(point.y(), 0, 'f', d);
    return QStringLiteral("Centroide:\n") + (northFirst ? n + QLatin1Char('\n') + e : e + QLatin1Char('\n') + n);
}

double distanceLabelClearance(const QList<Vertex>& ring, int segment, double textHeight, int decimals)
{
    if (segment < 0 || segment >= ring.size() || !(textHeight > 0.0) || ring.size() < 2)
        return 0.0;
    QString text = QString::number(segmentLength(ring, segment), 'f', std::max(decimals, 0));
    if (std::abs(ring.at(segment).bulge) > 1e-10)
        text.prepend(QChar(0x2312));
    return textHeight * (1.2 + 0.325 * text.size() * lotLabelWidthRatio(text));
}

Plan make(const QList<QPointF>& boundary, const QList<Row>& inputRows, double angle, const QPointF& offset,
          double gapFactor, double arrowFactor, const SegmentAnchor& anchor, Style style, bool nearestSide)
{
    Plan plan;
    plan.angle = angle;
    plan.style = style;
    if (!std::isfinite(angle) || boundary.size() < 3)
        return plan;
    Measured m = measureRows(inputRows);
    if (m.rows.isEmpty())
        return plan;

    const QTransform t = frameTransform(boundary.first(), angle);
    const QTransform l = t.inverted();
    QList<QPointF> local;
    local.reserve(boundary.size());
    for (const QPointF& p : boundary)
        local.append(l.map(p));
    double minX = local.first().x(), maxX = minX, minY = local.first().y(), maxY = minY;
    for (const QPointF& p : local) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }

    const double pad = 0.7 * m.maxH;
    const double boxW = std::max(m.maxW, 2.0 * m.maxH) + 2.0 * pad;
    const double boxH = m.sumH + 2.0 * pad;
    const double gap = clampedFactor(gapFactor, 0.2, 50.0, 3.0) * m.maxH;

    // Principal axes of the local points.
    QPointF c;
    for (const QPointF& p : local)
        c += p;
    c /= static_cast<double>(local.size());
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (const QPointF& p : local) {
        const QPointF d = p - c;
        sxx += d.x() * d.x();
        syy += d.y() * d.y();
        sxy += d.x() * d.y();
    }
    const double theta = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    const double mean = (sxx + syy) / 2.0;
    const double root = std::sqrt(std::max(0.0, mean * mean - (sxx * syy - sxy * sxy)));
    const double lPlus = mean + root;
    const double lMinus = mean - root;
    const bool elongated = (lMinus > 1e-12 && std::sqrt(lPlus / lMinus) >= 2.5) || (lMinus <= 1e-12 && lPlus > 1e-12);

    QPointF centre;
    QPointF direction(-1, 0);
    if (elongated) {
        const QPointF u(std::cos(theta), std::sin(theta));
        QPointF n(-std::sin(theta), std::cos(theta));
        if (std::cos(theta) < -1e-9 || (std::abs(std::cos(theta)) <= 1e-9 && std::sin(theta) > 0))
            n = QPointF(std::sin(theta), -std::cos(theta));
        double minA = std::numeric_limits<double>::infinity();
        double maxA = -minA;
        for (const QPointF& p : local) {
            const double a = QPointF::dotProduct(p - c, u);
            minA = std::min(minA, a);
            maxA = std::max(maxA, a);
        }
        const double mid = (minA + maxA) / 2.0;
        const double band = std::max(0.25 * (maxA - minA), m.maxH);
        // Reach of the boundary towards n within the band around the middle. Taken over the
        // sides clipped to the band, not over the vertices alone: a straight-sided lot may have
        // no vertex near its middle, and the box must still clear the sides there.
        double k = 0.0;
        bool any = false;
        const qsizetype count = local.size();
        for (qsizetype i = 0; i < count; ++i) {
            const QPointF p0 = local.at(i) - c;
            const QPointF p1 = local.at((i + 1) % count) - c;
            const double a0 = QPointF::dotProduct(p0, u) - mid;
            const double a1 = QPointF::dotProduct(p1, u) - mid;
            double lo = 0.0;
            double hi = 1.0;
            if (std::abs(a1 - a0) > 1e-300) {
                const double tA = (-band - a0) / (a1 - a0);
                const double tB = (band - a0) / (a1 - a0);
                lo = std::max(lo, std::min(tA, tB));
                hi = std::min(hi, std::max(tA, tB));
            } else if (std::abs(a0) > band) {
                continue;
            }
            if (lo > hi)
                continue;
            for (double f : {lo, hi}) {
                const double along = QPointF::dotProduct(p0 + f * (p1 - p0), n);
                k = any ? std::max(k, along) : along;
                any = true;
            }
        }
        const double d = boxW * std::abs(n.x()) / 2.0 + boxH * std::abs(n.y()) / 2.0 + gap + k;
        centre = c + mid * u + d * n;
        direction = -n;
    } else {
        centre = QPointF(maxX + gap + boxW / 2.0, maxY + gap + boxH / 2.0);
    }
    // The offset is a world vector: rotate it into the local frame.
    QTransform unrotate;
    unrotate.rotate(-angle);
    centre += unrotate.map(offset);

    const double cx = centre.x();
    const double cy = centre.y();
    const double left = cx - boxW / 2.0;
    const double right = left + boxW;
    const double bottom = cy - boxH / 2.0;
    const double top = bottom + boxH;
    plan.frame = {t.map(QPointF(left, bottom)), t.map(QPointF(right, bottom)), t.map(QPointF(right, top)),
                  t.map(QPointF(left, top))};
    plan.rows = m.rows;
    placeRows(plan.rows, t, cx, cy + m.sumH / 2.0);

    QPointF attach;
    QPointF elbow;
    if (style == Style::Leader) {
        const double y = cy - m.sumH / 2.0 - 0.3 * m.maxH;
        const double half = std::max(m.maxH, boxW / 2.0 - 0.7 * pad);
        const QPointF leftEnd(cx - half, y);
        const QPointF rightEnd(cx + half, y);
        const bool leftNearer = dist(nearestBoundaryPoint(local, leftEnd), leftEnd)
                                < dist(nearestBoundaryPoint(local, rightEnd), rightEnd);
        elbow = leftNearer ? leftEnd : rightEnd;
        attach = leftNearer ? rightEnd : leftEnd;
    } else {
        if (nearestSide) {
            const QPointF mids[4] = {QPointF(left, cy), QPointF(right, cy), QPointF(cx, bottom), QPointF(cx, top)};
            const QPointF dirs[4] = {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)};
            double best = dist(nearestBoundaryPoint(local, mids[0]), mids[0]);
            direction = dirs[0];
            for (int i = 1; i < 4; ++i) {
                const double d = dist(nearestBoundaryPoint(local, mids[i]), mids[i]);
                if (d < best) {
                    best = d;
                    direction = dirs[i];
                }
            }
        }
        if (std::abs(direction.x()) >= std::abs(direction.y())) {
            const double sign = direction.x() > 0 ? 1.0 : -1.0;
            attach = QPointF(direction.x() > 0 ? right : left, cy);
            elbow = attach + QPointF(sign * 0.6 * gap, 0);
        } else {
            const double sign = direction.y() > 0 ? 1.0 : -1.0;
            attach = QPointF(cx, direction.y() > 0 ? top : bottom);
            elbow = attach + QPointF(0, sign * 0.6 * gap);
        }
    }

    QPointF target = nearestBoundaryPoint(local, elbow);
    if (anchor.ring && anchor.segment >= 0 && anchor.segment < anchor.ring->size() && anchor.ring->size() >= 2) {
        const QList<Vertex>& ring = *anchor.ring;
        const double s = segmentLength(ring, anchor.segment);
        double tParam = 0.5;
        if (anchor.parameter && std::isfinite(*anchor.parameter)) {
            tParam = std::clamp(*anchor.parameter, 0.0, 1.0);
        } else if (anchor.clearance > 0.0 && s > 1e-9) {
            const double f = anchor.clearance / s;
            const double t0 = f < 0.45 ? 0.5 - f : 0.0;
            const double t1 = f < 0.45 ? 0.5 + f : 1.0;
            const auto p0 = segmentPointAt(ring, anchor.segment, t0);
            const auto p1 = segmentPointAt(ring, anchor.segment, t1);
            if (p0 && p1)
                tParam = dist(l.map(*p1), elbow) < dist(l.map(*p0), elbow) ? t1 : t0;
        }
        if (const auto p = segmentPointAt(ring, anchor.segment, tParam))
            target = l.map(*p);
    }
    const double arrow = clampedFactor(arrowFactor, 0.05, 10.0, 0.7) * m.maxH;
    plan.leader = DxfLeader::fromPoints({t.map(target), t.map(elbow), t.map(attach)}, arrow);
    return plan;
}

Plan makeInline(const QPointF& centre, const QList<Row>& rows, double angle, Style style)
{
    Plan plan;
    plan.angle = angle;
    plan.style = style;
    if (!std::isfinite(angle) || !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return plan;
    Measured m = measureRows(rows);
    if (m.rows.isEmpty())
        return plan;
    const QTransform t = frameTransform(centre, angle);
    const double pad = 0.7 * m.maxH;
    const double boxW = std::max(m.maxW, 2.0 * m.maxH) + 2.0 * pad;
    const double boxH = m.sumH + 2.0 * pad;
    plan.frame = {t.map(QPointF(-boxW / 2, -boxH / 2)), t.map(QPointF(boxW / 2, -boxH / 2)),
                  t.map(QPointF(boxW / 2, boxH / 2)), t.map(QPointF(-boxW / 2, boxH / 2))};
    plan.rows = m.rows;
    placeRows(plan.rows, t, 0.0, m.sumH / 2.0);
    return plan;
}

QList<QPointF> rerouteLeader(Plan& plan, const QPointF& target, const std::optional<QPointF>& elbow)
{
    if (!plan.isValid())
        return DxfLeader::vertices(plan.leader);
    double maxH = 0.0;
    for (const Row& r : plan.rows)
        maxH = std::max(maxH, r.height);
    const double pad = 0.7 * maxH;
    const QTransform t = frameTransform(plan.frame.first(), plan.angle);
    const QTransform l = t.inverted();
    double minX = l.map(plan.frame.first()).x(), maxX = minX, minY = l.map(plan.frame.first()).y(), maxY = minY;
    for (const QPointF& corner : plan.frame) {
        const QPointF p = l.map(corner);
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const QPointF ref = elbow ? l.map(*elbow) : l.map(target);
    QList<QPointF> localPoints;
    if (plan.style == Style::Leader) {
        const QPointF leftEnd(minX + 0.3 * pad, minY + 0.4 * pad);
        const QPointF rightEnd(maxX - 0.3 * pad, minY + 0.4 * pad);
        const bool leftNear = dist(ref, leftEnd) <= dist(ref, rightEnd);
        const QPointF nearEnd = leftNear ? leftEnd : rightEnd;
        const QPointF farEnd = leftNear ? rightEnd : leftEnd;
        if (elbow)
            localPoints.append(l.map(*elbow));
        localPoints.append(nearEnd);
        localPoints.append(farEnd);
    } else {
        const double cx = std::clamp(ref.x(), minX, maxX);
        const double cy = std::clamp(ref.y(), minY, maxY);
        const QPointF candidates[4] = {QPointF(minX, cy), QPointF(maxX, cy), QPointF(cx, minY), QPointF(cx, maxY)};
        const QPointF outward[4] = {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)};
        int best = 0;
        for (int i = 1; i < 4; ++i)
            if (dist(candidates[i], ref) < dist(candidates[best], ref))
                best = i;
        const QPointF attach = candidates[best];
        const QPointF localElbow = elbow ? l.map(*elbow) : attach + std::max(pad, 1e-6) * outward[best];
        localPoints = {localElbow, attach};
    }
    QList<QPointF> vertices{target};
    for (const QPointF& p : localPoints)
        vertices.append(t.map(p));
    plan.leader = DxfLeader::fromPoints(vertices, plan.leader.value(QLatin1String("arrow_size")).toDouble(0.0));
    return vertices;
}

} // namespace Corva::LotCentralCallout
