#include "canvas/canvaslabelspritecache.h"
#include "canvas/drawingcanvas.h"
#include "canvas/lots/manzanalabels.h"
#include "cad/kit/hatch/modelhatchpattern.h"
#include "model/entities/linedata.h"
#include "model/lot/lot.h"

#include "../common/canvasfixtures.h"

#include <QApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Corva;
using CanvasFixtures::squareLot;

namespace {

// Pixels of the colour (exact RGB) inside a screen rectangle.
int colourPixels(const QImage& image, const QRect& rect, const QColor& colour)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    const QRect r = rect.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (QColor(img.pixel(x, y)).rgb() == colour.rgb())
                ++n;
    return n;
}

QImage renderAt1(DrawingCanvas& canvas)
{
    canvas.invalidateSceneImage();
    return canvas.renderSceneImage(1.0);
}

} // namespace

class TestLotPaintPass : public QObject
{
    Q_OBJECT

private slots:
    // Each label layer puts its own ink where its rule says, in its own colour.
    void labelLayersUseTheirColours()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 400);
        QList<Lot> lots{squareLot(0, 0, 20)};
        canvas.setLots(&lots, -1);
        canvas.setViewState(QPointF(10, 10), 10.0);
        canvas.setShowLotArea(false);
        canvas.setShowPerimeter(false);
        canvas.setShowLotName(false);
        canvas.setVertexTextHeight(2.0);
        canvas.setSegmentTextHeight(2.0);
        canvas.setLotContextoColor(QColor(1, 2, 3));
        QImage img = renderAt1(canvas);
        // Vertex label of the lower-left corner sits down-left of it, outside the lot.
        const QPointF corner = canvas.worldToScreen(QPointF(0, 0));
        const QRect belowLeft(QPoint(int(corner.x()) - 40, int(corner.y()) + 6), QSize(38, 34));
        QVERIFY(colourPixels(img, belowLeft, QColor(1, 2, 3)) > 5);
        // Distances inside the lot along the bottom side.
        const QPointF bottomMid = canvas.worldToScreen(QPointF(10, 0));
        const QRect above(QPoint(int(bottomMid.x()) - 30, int(bottomMid.y()) - 26), QSize(60, 23));
        QVERIFY(colourPixels(img, above, QColor(1, 2, 3)) > 5);
        // Labels outside move the distance below the side.
        canvas.setSegmentLabelsOutside(true);
        img = renderAt1(canvas);
        QCOMPARE(colourPixels(img, above, QColor(1, 2, 3)), 0);
        const QRect below(QPoint(int(bottomMid.x()) - 30, int(bottomMid.y()) + 3), QSize(60, 23));
        QVERIFY(colourPixels(img, below, QColor(1, 2, 3)) > 5);
    }

    // Bearings and directrices add ink of their own; a short side below the threshold loses its
    // inline distance to a directrix.
    void bearingsAndDirectrices()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 400);
        QList<Lot> lots{squareLot(0, 0, 20)};
        lots[0].vertices[1].pos.x = 2.0; // a 2-unit bottom side, then a slanted one
        canvas.setLots(&lots, -1);
        canvas.setViewState(QPointF(10, 10), 10.0);
        const QImage plain = renderAt1(canvas);
        canvas.setShowBearingLabels(true);
        const QImage bearings = renderAt1(canvas);
        QVERIFY(bearings != plain);
        canvas.setUseDirectrices(true);
        canvas.setDirectricesThreshold(3.0);
        const QImage directrices = renderAt1(canvas);
        QVERIFY(directrices != bearings);
    }

    // A hatch pattern paints instead of the solid fill; a colour component of 256 paints neither.
    void hatchAndOutOfRangeFill()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 400);
        QList<Lot> lots{squareLot(0, 0, 20)};
        canvas.setLots(&lots, -1);
        canvas.setViewState(QPointF(10, 10), 10.0);
        canvas.setShowVertexLabels(false);
        canvas.setShowSegmentLabels(false);
        canvas.setShowLotName(false);
        canvas.setShowLotArea(false);
        canvas.setShowPerimeter(false);
        const QRect inside(150, 150, 100, 100);
        const int empty = CanvasFixtures::inkPixels(renderAt1(canvas).copy(inside), QColor(255, 255, 255));
        QCOMPARE(empty, 0);
        lots[0].solid_fill = true;
        lots[0].fill_color = {200, 0, 0, 255};
        const int solid = CanvasFixtures::inkPixels(renderAt1(canvas).copy(inside), QColor(255, 255, 255));
        QCOMPARE(solid, inside.width() * inside.height());
        LineData record;
        record.vertices = lots[0].vertices;
        ModelHatch::setPattern(record, QStringLiteral("ANSI31"), 0, 1);
        lots[0].fill_hatch_pattern = record.hatch;
        const int hatched = CanvasFixtures::inkPixels(renderAt1(canvas).copy(inside), QColor(255, 255, 255));
        QVERIFY(hatched > 0 && hatched < solid);
        lots[0].fill_color = {256, 0, 0, 255};
        QCOMPARE(CanvasFixtures::inkPixels(renderAt1(canvas).copy(inside), QColor(255, 255, 255)), 0);
        lots[0].fill_hatch_pattern = {};
        QCOMPARE(CanvasFixtures::inkPixels(renderAt1(canvas).copy(inside), QColor(255, 255, 255)), 0);
    }

    // A rebuild of an unchanged view copies labels from sprites and comes out as a fresh paint.
    void labelSpritesMatchAFreshPaint()
    {
        QList<Lot> lots{squareLot(0, 0, 20), squareLot(20, 0, 20)};
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setLots(&lots, -1);
        canvas.setViewState(QPointF(20, 10), 8.0);
        canvas.prepareSceneCacheForPaint();
        canvas.setSelectedLotIndices({1});
        canvas.prepareSceneCacheForPaint(); // same view: sprites reusable from here on
        canvas.setSelectedLotIndices({0});
        canvas.prepareSceneCacheForPaint();
        QVERIFY(canvas.labelSpriteCache()->hits() > 0);
        const QImage reused = canvas.sceneImage().convertToFormat(QImage::Format_RGB32);

        DrawingCanvas fresh;
        fresh.resize(400, 300);
        fresh.setLots(&lots, -1);
        fresh.setViewState(QPointF(20, 10), 8.0);
        fresh.setSelectedLotIndices({0});
        const QImage painted = fresh.renderSceneImage(fresh.devicePixelRatioF()).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(reused, painted);
    }

    void liveEditVertices()
    {
        const Lot lot = squareLot(0, 0, 10);
        LotLiveEdits e;
        bool edited = true;
        QCOMPARE(liveEditLotVertices(0, lot, e, {}, &edited).size(), 4);
        QVERIFY(!edited);
        e.insertLot = 0;
        e.insertPosition = 1;
        e.insertPoint = QPointF(5, -2);
        e.movePreview = true;
        e.moveDelta = QPointF(100, 0);
        e.segmentLot = 0;
        e.segmentIndex = 4; // the closing side of the five-vertex ring
        e.segmentStart = QPointF(-1, 11);
        e.segmentEnd = QPointF(-1, -1);
        const QList<Vertex> v = liveEditLotVertices(0, lot, e, {0}, &edited);
        QVERIFY(edited);
        QCOMPARE(v.size(), 5);
        QCOMPARE(v[1].pos.x, 105.0);
        QCOMPARE(v[4].pos.x, -1.0);
        QCOMPARE(v[0].pos.y, -1.0); // the segment's end wraps to the first vertex
        // Not selected: the move does not apply, the insert does.
        QCOMPARE(liveEditLotVertices(0, lot, e, {}, &edited)[1].pos.x, 5.0);
        e.movePreview = false;
        QCOMPARE(e.touchedLots({0, 3}), (QList<int>{0}));
        e.movePreview = true;
        QCOMPARE(e.touchedLots({3}), (QList<int>{0, 3}));
    }

    // A lot moved into view by the move preview is painted, with its labels.
    void movePreviewBringsLotsIntoView()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10), squareLot(5000, 0, 10)};
        canvas.setLots(&lots, -1);
        canvas.setViewState(QPointF(5, 5), 10.0);
        canvas.setSelectedLotIndices({1});
        const int before = CanvasFixtures::inkPixels(renderAt1(canvas), QColor(255, 255, 255));
        LotLiveEdits e;
        e.movePreview = true;
        e.moveDelta = QPointF(-4980, 0); // lot 1 now at x 20..30, next to lot 0
        canvas.setLotLiveEdits(e);
        const int during = CanvasFixtures::inkPixels(renderAt1(canvas), QColor(255, 255, 255));
        QVERIFY(during > before + 200);
        canvas.setLotLiveEdits({});
        QCOMPARE(CanvasFixtures::inkPixels(renderAt1(canvas), QColor(255, 255, 255)), before);
    }

    void streetLotShowsOnlyItsName()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 400);
        QList<Lot> lots{squareLot(0, 0, 20)};
        lots[0].es_calle = true;
        canvas.setLots(&lots, -1);
        canvas.setViewState(QPointF(10, 10), 10.0);
        canvas.setLotContextoColor(QColor(1, 2, 3));
        const QImage img = renderAt1(canvas);
        const QPointF corner = canvas.worldToScreen(QPointF(0, 0));
        QCOMPARE(colourPixels(img, QRect(QPoint(int(corner.x()) - 30, int(corner.y()) + 3), QSize(27, 27)),
                              QColor(1, 2, 3)),
                 0);
        const QPointF centre = canvas.worldToScreen(QPointF(10, 10));
        QVERIFY(colourPixels(img, QRect(QPoint(int(centre.x()) - 40, int(centre.y()) - 8), QSize(80, 16)),
                             QColor(1, 2, 3))
                > 5);
    }

    // A lot far outside the view whose central labels are outside still paints its callout when
    // the callout reaches the view.
    void calloutBoundsWidenTheVisibleSet()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10)};
        canvas.setLots(&lots, -1);
        canvas.setCentralLabelsOutside(true);
        const QRectF b = canvas.centralCalloutWorldBounds(lots[0], 0);
        QVERIFY(!b.isEmpty());
        lots[0].central_label_outside = false;
        QVERIFY(canvas.centralCalloutWorldBounds(lots[0], 0).isNull());
        lots[0].central_label_outside.reset();
        lots[0].labels_hidden = true;
        QVERIFY(canvas.centralCalloutWorldBounds(lots[0], 0).isNull());
    }

    void previewPaintsLotsAndReportsVertices()
    {
        DrawingCanvas main;
        main.setLotPoligonoColor(QColor(9, 9, 9));
        DrawingCanvas preview;
        preview.copyLotAnnotationColorsFrom(main);
        QCOMPARE(preview.lotColors().poligono, QColor(9, 9, 9));
        preview.applyLotLabelSampleStyle();
        QVERIFY(preview.lotLabelSampleMode());
        QVERIFY(!preview.manzanaLabelsShown());
        QList<Lot> lots{squareLot(0, 0, 10), squareLot(10, 0, 10)};
        preview.setLots(&lots, 0);
        QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        QVERIFY(preview.paintLotsPreview(p, QSize(0, 10), QRectF(0, 0, 20, 10)).isNull());
        const QRectF r = preview.paintLotsPreview(p, QSize(300, 200), QRectF(0, 0, 20, 10));
        p.end();
        QVERIFY(r.width() > 100 && r.height() > 40);
        QVERIFY2(r.right() <= 300 && r.bottom() <= 200 && r.left() >= 0 && r.top() >= 0, qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom())));
    }

    void blockLabelsAreRememberedUntilLotsChange()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10), squareLot(10, 0, 10), squareLot(200, 0, 10), squareLot(0, 20, 10)};
        for (Lot& l : lots)
            l.report_data.manzana = QStringLiteral("B");
        lots[3].report_data.manzana = QStringLiteral(" S/M ");
        canvas.setLots(&lots, -1);
        QSignalSpy spy(&canvas, &DrawingCanvas::manzanaLabelAnchorsChanged);
        canvas.ensureManzanaLabelAnchors();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(canvas.manzanaLabelAnchors().keys(), QStringList{"B"});
        const QPointF first = canvas.manzanaLabelAnchors().value("B");
        // Scattered block: the label sits inside one of its lots.
        QVERIFY(QRectF(0, 0, 20, 10).contains(first) || QRectF(200, 0, 10, 10).contains(first));
        canvas.zoomIn();
        canvas.ensureManzanaLabelAnchors();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(canvas.manzanaLabelAnchors().value("B"), first);
        canvas.setLots(&lots, -1);
        QCOMPARE(spy.count(), 2); // cleared
        QVERIFY(canvas.manzanaLabelAnchors().isEmpty());
        // While its lots are being moved a block's label follows them and nothing is stored.
        canvas.setSelectedLotIndices({0, 1, 2});
        LotLiveEdits move;
        move.movePreview = true;
        move.moveDelta = QPointF(3, 0);
        canvas.setLotLiveEdits(move);
        canvas.ensureManzanaLabelAnchors();
        QVERIFY(canvas.manzanaLabelAnchors().isEmpty());
        QCOMPARE(spy.count(), 2);
        canvas.setLotLiveEdits({});
        canvas.ensureManzanaLabelAnchors();
        QCOMPARE(canvas.manzanaLabelAnchors().value("B"), first);
    }

    void blockGroupsAndText()
    {
        QList<Lot> lots{squareLot(0, 0, 1), squareLot(1, 0, 1), squareLot(5, 0, 1), squareLot(9, 0, 1)};
        lots[0].report_data.manzana = QStringLiteral("A");
        lots[1].report_data.manzana = QStringLiteral("A");
        lots[2].report_data.manzana = QStringLiteral("A");
        lots[2].es_calle = true;
        lots[3].report_data.manzana = QString();
        const auto groups = manzanaLabelGroups(lots);
        QCOMPARE(groups.value("A"), (QList<int>{0, 1}));
        QCOMPARE(groups.size(), 1);
        QCOMPARE(manzanaLabelText(QStringLiteral(" Mz. "), QStringLiteral("B")), QStringLiteral("Mz. B"));
        QCOMPARE(manzanaLabelText(QStringLiteral("  "), QStringLiteral("B")), QStringLiteral("B"));
        QVERIFY(!manzanaGroupIsScattered({QRectF(0, 0, 1, 1), QRectF(1, 0, 1, 1)}));
        QVERIFY(manzanaGroupIsScattered({QRectF(0, 0, 1, 1), QRectF(3, 0, 1, 1)}));
    }

    void warningMarkers()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10), squareLot(0, 0, 10), squareLot(30, 0, 10)};
        lots[2].archived = true;
        canvas.setLots(&lots, -1);
        canvas.setLotWarningMarkers({{0, "a"}, {1, "b"}, {2, "c"}, {7, "d"}});
        const QPointF p = canvas.worldToScreen(QPointF(5, 5));
        QCOMPARE(canvas.hitTestLotWarningMarker(p + QPointF(20, 3)), 1); // same point: larger index
        QCOMPARE(canvas.hitTestLotWarningMarker(p + QPointF(20, 4)), -1);
        QCOMPARE(canvas.hitTestLotWarningMarker(canvas.worldToScreen(QPointF(35, 5))), -1); // archived
    }

    void hitTestsOnTheCanvas()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10), squareLot(5, 0, 10)};
        canvas.setLots(&lots, -1);
        QCOMPARE(canvas.hitTestLot(QPointF(7, 5)), 1);
        QCOMPARE(canvas.hitTestLotCandidates(QPointF(2, 5)), QList<int>{0});
        QCOMPARE(canvas.hitTestSelectedLot(QPointF(7, 5)), -1);
        canvas.setSelectedLotIndices({0});
        QCOMPARE(canvas.hitTestSelectedLot(QPointF(7, 5)), 0);
    }

    void focusFadesNeighbours()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10), squareLot(10, 0, 10)};
        canvas.setLots(&lots, 0);
        QCOMPARE(canvas.lotFocusStrengthAtPoint(QPointF(10.2, 5)), 0.0);
        canvas.setLotFocusModeEnabled(true);
        QCOMPARE(canvas.lotFocusStrengthAtPoint(QPointF(10.2, 5)), 1.0);
        QVERIFY(canvas.lotFocusCanAffectBounds(QRectF(10, 0, 10, 10)));
        canvas.setActiveLotIndex(-1);
        QCOMPARE(canvas.lotFocusStrengthAtPoint(QPointF(10.2, 5)), 0.0);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestLotPaintPass t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_lotpaintpass.moc"
