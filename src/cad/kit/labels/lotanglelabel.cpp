#include "cad/kit/labels/lotanglelabel.h"

#include "cad/text/cadfontservices.h"
#include "cad/text/lotlabelfont.h"
#include "model/format/angleformat.h"
#include "model/lot/internalangle.h"

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

double normalized(double deg)
{
    return LotAngleLabelDetail::normalizedDegrees(deg);
}

QPointF xy(const Vec3& v)
{
    return QPointF(v.x, v.y);
}

double length(const QPointF& v)
{
    return std::hypot(v.x(), v.y());
}

QPointF polar(double deg)
{
    const double a = qDegreesToRadians(deg);
    return QPointF(std::cos(a), std::sin(a));
}

// The internal angle at `index` with its effective neighbour vectors; NaN when unusable.
double internalAngle(const QList<Vertex>& vertices, int index, bool ccw, QPointF* a, QPointF* b)
{
    const QPointF v = xy(vertices.at(index).pos);
    *a = xy(effectivePrevForInternalAngle(vertices, index)) - v;
    *b = xy(effectiveNextForInternalAngle(vertices, index)) - v;
    const double la = length(*a);
    const double lb = length(*b);
    if (!(la > 1e-6) || !(lb > 1e-6))
        return qQNaN();
    const QPointF ua = *a / la;
    const QPointF ub = *b / lb;
    const double alpha = qRadiansToDegrees(std::acos(std::clamp(QPointF::dotProduct(ua, ub), -1.0, 1.0)));
    const double cross = ua.x() * ub.y() - ub.x() * ua.y();
    return (ccw && cross > 0) || (!ccw && cross < 0) ? 360.0 - alpha : alpha;
}

struct Extents
{
    double width = 0.0;
    double height = 0.0;
    double capHeight = 1.0;
};

} // namespace

double lotAngleRadiusForVertex(const QList<Vertex>& vertices, int index, double labelTextHeight,
                               double vertexLabelDistance, double segmentLabelDistance, double vertexCircleRadius)
{
    const qsizetype n = vertices.size();
    if (index < 0 || n < 3 || index >= n)
        return 0.0;
    const QPointF v = xy(vertices.at(index).pos);
    const double e = std::min(length(xy(vertices.at((index + n - 1) % n).pos) - v),
                              length(xy(vertices.at((index + 1) % n).pos) - v));
    if (!(e > 1e-6))
        return 0.0;
    const double floor = std::max({0.6 * std::max(0.35, 0.5 * vertexLabelDistance), 0.8 * labelTextHeight,
                                   0.35 * (std::max(vertexCircleRadius, 0.0) + std::max(0.1 * segmentLabelDistance, 0.0)),
                                   0.09 * e});
    return std::min(0.95 * e, floor);
}

double lotAngleUniformRadius(const QList<Vertex>& vertices, bool counterClockwise, double labelTextHeight,
                             double vertexLabelDistance, double segmentLabelDistance, double vertexCircleRadius)
{
    if (vertices.size() < 3)
        return 0.0;
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < vertices.size(); ++i) {
        QPointF a;
        QPointF b;
        const double angle = internalAngle(vertices, i, counterClockwise, &a, &b);
        if (!std::isfinite(angle) || angle <= 0.001)
            continue;
        const double r = lotAngleRadiusForVertex(vertices, i, labelTextHeight, vertexLabelDistance,
                                                 segmentLabelDistance, vertexCircleRadius);
        if (r > 0.0) {
            sum += r;
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

LotAngleLabel computeLotAngleLabel(const QList<Vertex>& vertices, int index, bool counterClockwise, double arcRadius,
                                   double labelTextHeight, double vertexLabelDistance, double segmentLabelDistance,
                                   double vertexCircleRadius, int decimals)
{
    LotAngleLabel label;
    if (index < 0 || vertices.size() < 3 || index >= vertices.size())
        return label;
    QPointF a;
    QPointF b;
    const double angle = internalAngle(vertices, index, counterClockwise, &a, &b);
    // A non-finite angle (a vertex with a non-finite coordinate) gets no label at all.
    if (!std::isfinite(angle) || angle <= 0.001)
        return label;
    const double dirA = qRadiansToDegrees(std::atan2(a.y(), a.x()));
    const double dirB = qRadiansToDegrees(std::atan2(b.y(), b.x()));
    const double start = counterClockwise ? dirB : dirA;
    const double end = counterClockwise ? dirA : dirB;
    const double sweep = normalized(end - start);
    if (!(sweep > 0.001) || sweep >= 359.9)
        return label;
    const double radius = arcRadius > 0.0 ? std::min(0.95 * std::min(length(a), length(b)), arcRadius)
                                          : lotAngleRadiusForVertex(vertices, index, labelTextHeight,
                                                                    vertexLabelDistance, segmentLabelDistance,
                                                                    vertexCircleRadius);
    if (!(radius > 1e-9) || !std::isfinite(radius))
        return label;
    const QPointF v = xy(vertices.at(index).pos);
    const double bisector = normalized(start + sweep / 2.0);
    label.startAngle = normalized(start);
    label.endAngle = normalized(end);
    label.radius = radius;
    label.arcMidpoint = v + radius * polar(bisector);
    label.textPosition = v + (radius + 0.8 * std::max(labelTextHeight, 0.2)) * polar(bisector);
    label.text = formatAngleLikePython(angle, decimals);
    label.valid = true;
    return label;
}

std::pair<double, double> lotAnnotationDimensionTextSize(const QString& text, double height)
{
    if (text.isEmpty() || !std::isfinite(height) || !(height > 0.0))
        return {-1.0, -1.0};
    const QString current = lotLabelFontFamilySlot();
    QFont font(CadFontServices::resolvedFamily(current.isEmpty() ? QStringLiteral("Arial") : current));
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);

    thread_local QCache<QString, Extents> cache(2048);
    thread_local quint64 generation = 0;
    const quint64 now = CadFontServices::generation();
    if (generation != now) {
        cache.clear();
        generation = now;
    }
    const QString key = font.key() + QLatin1Char('\n') + text;
    Extents e;
    if (const Extents* hit = cache.object(key)) {
        e = *hit;
    } else {
        QPainterPath whole;
        whole.addText(QPointF(), font, text);
        QString bare = text;
        bare.remove(QChar(0x00B0));
        QPainterPath withoutDegrees;
        withoutDegrees.addText(QPointF(), font, bare.isEmpty() ? text : bare);
        e.width = whole.boundingRect().width();
        e.height = withoutDegrees.boundingRect().height();
        e.capHeight = std::max(QFontMetricsF(font).capHeight(), 1.0);
        cache.insert(key, new Extents(e), 1);
    }
    const double k = height / e.capHeight;
    return {e.width * k + 0.0044 * height, e.height * k + 0.0006 * height};
}

LotAnglePresentation lotAnglePresentation(int index, const LotAngleGeometryInput& in, const LotAngleManualEdits& edits)
{
    LotAnglePresentation p;
    if (!in.vertices)
        return p;
    const QList<Vertex>& vertices = *in.vertices;
    const double radiusWanted = edits.arcRadius ? *edits.arcRadius : in.arcRadius;
    p.label = computeLotAngleLabel(vertices, index, in.counterClockwise, radiusWanted, in.labelTextHeight,
                                   in.vertexLabelDistance, in.segmentLabelDistance, in.vertexCircleRadius, in.decimals);
    if (!p.label.valid)
        return p;
    p.valid = true;
    p.hidden = edits.hidden;
    p.vertex = xy(vertices.at(index).pos);
    p.leaderMode = edits.leader ? *edits.leader : in.leaderByDefault;
    p.arrowSize = in.arrowSize > 0.0 ? in.arrowSize : in.textHeight;
    const double h = in.textHeight;
    const double a = in.arrowSize > 0.0 ? in.arrowSize : h;
    const double radius = p.label.radius;
    const double sweep = normalized(p.label.endAngle - p.label.startAngle);
    if (p.leaderMode) {
        const double b = p.label.startAngle + sweep / 2.0;
        const QPointF on = p.vertex + radius * polar(b);
        const double distance = radius + std::max(7.0 * h, h + 0.8 * a + 4.3 * h + 0.05 * radius)
                                + std::max(in.leaderLength, 0.0);
        const QPointF d = on - p.vertex;
        const double dl = length(d);
        p.defaultTextPosition = dl > 0.0 ? p.vertex + d / dl * distance : on;
    } else {
        p.defaultTextPosition = p.label.textPosition;
    }
    p.textPosition = edits.adjustedPosition ? edits.adjustedPosition(p.defaultTextPosition) : p.defaultTextPosition;
    if (!std::isfinite(p.textPosition.x()) || !std::isfinite(p.textPosition.y()))
        p.textPosition = p.defaultTextPosition;

    const QPointF toText = p.textPosition - p.vertex;
    if (p.leaderMode) {
        p.textAngle = 0.0;
        p.textAngleAdjusted = false;
    } else if (edits.angle && std::isfinite(*edits.angle)) {
        p.textAngle = *edits.angle;
        p.textAngleAdjusted = true;
    } else if (length(toText) <= 1e-12) {
        p.textAngle = 0.0;
    } else {
        double phi = std::remainder(qRadiansToDegrees(std::atan2(toText.y(), toText.x())) + 90.0, 360.0);
        if (phi <= -180.0)
            phi += 360.0;
        if (phi > 90.0)
            phi -= 180.0;
        else if (phi <= -90.0)
            phi += 180.0;
        p.textAngle = phi;
    }

    const auto size = lotAnnotationDimensionTextSize(p.label.text, h);
    LotAngleTextBox box;
    box.center = p.textPosition;
    box.angle = p.textAngle;
    box.halfWidth = size.first / 2.0 + h / 4.0;
    box.halfHeight = size.second / 2.0 + h / 4.0;
    box.margin = h / 4.0;

    if (p.leaderMode) {
        const double dir = qRadiansToDegrees(std::atan2(toText.y(), toText.x()));
        const bool inSector = normalized(dir - p.label.startAngle) <= sweep + 1e-9;
        if (h > 0.0 && radius > 0.0 && inSector && length(toText) - radius >= 0.05 * radius + 4.3 * h + 0.8 * a) {
            const QPointF arcPoint = p.vertex + radius * polar(p.label.startAngle + sweep / 2.0);
            const double s = p.textPosition.x() >= arcPoint.x() ? 1.0 : -1.0;
            p.leader.valid = true;
            p.leader.arcPoint = arcPoint;
            p.leader.textPoint = QPointF(p.textPosition.x() - s * box.halfWidth, p.textPosition.y());
            p.leader.elbow = QPointF(p.leader.textPoint.x() - s * a, p.textPosition.y());
        }
        p.graphics = lotAngleLeaderDimensionGraphics(p.vertex, radius, p.label.startAngle, p.label.endAngle,
                                                     p.arrowSize, box);
    } else {
        p.graphics = lotAngleDimensionGraphics(p.vertex, radius, p.label.startAngle, p.label.endAngle, p.arrowSize,
                                               box);
    }
    return p;
}

} // namespace Corva
