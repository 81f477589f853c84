#include "canvas/entities/cadlinetypepaint.h"
#include "canvas/entities/cadprecisecurve.h"
#include "canvas/entities/canvaspolylinelod.h"
#include "model/entities/linedata.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace Corva;

namespace {

int cubicCount(const QPainterPath& p)
{
    int n = 0;
    for (int i = 0; i < p.elementCount(); ++i)
        n += p.elementAt(i).type == QPainterPath::CurveToElement;
    return n;
}

int lineCount(const QPainterPath& p)
{
    int n = 0;
    for (int i = 0; i < p.elementCount(); ++i)
        n += p.elementAt(i).type == QPainterPath::LineToElement;
    return n;
}

bool closeTo(const QPointF& a, const QPointF& b, double tol = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tol && std::abs(a.y() - b.y()) <= tol;
}

QPointF lastPoint(const QPainterPath& p)
{
    const QPainterPath::Element e = p.elementAt(p.elementCount() - 1);
    return {e.x, e.y};
}

} // namespace

class TestCadPreciseCurve : public QObject
{
    Q_OBJECT
private slots:
    void circlePieceCount_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("pieces");
        QTest::newRow("r10") << 10.0 << 4;
        QTest::newRow("r100") << 100.0 << 5;
        QTest::newRow("r1000") << 1000.0 << 7;
        QTest::newRow("r10000") << 10000.0 << 10;
    }
    void circlePieceCount()
    {
        QFETCH(double, radius);
        QFETCH(int, pieces);
        const QPainterPath p = CadPreciseCurve::ellipse(QPointF(0, 0), radius, radius, 1.0, QRectF(), 0.0, false);
        QCOMPARE(cubicCount(p), pieces);
        // The outline is accurate to well below the 0.02 px budget at the piece midpoints.
        for (double t = 0.05; t < 1.0; t += 0.1) {
            const QPointF q = p.pointAtPercent(t);
            QVERIFY(std::abs(std::hypot(q.x(), q.y()) - radius) < 0.03);
        }
    }

    void refusedSweepsLeaveThePath_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("sweep");
        QTest::addColumn<double>("scale");
        QTest::newRow("zeroRadius") << 0.0 << 1.0 << 1.0;
        QTest::newRow("zeroSweep") << 10.0 << 0.0 << 1.0;
        QTest::newRow("infiniteSweep") << 10.0 << std::numeric_limits<double>::infinity() << 1.0;
        QTest::newRow("zeroScale") << 10.0 << 1.0 << 0.0;
        QTest::newRow("nanRadius") << std::nan("") << 1.0 << 1.0;
    }
    void refusedSweepsLeaveThePath()
    {
        QFETCH(double, radius);
        QFETCH(double, sweep);
        QFETCH(double, scale);
        QPainterPath p;
        p.moveTo(1, 2);
        p.lineTo(3, 4);
        const QPainterPath before = p;
        QVERIFY(!CadPreciseCurve::appendSweep(p, QPointF(0, 0), radius, radius, 0.0, sweep, scale));
        QCOMPARE(p, before);
    }

    void sweepHonoursExactEndsAndDirection()
    {
        QPainterPath p;
        // Quarter turn counter-clockwise on screen: from east to north (screen y up is negative).
        QVERIFY(CadPreciseCurve::appendSweep(p, QPointF(0, 0), 10, 10, 0.0, std::numbers::pi / 2, 1.0));
        QVERIFY(closeTo(QPointF(p.elementAt(0).x, p.elementAt(0).y), QPointF(10, 0)));
        QVERIFY(closeTo(lastPoint(p), QPointF(0, -10)));
        QPainterPath q;
        QVERIFY(CadPreciseCurve::appendSweep(q, QPointF(0, 0), 10, 10, 0.0, std::numbers::pi / 2, 1.0,
                                             QPointF(10.001, 0), QPointF(0.002, -10)));
        QVERIFY(closeTo(lastPoint(q), QPointF(0.002, -10), 1e-12));
    }

    void deepZoomCircleIsChordedOnScreenOnly()
    {
        const double R = 1e7;
        const QPointF centre(500, R + 300); // top of the circle crosses the screen at y = 300
        const QRectF clip(-256, -256, 1000 + 512, 800 + 512);
        const QPainterPath p = CadPreciseCurve::ellipse(centre, R, R, 1.0, clip, 0.0, false);
        QVERIFY(!p.isEmpty());
        QVERIFY(lineCount(p) > 0);
        QVERIFY(cubicCount(p) > 0);
        // Every chord that lies on screen has a sagitta of at most 0.05 px.
        QPointF prev(p.elementAt(0).x, p.elementAt(0).y);
        for (int i = 1; i < p.elementCount(); ++i) {
            const QPainterPath::Element e = p.elementAt(i);
            const QPointF cur(e.x, e.y);
            if (e.type == QPainterPath::LineToElement && clip.contains(cur) && clip.contains(prev)) {
                const double c = std::hypot(cur.x() - prev.x(), cur.y() - prev.y());
                QVERIFY(c * c / (8 * R) <= 0.05 + 1e-9);
            }
            prev = cur;
        }
    }

    void ellipseArcOfEntity_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<bool>("full");
        QTest::newRow("wrapsThroughZero") << 350.0 << 10.0 << false;
        QTest::newRow("equalAnglesFull") << 10.0 << 10.0 << true;
        QTest::newRow("wholeTurnFull") << 0.0 << 360.0 << true;
    }
    void ellipseArcOfEntity()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(bool, full);
        LineData l;
        l.entity_type = QStringLiteral("ELLIPSE");
        l.major_axis_x = 1.0;
        l.start_angle = start;
        l.end_angle = end;
        const QPainterPath p = canvasEllipseArcScreenPath(l, QPointF(0, 0), 100, 50, QRectF(-500, -500, 1000, 1000));
        QVERIFY(!p.isEmpty());
        if (full) {
            QVERIFY(std::abs(p.boundingRect().width() - 200) < 0.5);
            QVERIFY(std::abs(p.boundingRect().height() - 100) < 0.5);
        } else {
            // 20 degrees around the east end: world 350° lies below on screen, 10° above.
            QVERIFY(p.boundingRect().left() > 90);
            QVERIFY(closeTo(p.pointAtPercent(0), QPointF(100 * std::cos(0.1745329), 50 * std::sin(0.1745329)), 0.1));
            QVERIFY(closeTo(p.pointAtPercent(1), QPointF(100 * std::cos(0.1745329), -50 * std::sin(0.1745329)), 0.1));
        }
    }

    void preciseArcWrapsEndAngle()
    {
        const QPainterPath p = preciseArcScreenPath(QPointF(0, 0), 100, 100, 350, 10, QRectF());
        QVERIFY(closeTo(p.pointAtPercent(0), QPointF(98.4807753, 17.3648178), 1e-4));
        QVERIFY(closeTo(lastPoint(p), QPointF(98.4807753, -17.3648178), 1e-4));
        QVERIFY(preciseArcScreenPath(QPointF(0, 0), 0, 100, 0, 90, QRectF()).isEmpty());
        QVERIFY(preciseArcScreenPath(QPointF(0, 0), 10, 10, 0, std::nan(""), QRectF()).isEmpty());
    }

    void polylineLod()
    {
        QList<QPointF> line;
        for (int i = 0; i < 1000; ++i)
            line.append(QPointF(i, 2.0 * i));
        QCOMPARE(CanvasPolylineLod::keptIndices(line, false, 0.1), (QList<int>{0, 999}));
        QCOMPARE(CanvasPolylineLod::path(line, false, 0.1).elementCount(), 2);
        // A closed ring that reduces to two points keeps all of them.
        const QList<QPointF> flat{{0, 0}, {1, 0.001}, {2, 0}, {3, 0.001}, {4, 0}};
        QCOMPARE(CanvasPolylineLod::keptIndices(flat, true, 0.1).size(), 5);
        // Equal largest distances: the lower index is the split point.
        const QList<QPointF> twin{{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}};
        const QList<int> kept = CanvasPolylineLod::keptIndices(twin, false, 0.9);
        QCOMPARE(kept, (QList<int>{0, 1, 4}));
        const QList<QPointF> peaks{{0, 0}, {1, 5}, {2, 0}, {3, 5}, {4, 0}};
        const QList<int> all = CanvasPolylineLod::keptIndices(peaks, false, 0.5);
        QCOMPARE(all, (QList<int>{0, 1, 2, 3, 4}));
        QVERIFY(CanvasPolylineLod::path({}, false, 1).isEmpty());
    }

    void bulgeChainScreenPath()
    {
        CanvasViewTransform view;
        view.resize(QSizeF(400, 400));
        view.setViewState(QPointF(0, 0), 10.0);
        // Bulge 1: a semicircle from (−5, 0) to (5, 0), counter-clockwise, so below the chord.
        QList<Vertex> chain(2);
        chain[0].pos = Vec3{-5, 0, 0};
        chain[0].bulge = 1.0;
        chain[1].pos = Vec3{5, 0, 0};
        const QPainterPath p = buildScreenPathFromVertices(chain, false, view);
        QVERIFY(cubicCount(p) >= 2);
        const QPointF mid = p.pointAtPercent(0.5);
        QVERIFY(closeTo(mid, view.worldToScreen(QPointF(0, -5)), 0.05));
        // A bulge of 1e-11 is a straight side.
        chain[0].bulge = 1e-11;
        const QPainterPath s = buildScreenPathFromVertices(chain, false, view);
        QCOMPARE(lineCount(s), 1);
        QCOMPARE(cubicCount(s), 0);
        QVERIFY(buildScreenPathFromVertices({}, false, view).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCadPreciseCurve)
#include "tst_cadprecisecurve.moc"
