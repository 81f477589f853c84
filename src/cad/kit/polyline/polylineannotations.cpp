#include "cad/kit/polyline/polylineannotations.h"

#include "cad/text/lotlabeltextmetrics.h"
#include "core/vec3.h"
#include "core/vertex.h"
#include "geo/injectedmeasure.h"
#include "model/entities/polylinedata.h"
#include "model/format/vertexalphalabel.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace Corva::PolylineAnnotations {

namespace {

double len(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

QPointF unit(const QPointF& v)
{
    const double l = len(v);
    return l < 1e-12 ? QPointF() : v / l;
}

QPointF segmentAnchor(const QPointF& a, const QPointF& b, double bulge)
{
    const QPointF mid = (a + b) / 2.0;
    if (std::abs(bulge) < 1e-10)
        return mid;
    const QPointF d = b - a;
    return mid + (bulge / 2.0) * QPointF(d.y(), -d.x());
}

bool finitePair(const QJsonValue& value, QPointF* out)
{
    const QJsonArray a = value.toArray();
    if (a.size() < 2)
        return false;
    const double x = a.at(0).isDouble() ? a.at(0).toDouble() : 0.0;
    const double y = a.at(1).isDouble() ? a.at(1).toDouble() : 0.0;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    *out = QPointF(x, y);
    return true;
}

} // namespace

QString vertexLabel(int index, int count, const Style& style)
{
    QString prefix = style.prefix.trimmed();
    if (prefix.isEmpty())
        prefix = QStringLiteral("PL");
    const qint64 s = style.startVertex >= 2 ? style.startVertex : 1;
    const qint64 m = count >= 2 ? count : 1;
    qint64 number = (qint64(index) + s - 1) % m;
    if (number < 0)
        number += m;
    number += 1;
    return style.alphaVertexNaming ? vertexAlphaLabel(static_cast<int>(number)) : prefix + QString::number(number);
}

QPointF sideNormal(const QPointF& direction, const QString& side)
{
    const double sign = side.trimmed().toUpper() == QLatin1String("B") ? -1.0 : 1.0;
    const double l = len(direction);
    QPointF n;
    if (l > 1e-12)
        n = sign * QPointF(-direction.y(), direction.x()) / l;
    if (!(len(n) > 1e-9))
        return QPointF(0, sign);
    return n;
}

QPointF directionAtVertex(const QList<QPointF>& points, int i)
{
    const qsizetype n = points.size();
    if (n < 2)
        return QPointF(0, 1);
    if (i <= 0)
        return unit(points.at(1) - points.at(0));
    if (i >= n - 1)
        return unit(points.at(n - 1) - points.at(n - 2));
    const QPointF out = unit(points.at(i + 1) - points.at(i));
    const QPointF in = unit(points.at(i) - points.at(i - 1));
    const QPointF d = unit(out + in);
    return len(d) > 1e-9 ? d : out;
}

QPointF manualOffset(const QJsonObject& offsets, const QString& key)
{
    QPointF p;
    return finitePair(offsets.value(key), &p) ? p : QPointF();
}

QRectF manualOffsetsExtent(const QJsonObject& offsets)
{
    QPointF lo;
    QPointF hi;
    for (auto it = offsets.begin(); it != offsets.end(); ++it) {
        QPointF p;
        if (!finitePair(it.value(), &p))
            continue;
        lo = QPointF(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()));
        hi = QPointF(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()));
    }
    return QRectF(lo, hi);
}

Plan plan(const QList<QPointF>& points, const QString& name, const Style& style, const QJsonObject& offsets,
          const QList<double>& bulges)
{
    Plan out;
    const int n = static_cast<int>(std::min<qsizetype>(points.size(), std::numeric_limits<int>::max()));
    if (n < 2)
        return out;
    const bool withBulges = bulges.size() == points.size();
    out.vertexRadius = style.vertexRadius > 0.0 ? style.vertexRadius : 0.0;
    if (out.vertexRadius > 0.0)
        out.vertexPoints = points;

    if (style.showVertices && style.vertexTextHeight > 0.0) {
        for (int i = 0; i < n; ++i) {
            Label l;
            l.key = QStringLiteral("v%1").arg(i);
            l.text = vertexLabel(i, n, style);
            l.height = style.vertexTextHeight;
            const QPointF normal = sideNormal(directionAtVertex(points, i), style.side);
            double e = 0.0;
            if (l.height > 1e-9 && !l.text.trimmed().isEmpty()) {
                const double w = std::max(1.2 * l.height, 0.65 * l.height * l.text.size() * lotLabelWidthRatio(l.text));
                const double h = 1.2 * l.height;
                e = 0.5 * (std::abs(normal.x()) * w + std::abs(normal.y()) * h);
            }
            l.position = points.at(i) + normal * (out.vertexRadius + std::max(style.vertexOffset, 0.0) + e);
            out.vertexLabels.append(l);
        }
    }

    auto chordOf = [&](int i) { return points.at(i + 1) - points.at(i); };
    auto bulgeOf = [&](int i) { return withBulges ? bulges.at(i) : 0.0; };

    if (style.showDistances && style.distanceTextHeight > 0.0) {
        for (int i = 0; i + 1 < n; ++i) {
            const QPointF chord = chordOf(i);
            const double cl = len(chord);
            if (!(cl >= 1e-9))
                continue;
            Label l;
            l.key = QStringLiteral("d%1").arg(i);
            l.height = style.distanceTextHeight;
            l.aligned = true;
            l.direction = chord / cl;
            Vertex a;
            a.pos = Vec3{points.at(i).x(), points.at(i).y(), 0.0};
            a.bulge = bulgeOf(i);
            Vertex b;
            b.pos = Vec3{points.at(i + 1).x(), points.at(i + 1).y(), 0.0};
            double length = InjectedMeasure::segmentLength(a, b);
            if (std::isfinite(length)) {
                const double f = std::pow(10.0, std::max(style.distanceDecimals, 0));
                if (std::isnormal(f) && f > 0.0)
                    length = std::rint(length * f) / f;
            }
            l.text = QStringLiteral("%1 m").arg(QString::number(length, 'f', std::max(style.distanceDecimals, 0)));
            l.position = segmentAnchor(points.at(i), points.at(i + 1), bulgeOf(i))
                         + sideNormal(chord, style.side) * (0.5 * style.distanceTextHeight
                                                            + std::max(style.distanceOffset, 0.0));
            out.distanceLabels.append(l);
        }
    }

    const QString title = name.trimmed();
    if (style.showName && !title.isEmpty()) {
        const int g = n - 1;
        int chosen = -1;
        for (int k = 0, s = g / 2; k < g; ++k, s = (s + 1) % g) {
            if (len(chordOf(s)) >= 1e-9) {
                chosen = s;
                break;
            }
        }
        if (chosen >= 0) {
            const QPointF chord = chordOf(chosen);
            Label l;
            l.key = QStringLiteral("n");
            l.text = title;
            l.height = std::max(style.vertexTextHeight, style.distanceTextHeight);
            l.aligned = true;
            l.direction = chord / len(chord);
            l.position = segmentAnchor(points.at(chosen), points.at(chosen + 1), bulgeOf(chosen))
                         - sideNormal(chord, style.side) * (0.5 * l.height + std::max(style.distanceOffset, 0.0));
            if (l.height > 0.0)
                out.nameLabel = l;
        }
    }

    if (!offsets.isEmpty()) {
        for (Label& l : out.vertexLabels)
            l.position += manualOffset(offsets, l.key);
        for (Label& l : out.distanceLabels)
            l.position += manualOffset(offsets, l.key);
        if (out.nameLabel)
            out.nameLabel->position += manualOffset(offsets, out.nameLabel->key);
    }
    return out;
}

Plan plan(const PolylineData& record, const QList<Vec3>& points, const Style& style)
{
    if (record.source_type == QLatin1String("street_projection") || record.type == QLatin1String("street_projection")
        || record.type == QLatin1String("street_projection_first"))
        return Plan();
    QList<QPointF> pts;
    pts.reserve(points.size());
    for (const Vec3& p : points)
        pts.append(QPointF(p.x, p.y));
    return plan(pts, record.display_name, style, record.label_offsets,
                record.bulges.size() == points.size() ? record.bulges : QList<double>());
}

} // namespace Corva::PolylineAnnotations
