#include "canvas/drawingcanvas.h"
#include "canvas/terrain/polylinesimplify.h"
#include "canvas/terrain/terraincontourlabels.h"
#include "canvas/terrain/terraincontourrendercache.h"
#include "model/maps/terrain/terraincontourset.h"

#include <QApplication>
#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

TerrainContourLine lineOf(const QList<QPointF>& points, double elevation, bool major)
{
    TerrainContourLine l;
    l.points = points;
    l.elevation = elevation;
    l.major = major;
    return l;
}

QList<QPointF> straight(QPointF from, QPointF step, int count)
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(from + step * i);
    return points;
}

} // namespace

class TestTerrainContours : public QObject
{
    Q_OBJECT

private slots:
    void simplification_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<int>("kept");
        QTest::newRow("noiseBelowTolerance") << QList<QPointF>{{0, 0}, {1, 0.01}, {2, -0.01}, {3, 0.02}, {4, 0}} << 0.1 << 2;
        QTest::newRow("cornerKept") << QList<QPointF>{{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}} << 0.1 << 3;
        QTest::newRow("zeroTolerance") << QList<QPointF>{{0, 0}, {1, 0.01}, {2, 0}} << 0.0 << 3;
        QTest::newRow("twoPoints") << QList<QPointF>{{0, 0}, {1, 1}} << 5.0 << 2;
    }
    void simplification()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(double, tolerance);
        QFETCH(int, kept);
        const QList<QPointF> result = simplifyPolylineDouglasPeucker(points, tolerance);
        QCOMPARE(result.size(), kept);
        QCOMPARE(result.first(), points.first());
        QCOMPARE(result.last(), points.last());
    }

    void levelOfDetail()
    {
        QCOMPARE(terrainContourLodLevel(20.0), 0);
        QCOMPARE(terrainContourLodLevel(0.5), 4);
        QCOMPARE(terrainContourLodToleranceWorld(4), 0.8);
        QCOMPARE(terrainContourLodToleranceWorld(9), 1.6);
    }

    void cache()
    {
        TerrainContourSet set;
        set.lines = {lineOf({{0, 0}, {10, 5}}, 100, true), lineOf({{3, 0}, {3, 8}}, 105, false),
                     lineOf({{20, 20}}, 110, false), lineOf({{0, 0}, {4, 4}, {8, 0}}, 120, false)};
        TerrainContourRenderCache cache;
        cache.rebuildIfNeeded(&set);
        QVERIFY(cache.entry(0)->valid);
        QCOMPARE(cache.entry(0)->bounds, QRectF(-0.5, -0.5, 11, 6));
        QVERIFY(!cache.entry(1)->valid);  // all points share one x
        QVERIFY(!cache.entry(2)->valid);
        QVERIFY(!cache.entry(9));
        QCOMPARE(cache.minElevation(), 100.0);
        QCOMPARE(cache.maxElevation(), 120.0);
        QList<int> hits = cache.query(QRectF(7, 1, 1, 1));
        std::sort(hits.begin(), hits.end());
        QCOMPARE(hits, QList<int>({0, 3}));
        QVERIFY(cache.worldPathForLod(&set, 3, 0));
        QVERIFY(!cache.worldPathForLod(&set, 1, 0));
        QVERIFY(!cache.worldPathForLod(&set, -1, 0));
    }

    // An index line 1000 m long with h = 2: floor(1000 / 160) = 6, clamped to 3 labels at a
    // quarter, half and three quarters; a normal line one label in the middle.
    void automaticAnchors_data()
    {
        QTest::addColumn<bool>("major");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("h");
        QTest::addColumn<QList<int>>("anchors");
        QTest::newRow("indexLine") << true << 101 << 2.0 << QList<int>{25, 50, 75};
        QTest::newRow("normalLine") << false << 101 << 2.0 << QList<int>{50};
        QTest::newRow("shorterThanTwoHeights") << false << 3 << 20.0 << QList<int>{};
        QTest::newRow("twoPoints") << false << 2 << 0.1 << QList<int>{};
    }
    void automaticAnchors()
    {
        QFETCH(bool, major);
        QFETCH(int, count);
        QFETCH(double, h);
        QFETCH(QList<int>, anchors);
        const TerrainContourLine line = lineOf(straight({0, 0}, {10, 0}, count), 100, major);
        QCOMPARE(automaticContourLabelAnchors(line, h), anchors);
    }

    void labelText()
    {
        TerrainContourLine line = lineOf({}, 2345.5, true);
        line.label = QStringLiteral("  ");
        QCOMPARE(contourLabelText(line, 2), QStringLiteral("2345.50"));
        QCOMPARE(contourLabelText(line, 9), QStringLiteral("2345.500000"));
        line.label = QStringLiteral(" C-1 ");
        QCOMPARE(contourLabelText(line, 2), QStringLiteral("C-1"));
        QCOMPARE(uprightLabelAngle(135), -45.0);
        QCOMPARE(uprightLabelAngle(-120), 60.0);
    }

    void pass_data()
    {
        QTest::addColumn<bool>("setVisible");
        QTest::addColumn<bool>("majorVisible");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("shown") << true << true << true;
        QTest::newRow("setHidden") << false << true << false;
        QTest::newRow("indexLinesHidden") << true << false << false;
    }
    void pass()
    {
        QFETCH(bool, setVisible);
        QFETCH(bool, majorVisible);
        QFETCH(bool, drawn);
        TerrainContourSet set;
        set.is_visible = setVisible;
        set.major_visible = majorVisible;
        set.lines = {lineOf({{-100, 0}, {0, 0.001}, {100, 0}}, 100, true), lineOf({{20, -100}, {20, 100}}, 101, true)};
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        TerrainContourStyle style;
        style.show_labels = false;
        style.major_color = QColor(200, 0, 0);
        canvas.setTerrainContourStyle(style);
        canvas.setTerrainContours(&set);
        canvas.setViewState(QPointF(0, 0), 1.0);
        const QImage image = canvas.renderSceneImage();
        QCOMPARE(image.pixelColor(100, 150).red() > 150 && image.pixelColor(100, 150).green() < 120, drawn);
        QCOMPARE(image.pixelColor(220, 100), canvas.backgroundColor());  // constant x: not drawn
        QCOMPARE(canvas.terrainContourRenderCache().dirty(), !drawn);    // no cache for nothing shown
    }

    void labelsDrawn()
    {
        TerrainContourSet set;
        set.lines = {lineOf(straight({-150, -0.15}, {10, 0.01}, 31), 2345.5, false)};
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        TerrainContourStyle style;
        style.label_mode = 2;
        style.label_font_size = 10;
        style.label_text_color = QColor(0, 0, 200);
        canvas.setTerrainContourStyle(style);
        canvas.setTerrainContours(&set);
        canvas.setViewState(QPointF(0, 0), 1.0);
        const QImage image = canvas.renderSceneImage();
        int ink = 0;
        for (int y = 135; y < 165; ++y)
            for (int x = 170; x < 230; ++x)
                if (image.pixelColor(x, y).blue() > 150 && image.pixelColor(x, y).red() < 100)
                    ++ink;
        QVERIFY(ink > 10);
    }
};

QTEST_MAIN(TestTerrainContours)
#include "tst_terraincontours.moc"
