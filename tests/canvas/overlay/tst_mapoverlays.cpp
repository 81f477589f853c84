#include "canvas/drawingcanvas.h"
#include "canvas/overlay/mapoverlays.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

using namespace Corva;

namespace {

QImage overlays(DrawingCanvas& canvas)
{
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    canvas.drawMapHighlightOverlays(p);
    canvas.drawMapLiveOverlays(p);
    return image;
}

bool white(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(Qt::white);
}

} // namespace

class TestMapOverlays : public QObject
{
    Q_OBJECT

private slots:
    void captionBox_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("inside") << QRectF(100, 100, 50, 50) << QPointF(110, 110);
        QTest::newRow("nearRightEdge") << QRectF(380, 100, 50, 50) << QPointF(400 - 120 - 8, 110);
        QTest::newRow("aboveTop") << QRectF(100, -40, 50, 50) << QPointF(110, 8);
        QTest::newRow("belowBottom") << QRectF(100, 280, 50, 50) << QPointF(110, 8);
    }
    void captionBox()
    {
        QFETCH(QRectF, anchor);
        QFETCH(QPointF, position);
        QCOMPARE(peruCaptionBoxPosition(anchor, QSizeF(120, 24), QSizeF(400, 300)), position);
    }

    void accuracyRadius()
    {
        QVERIFY(!gnssAccuracyRadiusPx(0.5, 6).has_value());
        QCOMPARE(*gnssAccuracyRadiusPx(0.5, 10), 5.0);
        QVERIFY(!gnssAccuracyRadiusPx(std::numeric_limits<double>::quiet_NaN(), 10).has_value());
    }

    // The administrative highlight shows only over the basemap; it stays stored meanwhile, and
    // a change of the project's EPSG code clears it.
    void peruHighlightFollowsBasemap()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setViewState(QPointF(0, 0), 1.0);
        canvas.setPeruAdminAreaHighlight({QPolygonF({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}})},
                                         QStringLiteral("  Lima  "));
        QCOMPARE(canvas.peruAdminAreaHighlight().caption, QStringLiteral("Lima"));
        QVERIFY(white(overlays(canvas), 200, 150));
        canvas.setShowSatelliteMap(true);
        QVERIFY(!white(overlays(canvas), 200, 150));

        CoordSystemParams zone18;
        canvas.setProjectCoordinateSystem(zone18);  // no valid system before: the code changes
        QVERIFY(canvas.peruAdminAreaHighlight().polygons.isEmpty());
        canvas.setPeruAdminAreaHighlight({QPolygonF({{-50, -50}, {50, -50}, {50, 50}})}, QString());
        CoordSystemParams sameCode = zone18;
        sameCode.datum_label = QStringLiteral("wgs-84");
        canvas.setProjectCoordinateSystem(sameCode);
        QVERIFY(!canvas.peruAdminAreaHighlight().polygons.isEmpty());
        CoordSystemParams zone17;
        zone17.zone = 17;
        canvas.setProjectCoordinateSystem(zone17);
        QVERIFY(canvas.peruAdminAreaHighlight().polygons.isEmpty());
    }

    void externalSelectionLine()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setViewState(QPointF(0, 0), 1.0);
        canvas.setExternalMapSelectionHighlight({QPolygonF({{-100, 0}, {100, 0}})}, QColor(), QStringLiteral("Predio 12"));
        const QImage image = overlays(canvas);
        const QColor c = image.pixelColor(200, 150);
        QVERIFY(c.blue() > 200 && c.red() < 100);  // the fallback (0, 190, 255)
        QVERIFY(!white(image, 112, 140));          // the caption box above the line
        canvas.clearExternalMapSelectionHighlight();
        QVERIFY(white(overlays(canvas), 200, 150));
    }

    void gnssAccuracyCircle_data()
    {
        QTest::addColumn<double>("accuracy");
        QTest::addColumn<bool>("circle");
        QTest::newRow("3px") << 0.5 << false;
        QTest::newRow("12px") << 2.0 << true;
    }
    void gnssAccuracyCircle()
    {
        QFETCH(double, accuracy);
        QFETCH(bool, circle);
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setViewState(QPointF(0, 0), 6.0);
        canvas.setGnssLiveMarker(QPointF(0, 0), accuracy, true);
        const QImage image = overlays(canvas);
        QVERIFY(!white(image, 200, 150));          // the marker
        QCOMPARE(!white(image, 210, 150), circle);  // 10 px out: inside the accuracy circle only
        canvas.clearGnssLiveMarker();
        QVERIFY(white(overlays(canvas), 200, 150));
    }

    void contourArea()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setViewState(QPointF(0, 0), 1.0);
        canvas.setTerrainContourArea(QPolygonF({{-100, -50}, {100, -50}, {100, 50}, {-100, 50}, {-100, -50}}));
        QCOMPARE(canvas.terrainContourArea().size(), 4);
        const QImage image = overlays(canvas);
        const QColor edge = image.pixelColor(100, 200);  // on the dashed outline's first dash
        QVERIFY(edge.red() > 200 && edge.blue() < 150);
        canvas.clearTerrainContourArea();
        QVERIFY(white(overlays(canvas), 100, 200));
    }

    void aiArea()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setViewState(QPointF(0, 0), 1.0);
        canvas.setAiAnalysisArea(QRectF(-100, -50, 200, 100));
        const QImage image = overlays(canvas);
        QVERIFY(!white(image, 200, 150));  // the tinted inside
        canvas.clearAiAnalysisArea();
        QVERIFY(white(overlays(canvas), 200, 150));
    }
};

QTEST_MAIN(TestMapOverlays)
#include "tst_mapoverlays.moc"
