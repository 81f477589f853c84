#include "canvas/drawingcanvas.h"
#include "model/maps/terrain/terrainrasterrenderdata.h"

#include <QApplication>
#include <QTest>

using namespace Corva;

namespace {

TerrainRasterRenderData raster(const QString& name, int order, const QColor& colour, QRectF extent)
{
    TerrainRasterRenderData r;
    r.id = name.toLower();
    r.name = name;
    r.draw_order = order;
    r.grid.width = 2;
    r.grid.height = 2;
    r.grid.samples = {1.0f, 2.0f, 3.0f, 4.0f};
    r.image = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    r.image.fill(colour);
    r.extent = extent;
    r.footprint = QPolygonF({extent.bottomLeft(), extent.bottomRight(), extent.topRight(), extent.topLeft()});
    return r;
}

} // namespace

class TestTerrainRasterPass : public QObject
{
    Q_OBJECT

private slots:
    // Layers are drawn by draw order (later over earlier); invisible or unloaded ones are not.
    void drawOrderAndVisibility_data()
    {
        QTest::addColumn<int>("greenOrder");
        QTest::addColumn<bool>("redVisible");
        QTest::addColumn<bool>("redLoaded");
        QTest::addColumn<QColor>("centre");
        QTest::newRow("redOnTop") << 0 << true << true << QColor(Qt::red);
        QTest::newRow("greenOnTop") << 2 << true << true << QColor(Qt::green);
        QTest::newRow("redHidden") << 0 << false << true << QColor(Qt::green);
        QTest::newRow("redNotLoaded") << 0 << true << false << QColor(Qt::green);
    }
    void drawOrderAndVisibility()
    {
        QFETCH(int, greenOrder);
        QFETCH(bool, redVisible);
        QFETCH(bool, redLoaded);
        QFETCH(QColor, centre);
        QList<TerrainRasterRenderData> rasters{raster(QStringLiteral("Rojo"), 1, Qt::red, QRectF(0, 0, 100, 100)),
                                               raster(QStringLiteral("Verde"), greenOrder, Qt::green, QRectF(0, 0, 100, 100))};
        rasters[0].is_visible = redVisible;
        rasters[0].opacity = 1.5;  // drawn at 1
        if (!redLoaded)
            rasters[0].grid = TerrainRasterGrid();
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setTerrainRasters(&rasters);
        canvas.setViewState(QPointF(50, 50), 2.0);
        const QImage image = canvas.renderSceneImage();
        QCOMPARE(image.pixelColor(200, 150), centre);
        // Outside the rasters the background shows.
        QCOMPARE(image.pixelColor(5, 5), canvas.backgroundColor());
    }
};

QTEST_MAIN(TestTerrainRasterPass)
#include "tst_terrainrasterpass.moc"
