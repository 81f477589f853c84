#include "dxf/read/dxfreadinternal.h"
#include "dxf/write/dxfgeometry.h"

namespace Corva::NativeDxfReader {

using namespace detail;

namespace {

using Polygon = DxfBridge::DxfPolygon;

// The fields every geometry parser reads besides its own: handle and layer.
struct Header
{
    QString handle;
    QString layer = QStringLiteral("0");
    bool hasLayer = false;

    bool take(const GroupPair& p)
    {
        if (p.code == 5) {
            handle = p.value;
            return true;
        }
        if (p.code == 8) {
            layer = p.value;
            hasLayer = true;
            return true;
        }
        return false;
    }
};

Polygon startRecord(const Pairs& pairs, int first, int end, const Header& h,
                    const QString& type, const char* idPrefix, const ReadResult& result)
{
    Polygon g;
    g.layer = internedLayerName(h.layer);
    if (!h.hasLayer)
        g.layer = QStringLiteral("0");
    g.handle = ownedDxfString(h.handle);
    if (g.handle.isEmpty())
        g.handle = QLatin1String(idPrefix) + QString::number(result.openGeometries.size());
    g.entityType = type;
    applyCommonProps(g, readCommonProps(pairs, first, end));
    return g;
}

// Uniformity test of per-vertex widths (groups 40 and 41).
struct WidthTest
{
    bool uniform = true;
    bool seen = false;
    double first = 0.0;

    void add(double v)
    {
        if (!std::isfinite(v)) {
            uniform = false;
            return;
        }
        if (!seen) {
            seen = true;
            first = v;
        } else if (std::abs(v - first) > 1e-9) {
            uniform = false;
        }
    }
    double width() const { return uniform && seen && first > 0.0 ? first : 0.0; }
};

} // namespace

CommonProps readCommonProps(const Pairs& pairs, int first, int end)
{
    CommonProps props;
    end = std::min(end, int(pairs.size()));
    for (int i = std::max(first, 0); i < end; ++i) {
        const GroupPair& p = pairs.at(i);
        switch (p.code) {
        case 62: props.color = dxfInt(p.value); break;
        case 420: props.trueColor = dxfInt(p.value); break;
        case 370: props.lineWeight = dxfInt(p.value); break;
        case 6: {
            const QString t = p.value.trimmed();
            if (!t.isEmpty())
                props.linetype = ownedDxfString(t);
            break;
        }
        case 48: props.linetypeScale = dxfDouble(p.value); break;
        default: break;
        }
    }
    return props;
}

void parseLine(const Pairs& pairs, int& index, ReadResult& result)
{
    const int first = index;
    const int n = int(pairs.size());
    Header h;
    DxfValueGuard num;
    double v[6] = {0, 0, 0, 0, 0, 0};
    bool has10 = false, has20 = false, has11 = false, has21 = false;
    for (; index < n && pairs.at(index).code != 0; ++index) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        if (h.take(p))
            continue;
        switch (p.code) {
        case 10: v[0] = num(p.value); has10 = true; break;
        case 20: v[1] = num(p.value); has20 = true; break;
        case 30: v[2] = num(p.value); break;
        case 11: v[3] = num(p.value); has11 = true; break;
        case 21: v[4] = num(p.value); has21 = true; break;
        case 31: v[5] = num(p.value); break;
        default: break;
        }
    }
    if (num.bad || !(has10 && has20 && has11 && has21))
        return;
    Polygon g = startRecord(pairs, first, index, h, QStringLiteral("LINE"), "LINE-", result);
    g.closed = false;
    g.vertices = {makeVertex(v[0], v[1], v[2], QStringLiteral("P1")),
                  makeVertex(v[3], v[4], v[5], QStringLiteral("P2"))};
    storeGeometry(result, std::move(g), false);
}

namespace {

// CIRCLE and ARC share their groups.
void parseRound(const Pairs& pairs, int& index, ReadResult& result, bool arc)
{
    const int first = index;
    const int n = int(pairs.size());
    Header h;
    DxfValueGuard num;
    double c[3] = {0, 0, 0};
    double radius = 0.0, start = 0.0, end = 360.0;
    for (; index < n && pairs.at(index).code != 0; ++index) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        if (h.take(p))
            continue;
        switch (p.code) {
        case 10: c[0] = num(p.value); break;
        case 20: c[1] = num(p.value); break;
        case 30: c[2] = num(p.value); break;
        case 40: radius = num(p.value); break;
        case 50: start = num(p.value); break;
        case 51: end = num(p.value); break;
        default: break;
        }
    }
    if (num.bad || !(radius > 0.0))
        return;
    Polygon g = startRecord(pairs, first, index, h, arc ? QStringLiteral("ARC")
                                                        : QStringLiteral("CIRCLE"),
                            arc ? "ARC-" : "CIRCLE-", result);
    g.radius = radius;
    g.vertices = {makeVertex(c[0], c[1], c[2], QStringLiteral("C"))};
    if (arc) {
        g.closed = false;
        g.startAngle = start;
        g.endAngle = end;
    }
    storeGeometry(result, std::move(g), !arc);
}

} // namespace

void parseCircle(const Pairs& pairs, int& index, ReadResult& result)
{
    parseRound(pairs, index, result, false);
}

void parseArc(const Pairs& pairs, int& index, ReadResult& result)
{
    parseRound(pairs, index, result, true);
}

void parseEllipse(const Pairs& pairs, int& index, ReadResult& result)
{
    const int first = index;
    const int n = int(pairs.size());
    Header h;
    DxfValueGuard num;
    double c[3] = {0, 0, 0};
    double major[3] = {1, 0, 0};
    double ratio = 1.0, start = 0.0, end = 6.283185307179586;
    for (; index < n && pairs.at(index).code != 0; ++index) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        if (h.take(p))
            continue;
        switch (p.code) {
        case 10: c[0] = num(p.value); break;
        case 20: c[1] = num(p.value); break;
        case 30: c[2] = num(p.value); break;
        case 11: major[0] = num(p.value); break;
        case 21: major[1] = num(p.value); break;
        case 31: major[2] = num(p.value); break;
        case 40: ratio = num(p.value); break;
        case 41: start = num(p.value); break;
        case 42: end = num(p.value); break;
        default: break;
        }
    }
    if (num.bad)
        return;
    Polygon g = startRecord(pairs, first, index, h, QStringLiteral("ELLIPSE"), "ELLIPSE-",
                            result);
    g.vertices = {makeVertex(c[0], c[1], c[2], QStringLiteral("C"))};
    g.majorAxis = Vec3{major[0], major[1], major[2]};
    g.minorRatio = ratio;
    g.startParam = start;
    g.endParam = end;
    g.closed = std::abs(end - start) < 1e-9 || std::abs(end - start - 6.283185307179586) < 1e-6;
    const bool closed = g.closed;
    storeGeometry(result, std::move(g), closed);
}

void parsePoint(const Pairs& pairs, int& index, ReadResult& result)
{
    const int first = index;
    const int n = int(pairs.size());
    Header h;
    DxfValueGuard num;
    double c[3] = {0, 0, 0};
    for (; index < n && pairs.at(index).code != 0; ++index) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        if (h.take(p))
            continue;
        if (p.code == 10)
            c[0] = num(p.value);
        else if (p.code == 20)
            c[1] = num(p.value);
        else if (p.code == 30)
            c[2] = num(p.value);
    }
    if (num.bad)
        return;
    Polygon g = startRecord(pairs, first, index, h, QStringLiteral("POINT"), "POINT-", result);
    g.closed = false;
    g.vertices = {makeVertex(c[0], c[1], c[2], QStringLiteral("P1"))};
    storeGeometry(result, std::move(g), false);
}

void parseViewport(const Pairs& pairs, int& index, ReadResult& result)
{
    const int first = index;
    const int n = int(pairs.size());
    Header h;
    DxfValueGuard num;
    double cx = 0, cy = 0, w = 0, ht = 0;
    for (; index < n && pairs.at(index).code != 0; ++index) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        if (h.take(p))
            continue;
        switch (p.code) {
        case 10: cx = num(p.value); break;
        case 20: cy = num(p.value); break;
        case 40: w = num(p.value); break;
        case 41: ht = num(p.value); break;
        default: break;
        }
    }
    if (num.bad || !(w > 0.0 && ht > 0.0))
        return;
    Polygon g = startRecord(pairs, first, index, h, QStringLiteral("VIEWPORT"), "VP-", result);
    g.vertices = {makeVertex(cx - w / 2, cy - ht / 2, 0, QStringLiteral("P1")),
                  makeVertex(cx + w / 2, cy - ht / 2, 0, QStringLiteral("P2")),
                  makeVertex(cx + w / 2, cy + ht / 2, 0, QStringLiteral("P3")),
                  makeVertex(cx - w / 2, cy + ht / 2, 0, QStringLiteral("P4"))};
    storeGeometry(result, std::move(g), true);
}

void parseLwPolyline(const Pairs& pairs, int& index, ReadResult& result)
{
    const int first = index;
    const int n = int(pairs.size());
    Header h;
    DxfValueGuard num;
    QList<double> xs, ys, bulges;
    double pendingBulge = 0.0;
    bool started = false;
    int flags = 0;
    double constantWidth = 0.0;
    WidthTest widths;
    for (; index < n && pairs.at(index).code != 0; ++index) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        if (h.take(p))
            continue;
        switch (p.code) {
        case 10:
            if (started) {
                bulges.append(pendingBulge);
                pendingBulge = 0.0;
            }
            xs.append(num(p.value));
            started = true;
            break;
        case 20: ys.append(num(p.value)); break;
        case 42: pendingBulge = num(p.value); break;
        case 70: flags = dxfInt(p.value); break;
        case 43: {
            const double v = num(p.value);
            if (v > 0.0)
                constantWidth = v;
            break;
        }
        case 40:
        case 41: widths.add(num(p.value)); break;
        default: break;
        }
    }
    if (started)
        bulges.append(pendingBulge);
    const qsizetype count = std::min(xs.size(), ys.size());
    if (num.bad || count < 2)
        return;
    Polygon g = startRecord(pairs, first, index, h, QStringLiteral("LWPOLYLINE"), "LWPOLY-",
                            result);
    g.closed = (flags & 1) != 0;
    g.vertices.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        g.vertices.append(makeVertex(xs[i], ys[i], 0.0, pointLabel(i),
                                     i < bulges.size() ? bulges[i] : 0.0));
    g.constantWidth = constantWidth > 0.0 ? constantWidth : widths.width();
    const bool toClosed = g.closed && count != 2;
    storeGeometry(result, std::move(g), toClosed);
}

void parsePolyline(const Pairs& pairs, int& index, ReadResult& result)
{
    const int first = index;
    const int n = int(pairs.size());
    Header h;
    DxfValueGuard num;
    int flags = 0;
    WidthTest widths;
    for (; index < n && pairs.at(index).code != 0; ++index) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        if (h.take(p))
            continue;
        if (p.code == 70)
            flags = dxfInt(p.value);
        else if (p.code == 40 || p.code == 41)
            widths.add(num(p.value));
    }
    QList<Vertex> vertices;
    while (index < n) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index); // code 0
        if (isKeyword(p.value, QLatin1String("SEQEND"))) {
            index = nextCode0(pairs, index + 1);
            break;
        }
        if (!isKeyword(p.value, QLatin1String("VERTEX")))
            break;
        double x = 0, y = 0, z = 0, bulge = 0;
        for (++index; index < n && pairs.at(index).code != 0; ++index) {
            checkReadCancellation();
            const GroupPair& q = pairs.at(index);
            switch (q.code) {
            case 10: x = num(q.value); break;
            case 20: y = num(q.value); break;
            case 30: z = num(q.value); break;
            case 42: bulge = num(q.value); break;
            case 40:
            case 41: widths.add(num(q.value)); break;
            default: break;
            }
        }
        vertices.append(makeVertex(x, y, z, pointLabel(vertices.size()), bulge));
    }
    if (num.bad || vertices.size() < 2)
        return;
    Polygon g = startRecord(pairs, first, index, h, QStringLiteral("POLYLINE"), "POLY-",
                            result);
    g.closed = (flags & 1) != 0;
    g.vertices = std::move(vertices);
    if ((flags & (8 | 16 | 64)) == 0)
        g.constantWidth = widths.width();
    const bool toClosed = g.closed && g.vertices.size() >= 3;
    storeGeometry(result, std::move(g), toClosed);
}

QList<Vec3> cadSplineAuthoringPoints(int degree, int flags, const QList<double>& knots,
                                     const QList<Vec3>& controls)
{
    if (degree != 3 || (flags & 7) != 0)
        return {};
    const qsizetype c = controls.size();
    if (c < 4 || (c - 1) % 3 != 0)
        return {};
    const int spans = int((c - 1) / 3);
    const QList<double> expected = cadSplineBezierKnots(spans);
    if (knots.size() != expected.size())
        return {};
    const double s = (knots.last() - knots.first()) / spans;
    if (!std::isfinite(s) || !(s > 0.0))
        return {};
    for (qsizetype i = 0; i < knots.size(); ++i)
        if (!std::isfinite(knots[i])
            || !(std::abs((knots[i] - knots[0]) / s - expected[i]) <= 1e-9))
            return {};
    QList<Vec3> anchors;
    for (qsizetype i = 0; i < c; i += 3)
        anchors.append(controls[i]);
    // Only a spline the program itself wrote (its Bezier chain through the anchors) gives
    // its anchors back as authoring points.
    const QList<Vec3> rebuilt = cadSplineBezierControls(anchors);
    if (rebuilt.size() != c)
        return {};
    for (qsizetype i = 0; i < c; ++i) {
        const double d = std::hypot(controls[i].x - rebuilt[i].x, controls[i].y - rebuilt[i].y);
        if (!(std::isfinite(d) && d <= 2e-6))
            return {};
    }
    return anchors;
}

void parseSpline(const Pairs& pairs, int& index, ReadResult& result)
{
    const int first = index;
    const int n = int(pairs.size());
    Header h;
    DxfValueGuard num;
    QList<Vec3> controls, fits;
    QList<double> knots;
    int flags = 0, degree = 3;
    for (; index < n && pairs.at(index).code != 0; ++index) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        if (h.take(p))
            continue;
        switch (p.code) {
        case 10: controls.append(Vec3{num(p.value), 0, 0}); break;
        case 20: if (!controls.isEmpty()) controls.last().y = num(p.value); break;
        case 30: if (!controls.isEmpty()) controls.last().z = num(p.value); break;
        case 11: fits.append(Vec3{num(p.value), 0, 0}); break;
        case 21: if (!fits.isEmpty()) fits.last().y = num(p.value); break;
        case 31: if (!fits.isEmpty()) fits.last().z = num(p.value); break;
        case 40: knots.append(num(p.value)); break;
        case 70: flags = dxfInt(p.value); break;
        case 71: degree = dxfInt(p.value); break;
        default: break;
        }
    }
    if (num.bad)
        return;
    QList<Vec3> points = cadSplineAuthoringPoints(degree, flags, knots, controls);
    if (points.isEmpty())
        points = fits.isEmpty() ? controls : fits;
    if (points.size() < 2)
        return;
    Polygon g = startRecord(pairs, first, index, h, QStringLiteral("SPLINE"), "SPLINE-", result);
    g.closed = (flags & 1) != 0;
    for (qsizetype i = 0; i < points.size(); ++i)
        g.vertices.append(makeVertex(points[i].x, points[i].y, points[i].z, pointLabel(i)));
    const bool toClosed = g.closed && points.size() >= 3;
    storeGeometry(result, std::move(g), toClosed);
}

} // namespace Corva::NativeDxfReader
