#include "cad/kit/labels/blocklabelplacement.h"

#include <QTest>

using namespace Corva;

namespace {

QList<QPointF> rect(double x, double y, double w, double h)
{
    return {QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)};
}

ManzanaLabelPlacementOptions options()
{
    ManzanaLabelPlacementOptions o;
    o.margin = 2;
    o.ringStep = 5;
    o.ringCount = 22;
    return o;
}

} // namespace

class TstBlockLabelPlacement : public QObject
{
    Q_OBJECT

private slots:
    void degenerateInputAnswersAnchor();
    void freeAnchorIsKept();
    void obstacleMovesLabel();
    void gridFallbackInNarrowBlock();
    void outsideCentreAcceptance();
    void forbiddenPolygonNeverAccepted();
    void outsideCornerCount();
    void polygonAreaInsideRect_data();
    void polygonAreaInsideRect();
    void rectPolygonIntersection_data();
    void rectPolygonIntersection();
    void segments_data();
    void segments();
};

void TstBlockLabelPlacement::degenerateInputAnswersAnchor()
{
    const QPointF a(3, 4);
    QCOMPARE(resolveManzanaLabelScreenPlacement(a, QSizeF(10, 5), {QPointF(0, 0), QPointF(1, 1)}, {}, options()),
             std::optional<QPointF>(a));
    QCOMPARE(resolveManzanaLabelScreenPlacement(a, QSizeF(0, 5), rect(0, 0, 100, 100), {}, options()),
             std::optional<QPointF>(a));
}

void TstBlockLabelPlacement::freeAnchorIsKept()
{
    const QPointF a(50, 50);
    QCOMPARE(resolveManzanaLabelScreenCenter(a, QSizeF(20, 8), rect(0, 0, 100, 100), {}, options()), a);
}

void TstBlockLabelPlacement::obstacleMovesLabel()
{
    const QPointF a(50, 50);
    const QSizeF size(20, 8);
    const QList<QRectF> obstacles{QRectF(40, 45, 20, 10)};
    const auto p = resolveManzanaLabelScreenPlacement(a, size, rect(0, 0, 100, 100), obstacles, options());
    QVERIFY(p.has_value());
    const QRectF box(p->x() - 10, p->y() - 4, 20, 8);
    const QRectF grown = obstacles.first().adjusted(-2, -2, 2, 2);
    QVERIFY(!box.intersects(grown));
    QVERIFY(QRectF(0, 0, 100, 100).contains(box.adjusted(-2, -2, 2, 2)));
    // Nearest such spot: on the first ring that is clear (radius 9 steps of the ring step).
    QVERIFY(QLineF(a, *p).length() < 25);
}

void TstBlockLabelPlacement::gridFallbackInNarrowBlock()
{
    // A long thin block whose anchor lies outside it: rings far from the block find nothing
    // fully inside, so the grid over the bounding box places the label.
    ManzanaLabelPlacementOptions o = options();
    o.ringCount = 1;
    const QList<QPointF> block = rect(0, 0, 200, 14);
    const auto p = resolveManzanaLabelScreenPlacement(QPointF(100, 60), QSizeF(20, 8), block, {}, o);
    QVERIFY(p.has_value());
    QVERIFY(p->y() >= 6 && p->y() <= 8);
    QVERIFY(p->x() >= 12 && p->x() <= 188);
}

void TstBlockLabelPlacement::outsideCentreAcceptance()
{
    // A block smaller than the label: no candidate lies fully inside; the best keeps its
    // centre inside (class 2).
    ManzanaLabelPlacementOptions o = options();
    const QList<QPointF> tiny = rect(0, 0, 4, 4);
    QVERIFY(resolveManzanaLabelScreenPlacement(QPointF(2, 2), QSizeF(20, 8), tiny, {}, o).has_value());
    // Centre outside the block (class 3): refused when forbidden polygons are in force.
    const QList<QPointF> far = rect(1000, 1000, 4, 4);
    o.ringCount = 1;
    const auto accepted = resolveManzanaLabelScreenPlacement(QPointF(0, 0), QSizeF(20, 8), far, {}, o);
    QVERIFY(accepted.has_value());
    o.avoidPolygonsEnabled = true;
    o.avoidPolygons = {rect(-500, -500, 1, 1)};
    QVERIFY(!resolveManzanaLabelScreenPlacement(QPointF(0, 0), QSizeF(20, 8), far, {}, o).has_value());
}

void TstBlockLabelPlacement::forbiddenPolygonNeverAccepted()
{
    ManzanaLabelPlacementOptions o = options();
    o.avoidPolygonsEnabled = true;
    // The forbidden area covers the whole block.
    o.avoidPolygons = {rect(-10, -10, 120, 120)};
    QVERIFY(!resolveManzanaLabelScreenPlacement(QPointF(50, 50), QSizeF(20, 8), rect(0, 0, 100, 100), {}, o)
                 .has_value());
    QCOMPARE(resolveManzanaLabelScreenCenter(QPointF(50, 50), QSizeF(20, 8), rect(0, 0, 100, 100), {}, o),
             QPointF(50, 50));
}

void TstBlockLabelPlacement::outsideCornerCount()
{
    const QList<QPointF> sq = rect(0, 0, 10, 10);
    QCOMPARE(screenRectOutsideCornerCount(QRectF(0, 0, 10, 10), sq), 0);
    QCOMPARE(screenRectOutsideCornerCount(QRectF(5, 0, 10, 10), sq), 3);
    QCOMPARE(screenRectOutsideCornerCount(QRectF(0, 0, 1, 1), {QPointF(), QPointF(1, 1)}), 9);
}

void TstBlockLabelPlacement::polygonAreaInsideRect_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("area");
    QTest::newRow("whole") << QRectF(-5, -5, 20, 20) << 100.0;
    QTest::newRow("quarter") << QRectF(5, 5, 10, 10) << 25.0;
    QTest::newRow("unnormalized") << QRectF(15, 15, -10, -10) << 25.0;
    QTest::newRow("disjoint") << QRectF(20, 20, 5, 5) << 0.0;
}

void TstBlockLabelPlacement::polygonAreaInsideRect()
{
    QFETCH(QRectF, rect);
    QFETCH(double, area);
    QCOMPARE(screenPolygonAreaInsideRect(::rect(0, 0, 10, 10), rect), area);
}

void TstBlockLabelPlacement::rectPolygonIntersection_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("meets");
    QTest::newRow("cornerInside") << QRectF(8, 8, 5, 5) << true;
    QTest::newRow("polygonInside") << QRectF(-1, -1, 12, 12) << true;
    QTest::newRow("crossingEdges") << QRectF(4, -2, 2, 14) << true;
    QTest::newRow("apart") << QRectF(20, 20, 5, 5) << false;
    QTest::newRow("zeroWidth") << QRectF(5, 5, 0, 5) << false;
}

void TstBlockLabelPlacement::rectPolygonIntersection()
{
    QFETCH(QRectF, rect);
    QFETCH(bool, meets);
    QCOMPARE(screenRectIntersectsPolygon(rect, ::rect(0, 0, 10, 10)), meets);
}

void TstBlockLabelPlacement::segments_data()
{
    QTest::addColumn<QPointF>("c");
    QTest::addColumn<QPointF>("d");
    QTest::addColumn<bool>("meets");
    // Against a = (0, 0), b = (10, 0).
    QTest::newRow("crossing") << QPointF(5, -5) << QPointF(5, 5) << true;
    QTest::newRow("touching") << QPointF(10, 0) << QPointF(12, 4) << true;
    QTest::newRow("collinearOverlap") << QPointF(5, 0) << QPointF(15, 0) << true;
    QTest::newRow("parallelApart") << QPointF(0, 1) << QPointF(10, 1) << false;
    QTest::newRow("disjointCollinear") << QPointF(11, 0) << QPointF(15, 0) << false;
}

void TstBlockLabelPlacement::segments()
{
    QFETCH(QPointF, c);
    QFETCH(QPointF, d);
    QFETCH(bool, meets);
    QCOMPARE(screenSegmentsIntersect(QPointF(0, 0), QPointF(10, 0), c, d, 1e-7), meets);
}

QTEST_GUILESS_MAIN(TstBlockLabelPlacement)
#include "tst_blocklabelplacement.moc"
