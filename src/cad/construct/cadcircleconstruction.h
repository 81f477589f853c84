#pragma once

// The geometric core and step state of the circle tools shared by the model canvas and the
// sheet canvas: centre and radius, centre and diameter, two ends of a diameter, three points,
// tangent to two references with a radius, tangent to three references, and the square about
// a circle. No widget: the canvases feed clicks, the hovered reference and the cursor in; a
// finished circle (or nothing) comes out.

#include "core/vertex.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <cmath>
#include <numbers>

class QPainter;
class QSize;

namespace Corva::CadCircleConstruction {

enum Method {
    CentreRadius = 0,
    CentreDiameter = 1,
    Diameter = 2,
    ThreePoints = 3,
    TangentTangentRadius = 4,
    TangentTangentTangent = 5,
};

bool isTangencyMethod(Method method);

// One tangency reference: a straight segment or a circular arc (a whole circle when the sweep
// is zero).
struct Support
{
    enum Kind { NoSupport = 0, LineSupport = 1, ArcSupport = 2 };

    Kind kind = NoSupport;
    QPointF start;   // a segment's first end; an arc's centre
    QPointF end;     // a segment's second end
    double radius = 0.0;
    double startAngle = 0.0;  // radians, counter-clockwise from +X
    double sweep = 0.0;       // radians, signed; |sweep| < 1e-12 is a full circle
    QPointF point;            // where the reference was picked
    QString key;              // source entity (and segment) identity

    // A segment longer than 1e-10, or an arc with a finite radius above 1e-10.
    bool usable() const;
};

struct Circle
{
    QPointF center;
    double radius = 0.0;

    // Finite centre and radius, radius above 1e-9.
    bool valid() const;
};

// Supports of one CAD entity (nothing when hidden, empty, hatched or a leader), of one
// annotated polyline, and of a vertex chain (one per segment, key suffixed ":<segment>").
QList<Support> references(const LineData& line, const QString& key);
QList<Support> references(const PolylineData& polyline, const QString& key);
QList<Support> references(const QList<Vertex>& chain, bool closed, const QString& key);

// Offers every support; the nearest within `bestDistance` replaces `chosen` (later ones win
// ties) with its pick point set. Call once per entity with the running best.
void pick(const QList<Support>& supports, const QPointF& cursor, double& bestDistance, Support& chosen);

QPointF closest(const Support& support, const QPointF& point);
bool sameSupport(const Support& a, const Support& b);

Circle fromPoints(Method method, const QList<QPointF>& points);
// A circle tangent to two supports with the given radius, or to three supports (the radius is
// then ignored); the candidate whose contacts lie nearest to the pick points wins.
Circle solveTangencies(QList<Support> supports, double radius);
// Lower is better; +∞ when the circle does not touch every support (inside an arc's sweep).
double score(const Circle& circle, const QList<Support>& supports);
QPointF contact(const Circle& circle, const Support& support);

// The four corners of the square about the circle, its sides along and across the direction
// towards `towards`; empty for an invalid circle or a point at the centre.
QList<QPointF> circumscribedSquare(const Circle& circle, const QPointF& towards);

namespace Detail {

// A line a·x + b·y = c with (a, b) a unit normal, or a circle with centre (a, b) and radius c.
struct Locus
{
    bool isLine = true;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
};

QList<QPointF> intersect(const Locus& first, const Locus& second, const QPointF& hint);
// Real roots of a·t² + b·t + c = 0.
QList<double> roots(double a, double b, double c);

} // namespace Detail

// The progress of one circle tool; the canvas owns it and clears it whenever its tool changes.
struct State
{
    QList<QPointF> points;
    QList<Support> supports;
    QString message;

    // Feeds one click; a valid circle means the tool finished (the state is already cleared).
    Circle accept(Method method, const QPointF& cursor, const Support& hovered);
    // The circle a click would give now.
    Circle preview(Method method, const QPointF& cursor, const Support& hovered) const;
    void clear();
    // The step prompt, preceded by the last failure message when there is one.
    QString prompt(Method method) const;
};

namespace Detail {

// The rubber band already mapped to the screen; `draw` fills it through the caller's mapping.
struct ScreenBand
{
    QList<QPolygonF> supports;
    bool hasCircle = false;
    QPolygonF circle;
    QPolygonF square;
    QPointF centre;
    QPointF cursor;
    QList<QPointF> points;
    QString hint;
};

void paintBand(QPainter& painter, const QSize& view, const ScreenBand& band, const QColor& colour, bool lightHint);
QString squareHint(const State& state);

} // namespace Detail

// The tool's rubber band: the references taken (and the hovered one while collecting), the
// circle a click would give (with the square about it for the square tool), the points held
// and the hint line. `toScreen` maps world points (Y up) to view pixels.
template <class WorldToScreen>
void draw(QPainter& painter, const QSize& view, WorldToScreen&& toScreen, const State& state, Method method,
          const QPointF& cursor, const Support& hovered, const QColor& colour, bool lightHint, bool square)
{
    Detail::ScreenBand band;
    QList<Support> outlined = state.supports;
    const int needed = method == TangentTangentTangent ? 3 : 2;
    if (isTangencyMethod(method) && state.supports.size() < needed)
        outlined.append(hovered);
    for (const Support& s : outlined) {
        if (!s.usable())
            continue;
        QPolygonF outline;
        if (s.kind == Support::LineSupport) {
            outline << toScreen(s.start) << toScreen(s.end);
        } else {
            const double sweep = std::abs(s.sweep) < 1e-12 ? 2.0 * std::numbers::pi : s.sweep;
            for (int i = 0; i <= 96; ++i) {
                const double a = s.startAngle + sweep * i / 96.0;
                outline << toScreen(s.start + QPointF(std::cos(a), std::sin(a)) * s.radius);
            }
        }
        band.supports.append(outline);
    }
    const Circle c = state.preview(method, cursor, hovered);
    if (c.valid()) {
        band.hasCircle = true;
        for (int i = 0; i <= 128; ++i) {
            const double a = 2.0 * std::numbers::pi * i / 128.0;
            band.circle << toScreen(c.center + QPointF(std::cos(a), std::sin(a)) * c.radius);
        }
        if (square) {
            for (const QPointF& corner : circumscribedSquare(c, cursor))
                band.square << toScreen(corner);
        }
        band.centre = toScreen(c.center);
    }
    band.cursor = toScreen(cursor);
    for (const QPointF& p : state.points)
        band.points.append(toScreen(p));
    band.hint = square ? Detail::squareHint(state) : state.prompt(method);
    Detail::paintBand(painter, view, band, colour, lightHint);
}

} // namespace Corva::CadCircleConstruction
