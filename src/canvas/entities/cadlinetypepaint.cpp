#include "canvas/entities/cadlinetypepaint.h"

#include "cad/construct/painterpathtrim.h"
#include "canvas/entities/caddashlayout.h"
#include "canvas/entities/cadprecisecurve.h"
#include "canvas/entities/canvasstroke.h"
#include "model/format/arcparams.h"

#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace Corva {

namespace {

constexpr double kPi = std::numbers::pi;

QPointF toPoint(const Vertex& v)
{
    return {v.pos.x, v.pos.y};
}

QPen solidRoundPen(const QPen& pen)
{
    QPen p(pen);
    p.setStyle(Qt::SolidLine);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// One side of a chain: its ends and, for an arc side, the arc.
struct ChainSide
{
    QPointF a;
    QPointF b;
    double bulge = 0.0;
    std::optional<ArcParams> arc;

    QPointF worldAt(double t) const
    {
        if (!arc)
            return a + (b - a) * t;
        const double ang = arc->startAngle + arc->sweep * t;
        return {arc->center.x + arc->radius * std::cos(ang), arc->center.y + arc->radius * std::sin(ang)};
    }
};

ChainSide chainSide(const Vertex& from, const Vertex& to)
{
    ChainSide s{toPoint(from), toPoint(to), from.bulge, bulgeToArcParams(from.pos, to.pos, from.bulge)};
    return s;
}

int sideCount(int n, bool closed)
{
    if (n == 0)
        return 0;
    return closed ? n : n - 1;
}

// Appends the screen path of one side to `path` (whose current point is the side's start).
void appendSide(QPainterPath& path, const ChainSide& side, const CanvasViewTransform& view, const QRectF& clip)
{
    const QPointF sa = view.worldToScreen(side.a);
    const QPointF sb = view.worldToScreen(side.b);
    if (side.arc) {
        const QPointF c = view.worldToScreen(QPointF(side.arc->center.x, side.arc->center.y));
        const double r = side.arc->radius * view.scale();
        if (CadPreciseCurve::appendSweep(path, c, r, r, side.arc->startAngle, side.arc->sweep, 1.0, sa, sb, clip))
            return;
    }
    path.lineTo(sb);
}

// One dash interval (s, e) of a side of screen length L.
void drawInterval(QPainter& painter, QPen& pen, const ChainSide& side, double s, double e, double L,
                  const CadInkColorFunction& color, const CanvasViewTransform& view)
{
    int k = 1;
    if (side.arc && color) {
        const double turn = std::abs(side.arc->sweep * (e - s) / L) / (kPi / 32.0);
        k = static_cast<int>(std::clamp(std::ceil(turn), 1.0, 256.0));
    }
    for (int j = 0; j < k; ++j) {
        const double t0 = std::clamp((s + (e - s) * j / k) / L, 0.0, 1.0);
        const double t1 = std::clamp((s + (e - s) * (j + 1) / k) / L, 0.0, 1.0);
        if (t1 <= t0 + 1e-12)
            continue;
        if (color) {
            pen.setColor(color(side.worldAt((t0 + t1) / 2.0)));
            painter.setPen(pen);
        }
        const QPointF p0 = view.worldToScreen(side.worldAt(t0));
        const QPointF p1 = view.worldToScreen(side.worldAt(t1));
        if (side.arc) {
            QPainterPath piece;
            const QPointF c = view.worldToScreen(QPointF(side.arc->center.x, side.arc->center.y));
            const double r = side.arc->radius * view.scale();
            if (CadPreciseCurve::appendSweep(piece, c, r, r, side.arc->startAngle + side.arc->sweep * t0,
                                             side.arc->sweep * (t1 - t0), 1.0, p0, p1, QRectF()))
                strokeScenePath(painter, piece);
        } else {
            strokeSceneLines(painter, {QLineF(p0, p1)});
        }
    }
}

} // namespace

QRectF curveScreenClip(const QSizeF& widgetSize)
{
    return QRectF(-256.0, -256.0, widgetSize.width() + 512.0, widgetSize.height() + 512.0);
}

QPainterPath buildScreenPathFromVertices(const QList<Vertex>& vertices, bool closed, const CanvasViewTransform& view)
{
    QPainterPath path;
    const int n = static_cast<int>(vertices.size());
    if (n == 0)
        return path;
    path.moveTo(view.worldToScreen(toPoint(vertices.first())));
    const QRectF clip = curveScreenClip(view.size());
    const int sides = sideCount(n, closed);
    for (int i = 0; i < sides; ++i)
        appendSide(path, chainSide(vertices[i], vertices[(i + 1) % n]), view, clip);
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath buildClosedScreenPathFromWorldPoints(const QList<QPointF>& world, const CanvasViewTransform& view)
{
    QPainterPath path;
    if (world.isEmpty())
        return path;
    path.moveTo(view.worldToScreen(world.first()));
    for (int i = 1; i < world.size(); ++i)
        path.lineTo(view.worldToScreen(world[i]));
    path.closeSubpath();
    return path;
}

QPainterPath preciseArcScreenPath(const QPointF& centre, double rx, double ry, double startDeg, double endDeg,
                                  const QRectF& clip)
{
    QPainterPath path;
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()) || !std::isfinite(rx) || !std::isfinite(ry)
        || !std::isfinite(startDeg) || !std::isfinite(endDeg) || rx <= 0.0 || ry <= 0.0)
        return path;
    // Raised by whole turns, computed rather than looped so a huge gap costs nothing.
    double end = endDeg;
    if (end <= startDeg)
        end += 360.0 * (std::floor((startDeg - end) / 360.0) + 1.0);
    if (end <= startDeg)
        end += 360.0;
    constexpr double deg = kPi / 180.0;
    CadPreciseCurve::appendSweep(path, centre, rx, ry, startDeg * deg, (end - startDeg) * deg, 1.0,
                                 std::nullopt, std::nullopt, clip);
    return path;
}

void drawCadDashedVertexChain(QPainter& painter, const QList<Vertex>& vertices, bool closed, CadLinetype linetype,
                              double linetypeScale, const QPen& pen, const CadInkColorFunction& color,
                              const CanvasViewTransform& view)
{
    const int n = static_cast<int>(vertices.size());
    const int sides = sideCount(n, closed);
    if (sides <= 0)
        return;
    QPen ink = solidRoundPen(pen);
    painter.setPen(ink);
    painter.setBrush(Qt::NoBrush);

    const QList<double> pattern = cadLinetypeRenderDashPattern(linetype);
    if (pattern.isEmpty()) {
        strokeScenePath(painter, buildScreenPathFromVertices(vertices, closed, view));
        return;
    }
    const QList<CadDashPiece> pieces = cadDashPieces(pattern, linetypeScale, view.scale());
    const double period = cadDashPeriod(pieces);
    for (int i = 0; i < sides; ++i) {
        const ChainSide side = chainSide(vertices[i], vertices[(i + 1) % n]);
        const double L = side.arc ? view.scale() * std::abs(side.arc->radius * side.arc->sweep)
                                  : QLineF(view.worldToScreen(side.a), view.worldToScreen(side.b)).length();
        if (!(L > 1e-6) || !std::isfinite(L))
            continue;
        const CadDashSegmentLayout layout = cadTypeASegmentDashLayoutCached(pieces, period, L, 0.5);
        if (layout.solid) {
            drawInterval(painter, ink, side, 0.0, L, L, color, view);
            continue;
        }
        for (const auto& dash : layout.dashes)
            drawInterval(painter, ink, side, dash.first, dash.second, L, color, view);
        for (double d : layout.dots) {
            // The dot linetype leaves out the dot at an arc's far end: the next side starts there.
            if (linetype == CadLinetype::AcadIso07W100 && side.arc) {
                const double end = side.bulge > 0.0 ? L : 0.0;
                if (std::abs(d - end) <= 1e-7)
                    continue;
            }
            if (color) {
                ink.setColor(color(side.worldAt(d / L)));
                painter.setPen(ink);
            }
            strokeSceneDot(painter, view.worldToScreen(side.worldAt(d / L)));
        }
    }
}

void cadPaintLinetypePath(QPainter& painter, const QPainterPath& screenPath, CadLinetype linetype,
                          double linetypeScale, double viewScale, const QPen& pen, bool closed, bool arc)
{
    painter.setPen(solidRoundPen(pen));
    painter.setBrush(Qt::NoBrush);
    const QList<double> pattern = cadLinetypeDashPattern(linetype);
    if (pattern.isEmpty()) {
        strokeScenePath(painter, screenPath);
        return;
    }
    const FlattenedPainterPath flat(screenPath);
    const double L = flat.length();
    if (!(L > 1e-9))
        return;
    const QList<CadDashPiece> pieces = cadDashPieces(pattern, linetypeScale, viewScale);
    const double period = cadDashPeriod(pieces);
    const CadDashSegmentLayout layout = closed ? cadClosedCurveDashLayout(pieces, period, L)
                                               : cadTypeASegmentDashLayout(pieces, period, L, 0.5);
    if (layout.solid) {
        strokeScenePath(painter, screenPath);
        return;
    }
    for (const auto& dash : layout.dashes)
        strokeScenePath(painter, flat.segment(dash.first, dash.second));
    for (double d : layout.dots) {
        if (linetype == CadLinetype::AcadIso07W100 && arc && std::abs(L - d) <= 1e-7)
            continue;
        strokeSceneDot(painter, flat.pointAtLength(d));
    }
}

void drawCadDashedPolylineOnCanvas(QPainter& painter, const QList<QPointF>& screenPoints, bool closed,
                                   CadLinetype linetype, double linetypeScale, double viewScale, const QPen& pen)
{
    const int n = static_cast<int>(screenPoints.size());
    if (n < 2)
        return;
    const QList<double> pattern = cadLinetypeRenderDashPattern(linetype);
    painter.setPen(solidRoundPen(pen));
    const int sides = closed ? n : n - 1;
    if (pattern.isEmpty()) {
        QList<QLineF> lines;
        lines.reserve(sides);
        for (int i = 0; i < sides; ++i)
            lines.append(QLineF(screenPoints[i], screenPoints[(i + 1) % n]));
        strokeSceneLines(painter, lines);
        return;
    }
    const QList<CadDashPiece> pieces = cadDashPieces(pattern, linetypeScale, viewScale);
    const double period = cadDashPeriod(pieces);
    QList<QLineF> lines;
    for (int i = 0; i < sides; ++i) {
        const QPointF a = screenPoints[i];
        const QPointF b = screenPoints[(i + 1) % n];
        const double s = QLineF(a, b).length();
        if (!(s > 1e-6) || !std::isfinite(s))
            continue;
        const CadDashSegmentLayout layout = cadTypeASegmentDashLayoutCached(pieces, period, s, 0.5);
        if (layout.solid) {
            lines.append(QLineF(a, b));
            continue;
        }
        const QPointF u = (b - a) / s;
        for (const auto& dash : layout.dashes)
            lines.append(QLineF(a + u * dash.first, a + u * dash.second));
        for (double d : layout.dots)
            strokeSceneDot(painter, a + u * d);
    }
    strokeSceneLines(painter, lines);
}

void applyCadGeometryLinetypeToPen(QPen& pen, CadLinetype linetype, double linetypeScale, double viewScale)
{
    const QList<double> pattern = cadLinetypeRenderDashPattern(linetype);
    if (pattern.isEmpty()) {
        pen.setStyle(Qt::SolidLine);
        return;
    }
    const double w = std::max(pen.widthF(), 1.0);
    const double v = std::isfinite(viewScale) ? std::max(viewScale, 1e-6) : 1e-6;
    const double s = clampedCadLinetypeScale(linetypeScale);
    const double dot = std::max(0.5 / w, 0.01);
    bool hasDot = false;
    QList<qreal> dashes;
    dashes.reserve(pattern.size());
    for (double value : pattern) {
        if (std::abs(value) <= 1e-12) {
            dashes.append(dot);
            hasDot = true;
        } else {
            dashes.append(std::max(std::max(v * s * std::abs(value), 1.0) / w, 0.01));
        }
    }
    pen.setCapStyle(hasDot ? Qt::RoundCap : Qt::FlatCap);
    pen.setDashPattern(dashes);
}

} // namespace Corva
