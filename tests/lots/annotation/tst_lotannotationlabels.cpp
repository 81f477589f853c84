#include "lots/annotation/lotannotationlayoutengine.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QTest>

#include <cmath>

using namespace Corva;
using namespace Corva::AnnotationLayoutDetail;
using Engine = LotAnnotationLayoutEngine;

namespace {

Vertex vx(double x, double y, double bulge = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, 0.0};
    v.bulge = bulge;
    return v;
}

QList<Vertex> square()
{
    return {vx(0, 0), vx(10, 0), vx(10, 10), vx(0, 10)};
}

QPainterPath pathOf(const QList<Vertex>& ring)
{
    QPolygonF polygon;
    for (const Vertex& v : ring)
        polygon << QPointF(v.pos.x, v.pos.y);
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

VertexLabelLayoutRequest vertexRequest(int index, const QString& text = QStringLiteral("P1"))
{
    VertexLabelLayoutRequest r;
    r.vertexIndex = index;
    r.text = text;
    r.offset = 1.0;
    r.textHeight = 2.0;
    r.clearance = 0.5;
    r.fallback = VertexLabelDirectionFallback::None;
    return r;
}

SegmentDistanceLabelLayoutRequest distanceRequest(int index)
{
    SegmentDistanceLabelLayoutRequest r;
    r.segmentIndex = index;
    r.text = QStringLiteral("10.00");
    r.offset = 1.0;
    r.clearance = 0.25;
    r.normalAnchor = SegmentNormalAnchor::ChordMidpoint;
    r.midpointProfile = CurvedSegmentMidpointProfile::ArcByCentre;
    return r;
}

bool near(const QPointF& a, const QPointF& b, double tol = 1e-12)
{
    return std::fabs(a.x() - b.x()) <= tol && std::fabs(a.y() - b.y()) <= tol;
}

} // namespace

class TestLotAnnotationLabels : public QObject
{
    Q_OBJECT

private slots:
    void normalizedAndLength();
    void squareCornersPointOutward_data();
    void squareCornersPointOutward();
    void straightRunTakesLeftPerpendicular();
    void coincidentNeighboursAndFallbacks();
    void vertexLabelRefusesKeepIdentity_data();
    void vertexLabelRefusesKeepIdentity();
    void emptyTextSitsAtOffset();
    void uprightAngle_data();
    void uprightAngle();
    void arcMidpoints();
    void curvedSideUnderStraightOnly();
    void distanceLabelSides();
    void forcedContainmentKeepsInward();
    void containmentChoice();
};

void TestLotAnnotationLabels::normalizedAndLength()
{
    QCOMPARE(normalized(QPointF(0, 0)), QPointF(0, 0));
    QCOMPARE(normalized(QPointF(qInf(), 1)), QPointF(0, 0));
    const QPointF tiny = normalized(QPointF(1e-300, 1e-300));
    QCOMPARE(tiny.x(), std::sqrt(0.5));
    QCOMPARE(tiny.y(), std::sqrt(0.5));
    QVERIFY(!std::isnan(normalized(QPointF(1e300, 1e300)).x()));
    QVERIFY(vectorLengthAtLeast(QPointF(3, 4), 5));
    QVERIFY(!vectorLengthAtLeast(QPointF(3, 4), 5.000001));
    QVERIFY(!vectorLengthAtLeast(QPointF(3, 4), 0));
    QVERIFY(!vectorLengthAtLeast(QPointF(0, 0), 1e-300));
}

void TestLotAnnotationLabels::squareCornersPointOutward_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPointF>("direction");
    const double h = std::sqrt(0.5);
    QTest::newRow("southWest") << 0 << QPointF(-h, -h);
    QTest::newRow("southEast") << 1 << QPointF(h, -h);
    QTest::newRow("northEast") << 2 << QPointF(h, h);
    QTest::newRow("northWest") << 3 << QPointF(-h, h);
}

void TestLotAnnotationLabels::squareCornersPointOutward()
{
    QFETCH(int, index);
    QFETCH(QPointF, direction);
    const auto ring = square();
    const auto p = Engine::resolveVertexLabel(ring, QPointF(5, 5), pathOf(ring), vertexRequest(index));
    QVERIFY(p.valid);
    QVERIFY(near(p.direction, direction));
    QCOMPARE(p.anchor, QPointF(ring[index].pos.x, ring[index].pos.y));
    const double e = Engine::vertexLabelVisualHalfExtent(direction, "P1", 2.0);
    QVERIFY(e > 0.0);
    QCOMPARE(p.distance, 1.0 + 0.5 + e);
    QVERIFY(near(p.position, p.anchor + p.distance * p.direction));
}

void TestLotAnnotationLabels::straightRunTakesLeftPerpendicular()
{
    // Vertex 1 lies on the straight run from (0, 0) to (20, 0); the lot is above it.
    const QList<Vertex> ring{vx(0, 0), vx(10, 0), vx(20, 0), vx(20, 10), vx(0, 10)};
    const auto p = Engine::resolveVertexLabel(ring, QPointF(10, 5), QPainterPath(), vertexRequest(1));
    QVERIFY(p.valid);
    // The outgoing side's left normal (0, 1) points towards the anchor: flipped away.
    QVERIFY(near(p.direction, QPointF(0, -1)));
}

void TestLotAnnotationLabels::coincidentNeighboursAndFallbacks()
{
    const QList<Vertex> ring{vx(5, 5), vx(5, 5), vx(5, 5)};
    auto r = vertexRequest(1);
    const auto away = Engine::resolveVertexLabel(ring, QPointF(5, 2), QPainterPath(), r);
    QVERIFY(away.valid);
    QVERIFY(near(away.direction, QPointF(0, 1)));

    QVERIFY(!Engine::resolveVertexLabel(ring, QPointF(5, 5), QPainterPath(), r).valid);
    r.fallback = VertexLabelDirectionFallback::UnitDiagonal;
    const auto unit = Engine::resolveVertexLabel(ring, QPointF(5, 5), QPainterPath(), r);
    QVERIFY(unit.valid);
    QCOMPARE(unit.direction, QPointF(0.7071067811865476, 0.7071067811865476));
    r.fallback = VertexLabelDirectionFallback::LegacyDiagonal;
    const auto legacy = Engine::resolveVertexLabel(ring, QPointF(5, 5), QPainterPath(), r);
    QVERIFY(legacy.valid);
    QCOMPARE(legacy.direction, QPointF(0.707, 0.707));
    QCOMPARE(legacy.distance,
             1.5 + vertexLabelVisualHalfExtentImpl(QPointF(0.707, 0.707), "P1", 2.0, false));
    QVERIFY(legacy.distance != unit.distance);
}

void TestLotAnnotationLabels::vertexLabelRefusesKeepIdentity_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("indexPastEnd") << "index";
    QTest::newRow("textTooLong") << "text";
    QTest::newRow("negativeOffset") << "offset";
    QTest::newRow("fallbackThree") << "fallback";
    QTest::newRow("nanAnchor") << "anchor";
    QTest::newRow("nanPath") << "path";
    QTest::newRow("shortPreferredDirection") << "preferred";
}

void TestLotAnnotationLabels::vertexLabelRefusesKeepIdentity()
{
    QFETCH(QString, fault);
    auto r = vertexRequest(2, QStringLiteral("P3"));
    QPointF anchor(5, 5);
    QPainterPath path = pathOf(square());
    if (fault == "index")
        r.vertexIndex = 4;
    else if (fault == "text")
        r.text = QString(4097, QLatin1Char('x'));
    else if (fault == "offset")
        r.offset = -1;
    else if (fault == "fallback")
        r.fallback = VertexLabelDirectionFallback(3);
    else if (fault == "anchor")
        anchor.setX(qQNaN());
    else if (fault == "path")
        path.setElementPositionAt(1, qQNaN(), 1);
    else if (fault == "preferred") {
        r.usePreferredDirection = true;
        r.preferredDirection = QPointF(0, 0);
        r.fallback = VertexLabelDirectionFallback::UnitDiagonal;
    }
    const auto p = Engine::resolveVertexLabel(square(), anchor, path, r);
    QVERIFY(!p.valid);
    QCOMPARE(p.vertexIndex, r.vertexIndex);
    QCOMPARE(p.text, r.text);
}

void TestLotAnnotationLabels::emptyTextSitsAtOffset()
{
    QCOMPARE(Engine::vertexLabelVisualHalfExtent(QPointF(1, 0), "   ", 2.0), 0.0);
    const auto p = Engine::resolveVertexLabel(square(), QPointF(5, 5), QPainterPath(),
                                              vertexRequest(0, QStringLiteral(" ")));
    QVERIFY(p.valid);
    QCOMPARE(p.distance, 1.5);
}

void TestLotAnnotationLabels::uprightAngle_data()
{
    QTest::addColumn<QPointF>("direction");
    QTest::addColumn<double>("angle");
    QTest::newRow("135") << QPointF(-1, 1) << 315.0;
    QTest::newRow("-135") << QPointF(-1, -1) << 45.0;
    QTest::newRow("90") << QPointF(0, 1) << 90.0;
    QTest::newRow("0") << QPointF(2, 0) << 0.0;
}

void TestLotAnnotationLabels::uprightAngle()
{
    QFETCH(QPointF, direction);
    QFETCH(double, angle);
    const auto a = uprightDisplayAngle(direction, QTransform());
    QVERIFY(a);
    QCOMPARE(*a, angle);
    QVERIFY(!uprightDisplayAngle(direction, QTransform(1, 0, 0.1, 0, 1, 0, 0, 0, 1)));
    QVERIFY(!uprightDisplayAngle(QPointF(0, 0), QTransform()));
}

void TestLotAnnotationLabels::arcMidpoints()
{
    const Vertex a = vx(0, 0, 1.0);
    const Vertex b = vx(1, 0);
    bool curved = false;
    QCOMPARE(Engine::segmentMidpointWorld(a, b, CurvedSegmentMidpointProfile::ArcBySagitta, &curved),
             QPointF(0.5, -0.5));
    QVERIFY(curved);
    QVERIFY(near(Engine::segmentMidpointWorld(a, b, CurvedSegmentMidpointProfile::ArcByCentre, &curved),
                 QPointF(0.5, -0.5), 1e-15));
    QVERIFY(curved);
    // A quarter circle (bulge tan(pi/8)) from (1, 0) to (0, 1) about the origin, counter-clockwise.
    const Vertex q = vx(1, 0, std::tan(M_PI / 8));
    const QPointF m =
        Engine::segmentMidpointWorld(q, vx(0, 1), CurvedSegmentMidpointProfile::ArcByCentre);
    QVERIFY(near(m, QPointF(std::sqrt(0.5), std::sqrt(0.5)), 1e-12));
    QCOMPARE(Engine::segmentMidpointWorld(vx(0, 0), vx(2, 2), CurvedSegmentMidpointProfile::StraightOnly,
                                          &curved),
             QPointF(1, 1));
    QVERIFY(!curved);
    QVERIFY(std::isnan(Engine::segmentMidpointWorld(a, b, CurvedSegmentMidpointProfile(3), &curved).x()));
    // Overflowing sums fall back to halving first.
    const QPointF big = Engine::segmentMidpointWorld(vx(1.5e308, 0), vx(1.5e308, 2),
                                                     CurvedSegmentMidpointProfile::StraightOnly);
    QCOMPARE(big, QPointF(1.5e308, 1));
}

void TestLotAnnotationLabels::curvedSideUnderStraightOnly()
{
    QList<Vertex> ring = square();
    ring[0].bulge = -0.5;
    bool curved = false;
    QVERIFY(std::isnan(Engine::segmentMidpointWorld(ring[0], ring[1],
                                                    CurvedSegmentMidpointProfile::StraightOnly, &curved)
                           .x()));
    QVERIFY(curved);
    auto r = distanceRequest(0);
    r.midpointProfile = CurvedSegmentMidpointProfile::StraightOnly;
    QVERIFY(!Engine::resolveSegmentDistanceLabel(ring, QPointF(5, 5), QPainterPath(), r).valid);
    r.midpointProfile = CurvedSegmentMidpointProfile::ArcBySagitta;
    const auto p = Engine::resolveSegmentDistanceLabel(ring, QPointF(5, 5), QPainterPath(), r);
    QVERIFY(p.valid);
    QVERIFY(p.curvedMidpoint);
    QCOMPARE(p.anchor, QPointF(5, 2.5));
}

void TestLotAnnotationLabels::distanceLabelSides()
{
    const auto ring = square();
    auto r = distanceRequest(0);
    r.outside = true;
    auto p = Engine::resolveSegmentDistanceLabel(ring, QPointF(5, 5), QPainterPath(), r);
    QVERIFY(p.valid);
    QCOMPARE(p.anchor, QPointF(5, 0));
    QCOMPARE(p.direction, QPointF(0, -1));
    QCOMPARE(p.position, QPointF(5, -1.25));
    QCOMPARE(p.distance, 1.25);
    QCOMPARE(p.angleDegrees, 0.0);
    // The same through containment in the lot path, and inside when asked.
    p = Engine::resolveSegmentDistanceLabel(ring, QPointF(5, 5), pathOf(ring), r);
    QCOMPARE(p.direction, QPointF(0, -1));
    r.outside = false;
    p = Engine::resolveSegmentDistanceLabel(ring, QPointF(5, 5), pathOf(ring), r);
    QCOMPARE(p.direction, QPointF(0, 1));
    // Side 2 runs west (180 degrees): turned upright by half a turn.
    p = Engine::resolveSegmentDistanceLabel(ring, QPointF(5, 5), QPainterPath(), distanceRequest(2));
    QCOMPARE(p.angleDegrees, 360.0);
    auto bad = distanceRequest(1);
    bad.normalAnchor = SegmentNormalAnchor(0);
    p = Engine::resolveSegmentDistanceLabel(ring, QPointF(5, 5), QPainterPath(), bad);
    QVERIFY(!p.valid);
    QCOMPARE(p.segmentIndex, 1);
    QCOMPARE(p.text, QStringLiteral("10.00"));
}

void TestLotAnnotationLabels::forcedContainmentKeepsInward()
{
    auto r = distanceRequest(0);
    r.outside = true;
    r.forceContainmentCheck = true;
    const auto p = Engine::resolveSegmentDistanceLabel(square(), QPointF(5, 5), QPainterPath(), r);
    QVERIFY(p.valid);
    QCOMPARE(p.direction, QPointF(0, 1));
}

void TestLotAnnotationLabels::containmentChoice()
{
    const QPainterPath path = pathOf(square());
    // From a point on the bottom side: plus (0, -1) is outside, minus inside.
    QCOMPARE(chooseSegmentLabelDirectionByContainment(QPointF(5, 0), QPointF(0, -3), 1, path, true),
             QPointF(0, 1));
    QCOMPARE(chooseSegmentLabelDirectionByContainment(QPointF(5, 0), QPointF(0, -3), 1, path, false),
             QPointF(0, -1));
    QCOMPARE(chooseSegmentLabelDirectionByContainment(QPointF(5, 0), QPointF(0, 3), 1, path, false),
             QPointF(0, -1));
    // Both inside: the given direction stands.
    QCOMPARE(chooseSegmentLabelDirectionByContainment(QPointF(5, 5), QPointF(2, 0), 1, path, false),
             QPointF(1, 0));
    QCOMPARE(chooseSegmentLabelDirectionByContainment(QPointF(5, 5), QPointF(0, 0), 1, path, false),
             QPointF(0, 0));
}

QTEST_MAIN(TestLotAnnotationLabels)
#include "tst_lotannotationlabels.moc"
