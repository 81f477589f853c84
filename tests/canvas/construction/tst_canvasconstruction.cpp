#include "cad/fonts/fontmanager.h"
#include "canvas/canvasruntime.h"
#include "canvas/drawingcanvas.h"
#include "model/lot/lot.h"

#include <QTest>

using namespace Corva;

class TestCanvasConstruction : public QObject
{
    Q_OBJECT

private slots:
    void runtimeDescription_data()
    {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("attribute");
        QTest::addColumn<bool>("software");
        QTest::newRow("hardware") << QStringLiteral("AMD Radeon Pro 5500M") << false << false;
        QTest::newRow("llvmpipe") << QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)") << false << true;
        QTest::newRow("swiftshaderCase") << QStringLiteral(" Google SwiftShader ") << false << true;
        QTest::newRow("softwareWord") << QStringLiteral("Software Rasterizer") << false << true;
        QTest::newRow("attribute") << QStringLiteral("Apple M1") << true << true;
        QTest::newRow("missingStrings") << QString() << false << false;
    }
    void runtimeDescription()
    {
        QFETCH(QString, renderer);
        QFETCH(bool, attribute);
        QFETCH(bool, software);
        const CanvasRuntimeInfo info = canvasRuntimeInfo(renderer, QStringLiteral("3.3"), attribute);
        QCOMPARE(info.software, software);
        QCOMPARE(info.description, software
                                       ? QStringLiteral("QPainter sobre QOpenGLWidget (software OpenGL)")
                                       : QStringLiteral("QPainter sobre QOpenGLWidget (OpenGL acelerado)"));
    }

    void switchesFollowPresenceOnly()
    {
        qputenv("CORVANTIS_DISABLE_SOFT_STROKE", "0"); // any value counts
        qunsetenv("CORVANTIS_DISABLE_BASE_STRIP_CULL");
        const CanvasSwitches s = CanvasSwitches::fromEnvironment();
        QVERIFY(!s.softStrokeEnabled);
        QVERIFY(s.baseStripCullEnabled);
        qunsetenv("CORVANTIS_DISABLE_SOFT_STROKE");
        QVERIFY(CanvasSwitches::fromEnvironment().softStrokeEnabled);
    }

    void widgetSetUp()
    {
        DrawingCanvas canvas;
        QCOMPARE(canvas.minimumSize(), QSize(400, 300));
        QCOMPARE(canvas.focusPolicy(), Qt::StrongFocus);
        QVERIFY(canvas.testAttribute(Qt::WA_OpaquePaintEvent));
        QVERIFY(canvas.hasMouseTracking());
        QCOMPARE(canvas.updateBehavior(), QOpenGLWidget::NoPartialUpdate);
        // A new canvas rebuilds its first frame.
        canvas.resize(400, 300);
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.sceneRebuildCount(), 1);
    }

    void fontCatalogChangeRebuildsScene()
    {
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.prepareSceneCacheForPaint();
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.sceneRebuildCount(), 1);
        emit FontManager::instance()->catalogChanged();
        QVERIFY(!canvas.sceneCacheValid());
        canvas.prepareSceneCacheForPaint();
        QCOMPARE(canvas.sceneRebuildCount(), 2);
    }
};

QTEST_MAIN(TestCanvasConstruction)
#include "tst_canvasconstruction.moc"
