#include "cad/kit/labels/lotanglelabel.h"
#include "cad/text/lotlabelfont.h"

#include <QGuiApplication>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva;

namespace {

QList<Vertex> ring(const QList<QPointF>& pts)
{
    QList<Vertex> out;
    for (const QPointF& p : pts) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0.0};
        out.append(v);
    }
    return out;
}

QList<Vertex> squareCcw()
{
    return ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

LotAngleGeometryInput input(const QList<Vertex>* v, bool ccw = true)
{
    LotAngleGeometryInput in;
    in.vertices = v;
    in.counterClockwise = ccw;
    in.labelTextHeight = 0.5;
    in.textHeight = 0.5;
    in.decimals = 0;
    return in;
}

} // namespace

class TstLotAngleLabel : public QObject
{
    Q_OBJECT

private slots:
    void squareBothWays();
    void reflexVertex();
    void arcSideUsesTangent();
    void degenerateRings();
    void nonFiniteVertexGetsNoLabel();
    void radii();
    void textSize();
    void presentationDefaults();
    void presentationLeader();
    void leaderInsideArcHasNoPolyline();
    void manualEdits();
};

void TstLotAngleLabel::squareBothWays()
{
    const QList<Vertex> ccw = squareCcw();
    QList<Vertex> cw = ccw;
    std::reverse(cw.begin(), cw.end());
    for (int i = 0; i < 4; ++i) {
        const LotAngleLabel a = computeLotAngleLabel(ccw, i, true, 1, 0.5, 0, 0, 0, 0);
        QVERIFY(a.valid);
        QCOMPARE(a.text, QStringLiteral("90°0'0\""));
        QVERIFY(std::abs(std::fmod(a.endAngle - a.startAngle + 360, 360) - 90) < 1e-9);
        const LotAngleLabel b = computeLotAngleLabel(cw, i, false, 1, 0.5, 0, 0, 0, 0);
        QCOMPARE(b.text, a.text);
    }
    // At (0, 0) of the ccw square: from the next side (east) to the previous one (north).
    const LotAngleLabel first = computeLotAngleLabel(ccw, 0, true, 1, 0.5, 0, 0, 0, 0);
    QVERIFY(std::abs(first.startAngle) < 1e-9);
    QVERIFY(std::abs(first.endAngle - 90) < 1e-9);
    QVERIFY(std::abs(first.arcMidpoint.x() - M_SQRT1_2) < 1e-9);
}

void TstLotAngleLabel::reflexVertex()
{
    const QList<Vertex> l = ring({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}});
    const LotAngleLabel a = computeLotAngleLabel(l, 3, true, 1, 0.5, 0, 0, 0, 0);
    QCOMPARE(a.text, QStringLiteral("270°0'0\""));
    QVERIFY(std::abs(std::fmod(a.endAngle - a.startAngle + 360, 360) - 270) < 1e-9);
}

void TstLotAngleLabel::arcSideUsesTangent()
{
    QList<Vertex> l = squareCcw();
    // The side leaving (0, 0) bulges outward (south, a positive bulge travelling east) a quarter
    // turn: its tangent at (0, 0)
    // points 45 degrees below east, so the angle there is 135 degrees.
    l[0].bulge = std::tan(M_PI / 8);
    const LotAngleLabel a = computeLotAngleLabel(l, 0, true, 1, 0.5, 0, 0, 0, 0);
    QCOMPARE(a.text, QStringLiteral("135°0'0\""));
}

void TstLotAngleLabel::degenerateRings()
{
    const QList<Vertex> dup = ring({{0, 0}, {0, 0}, {10, 0}, {10, 10}});
    QVERIFY(!computeLotAngleLabel(dup, 0, true, 1, 0.5, 0, 0, 0, 0).valid);
    const QList<Vertex> two = ring({{0, 0}, {10, 0}});
    QVERIFY(!computeLotAngleLabel(two, 0, true, 1, 0.5, 0, 0, 0, 0).valid);
    QCOMPARE(lotAngleUniformRadius(two, true, 0.5, 0, 0, 0), 0.0);
    QVERIFY(!computeLotAngleLabel(squareCcw(), 4, true, 1, 0.5, 0, 0, 0, 0).valid);
}

void TstLotAngleLabel::nonFiniteVertexGetsNoLabel()
{
    QList<Vertex> l = squareCcw();
    l[2].pos.x = std::numeric_limits<double>::quiet_NaN();
    for (int i : {1, 2, 3}) {
        const LotAngleLabel a = computeLotAngleLabel(l, i, true, 1, 0.5, 0, 0, 0, 0);
        QVERIFY(!a.valid);
        QVERIFY(a.text.isEmpty());
    }
    l[2].pos.x = std::numeric_limits<double>::infinity();
    QVERIFY(!computeLotAngleLabel(l, 2, true, 1, 0.5, 0, 0, 0, 0).valid);
}

void TstLotAngleLabel::radii()
{
    const QList<Vertex> sq = squareCcw();
    // Nothing set: max(0.6 x 0.35, 0.09 x 10) = 0.9.
    QVERIFY(std::abs(lotAngleRadiusForVertex(sq, 0, 0, 0, 0, 0) - 0.9) < 1e-12);
    QVERIFY(std::abs(lotAngleUniformRadius(sq, true, 0, 0, 0, 0) - 0.9) < 1e-12);
    // A fixed radius beyond 0.95 of the shorter neighbour distance is reduced to it.
    QVERIFY(std::abs(computeLotAngleLabel(sq, 0, true, 50, 0.5, 0, 0, 0, 0).radius - 9.5) < 1e-12);
}

void TstLotAngleLabel::textSize()
{
    QCOMPARE(lotAnnotationDimensionTextSize(QString(), 1), std::make_pair(-1.0, -1.0));
    QCOMPARE(lotAnnotationDimensionTextSize("90°", 0), std::make_pair(-1.0, -1.0));
    QCOMPARE(lotAnnotationDimensionTextSize("90°", qQNaN()), std::make_pair(-1.0, -1.0));
    QCOMPARE(lotAnnotationDimensionTextSize("90°", qInf()), std::make_pair(-1.0, -1.0));
    const auto one = lotAnnotationDimensionTextSize(QStringLiteral("90°0'0\""), 1);
    const auto two = lotAnnotationDimensionTextSize(QStringLiteral("90°0'0\""), 2);
    QVERIFY(one.first > 1 && one.second > 0.9);
    QVERIFY(std::abs(two.first - 2 * one.first) < 1e-9);
}

void TstLotAngleLabel::presentationDefaults()
{
    const QList<Vertex> sq = squareCcw();
    const LotAnglePresentation p = lotAnglePresentation(0, input(&sq), {});
    QVERIFY(p.valid);
    QVERIFY(!p.hidden && !p.leaderMode);
    QCOMPARE(p.textPosition, p.label.textPosition);
    QCOMPARE(p.arrowSize, 0.5);
    QVERIFY(p.graphics.valid);
    // Tangential reading angle, kept upright: the bisector points at 45 degrees, so -45.
    QVERIFY(std::abs(p.textAngle + 45) < 1e-9);
    QVERIFY(!lotAnglePresentation(0, LotAngleGeometryInput(), {}).valid);
}

void TstLotAngleLabel::presentationLeader()
{
    const QList<Vertex> sq = ring({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    LotAngleGeometryInput in = input(&sq);
    in.leaderByDefault = true;
    const LotAnglePresentation p = lotAnglePresentation(0, in, {});
    QVERIFY(p.leaderMode);
    QCOMPARE(p.textAngle, 0.0);
    QVERIFY(p.leader.valid);
    QCOMPARE(p.leader.elbow.y(), p.textPosition.y());
    QVERIFY(p.leader.elbow.x() < p.leader.textPoint.x());
    QVERIFY(std::abs(p.leader.textPoint.x() - p.leader.elbow.x() - 0.5) < 1e-9);
}

void TstLotAngleLabel::leaderInsideArcHasNoPolyline()
{
    const QList<Vertex> sq = ring({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    LotAngleGeometryInput in = input(&sq);
    LotAngleManualEdits edits;
    edits.leader = true;
    edits.adjustedPosition = [](const QPointF&) { return QPointF(0.1, 0.1); };
    const LotAnglePresentation p = lotAnglePresentation(0, in, edits);
    QVERIFY(p.leaderMode);
    QVERIFY(!p.leader.valid);
    QVERIFY(p.graphics.valid);
}

void TstLotAngleLabel::manualEdits()
{
    const QList<Vertex> sq = squareCcw();
    LotAngleManualEdits edits;
    edits.hidden = true;
    edits.arcRadius = 2.0;
    edits.angle = 12.0;
    edits.adjustedPosition = [](const QPointF& d) { return d + QPointF(1, 0); };
    const LotAnglePresentation p = lotAnglePresentation(0, input(&sq), edits);
    QVERIFY(p.hidden);
    QCOMPARE(p.label.radius, 2.0);
    QCOMPARE(p.textAngle, 12.0);
    QVERIFY(p.textAngleAdjusted);
    QCOMPARE(p.textPosition, p.defaultTextPosition + QPointF(1, 0));
    // A non-finite edited position falls back to the default.
    edits.adjustedPosition = [](const QPointF&) { return QPointF(qQNaN(), 0); };
    QCOMPARE(lotAnglePresentation(0, input(&sq), edits).textPosition,
             lotAnglePresentation(0, input(&sq), edits).defaultTextPosition);
}

QTEST_MAIN(TstLotAngleLabel)
#include "tst_lotanglelabel.moc"
