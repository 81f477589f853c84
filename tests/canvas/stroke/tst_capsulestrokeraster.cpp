#include "canvas/stroke/capsulestrokeraster.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva::CapsuleStrokeRaster;

namespace {

struct Canvas
{
    QImage image;
    Target target;

    explicit Canvas(int w = 40, int h = 24, QRgb fill = 0)
        : image(w, h, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(fill);
        target.bind(reinterpret_cast<std::uint32_t*>(image.bits()), w, h, image.bytesPerLine() / 4);
    }
    int alpha(int x, int y) const { return qAlpha(image.pixel(x, y)); }
    bool stroke(const QList<QPointF>& pts, double width, EdgeProfile profile, bool closed = false,
                QRgb colour = 0xff000000)
    {
        return strokePolyline(target, pts.constData(), int(pts.size()), closed, width, colour, profile);
    }
};

} // namespace

class TestCapsuleStrokeRaster : public QObject
{
    Q_OBJECT

private slots:
    // Away from the ends a horizontal line of width 2 covers whole rows, or halves of rows when
    // its centre lies on a pixel centre; Feathered spreads 235 / 20 over the 3 × 3 kernel.
    void horizontalLineRows_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("profile");
        QTest::addColumn<QList<int>>("rows");      // rows 8..11
        QTest::newRow("onEdgeCrisp") << 10.0 << 0 << QList<int>{0, 255, 255, 0};
        QTest::newRow("onEdgeFeathered") << 10.0 << 1 << QList<int>{20, 235, 235, 20};
        QTest::newRow("onCentreCrisp") << 10.5 << 0 << QList<int>{0, 128, 255, 128};
    }
    void horizontalLineRows()
    {
        QFETCH(double, y);
        QFETCH(int, profile);
        QFETCH(QList<int>, rows);
        Canvas c;
        QVERIFY(c.stroke({QPointF(2, y), QPointF(38, y)}, 2.0, EdgeProfile(profile)));
        for (int x : {10, 20, 30})
            for (int i = 0; i < 4; ++i)
                QCOMPARE(c.alpha(x, 8 + i), rows[i]);
        QCOMPARE(c.alpha(20, 7), 0);
        QCOMPARE(c.alpha(20, 12), 0);
    }

    // A lone point of width 1.5 is a dot of radius ~0.69 px: the centre pixel full, its four
    // neighbours 0.194 covered (49), the diagonals untouched.
    void singlePointIsRoundDot()
    {
        Canvas c;
        QVERIFY(c.stroke({QPointF(10.5, 10.5)}, 1.5, EdgeProfile::Crisp));
        QCOMPARE(c.alpha(10, 10), 255);
        for (const QPoint& n : {QPoint(9, 10), QPoint(11, 10), QPoint(10, 9), QPoint(10, 11)})
            QCOMPARE(c.alpha(n.x(), n.y()), 49);
        for (const QPoint& d : {QPoint(9, 9), QPoint(11, 11), QPoint(9, 11), QPoint(11, 9)})
            QCOMPARE(c.alpha(d.x(), d.y()), 0);
    }

    // A point 0.04 px from the previous one (not the last) is dropped, so this is the dot again.
    void nearPointsCollapse()
    {
        Canvas dot, collapsed;
        QVERIFY(dot.stroke({QPointF(10.5, 10.5)}, 1.5, EdgeProfile::Crisp));
        QVERIFY(collapsed.stroke({QPointF(10.5, 10.5), QPointF(10.54, 10.5), QPointF(10.5, 10.5)}, 1.5,
                                 EdgeProfile::Crisp));
        QCOMPARE(collapsed.image, dot.image);
    }

    void nonFinitePointsDropped()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        Canvas plain, withNan;
        QVERIFY(plain.stroke({QPointF(3, 10.5), QPointF(30, 14.2)}, 1.6, EdgeProfile::Feathered));
        QVERIFY(withNan.stroke({QPointF(3, 10.5), QPointF(nan, 4), QPointF(12, std::numeric_limits<double>::infinity()),
                                QPointF(30, 14.2)},
                               1.6, EdgeProfile::Feathered));
        QCOMPARE(withNan.image, plain.image);
    }

    // A polyline that runs back over itself blends every pixel once: with a half-transparent
    // colour the doubled part is no darker than the single part.
    void doubledBackBlendsOnce_data()
    {
        QTest::addColumn<int>("profile");
        QTest::newRow("crisp") << 0;
        QTest::newRow("feathered") << 1;
    }
    void doubledBackBlendsOnce()
    {
        QFETCH(int, profile);
        Canvas c;
        const QRgb half = qPremultiply(qRgba(0, 0, 200, 128));
        QVERIFY(c.stroke({QPointF(4, 10), QPointF(34, 10), QPointF(14, 10)}, 2.0, EdgeProfile(profile), false, half));
        QCOMPARE(c.alpha(24, 9), c.alpha(8, 9));      // doubled vs single
        QCOMPARE(c.alpha(24, 10), c.alpha(8, 10));
        QVERIFY(c.alpha(24, 9) > 100 && c.alpha(24, 9) <= 128);
    }

    // The joint of an L is blended once too: no pixel of the corner is darker than the arms.
    void jointWithoutBead()
    {
        Canvas c;
        const QRgb half = qPremultiply(qRgba(200, 0, 0, 128));
        QVERIFY(c.stroke({QPointF(4, 4), QPointF(20, 4), QPointF(20, 20)}, 2.0, EdgeProfile::Crisp, false, half));
        int most = 0;
        for (int y = 0; y < c.image.height(); ++y)
            for (int x = 0; x < c.image.width(); ++x)
                most = std::max(most, c.alpha(x, y));
        QCOMPARE(most, 128);
    }

    void alphaZeroDrawsNothing()
    {
        Canvas c(40, 24, 0xff102030);
        const QImage before = c.image.copy();
        QVERIFY(c.stroke({QPointF(2, 10), QPointF(38, 10)}, 2.0, EdgeProfile::Crisp, false, 0x00ffffff));
        QCOMPARE(c.image, before);
    }

    void opaqueFullCoverageOverwrites()
    {
        Canvas c(40, 24, 0xff123456);
        QVERIFY(c.stroke({QPointF(2, 10), QPointF(38, 10)}, 2.0, EdgeProfile::Crisp, false, 0xffaabbcc));
        QCOMPARE(c.image.pixel(20, 9), 0xffaabbccu);
        QCOMPARE(c.image.pixel(20, 12), 0xff123456u);
    }

    void bandLimitsWrites_data()
    {
        QTest::addColumn<int>("profile");
        QTest::newRow("crisp") << 0;
        QTest::newRow("feathered") << 1;
    }
    void bandLimitsWrites()
    {
        QFETCH(int, profile);
        Canvas c;
        const QImage before = c.image.copy();
        c.target.band = {0, 15, 40, 24};  // below the stroke's reach
        QVERIFY(c.stroke({QPointF(2, 10), QPointF(38, 10)}, 2.0, EdgeProfile(profile)));
        QCOMPARE(c.image, before);
        c.target.band = {10, 0, 20, 24};   // a column strip of it
        QVERIFY(c.stroke({QPointF(2, 10), QPointF(38, 10)}, 2.0, EdgeProfile(profile)));
        QCOMPARE(c.alpha(9, 10), 0);
        QCOMPARE(c.alpha(20, 10), 0);
        QVERIFY(c.alpha(10, 10) > 200);
        QVERIFY(c.alpha(19, 10) > 200);
    }

    // A buffer that cannot be allocated is reported, draws nothing and leaves the target able
    // to draw the same line afterwards exactly as a fresh one would.
    void allocationFailureReported_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("failures");
        QTest::newRow("cellsCrisp") << 0 << 1;
        QTest::newRow("cellsFeathered") << 1 << 1;
        QTest::newRow("spreadFeathered") << 1 << 2;
    }
    void allocationFailureReported()
    {
        QFETCH(int, profile);
        QFETCH(int, failures);
        Canvas c, fresh;
        const QList<QPointF> line{QPointF(2, 3), QPointF(30, 17), QPointF(36, 4)};
        const QImage before = c.image.copy();
        if (failures == 2) {
            // The cell buffer already fits; only the spread buffer must be allocated.
            QVERIFY(c.target.reserveCells(100000));
            setForcedAllocationFailuresForTests(1);
        } else {
            setForcedAllocationFailuresForTests(failures);
        }
        QVERIFY(!c.stroke(line, 1.8, EdgeProfile(profile)));
        setForcedAllocationFailuresForTests(0);
        QCOMPARE(c.image, before);
        QVERIFY(c.stroke(line, 1.8, EdgeProfile(profile)));
        QVERIFY(fresh.stroke(line, 1.8, EdgeProfile(profile)));
        QCOMPARE(c.image, fresh.image);
    }

    // What strokeNeeds promises is enough: with exactly that reserved, nothing grows.
    void needsCoverAStroke()
    {
        Canvas c;
        const QList<QPointF> line{QPointF(1, 1), QPointF(1.02, 1.01), QPointF(39, 22), QPointF(5, 20)};
        const Needs n = strokeNeeds(c.target, line.constData(), int(line.size()), 2.25, EdgeProfile::Feathered);
        QVERIFY(n.cells > 0 && n.touched > 0 && n.touched <= n.cells);
        QVERIFY(c.target.reserveCells(n.cells));
        QVERIFY(c.target.reserveSpread(n.cells));
        c.target.touched.reserve(n.touched);
        const std::size_t cells = c.target.cellCapacity, touched = c.target.touched.capacity();
        QVERIFY(c.stroke(line, 2.25, EdgeProfile::Feathered, true));
        QCOMPARE(c.target.cellCapacity, cells);
        QCOMPARE(c.target.touched.capacity(), touched);
    }

    void releaseScratchKeepsBinding()
    {
        Canvas c;
        QVERIFY(c.stroke({QPointF(2, 10), QPointF(38, 10)}, 2.0, EdgeProfile::Feathered));
        QVERIFY(c.target.cellCapacity > 0 && c.target.spreadCapacity > 0);
        c.target.releaseScratch();
        QCOMPARE(c.target.cellCapacity, std::size_t(0));
        QCOMPARE(c.target.spreadCapacity, std::size_t(0));
        QCOMPARE(c.target.touched.capacity(), std::size_t(0));
        QVERIFY(c.target.bound());
    }
};

QTEST_APPLESS_MAIN(TestCapsuleStrokeRaster)
#include "tst_capsulestrokeraster.moc"
