#include "canvas/canvasgeometry.h"
#include "model/entities/linedata.h"
#include "model/entities/textdata.h"
#include "model/lot/lot.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva;

namespace {

Vertex vx(double x, double y, double bulge = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, 0.0};
    v.bulge = bulge;
    return v;
}

} // namespace

class TestCanvasGeometry : public QObject
{
    Q_OBJECT

private slots:
    void halfCircleSideSampledToTolerance_data()
    {
        QTest::addColumn<int>("maxSegments");
        QTest::addColumn<int>("arcPoints");
        QTest::newRow("tolerance") << 1024 << 36; // ceil(π / (2·acos(0.999)))
        QTest::newRow("capped") << 16 << 16;
    }
    void halfCircleSideSampledToTolerance()
    {
        QFETCH(int, maxSegments);
        QFETCH(int, arcPoints);
        // Square of side 20; the bottom side is a half circle of radius 10.
        const QList<Vertex> ring{vx(0, 0, 1.0), vx(20, 0), vx(20, 20), vx(0, 20)};
        const QList<QPointF> pts = sampledWorldPathPoints(ring, true, 0.01, maxSegments);
        QCOMPARE(pts.size(), 1 + arcPoints + 3 - 1 + 1 - 1); // start, arc, two corners, back to start dropped
        // Counter-clockwise from (0,0) to (20,0): the bulge goes below the chord.
        double minY = 0;
        for (const QPointF& p : pts)
            minY = std::min(minY, p.y());
        QVERIFY(std::abs(minY + 10) < 0.02);
    }

    void closedChainLosesRepeatedFirstPoint()
    {
        const QList<Vertex> ring{vx(0, 0), vx(1, 0), vx(1, 1), vx(0, 0)};
        QCOMPARE(sampledWorldPathPoints(ring, true).size(), 3);
        QCOMPARE(sampledWorldPathPoints(ring, false).size(), 4);
        QVERIFY(sampledWorldPathPoints({}, true).isEmpty());
    }

    void boundsIncludeArcExtremes()
    {
        // From (−1,0) to (1,0) clockwise through the top.
        const QRectF b = vertexChainWorldBounds({vx(-1, 0, -1.0), vx(1, 0)}, false);
        QVERIFY(std::abs(b.bottom() - 1.0) < 1e-12); // QRectF bottom = max y
        QVERIFY(std::abs(b.top()) < 1e-12);
        QVERIFY(vertexChainWorldBounds({}, true).isNull());
    }

    void centroid()
    {
        QCOMPARE(polygonCentroidPoint({vx(0, 0), vx(1, 1), vx(2, 2)}), QPointF(1, 1)); // collinear: mean
        const QPointF c = polygonCentroidPoint({vx(500000, 8600000), vx(500010, 8600000),
                                                vx(500010, 8600010), vx(500000, 8600010)});
        QVERIFY(std::abs(c.x() - 500005) < 1e-9);
        QVERIFY(std::abs(c.y() - 8600005) < 1e-9);
        QCOMPARE(polygonCentroidPoint({}), QPointF());
    }

    void pointInPolygon_data()
    {
        QTest::addColumn<QPointF>("p");
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<bool>("boundaryFalse");
        QTest::newRow("inside") << QPointF(5, 5) << true << true;
        QTest::newRow("onEdge") << QPointF(10, 5) << true << false;
        QTest::newRow("outside") << QPointF(11, 5) << false << false;
    }
    void pointInPolygon()
    {
        QFETCH(QPointF, p);
        QFETCH(bool, inclusive);
        QFETCH(bool, boundaryFalse);
        const QList<Vertex> ring{vx(0, 0), vx(10, 0), vx(10, 10), vx(0, 10)};
        QCOMPARE(pointInPolygonInclusive(p, ring), inclusive);
        const QList<QPointF> pts{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        QCOMPARE(pointInPolygonPoints(p, pts, false), boundaryFalse);
        QCOMPARE(pointInPolygonPoints(p, pts, true), inclusive);
    }

    void pointInBulgedPolygonFollowsArc()
    {
        // The bottom side bulges down to y = −5; (5, −4) lies inside the arc.
        const QList<Vertex> ring{vx(0, 0, 1.0), vx(10, 0), vx(10, 10), vx(0, 10)};
        QVERIFY(pointInPolygonInclusive(QPointF(5, -4), ring));
        QVERIFY(!pointInPolygonInclusive(QPointF(5, -6), ring));
    }

    void arcPolyline()
    {
        const QList<QPointF> pts = canvasArcPolyline(QPointF(0, 0), 1.0, 350, 10, 2);
        QCOMPARE(pts.size(), 7); // ceil(20/360·96) = 6 segments
        QCOMPARE(canvasArcPolyline(QPointF(0, 0), 1.0, 350, 10, 12).size(), 13);
        QCOMPARE(canvasArcPolyline(QPointF(0, 0), 1.0, 30, 30, 1).size(), 97); // full turn
        QVERIFY(canvasArcPolyline(QPointF(0, 0), 0.0, 0, 90, 4).isEmpty());
    }

    void sweepContainsAngle()
    {
        QVERIFY(canvasArcSweepContainsAngle(0, M_PI / 2, M_PI / 4));
        QVERIFY(!canvasArcSweepContainsAngle(0, M_PI / 2, M_PI));
        QVERIFY(canvasArcSweepContainsAngle(0, -M_PI / 2, -M_PI / 4));
        QVERIFY(canvasArcSweepContainsAngle(0, 7.0, 3.0));
    }

    void smallShapes()
    {
        QCOMPARE(ellipsePolygonFromCenterAndAxes(QPointF(), 2, 1, 0).size(), 64);
        QVERIFY(ellipsePolygonFromCenterAndAxes(QPointF(), 2, 0, 0).isEmpty());
        const QList<QPointF> sq = squarePolygonFromDiagonal(QPointF(0, 0), QPointF(-3, 1));
        QCOMPARE(sq, (QList<QPointF>{{0, 0}, {-3, 0}, {-3, 3}, {0, 3}}));
        QCOMPARE(closestPointOnSegment(QPointF(5, 5), QPointF(0, 0), QPointF(10, 0)), QPointF(5, 0));
        QCOMPARE(closestPointOnSegment(QPointF(-5, 5), QPointF(0, 0), QPointF(10, 0)), QPointF(0, 0));
    }

    void closedBasePolyline()
    {
        LineData line;
        line.geometry_type = QStringLiteral("polyline");
        line.vertices = {vx(0, 0), vx(1, 0), vx(1, 1), vx(0, 0)};
        QVERIFY(isClosedBasePolyline(line));
        line.vertices.removeAt(2);
        QVERIFY(!isClosedBasePolyline(line)); // needs more than three vertices
    }

    void previewsCopy()
    {
        const QList<Vertex> chain{vx(0, 0), vx(1, 0)};
        QCOMPARE(verticesWithPreview(chain, 1, QPointF(5, 5))[1].pos.x, 5.0);
        QCOMPARE(verticesWithPreview(chain, 2, QPointF(5, 5))[1].pos.x, 1.0);
        QCOMPARE(translatedVertices(chain, QPointF(2, 3))[0].pos.y, 3.0);
    }

    void textAndColourRules()
    {
        QCOMPARE(adaptBlackWhiteForBg(QColor(10, 10, 10), true), QColor(255, 255, 255));
        QCOMPARE(adaptBlackWhiteForBg(QColor(250, 250, 250), false), QColor(0, 0, 0));
        QCOMPARE(adaptBlackWhiteForBg(QColor(250, 250, 250), true), QColor(250, 250, 250));
        QCOMPARE(normalizedCadTextAlignment(QStringLiteral(" Center ")), QStringLiteral("center"));
        QCOMPARE(normalizedCadTextAlignment(QStringLiteral("centre")), QStringLiteral("left"));
        QCOMPARE(cadTextZoom(0.5, 4), 0.25);
        QCOMPARE(cadTextZoom(1, 10), 1.0);
        QCOMPARE(cadTextZoom(std::numeric_limits<double>::quiet_NaN(), 10), 1.0);
        QCOMPARE(joinLabelPrefix(QStringLiteral("  "), QStringLiteral("12")), QStringLiteral("12"));
        QCOMPARE(joinLabelPrefix(QStringLiteral(" A= "), QStringLiteral("12")), QStringLiteral("A= 12"));
        QCOMPARE(resolvedLayerStrokeWidth(0.01, 0.35), 0.35);
        QCOMPARE(resolvedLayerStrokeWidth(0.01, 0.01), 0.25);
        QCOMPARE(resolvedLayerStrokeWidth(0.5, 0.35), 0.5);

        Lot lot;
        QCOMPARE(formatLotCenterName(lot, 4), QStringLiteral("Lote 5"));
        lot.display_name = QStringLiteral("  Lote A ");
        QCOMPARE(formatLotCenterName(lot, 4), QStringLiteral("Lote A"));

        // ACI 7 is white in the table: drawn black on the light theme.
        QCOMPARE(resolveVisibleDxfTextColor(-1, 7, false), QColor(0, 0, 0));
        QCOMPARE(resolveVisibleDxfTextColor(-1, 0, false), QColor(60, 60, 60)); // by block
        QCOMPARE(resolveVisibleDxfTextColor(-1, 256, true), QColor(220, 220, 180)); // by layer
        QCOMPARE(resolveVisibleDxfTextColor(0x102030, 1, true), QColor(0x10, 0x20, 0x30));
        QCOMPARE(resolveVisibleDxfTextColor(0x000000, 1, true), QColor(220, 220, 180));
        QCOMPARE(resolveVisibleDxfTextColor(-1, 1, false), QColor(255, 0, 0));

        TextData t;
        QCOMPARE(resolveProjectTextColor(t, true, QColor()), QColor(235, 235, 235));
        QCOMPARE(resolveProjectTextColor(t, false, QColor()), QColor(50, 50, 50));
        t.color_hex = QStringLiteral("#000000");
        QCOMPARE(resolveProjectTextColor(t, true, QColor()), QColor(255, 255, 255));
        t.source_type = QStringLiteral("ROAD_CROSS_SECTION");
        QCOMPARE(resolveProjectTextColor(t, true, QColor()), QColor(0, 0, 0));
    }
};

QTEST_GUILESS_MAIN(TestCanvasGeometry)
#include "tst_canvasgeometry.moc"
