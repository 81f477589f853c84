#include "cad/kit/directrix/directrixleader.h"
#include "cad/kit/directrix/directrixplanner.h"

#include <QGuiApplication>
#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

QPainterPath squarePath(double x, double y, double side)
{
    QPainterPath p;
    p.addRect(x, y, side, side);
    return p;
}

QList<QPointF> squareRing(double side)
{
    return {QPointF(0, 0), QPointF(side, 0), QPointF(side, side), QPointF(0, side)};
}

DirectrixSegmentInput side(int index, const QPointF& a, const QPointF& b, const QString& text = QStringLiteral("2.00"))
{
    return DirectrixSegmentInput{index, a, b, (a + b) / 2.0, std::hypot(b.x() - a.x(), b.y() - a.y()), text};
}

DirectrixEngineConfig config()
{
    DirectrixEngineConfig c;
    c.textHeight = 1.0;
    c.directrixLength = 2.0;
    c.interiorPoint = QPointF(5, 5);
    c.laneCount = 41;
    return c;
}

QRectF renderedBox(const DirectrixPlan& p)
{
    return directrixRenderedTextRect(p.leader, p.inward, p.doglegDirection, 1.0, p.directrixLength, p.text);
}

} // namespace

class TstDirectrix : public QObject
{
    Q_OBJECT

private slots:
    void candidateGeometry();
    void laneOffsets_data();
    void laneOffsets();
    void textSize();
    void renderedBoxDirections();
    void doglegDegenerate();
    void doglegPrefersInside();
    void plannerDegenerateInput();
    void plannerOrderAndObstacles();
    void inwardLeaderGetsDogleg();
    void searchClearsCollision();
    void budgetKeepsResolverChoice();
};

void TstDirectrix::candidateGeometry()
{
    const QSizeF size(2, 1.2);
    const auto zero = buildOrthogonalLeaderCandidate(QPointF(0, 0), QPointF(0, 0), 1, 2, size, 3, 0);
    QCOMPARE(zero.elbow, QPointF(0, -2));
    QCOMPARE(zero.end, QPointF(2.5, -2));
    QCOMPARE(zero.textAlignment, int(Qt::AlignLeft | Qt::AlignVCenter));
    QCOMPARE(zero.textRect, QRectF(2.5, -2.6, 3, 1.2));
    QVERIFY(zero.screen.valid);
    QVERIFY(zero.screen.footprint.contains(QPointF(0, -1)));
    const auto left = buildOrthogonalLeaderCandidate(QPointF(0, 0), QPointF(-1, 0), 1, 2, size, 3, 0.5);
    QCOMPARE(left.end, QPointF(-4.5, -0.5));
    QCOMPARE(left.textAlignment, int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(left.textRect.right(), -4.5);
    QVERIFY(!buildOrthogonalLeaderCandidate(QPointF(), QPointF(1, 0), 0, 2, size, 3, 0).screen.valid);
}

void TstDirectrix::laneOffsets_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<double>>("expected");
    QTest::newRow("one") << 2.0 << 1 << QList<double>{0};
    QTest::newRow("two") << 2.0 << 2 << QList<double>{0, -1.45};
    QTest::newRow("three") << 2.0 << 3 << QList<double>{0, -1.45, 1.45};
    QTest::newRow("longer") << 4.0 << 3 << QList<double>{0, -1.8, 1.8};
    QTest::newRow("none") << 2.0 << 0 << QList<double>{};
}

void TstDirectrix::laneOffsets()
{
    QFETCH(double, length);
    QFETCH(int, count);
    QFETCH(QList<double>, expected);
    const QList<double> got = directrixLaneOffsetsScaled(1.0, length, count);
    QCOMPARE(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY(std::abs(got[i] - expected[i]) < 1e-12);
    const QList<double> many = directrixLaneOffsetsScaled(1.0, 2.0, 41);
    QCOMPARE(std::count_if(many.begin(), many.end(), [](double v) { return v < 0; }), 20);
    QCOMPARE(buildOrthogonalLeaderCandidateLanes(QPointF(), QPointF(0, -1), QPointF(0, 1), 1, 2, QSizeF(1, 1), 3, 41).size(), 82);
}

void TstDirectrix::textSize()
{
    const QSizeF m = directrixTextSize(2.0, QString());
    QCOMPARE(m, directrixTextSize(2.0, QStringLiteral("M")));
    QCOMPARE(m.height(), 2.4);
    QVERIFY(directrixTextSize(2.0, QStringLiteral("123.45")).width() > m.width());
}

void TstDirectrix::renderedBoxDirections()
{
    const QSizeF size(2, 1.2);
    // Vertical first leg, no dogleg: lands to +x.
    const auto down = buildOrthogonalLeaderCandidate(QPointF(0, 0), QPointF(0, -1), 1, 2, size, 3, 0);
    const QRectF r = directrixRenderedTextRect(down, true, QPointF(), 1, 2, QStringLiteral("1.00"));
    QVERIFY(std::abs(r.left() - (2.75 + 0.9)) < 1e-9);
    // Leftward landing: the box ends left of the landing and gets twice the room.
    const auto left = buildOrthogonalLeaderCandidate(QPointF(0, 0), QPointF(-1, 0), 1, 2, size, 3, 0);
    const QRectF l = directrixRenderedTextRect(left, false, QPointF(), 1, 2, QStringLiteral("1.00"));
    QVERIFY(l.right() < -2);
    // Degenerate: the candidate's own box.
    QCOMPARE(directrixRenderedTextRect(left, false, QPointF(), 0, 2, QStringLiteral("x")), left.textRect);
}

void TstDirectrix::doglegDegenerate()
{
    QCOMPARE(chooseBestDoglegDirectionForInward(QPointF(), QPointF(0, 1), 1, 2, 4, QPainterPath(), {}, {}), QPointF(1, 0));
    QCOMPARE(chooseBestDoglegDirectionForInward(QPointF(), QPointF(0, 0), 1, 2, 4, squarePath(0, 0, 10), {}, {}),
             QPointF(1, 0));
}

void TstDirectrix::doglegPrefersInside()
{
    // Anchor on the bottom-left part of a 10 x 10 lot pointing up: the text bends towards the
    // room on the right rather than out through the near left side.
    const QPointF d = chooseBestDoglegDirectionForInward(QPointF(1, 0), QPointF(0, 1), 1, 2, 4, squarePath(0, 0, 10),
                                                         squareRing(10), {});
    QVERIFY(std::abs(std::hypot(d.x(), d.y()) - 1) < 1e-12);
    QVERIFY(d.x() > 0);
}

void TstDirectrix::plannerDegenerateInput()
{
    QList<QPainterPath> obstacles{squarePath(100, 100, 1)};
    DirectrixEngineConfig c = config();
    QVERIFY(planDistanceDirectrices({}, c, squarePath(0, 0, 10), squareRing(10), &obstacles).isEmpty());
    c.textHeight = 0;
    QVERIFY(planDistanceDirectrices({side(0, {4, 0}, {6, 0})}, c, squarePath(0, 0, 10), squareRing(10), &obstacles)
                .isEmpty());
    QCOMPARE(obstacles.size(), 1);
    const auto plans = planDistanceDirectrices({side(0, {4, 0}, {4, 0}), side(1, {10, 4}, {10, 6})}, config(),
                                               squarePath(0, 0, 10), squareRing(10), &obstacles);
    QCOMPARE(plans.size(), 1);
    QCOMPARE(plans[0].segmentIndex, 1);
}

void TstDirectrix::plannerOrderAndObstacles()
{
    QList<QPainterPath> obstacles;
    const auto plans = planDistanceDirectrices(
        {side(3, {0, 6}, {0, 4}), side(0, {4, 0}, {6, 0}), side(1, {10, 4}, {10, 6})}, config(),
        squarePath(0, 0, 10), squareRing(10), &obstacles);
    QCOMPARE(plans.size(), 3);
    QCOMPARE(plans[0].segmentIndex, 0);
    QCOMPARE(plans[1].segmentIndex, 1);
    QCOMPARE(plans[2].segmentIndex, 3);
    QCOMPARE(obstacles.size(), 3);
    for (const DirectrixPlan& p : plans) {
        QVERIFY(!p.inward);
        QCOMPARE(p.doglegDirection, QPointF());
    }
    // Rendered boxes of the plans do not overlap each other.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            QVERIFY(!renderedBox(plans[i]).intersects(renderedBox(plans[j])));
}

void TstDirectrix::inwardLeaderGetsDogleg()
{
    // Everything outside a 30 x 30 lot is taken: the leader turns inward and bends.
    QList<QPainterPath> obstacles{squarePath(-50, -50, 130).subtracted(squarePath(0, 0, 30))};
    DirectrixEngineConfig c = config();
    c.interiorPoint = QPointF(15, 15);
    const auto plans = planDistanceDirectrices({side(0, {14, 0}, {16, 0})}, c, squarePath(0, 0, 30), squareRing(30),
                                               &obstacles);
    QCOMPARE(plans.size(), 1);
    QVERIFY(plans[0].inward);
    QVERIFY(std::abs(std::hypot(plans[0].doglegDirection.x(), plans[0].doglegDirection.y()) - 1) < 1e-12);
    QVERIFY(QRectF(0, 0, 30, 30).contains(renderedBox(plans[0])));
    QCOMPARE(obstacles.size(), 2);
}

void TstDirectrix::searchClearsCollision()
{
    // An obstacle where the rendered text of the outward choice lands, beyond its candidate box.
    QList<QPainterPath> obstacles{squarePath(11.4, -3.2, 2)};
    const auto plans = planDistanceDirectrices({side(0, {4, 0}, {6, 0})}, config(), squarePath(0, 0, 10),
                                               squareRing(10), &obstacles);
    QCOMPARE(plans.size(), 1);
    QVERIFY(!renderedBox(plans[0]).adjusted(-0.25, -0.25, 0.25, 0.25).intersects(QRectF(11.4, -3.2, 2, 2)));
}

void TstDirectrix::budgetKeepsResolverChoice()
{
    DirectrixEngineConfig c = config();
    c.workBudget = 0;
    QList<QPainterPath> obstacles{squarePath(11.4, -3.2, 2)};
    const auto plans = planDistanceDirectrices({side(0, {4, 0}, {6, 0})}, c, squarePath(0, 0, 10), squareRing(10),
                                               &obstacles);
    QCOMPARE(plans.size(), 1);
    // Without budget for the search the resolver's choice stands, colliding as it is.
    QVERIFY(renderedBox(plans[0]).adjusted(-0.25, -0.25, 0.25, 0.25).intersects(QRectF(11.4, -3.2, 2, 2)));
    QCOMPARE(plans[0].directrixLength, 2.0);
    QCOMPARE(obstacles.size(), 2);
}

QTEST_MAIN(TstDirectrix)
#include "tst_directrix.moc"
