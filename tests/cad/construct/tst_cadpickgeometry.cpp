#include "cad/construct/cadfactory.h"
#include "cad/construct/cadpick.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva;

class TestCadPickGeometry : public QObject
{
    Q_OBJECT

private slots:
    void splineCounts_data()
    {
        QTest::addColumn<QList<QPointF>>("controls");
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << QList<QPointF>{} << 16 << 0;
        QTest::newRow("one") << QList<QPointF>{{1, 1}} << 16 << 0;
        QTest::newRow("two") << QList<QPointF>{{0, 0}, {5, 5}} << 16 << 2;
        QTest::newRow("three") << QList<QPointF>{{0, 0}, {10, 10}, {20, 0}} << 16 << 33;
        QTest::newRow("five") << QList<QPointF>{{0, 0}, {1, 3}, {2, 0}, {3, 3}, {4, 0}} << 16 << 65;
        QTest::newRow("oneSegment") << QList<QPointF>{{0, 0}, {1, 3}, {2, 0}} << 1 << 3;
        QTest::newRow("zeroSegmentsAsOne") << QList<QPointF>{{0, 0}, {1, 3}, {2, 0}} << 0 << 3;
    }
    void splineCounts()
    {
        QFETCH(QList<QPointF>, controls);
        QFETCH(int, segments);
        QFETCH(int, count);
        const QList<QPointF> points = CadFactory::splinePolylineFromControlPoints(controls, segments);
        QCOMPARE(points.size(), count);
        if (count == 0)
            return;
        QCOMPARE(points.front(), controls.front());
        QCOMPARE(points.back(), controls.back());
        // Every control point is on the curve, at the end of its span.
        const int k = controls.size() == 2 ? 1 : std::max(1, segments);
        for (qsizetype i = 0; i < controls.size(); ++i)
            QCOMPARE(points.at(i * k), controls.at(i));
    }

    void splineShape()
    {
        // Uniform Catmull-Rom through (0,0), (10,10), (20,0): at u = 1/2 of the first span the
        // outer neighbour is (0,0) itself, D = (20,0): ½(2B + (C−A)/2 + (2A−5B+4C−D)/4 + (−A+3B−3C+D)/8).
        const QList<QPointF> points =
            CadFactory::splinePolylineFromControlPoints({{0, 0}, {10, 10}, {20, 0}}, 2);
        QCOMPARE(points.size(), 5);
        QVERIFY(std::abs(points.at(1).x() - 4.375) < 1e-12);
        QVERIFY(std::abs(points.at(1).y() - 5.625) < 1e-12);
        // Symmetric about the middle control point.
        QVERIFY(std::abs(points.at(3).x() - 15.625) < 1e-12);
        QVERIFY(std::abs(points.at(3).y() - 5.625) < 1e-12);
    }

    void ellipseSegments_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("sweep");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("segments");
        QTest::addColumn<bool>("closed");
        QTest::newRow("tinyAtSmallZoom") << 0.001 << 2 * M_PI << 0.01 << 8 << true;
        QTest::newRow("hugeAtLargeZoom") << 1e6 << 2 * M_PI << 1e3 << 65536 << true;
        QTest::newRow("almostFull") << 1.0 << 2 * M_PI - 1e-8 << 0.01 << 8 << false;
        // Radius 100 px: h = acos(1 − 0.0003), 2h ≈ 0.049 rad, a quarter needs ceil(π/2 / 2h).
        QTest::newRow("quarterAt100px") << 1.0 << M_PI / 2 << 100.0
                                        << int(std::ceil((M_PI / 2) / (2 * std::acos(1 - 0.0003)))) << false;
        QTest::newRow("manyTurns") << 1.0 << 1e12 << 1.0 << 65536 << true;
    }
    void ellipseSegments()
    {
        QFETCH(double, a);
        QFETCH(double, sweep);
        QFETCH(double, scale);
        QFETCH(int, segments);
        QFETCH(bool, closed);
        const QPainterPath path = CadPick::ellipsePath({3, 4}, a, a / 2, 0.0, sweep, 0.0, scale);
        // Closing adds a last line back to the start only when the end is not already there.
        const int count = path.elementCount();
        QVERIFY2(count == segments + 1 || (closed && count == segments + 2), qPrintable(QString::number(count)));
        const QPointF first(path.elementAt(0));
        const QPointF last(path.elementAt(count - 1));
        QCOMPARE(first == last, closed);
    }

    void ellipseRotation()
    {
        // Start at parameter 0 on the first axis, rotated a quarter turn: straight up from the centre.
        const QPainterPath path = CadPick::ellipsePath({10, 20}, 4, 1, 0.0, M_PI, M_PI / 2, 1.0);
        QVERIFY(std::abs(path.elementAt(0).x - 10) < 1e-12);
        QVERIFY(std::abs(path.elementAt(0).y - 24) < 1e-12);
        const QPointF last(path.elementAt(path.elementCount() - 1));
        QVERIFY(std::abs(last.x() - 10) < 1e-9);
        QVERIFY(std::abs(last.y() - 16) < 1e-9);
    }

    void distances_data()
    {
        QTest::addColumn<QPainterPath>("path");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("tolerance");
        QPainterPath circle;
        circle.addEllipse(QPointF(0, 0), 1, 1);
        // Qt flattens the Bézier circle in chords; at eight times the scale they stray ~2 %.
        QTest::newRow("circleCentre") << circle << QPointF(0, 0) << 1.0 << 0.03;
        QTest::newRow("circleOutside") << circle << QPointF(3, 0) << 2.0 << 1e-9;
        QPainterPath segment;
        segment.moveTo(0, 0);
        segment.lineTo(10, 0);
        QTest::newRow("segmentInside") << segment << QPointF(4, 3) << 3.0 << 1e-12;
        QTest::newRow("segmentBeyondEnd") << segment << QPointF(13, 4) << 5.0 << 1e-12;
        QTest::newRow("ellipseCentre") << CadPick::ellipsePath({0, 0}, 2, 1, 0, 2 * M_PI, 0, 100)
                                       << QPointF(0, 0) << 1.0 << 3e-4; // 0.03 px at 100 px per unit
    }
    void distances()
    {
        QFETCH(QPainterPath, path);
        QFETCH(QPointF, point);
        QFETCH(double, distance);
        QFETCH(double, tolerance);
        const double d = CadPick::pathDistance(path, point);
        QVERIFY2(std::abs(d - distance) <= tolerance, qPrintable(QString::number(d, 'g', 17)));
    }

    void nonFiniteEllipseIsEmpty_data()
    {
        QTest::addColumn<double>("sweep");
        QTest::addColumn<double>("scale");
        QTest::newRow("infiniteSweep") << std::numeric_limits<double>::infinity() << 1.0;
        QTest::newRow("nanSweep") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("nanScale") << 1.0 << std::numeric_limits<double>::quiet_NaN();
    }
    void nonFiniteEllipseIsEmpty()
    {
        QFETCH(double, sweep);
        QFETCH(double, scale);
        QVERIFY(CadPick::ellipsePath({0, 0}, 1, 1, 0, sweep, 0, scale).isEmpty());
    }

    void emptyPathIsInfinitelyFar()
    {
        QVERIFY(std::isinf(CadPick::pathDistance(QPainterPath(), QPointF(0, 0))));
    }
};

QTEST_GUILESS_MAIN(TestCadPickGeometry)
#include "tst_cadpickgeometry.moc"
