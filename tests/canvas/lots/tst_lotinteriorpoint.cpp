#include "canvas/lots/lotinteriorpoint.h"
#include "canvas/canvasgeometry.h"

#include <QTest>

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

} // namespace

class TestLotInteriorPoint : public QObject
{
    Q_OBJECT

private slots:
    void cases_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("empty") << QList<QPointF>{} << QPointF(0, 0);
        QTest::newRow("twoVerticesMean") << QList<QPointF>{{0, 0}, {4, 2}} << QPointF(2, 1);
        QTest::newRow("squareCentroid") << QList<QPointF>{{0, 0}, {10, 0}, {10, 10}, {0, 10}} << QPointF(5, 5);
        // All vertices on one horizontal line: no probe succeeds, the mean is returned.
        QTest::newRow("collinearMean") << QList<QPointF>{{0, 0}, {3, 0}, {9, 0}} << QPointF(4, 0);
        QTest::newRow("onePointRepeated") << QList<QPointF>{{2, 3}, {2, 3}, {2, 3}} << QPointF(2, 3);
    }
    void cases()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(QPointF, expected);
        const QPointF p = safeInteriorPoint(ring(points));
        QVERIFY2(std::abs(p.x() - expected.x()) < 1e-9 && std::abs(p.y() - expected.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }

    // A U whose centroid falls in the notch: the scanline probe finds a point inside an arm.
    void uShapeUsesScanline()
    {
        const QList<Vertex> u = ring({{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 4}, {10, 4}, {10, 20}, {0, 20}});
        const QPointF c = polygonCentroidPoint(u);
        QVERIFY(!pointInPolygonInclusive(c, u));
        const QPointF p = safeInteriorPoint(u);
        QVERIFY(pointInPolygonInclusive(p, u));
        QVERIFY(p != c);
    }

    // Two arms: the wider one holds the point; equal arms: the one nearer the centroid's x.
    void scanlinePicksWidestThenNearest()
    {
        const QPointF wide = safeInteriorPoint(ring({{0, 0}, {30, 0}, {30, 20}, {26, 20}, {26, 4}, {10, 4}, {10, 20}, {0, 20}}));
        QVERIFY(wide.x() < 10.0);
        const QPointF lifted = safeInteriorPoint(ring({{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 4}, {10, 4}, {10, 20}, {0, 20}}));
        QVERIFY(lifted.x() < 10.0 || lifted.x() > 20.0);
    }
};

QTEST_GUILESS_MAIN(TestLotInteriorPoint)
#include "tst_lotinteriorpoint.moc"
