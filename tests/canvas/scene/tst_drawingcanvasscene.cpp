#include "canvas/drawingcanvas.h"
#include "common/canvasfixtures.h"
#include "canvas/canvastheme.h"
#include "canvas/canvaslabelspritecache.h"
#include "model/entities/surveypoint.h"
#include "model/lot/lot.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <QTest>

using namespace Corva;
using CanvasFixtures::squareLot;

namespace {

int inkPixels(const QImage& image, const QColor& bg)
{
    int n = 0;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) != bg)
                ++n;
    return n;
}

} // namespace

class TestDrawingCanvasScene : public QObject
{
    Q_OBJECT

private slots:
    void lotsAreDrawnOnTheSceneImage()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10)};
        canvas.setLots(&lots, 0);
        const double r = canvas.devicePixelRatioF();
        const QImage img = canvas.renderSceneImage(r);
        QCOMPARE(img.size(), QSize(qRound(400 * r), qRound(300 * r)));
        QVERIFY(inkPixels(img, CV::Light::canvasBg()) > 100);
        // An invisible lot leaves only the background.
        lots[0].is_visible = false;
        canvas.update();
        QCOMPARE(inkPixels(canvas.renderSceneImage(r), CV::Light::canvasBg()), 0);
    }

    void darkThemeBackground()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setCanvasTheme(DrawingCanvas::Dark);
        const QImage img = canvas.renderSceneImage(1.0);
        QCOMPARE(QColor(img.pixel(10, 10)), QColor(0x24, 0x2A, 0x2E));
    }

    void captureModeShowsOnlyImagery()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10)};
        canvas.setLots(&lots, 0);
        canvas.setVisualCaptureLayerMode(VisualCaptureLayerMode::Orthomosaics);
        QCOMPARE(inkPixels(canvas.renderSceneImage(1.0), CV::Light::canvasBg()), 0);
    }

    void framesReuseShiftOrRebuild()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10)};
        canvas.setLots(&lots, 0);
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.sceneRebuildCount(), 1);
        QVERIFY(canvas.sceneCacheValid());

        // An overlay request and an unrequested paint keep the image.
        canvas.requestOverlayRefresh();
        canvas.prepareSceneCacheForPaint();
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.sceneRebuildCount(), 1);

        // With lots only, a whole-pixel pan shifts the image.
        canvas.panBy(QPointF(3, 0));
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.sceneRebuildCount(), 1);
        QCOMPARE(canvas.sceneIncrementalCount(), 1);

        // The shifted image equals a full rebuild at the new view.
        const QImage shifted = canvas.sceneImage();
        const QImage rebuilt = canvas.renderSceneImage(canvas.devicePixelRatioF());
        QCOMPARE(shifted.convertToFormat(QImage::Format_RGB32), rebuilt.convertToFormat(QImage::Format_RGB32));

        // One survey point makes every pan rebuild.
        QList<SurveyPoint> points(1);
        canvas.setSurveyPoints(&points);
        canvas.prepareSceneCacheForPaint();
        const int rebuilds = canvas.sceneRebuildCount();
        canvas.panBy(QPointF(3, 0));
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.sceneRebuildCount(), rebuilds + 1);
        QCOMPARE(canvas.sceneIncrementalCount(), 1);

        // One DXF text also makes every pan rebuild.
        canvas.setSurveyPoints(nullptr);
        QList<DxfBridge::DxfText> dxfTexts(1);
        canvas.setDxfTexts(&dxfTexts);
        canvas.prepareSceneCacheForPaint();
        const int withText = canvas.sceneRebuildCount();
        canvas.panBy(QPointF(3, 0));
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.sceneRebuildCount(), withText + 1);
        QCOMPARE(canvas.sceneIncrementalCount(), 1);
        canvas.setDxfTexts(nullptr);

        // update() after an overlay request still rebuilds.
        canvas.requestOverlayRefresh();
        canvas.update();
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.sceneRebuildCount(), withText + 2);
    }

    // While sprites are reusable (same view) the lots paint on the GUI thread, so that every
    // annotation text can go through the sprites; a view change paints them in bands again.
    void sameViewRebuildKeepsLotsOnGuiThread()
    {
        if (QThread::idealThreadCount() < 2)
            QSKIP("banded painting needs more than one thread");
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots;
        for (int i = 0; i < 70; ++i)
            lots.append(squareLot((i % 10) * 12, (i / 10) * 12, 10));
        canvas.setLots(&lots, 0);
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.lotBandPaintCount(), 1);
        canvas.setActiveLotIndex(3);
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.sceneRebuildCount(), 2);
        QCOMPARE(canvas.lotBandPaintCount(), 1);
        QVERIFY(!canvas.labelSpriteCache()->hasScratch());
        canvas.zoomIn();
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.lotBandPaintCount(), 2);
    }

    void inkProbeAndBackdrop()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        QList<Lot> lots{squareLot(0, 0, 10)};
        canvas.setLots(&lots, 0);
        canvas.prepareSceneCacheForPaint();
        // The fitted lot lies around the centre; the corners are background.
        QCOMPARE(canvas.sceneInkFraction(QRectF(0, 0, 20, 20)), 0.0);
        QVERIFY(canvas.sceneInkFraction(QRectF(0, 0, 400, 300)) > 0.0);
        const QImage part = canvas.sceneBackdrop(QRect(380, 280, 50, 50));
        const double r = canvas.devicePixelRatioF();
        QCOMPARE(part.size(), QSize(qRound(20 * r), qRound(20 * r)));
        QVERIFY(canvas.sceneBackdrop(QRect(500, 500, 10, 10)).isNull());
    }

    void middleButtonDragPans()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        const QPointF before = canvas.viewPan();
        QTest::mousePress(&canvas, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
        QMouseEvent move(QEvent::MouseMove, QPointF(110, 94), QPointF(110, 94), Qt::NoButton,
                         Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &move);
        QTest::mouseRelease(&canvas, Qt::MiddleButton, Qt::NoModifier, QPoint(110, 94));
        const QPointF moved = canvas.viewPan() - before;
        // Whole device pixels: at ratio 1.5 the step is 2 px.
        const int k = canvas.devicePixelRatioF() == 1.5 ? 2 : 1;
        QCOMPARE(moved, QPointF(std::round(10.0 / k) * k, std::round(-6.0 / k) * k));
    }

    void zoomHairlineWheelSettles()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setZoomHairlineModeEnabled(true);
        QWheelEvent ev(QPointF(200, 150), QPointF(200, 150), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &ev);
        QVERIFY(canvas.wheelZoomActive());
        QCOMPARE(canvas.viewScale(), 1.32);
        canvas.prepareSceneCacheForPaint();
        QVERIFY(canvas.wheelSettleTimer()->isActive());
        QTRY_VERIFY(!canvas.wheelZoomActive());
        // Switching the mode off clears a zoom in progress.
        QApplication::sendEvent(&canvas, &ev);
        canvas.setZoomHairlineModeEnabled(false);
        QVERIFY(!canvas.wheelZoomActive());
    }
};

int main(int argc, char** argv)
{
    // The device-pixel-ratio paths: QT_SCALE_FACTOR may be set by the caller (2 or 1.5).
    QApplication app(argc, argv);
    TestDrawingCanvasScene t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_drawingcanvasscene.moc"
