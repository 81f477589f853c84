#include "cad/kit/labels/lotangledimension.h"

#include <QTest>
#include <QtMath>

#include <cmath>

using namespace Corva;

namespace {

bool near(double a, double b, double eps = 1e-6)
{
    return std::abs(a - b) <= eps;
}

// Arrow size giving the arrow angle `deg` on an arc of radius r.
double sizeFor(double deg, double r)
{
    return 2.0 * r * std::sin(qDegreesToRadians(deg) / 2.0);
}

LotAngleTextBox boxAt(double deg, double r, double hw, double hh, double margin = 0.0)
{
    LotAngleTextBox b;
    b.center = QPointF(r * std::cos(qDegreesToRadians(deg)), r * std::sin(qDegreesToRadians(deg)));
    b.angle = deg - 90.0;
    b.halfWidth = hw;
    b.halfHeight = hh;
    b.margin = margin;
    return b;
}

} // namespace

class TstLotAngleDimension : public QObject
{
    Q_OBJECT

private slots:
    void degenerateArcs_data();
    void degenerateArcs();
    void arrowsOutsideOnNarrowArc();
    void arrowsInsideOnWideArc();
    void oversizedArrowIsHalfTurn();
    void noArrows();
    void arrowGeometry();
    void textSplitsArc();
    void textOnArrowheadMovesArrowsOut();
    void textOutsideSectorForcesArrowsIn();
    void zeroWidthBoxCoversNothing();
    void leaderGraphics();
    void localPaths();
};

void TstLotAngleDimension::degenerateArcs_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::newRow("zeroRadius") << 0.0 << 0.0 << 90.0;
    QTest::newRow("zeroSweep") << 5.0 << 30.0 << 390.0;
    QTest::newRow("nanAngle") << 5.0 << qQNaN() << 90.0;
    QTest::newRow("infiniteAngle") << 5.0 << 0.0 << qInf();
}

void TstLotAngleDimension::degenerateArcs()
{
    QFETCH(double, radius);
    QFETCH(double, start);
    QFETCH(double, end);
    const auto g = lotAngleDimensionGraphics(QPointF(), radius, start, end, 1.0);
    QVERIFY(!g.valid);
    QVERIFY(g.spans.isEmpty());
    const auto paths = lotAngleDimensionLocalPaths(QPointF(), radius, g, 1.0, QTransform(), nullptr);
    QVERIFY(paths.first.isEmpty() && paths.second.isEmpty());
}

void TstLotAngleDimension::arrowsOutsideOnNarrowArc()
{
    const double r = 10;
    const auto g = lotAngleDimensionGraphics(QPointF(), r, 20, 30, sizeFor(6, r));
    QVERIFY(g.valid);
    QVERIFY(!g.arrowsInside);
    QCOMPARE(g.spans.size(), 3);
    QVERIFY(near(g.spans[0].startAngle, 20) && near(g.spans[0].sweep, 10));
    QVERIFY(near(g.spans[1].startAngle, 8) && near(g.spans[1].sweep, 6));
    QVERIFY(near(g.spans[2].startAngle, 36) && near(g.spans[2].sweep, 6));
}

void TstLotAngleDimension::arrowsInsideOnWideArc()
{
    const double r = 10;
    const auto g = lotAngleDimensionGraphics(QPointF(), r, 350, 80, sizeFor(6, r));
    QVERIFY(g.arrowsInside);
    QCOMPARE(g.spans.size(), 1);
    QVERIFY(near(g.spans[0].startAngle, 356) && near(g.spans[0].sweep, 78));
}

void TstLotAngleDimension::oversizedArrowIsHalfTurn()
{
    const auto g = lotAngleDimensionGraphics(QPointF(), 1, 0, 270, 5);
    // alpha = 180: 270 >= 360 is false, so arrows go outside with 180-degree tails.
    QVERIFY(!g.arrowsInside);
    QVERIFY(near(g.spans[1].sweep, 180));
}

void TstLotAngleDimension::noArrows()
{
    const auto g = lotAngleDimensionGraphics(QPointF(), 3, 10, 100, 0);
    QCOMPARE(g.spans.size(), 1);
    QVERIFY(near(g.spans[0].sweep, 90));
    const auto paths = lotAngleDimensionLocalPaths(QPointF(), 3, g, 0, QTransform(), nullptr);
    QVERIFY(!paths.first.isEmpty());
    QVERIFY(paths.second.isEmpty());
}

void TstLotAngleDimension::arrowGeometry()
{
    const double r = 10;
    const double s = 2;
    const auto g = lotAngleDimensionGraphics(QPointF(1, 1), r, 0, 90, s);
    QVERIFY(near(g.arrow1Tip.x(), 11) && near(g.arrow1Tip.y(), 1));
    const QPointF baseMid = (g.arrow1BaseA + g.arrow1BaseB) / 2.0;
    QVERIFY(near(QLineF(g.arrow1Tip, baseMid).length(), s));
    QVERIFY(near(QLineF(g.arrow1BaseA, g.arrow1BaseB).length(), s / 3.0));
    // Inside arrows: the base lies within the arc.
    QVERIFY(baseMid.y() > 1.0);
    QVERIFY(near(g.arrow2Tip.x(), 1) && near(g.arrow2Tip.y(), 11));
}

void TstLotAngleDimension::textSplitsArc()
{
    const double r = 10;
    const double alpha = 6;
    const auto g = lotAngleDimensionGraphics(QPointF(), r, 0, 120, sizeFor(alpha, r), boxAt(60, r, 1.5, 1));
    QVERIFY(g.arrowsInside);
    QCOMPARE(g.spans.size(), 2);
    QVERIFY(near(g.spans[0].startAngle, alpha));
    const double gapStart = g.spans[0].startAngle + g.spans[0].sweep;
    const double gapEnd = g.spans[1].startAngle;
    QVERIFY(gapStart < 60 && gapEnd > 60);
    // The gap edges lie on the box edge |u| = 1.5 (u along the text, tangent here).
    const double half = qRadiansToDegrees(std::asin(1.5 / r));
    QVERIFY(near(gapStart, 60 - half, 1e-6));
    QVERIFY(near(gapEnd, 60 + half, 1e-6));
    QVERIFY(near(g.spans[1].startAngle + g.spans[1].sweep, 120 - alpha));
}

void TstLotAngleDimension::textOnArrowheadMovesArrowsOut()
{
    const double r = 10;
    const auto g = lotAngleDimensionGraphics(QPointF(), r, 0, 120, sizeFor(6, r), boxAt(4, r, 1.5, 1));
    QVERIFY(!g.arrowsInside);
    QCOMPARE(g.spans.size(), 3);
    QVERIFY(near(g.spans[0].startAngle, 0) && near(g.spans[0].sweep, 120));
}

void TstLotAngleDimension::textOutsideSectorForcesArrowsIn()
{
    const double r = 10;
    // A narrow arc (arrows outside), text 20 degrees past its end, on the circle.
    const auto g = lotAngleDimensionGraphics(QPointF(), r, 0, 10, sizeFor(6, r), boxAt(30, r, 1, 1));
    QVERIFY(g.arrowsInside);
    QVERIFY(g.spans.isEmpty());
    // Far from both ends: unchanged.
    const auto far = lotAngleDimensionGraphics(QPointF(), r, 0, 10, sizeFor(6, r), boxAt(200, r, 1, 1));
    QVERIFY(!far.arrowsInside);
    QCOMPARE(far.spans.size(), 3);
}

void TstLotAngleDimension::zeroWidthBoxCoversNothing()
{
    QVERIFY(LotAngleLabelDetail::boxCoveredSpans(QPointF(), 10, 0, 0, 120, boxAt(60, 10, 0, 1)).isEmpty());
    const auto spans = LotAngleLabelDetail::boxCoveredSpans(QPointF(), 10, 0, 0, 120, boxAt(0, 10, 1.5, 1));
    QCOMPARE(spans.size(), 1);
    QCOMPARE(spans[0].startAngle, 0.0);
}

void TstLotAngleDimension::leaderGraphics()
{
    const double r = 10;
    // Text away from the arc: the simple graphics.
    LotAngleTextBox away = boxAt(60, 30, 1.5, 1);
    const auto a = lotAngleLeaderDimensionGraphics(QPointF(), r, 0, 120, sizeFor(6, r), away);
    QCOMPARE(a.spans.size(), 1);
    // Text on the arc inside the sector: text-aware.
    const auto b = lotAngleLeaderDimensionGraphics(QPointF(), r, 0, 120, sizeFor(6, r), boxAt(60, r, 1.5, 1));
    QCOMPARE(b.spans.size(), 2);
}

void TstLotAngleDimension::localPaths()
{
    const double r = 10;
    const auto g = lotAngleDimensionGraphics(QPointF(), r, 0, 90, sizeFor(6, r));
    LotAngleLeader leader{true, QPointF(7, 7), QPointF(15, 15), QPointF(20, 15)};
    // A y-flipping uniform view: one painter arc with positive sweep.
    const QTransform flip(2, 0, 0, -2, 100, 100);
    const auto paths = lotAngleDimensionLocalPaths(QPointF(), r, g, sizeFor(6, r), flip, &leader);
    const QPointF arcStart = paths.first.elementAt(0);
    QVERIFY2(near(arcStart.x(), 100 + 20 * std::cos(qDegreesToRadians(6.0)), 1e-2), qPrintable(QStringLiteral("%1 %2").arg(arcStart.x()).arg(arcStart.y())));
    QVERIFY(near(arcStart.y(), 100 - 20 * std::sin(qDegreesToRadians(6.0)), 1e-2));
    const QPointF last = paths.first.elementAt(paths.first.elementCount() - 1);
    QCOMPARE(last, QPointF(140, 70));
    // The arc runs counter-clockwise in the model, through 45 degrees.
    const QPointF mid = lotAngleArcSpanLocalPath(QPointF(), r, g.spans.first(), flip).pointAtPercent(0.5);
    QVERIFY(QLineF(mid, QPointF(100 + 20 * M_SQRT1_2, 100 - 20 * M_SQRT1_2)).length() < 0.05);
    QCOMPARE(paths.second.fillRule(), Qt::WindingFill);
    QCOMPARE(paths.second.toSubpathPolygons().size(), 2);
    // Unequal scales: a polyline of one segment per degree, at least 8.
    const QPainterPath stretched =
        lotAngleArcSpanLocalPath(QPointF(), r, LotAngleArcSpan{0, 5}, QTransform::fromScale(1, 2));
    QCOMPARE(stretched.elementCount(), 9);
    QVERIFY(near(stretched.elementAt(8).x, 10 * std::cos(qDegreesToRadians(5.0))));
    QVERIFY(near(stretched.elementAt(8).y, 20 * std::sin(qDegreesToRadians(5.0))));
}

QTEST_GUILESS_MAIN(TstLotAngleDimension)
#include "tst_lotangledimension.moc"
