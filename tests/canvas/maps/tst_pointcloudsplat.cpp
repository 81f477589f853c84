#include "canvas/drawingcanvas.h"
#include "canvas/maps/pointcloudsplat.h"

#include <QApplication>
#include <QTest>

using namespace Corva;

namespace {

PointCloudRenderData cloudOf(const QString& name, const QList<PointCloudPoint>& points, int mode = 2,
                             QColor colour = Qt::red)
{
    PointCloudRenderData c;
    c.id = name.toLower();
    c.name = name;
    c.points = points;
    c.color_mode = mode;
    c.solid_color = colour;
    c.point_size = 0.5;
    c.opacity = 1.0;
    c.stats.count = points.size();
    c.stats.extent = QRectF(-1000, -1000, 2000, 2000);
    c.stats.z_min = 0;
    c.stats.z_max = 100;
    return c;
}

PointCloudPoint at(double x, double y, double z)
{
    PointCloudPoint p;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

// A 100 × 100 view centred on the origin at one pixel per unit.
PointCloudSplatView smallView(bool full)
{
    PointCloudSplatView v;
    v.size = QSize(100, 100);
    v.scale = 1.0;
    v.fullQuality = full;
    return v;
}

QList<PointCloudPoint> grid(int count)
{
    QList<PointCloudPoint> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i)
        points.append(at((i % 97) - 48.0, ((i / 97) % 97) - 48.0, i % 50));
    return points;
}

} // namespace

class TestPointCloudSplat : public QObject
{
    Q_OBJECT

private slots:
    void budgets()
    {
        QCOMPARE(pointCloudInteractiveBudget(600000), 300000);
        QCOMPARE(pointCloudFullBudget(600000), 1800000);
        QCOMPARE(pointCloudInteractiveBudget(10000), 120000);
        QCOMPARE(pointCloudFullBudget(10000), 900000);
        QCOMPARE(pointCloudInteractiveBudget(5000000), 650000);
        QCOMPARE(pointCloudFullBudget(5000000), 3200000);
    }

    // Over budget the subsample is the same every frame: by hash while K ≤ 4B (about 1/N of
    // the points), by one point per block of N beyond.
    void stableSubsample_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("low");
        QTest::addColumn<qint64>("high");
        QTest::newRow("hashDecimation") << 300000 << qint64(90000) << qint64(110000);      // N = 3
        QTest::newRow("stratified") << 600000 << qint64(120000) << qint64(120000);         // N = 5
    }
    void stableSubsample()
    {
        QFETCH(int, count);
        QFETCH(qint64, low);
        QFETCH(qint64, high);
        const QList<PointCloudRenderData> clouds{cloudOf(QStringLiteral("Nube"), grid(count))};
        PointCloudSplatStats first, second;
        const QImage a = splatPointClouds(clouds, smallView(false), &first);
        const QImage b = splatPointClouds(clouds, smallView(false), &second);
        QCOMPARE(first.drawnPerCloud, second.drawnPerCloud);
        QVERIFY2(first.drawnPerCloud[0] >= low && first.drawnPerCloud[0] <= high,
                 qPrintable(QString::number(first.drawnPerCloud[0])));
        QCOMPARE(a, b);
    }

    void highestPointWins()
    {
        const QList<PointCloudRenderData> clouds{
            cloudOf(QStringLiteral("A"), {at(0, 0, 50), at(0, 0, 10), at(5, 5, 20), at(5, 5, 20)}, 0)};
        const QImage image = splatPointClouds(clouds, smallView(true));
        // Elevation colours: z 50 of 0..100 is the middle of the ramp, z 10 near its start.
        QList<PointCloudRenderData> low{cloudOf(QStringLiteral("A"), {at(0, 0, 50)}, 0)};
        QCOMPARE(image.pixel(50, 50), splatPointClouds(low, smallView(true)).pixel(50, 50));
    }

    // Later clouds (by draw order, then name) write over earlier ones, even transparently.
    void cloudOrderAndOpacity()
    {
        QList<PointCloudRenderData> clouds{cloudOf(QStringLiteral("Zeta"), {at(0, 0, 0)}, 2, Qt::green),
                                           cloudOf(QStringLiteral("Alfa"), {at(0, 0, 0)}, 2, Qt::red)};
        QImage image = splatPointClouds(clouds, smallView(true));
        QCOMPARE(QColor(image.pixel(50, 50)), QColor(Qt::green));
        clouds[0].opacity = 0.0;
        image = splatPointClouds(clouds, smallView(true));
        QCOMPARE(qAlpha(image.pixel(50, 50)), 0);
        clouds[0].is_visible = false;
        image = splatPointClouds(clouds, smallView(true));
        QCOMPARE(QColor(image.pixel(50, 50)), QColor(Qt::red));
    }

    void splatSizes_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("pixels");
        QTest::newRow("single") << 0.5 << true << 1;
        QTest::newRow("mediumFull") << 1.5 << true << 9;
        QTest::newRow("mediumInteractive") << 1.5 << false << 1;
        QTest::newRow("square") << 3.0 << false << 9;
        QTest::newRow("disc") << 5.0 << false << 13;
    }
    void splatSizes()
    {
        QFETCH(double, size);
        QFETCH(bool, full);
        QFETCH(int, pixels);
        QList<PointCloudRenderData> clouds{cloudOf(QStringLiteral("A"), {at(0, 0, 0)})};
        clouds[0].point_size = size;
        const QImage image = splatPointClouds(clouds, smallView(full));
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0;
        QCOMPARE(inked, pixels);
    }

    // The render index limits the candidates to the tiles in view.
    void tilesLimitCandidates()
    {
        QList<PointCloudRenderData> clouds{cloudOf(QStringLiteral("A"), {at(0, 0, 0), at(900, 900, 0)})};
        clouds[0].render_index.bounds = QRectF(-1000, -1000, 2000, 2000);
        clouds[0].render_index.columns = 2;
        clouds[0].render_index.rows = 2;
        clouds[0].render_index.tiles = {{}, {}, {}, {1, 0, -5, 7}};  // the upper right tile
        PointCloudSplatStats stats;
        splatPointClouds(clouds, smallView(true), &stats);
        QCOMPARE(stats.drawnPerCloud, QList<std::int64_t>{1});
        QCOMPARE(clouds[0].render_index.tilesForRect(QRectF(-10, -10, 20, 20)).size(), 4);
        QCOMPARE(clouds[0].render_index.tilesForRect(QRectF(500, 500, 10, 10)), QList<int>{3});
    }

    void scenePass()
    {
        const QList<PointCloudRenderData> clouds{cloudOf(QStringLiteral("A"), {at(0, 0, 0)}, 2, Qt::blue)};
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setPointClouds(&clouds);
        canvas.setViewState(QPointF(0, 0), 1.0);
        const QImage image = canvas.renderSceneImage();
        QCOMPARE(image.pixelColor(200, 150), QColor(Qt::blue));
        canvas.zoomIn();
        QVERIFY(canvas.pointCloudRefreshPending());
        QTRY_VERIFY(!canvas.pointCloudRefreshPending());
    }
};

QTEST_MAIN(TestPointCloudSplat)
#include "tst_pointcloudsplat.moc"
