#include "canvas/drawingcanvas.h"
#include "canvas/terrain/terraintinedges.h"
#include "model/maps/terrain/terraintinsurface.h"

#include <QApplication>
#include <QTest>

using namespace Corva;

namespace {

// Two triangles sharing the edge 1–2, an unused vertex 4 and a triangle with a bad index.
TerrainTinSurface square()
{
    TerrainTinSurface tin;
    tin.vertices = {Vec3{0, 0, 0}, Vec3{100, 0, 0}, Vec3{0, 100, 0}, Vec3{100, 100, 0}, Vec3{50, 50.5, 0}};
    tin.triangles = {TerrainTinTriangle{0, 1, 2}, TerrainTinTriangle{1, 3, 2}, TerrainTinTriangle{0, 1, 9}};
    return tin;
}

} // namespace

class TestTerrainTin : public QObject
{
    Q_OBJECT

private slots:
    void uniqueEdges()
    {
        const QList<std::uint64_t> edges = buildTinUniqueEdges(square());
        QCOMPARE(edges.size(), 5);
        QVERIFY(edges.contains((std::uint64_t(1) << 32) | 2));
        QVERIFY(std::is_sorted(edges.begin(), edges.end()));
    }

    void closestEdge()
    {
        const TerrainTinSurface tin = square();
        const TinEdgeHit hit = closestTinEdge(tin, QPointF(49, 49), 5);
        QCOMPARE(hit.vertexA, 1);  // the shared edge as the first triangle offers it: 1 → 2
        QCOMPARE(hit.vertexB, 2);
        QVERIFY(std::abs(hit.distance - std::sqrt(2.0)) < 1e-9);
        // Beyond every edge's grown box nothing is found.
        QCOMPARE(closestTinEdge(tin, QPointF(300, 300), 5).vertexA, -1);
    }

    void closestVertex()
    {
        const TerrainTinSurface tin = square();
        double d = 0;
        // Vertex 4 (50, 50.5) is used by no triangle: the nearest used vertex wins.
        QVERIFY(closestTinVertex(tin, QPointF(50, 50.4), &d) != 4);
        QCOMPARE(closestTinVertex(tin, QPointF(99, 1), &d), 1);
        QVERIFY(std::abs(d - std::sqrt(2.0)) < 1e-9);
        TerrainTinSurface empty;
        QCOMPARE(closestTinVertex(empty, QPointF(0, 0), &d), -1);
        QCOMPARE(d, 1e18);
    }

    void tinPass()
    {
        TerrainTinSurface tin = square();
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        TerrainContourStyle style;
        style.tin_color = QColor(200, 0, 0);
        style.tin_width = 2.0;
        canvas.setTerrainContourStyle(style);
        canvas.setTerrainTinSurface(&tin);
        canvas.setViewState(QPointF(50, 50), 2.0);
        QImage image = canvas.renderSceneImage();
        // The edge 0–1 runs along y = 0: screen row 150 + 50 × 2 = 250.
        QVERIFY(image.pixelColor(200, 250).red() > 150 && image.pixelColor(200, 250).green() < 100);
        QCOMPARE(canvas.findClosestTinVertex(QPointF(1, 1)), 0);
        tin.is_visible = false;
        image = canvas.renderSceneImage();
        QCOMPARE(image.pixelColor(200, 250), canvas.backgroundColor());
        QCOMPARE(canvas.findClosestTinEdge(QPointF(1, 1)).vertexA, -1);
    }

    void gridSpacing_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("spacing");
        QTest::newRow("fine") << 1.0 << 50.0;
        QTest::newRow("coarse") << 0.1 << 250.0;
        QTest::newRow("none") << 0.01 << 0.0;
    }
    void gridSpacing()
    {
        QFETCH(double, scale);
        QFETCH(double, spacing);
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setViewState(QPointF(0, 0), scale);
        QVERIFY(std::abs(canvas.currentGridWorldSpacing() - spacing) < 1e-9);
    }

    void gridDrawsAxes()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setViewState(QPointF(0, 0), 1.0);
        QImage image = canvas.renderSceneImage();
        QCOMPARE(image.pixelColor(200, 20), canvas.backgroundColor());
        canvas.setShowGrid(true);
        image = canvas.renderSceneImage();
        const QColor axis = image.pixelColor(200, 20);  // the world y axis, antialiased
        QVERIFY(axis.green() > axis.red() + 40 && axis.green() > axis.blue() + 40);
    }
};

QTEST_MAIN(TestTerrainTin)
#include "tst_terraintin.moc"
