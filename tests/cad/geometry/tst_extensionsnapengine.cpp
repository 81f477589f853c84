#include "cad/geometry/extensionsnapengine.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace Corva;
using Engine = ExtensionSnapEngine;

namespace {

bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-9)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= tolerance;
}

Engine::Anchor anchor(double x, double y, double dx, double dy)
{
    return Engine::Anchor{QPointF(x, y), QPointF(dx, dy)};
}

} // namespace

class TestExtensionSnapEngine : public QObject
{
    Q_OBJECT

private slots:
    void acquisitionKeepsTheFourMostRecent();
    void acquireTakesBothEndsOfASegment();
    void excludedPointBlocksOnlyItsCandidate();
    void extensionPointNeedsARunBeyondTheAnchor();
    void crossingsAndGeometryHits();
    void parallelExtensionsNeverCross();
    void arcHitsOnlyOnTheDrawnPart_data();
    void arcHitsOnlyOnTheDrawnPart();
};

void TestExtensionSnapEngine::acquisitionKeepsTheFourMostRecent()
{
    Engine engine;
    for (int i = 0; i < 5; ++i)
        engine.acquireAnchors(QPointF(10 * i, 0), 1, {anchor(10 * i, 0, 1, 0)}, nullptr);
    QCOMPARE(engine.anchors.size(), 4);
    QCOMPARE(engine.anchors.first().point, QPointF(10, 0));
    // Hovering the oldest again renews it; the next new one drops the second instead.
    engine.acquireAnchors(QPointF(10, 0), 1, {anchor(10, 0, 2, 0)}, nullptr);
    QCOMPARE(engine.anchors.last().point, QPointF(10, 0));
    engine.acquireAnchors(QPointF(99, 0), 1, {anchor(99, 0, 0, 1)}, nullptr);
    QCOMPARE(engine.anchors.size(), 4);
    QCOMPARE(engine.anchors.at(0).point, QPointF(30, 0));
    QCOMPARE(engine.anchors.at(2).point, QPointF(10, 0));
    // Nothing happens for a bad radius or a non-finite cursor.
    engine.acquireAnchors(QPointF(50, 50), 0, {anchor(50, 50, 1, 0)}, nullptr);
    engine.acquireAnchors(QPointF(qQNaN(), 0), 1, {anchor(50, 50, 1, 0)}, nullptr);
    QCOMPARE(engine.anchors.last().point, QPointF(99, 0));
}

void TestExtensionSnapEngine::acquireTakesBothEndsOfASegment()
{
    Engine engine;
    engine.acquire(QPointF(0.5, 0), 2, {Engine::Segment{QPointF(0, 0), QPointF(1, 0)}}, nullptr);
    QCOMPARE(engine.anchors.size(), 2);
    QCOMPARE(engine.anchors.at(0).direction, QPointF(-1, 0));
    QCOMPARE(engine.anchors.at(1).point, QPointF(1, 0));
    QCOMPARE(engine.anchors.at(1).direction, QPointF(1, 0));
    // Same point, opposite direction: a separate anchor.
    engine.acquire(QPointF(1.5, 0), 2, {Engine::Segment{QPointF(2, 0), QPointF(1, 0)}}, nullptr);
    QCOMPARE(engine.anchors.size(), 4);
}

void TestExtensionSnapEngine::excludedPointBlocksOnlyItsCandidate()
{
    Engine engine;
    const QPointF dragged(0.0005, 0);  // within max(0.001·1, 1e-9) of (0, 0)
    engine.acquire(QPointF(0.5, 0), 1, {Engine::Segment{QPointF(0, 0), QPointF(1, 0)}}, &dragged);
    QCOMPARE(engine.anchors.size(), 1);
    QCOMPARE(engine.anchors.first().point, QPointF(1, 0));
}

void TestExtensionSnapEngine::extensionPointNeedsARunBeyondTheAnchor()
{
    Engine engine;
    engine.anchors = {anchor(10, 0, 1, 0)};
    QCOMPARE(int(engine.query(QPointF(10, 0), 1, 0.5, {}, {}, {}).kind), 0);
    const Engine::Result r = engine.query(QPointF(15, 0.5), 1, 0.5, {}, {}, {});
    QCOMPARE(int(r.kind), 1);
    QVERIFY(near(r.point, QPointF(15, 0)));
    QCOMPARE(r.distance, 0.5);
    QCOMPARE(r.anchorA, 0);
    QCOMPARE(engine.guides(r), QList<QLineF>{QLineF(QPointF(10, 0), QPointF(15, 0))});
    QVERIFY(engine.guides(Engine::Result{}).isEmpty());
    QCOMPARE(int(engine.query(QPointF(15, 2), 1, 0.5, {}, {}, {}).kind), 0);
}

void TestExtensionSnapEngine::crossingsAndGeometryHits()
{
    Engine engine;
    engine.anchors = {anchor(10, 0, 1, 0), anchor(0, 10, 0, 1)};
    // The two rays do not meet ahead of both anchors; one ray meets a segment and a circle.
    Engine::Result r = engine.query(QPointF(20, 0.9), 1, 0.5, {Engine::Segment{QPointF(20, -5), QPointF(20, 5)}}, {}, {});
    QCOMPARE(int(r.kind), 3);
    QVERIFY(near(r.point, QPointF(20, 0)));
    QCOMPARE(r.anchorB, -1);
    // A geometry hit wins over a nearer plain extension point.
    r = engine.query(QPointF(19.5, 0.1), 1, 0.5, {Engine::Segment{QPointF(20, -5), QPointF(20, 5)}}, {}, {});
    QCOMPARE(int(r.kind), 3);

    // A circle tangent to the ray gives the tangent point.
    r = engine.query(QPointF(30, 0.2), 1, 0.5, {}, {Engine::Circle{QPointF(30, 3), 3}}, {});
    QCOMPARE(int(r.kind), 3);
    QVERIFY(near(r.point, QPointF(30, 0)));

    // Two rays crossing ahead of both anchors.
    Engine pair;
    pair.anchors = {anchor(10, 0, 0, 1), anchor(0, 10, 1, 0)};
    r = pair.query(QPointF(10.3, 10.2), 1, 0.5, {}, {}, {});
    QCOMPARE(int(r.kind), 2);
    QVERIFY(near(r.point, QPointF(10, 10)));
    QCOMPARE(r.anchorA, 0);
    QCOMPARE(r.anchorB, 1);
    QCOMPARE(pair.guides(r).size(), 2);
    // With a segment hit at the same distance the crossing, found first, stays.
    r = pair.query(QPointF(10, 10), 1, 0.5, {Engine::Segment{QPointF(5, 10), QPointF(15, 10)}}, {}, {});
    QCOMPARE(int(r.kind), 2);
}

void TestExtensionSnapEngine::parallelExtensionsNeverCross()
{
    Engine engine;
    engine.anchors = {anchor(0, 0, 1, 0), anchor(5, 0, 1, 0)};
    const Engine::Result r = engine.query(QPointF(8, 0), 1, 0.5, {}, {}, {});
    QCOMPARE(int(r.kind), 1);
}

void TestExtensionSnapEngine::arcHitsOnlyOnTheDrawnPart_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("kind");
    QTest::newRow("inside the clockwise sweep") << -std::numbers::pi / 4 << 3;
    QTest::newRow("outside it") << std::numbers::pi / 4 << 1;
}

void TestExtensionSnapEngine::arcHitsOnlyOnTheDrawnPart()
{
    QFETCH(double, angle);
    QFETCH(int, kind);
    // A ray along y = y0 from the left meets the unit circle at angle ±π/4 on the right side.
    const double y0 = std::sin(angle);
    Engine engine;
    engine.anchors = {anchor(-5, y0, 1, 0)};
    const QPointF hit(std::cos(angle), y0);
    const Engine::Arc arc{QPointF(0, 0), 1.0, 0.0, -std::numbers::pi / 2};
    const Engine::Result r = engine.query(hit + QPointF(0, 0.1), 0.5, 0.5, {}, {}, {arc});
    QCOMPARE(int(r.kind), kind);
    if (kind == 3)
        QVERIFY(near(r.point, hit));
}

QTEST_GUILESS_MAIN(TestExtensionSnapEngine)
#include "tst_extensionsnapengine.moc"
