#include "canvas/lots/lotlabelgeometry.h"

#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

QPainterPath square(double side)
{
    QPainterPath p;
    p.addRect(0, 0, side, side);
    return p;
}

bool near(const QPointF& a, const QPointF& b, double tol = 1e-9)
{
    return std::abs(a.x() - b.x()) <= tol && std::abs(a.y() - b.y()) <= tol;
}

} // namespace

class TestLotLabelGeometry : public QObject
{
    Q_OBJECT

private slots:
    void vertexDirection_data()
    {
        QTest::addColumn<QPointF>("previous");
        QTest::addColumn<QPointF>("vertex");
        QTest::addColumn<QPointF>("next");
        QTest::addColumn<QPointF>("interior");
        QTest::addColumn<QPointF>("shared");
        QTest::addColumn<QPointF>("expected");
        const double r = std::sqrt(0.5);
        QTest::newRow("convexCornerAwayFromInterior")
            << QPointF(0, 10) << QPointF(0, 0) << QPointF(10, 0) << QPointF(5, 5) << QPointF() << QPointF(-r, -r);
        // Zero-length edge on one side: away from the interior point.
        QTest::newRow("degenerateEdge")
            << QPointF(0, 0) << QPointF(0, 0) << QPointF(10, 0) << QPointF(0, 5) << QPointF() << QPointF(0, -1);
        QTest::newRow("straightThroughUsesPerpendicular")
            << QPointF(-10, 0) << QPointF(0, 0) << QPointF(10, 0) << QPointF(0, 5) << QPointF() << QPointF(0, -1);
        QTest::newRow("sharedDirectionWins")
            << QPointF(0, 10) << QPointF(0, 0) << QPointF(10, 0) << QPointF(5, 5) << QPointF(0, 2) << QPointF(0, 1);
        QTest::newRow("everythingAtOnePoint")
            << QPointF(1, 1) << QPointF(1, 1) << QPointF(1, 1) << QPointF(1, 1) << QPointF() << QPointF(r, r);
    }
    void vertexDirection()
    {
        QFETCH(QPointF, previous);
        QFETCH(QPointF, vertex);
        QFETCH(QPointF, next);
        QFETCH(QPointF, interior);
        QFETCH(QPointF, shared);
        QFETCH(QPointF, expected);
        QVERIFY(near(vertexLabelDirection(previous, vertex, next, interior, shared), expected));
    }

    void vertexOffsetAndFlip()
    {
        // Zero text height: the label sits at circle radius plus label distance.
        QCOMPARE(vertexLabelOffset(0.4, 0.8, 0.0, QPointF(1, 0), QStringLiteral("P1"), 1.0), 1.2);
        // Horizontal: half of max(1.2 h, 0.65 h n w); vertical: half of 1.2 h.
        QCOMPARE(vertexLabelOffset(0, 0, 1.0, QPointF(1, 0), QStringLiteral("P100"), 1.0), 0.5 * 2.6);
        QCOMPARE(vertexLabelOffset(0, 0, 1.0, QPointF(0, 1), QStringLiteral("P100"), 1.0), 0.6);
        // A concave corner whose direction points into the lot is flipped outside.
        const QPointF a = vertexLabelAnchor(QPointF(0, 5), QPointF(1, 0), 1.0, square(10));
        QCOMPARE(a, QPointF(-1, 5));
        QCOMPARE(vertexLabelAnchor(QPointF(0, 5), QPointF(-2, 0), 1.0, square(10)), QPointF(-1, 5));
    }

    void sideDirectionAndText()
    {
        // Bottom side of the square, inward normal up.
        const QPointF t = sideInwardNormal(QPointF(0, 0), QPointF(10, 0), QPointF(5, 0), QPointF(5, 5));
        QCOMPARE(t, QPointF(0, 1));
        QCOMPARE(sideLabelDirection(QPointF(5, 0), t, 1.0, square(10), true), QPointF(0, -1));
        QCOMPARE(sideLabelDirection(QPointF(5, 0), t, 1.0, square(10), false), QPointF(0, 1));
        // A wrong interior-point normal is corrected by the boundary test.
        QCOMPARE(sideLabelDirection(QPointF(5, 0), -t, 1.0, square(10), true), QPointF(0, -1));
        QCOMPARE(sideLabelDirection(QPointF(5, 0), t, 0.0, square(10), true), t);
        QCOMPARE(uprightTextAngle(135.0), 315.0);
        QCOMPARE(uprightTextAngle(-45.0), -45.0);
    }

    void distanceText_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("arc");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two") << 12.3456 << 2 << false << QStringLiteral("12.35");
        QTest::newRow("zero") << 12.3456 << 0 << false << QStringLiteral("12");
        QTest::newRow("three") << 7.5 << 3 << false << QStringLiteral("7.500");
        QTest::newRow("tiesToEven") << 2.5 << 0 << false << QStringLiteral("2");
        QTest::newRow("arc") << 3.14159 << 2 << true << QStringLiteral("⌒3.14");
        QTest::newRow("negativeDecimals") << 7.6 << -2 << false << QStringLiteral("8");
    }
    void distanceText()
    {
        QFETCH(double, length);
        QFETCH(int, decimals);
        QFETCH(bool, arc);
        QFETCH(QString, expected);
        QCOMPARE(sideDistanceText(length, decimals, arc), expected);
    }

    void angleHelpers()
    {
        // An arc from 350 to 10 degrees has its handle at 0 degrees.
        QVERIFY(near(angleHandlePoint(QPointF(1, 1), 2.0, 350.0, 10.0), QPointF(3, 1)));
        QCOMPARE(angleTextAngleDegrees(QPointF(0, 0), QPointF(1, 0), true), 0.0);
        QCOMPARE(angleTextAngleDegrees(QPointF(0, 0), QPointF(0, 0), false), 0.0);
        QCOMPARE(angleTextAngleDegrees(QPointF(0, 0), QPointF(1, 0), false), 90.0);
        QCOMPARE(angleTextAngleDegrees(QPointF(0, 0), QPointF(0, 1), false), 0.0);   // 180 folds to 0
        QCOMPARE(angleTextAngleDegrees(QPointF(0, 0), QPointF(-1, -1), false), -45.0); // −45
    }

    void smallTextRule_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("fontScale");
        QTest::newRow("fourPixels") << 1.0 << 4.0 << 0.5 << 8.0;
        QTest::newRow("twoPixels") << 0.5 << 4.0 << 0.25 << 16.0;
        QTest::newRow("large") << 1.0 << 20.0 << 1.0 << 20.0;
        QTest::newRow("zeroHeight") << 0.0 << 20.0 << 1.0 << 20.0;
    }
    void smallTextRule()
    {
        QFETCH(double, height);
        QFETCH(double, scale);
        QFETCH(double, factor);
        QFETCH(double, fontScale);
        const SmallTextScale s = smallTextScale(height, scale);
        QCOMPARE(s.factor, factor);
        QCOMPARE(s.fontScale, fontScale);
    }

    void centralStack()
    {
        // Three owner lines are one block of 3 × 1.3 × h.
        const CentralStackLayout a = centralStackLayout(QPointF(0, 0), {1.0, 1.0}, {3, 1}, 0.0, false, 1.0, 1.0);
        QCOMPARE(a.centre, QPointF(0, 0));
        QCOMPARE(a.offsets.size(), 2);
        QVERIFY(std::abs(a.offsets[0] - (5.2 / 2 - 3.9 / 2)) < 1e-12);
        QVERIFY(std::abs(a.offsets[1] - (a.offsets[0] - (3.9 + 1.3) / 2)) < 1e-12);
        // Rotation 90: gaps 1.3 times larger; rotation 80: not.
        const CentralStackLayout b = centralStackLayout(QPointF(0, 0), {1.0, 1.0}, {1, 1}, 90.0, false, 1.0, 1.0);
        const CentralStackLayout c = centralStackLayout(QPointF(0, 0), {1.0, 1.0}, {1, 1}, 80.0, false, 1.0, 1.0);
        QVERIFY(std::abs((b.offsets[0] - b.offsets[1]) - 1.3 * 1.3) < 1e-12);
        QVERIFY(std::abs((c.offsets[0] - c.offsets[1]) - 1.3) < 1e-12);
        // The centroid pushes the stack up by 0.3 name height + T/2 + size.
        const CentralStackLayout d = centralStackLayout(QPointF(0, 0), {1.0}, {1}, 0.0, true, 2.0, 0.01);
        QVERIFY(near(d.centre, QPointF(0, 0.6 + 0.65 + 0.05)));
    }

    void blockPieces()
    {
        QList<int> parents{1, 2, 2};
        QCOMPARE(unionFindRoot(parents, 0), 2);
        QCOMPARE(parents, (QList<int>{2, 2, 2}));
        const QRectF b(100, 200, 120, 60);
        QVERIFY(near(blockFrameMap(b, b.topLeft()), QPointF(-240, 120)));
        QVERIFY(near(blockFrameMap(b, b.bottomRight()), QPointF(240, -120)));
    }
};

QTEST_GUILESS_MAIN(TestLotLabelGeometry)
#include "tst_lotlabelgeometry.moc"
