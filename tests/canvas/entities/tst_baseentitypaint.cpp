#include "canvas/canvaspaintpool.h"
#include "canvas/drawingcanvas.h"
#include "canvas/entities/baseentitypaint.h"
#include "canvas/entities/baselayercompose.h"
#include "canvas/entities/canvaslayerlookup.h"
#include "model/entities/linedata.h"
#include "model/layers/layerdef.h"

#include <QPainter>
#include <QTest>

#include "common/canvasfixtures.h"

#include <cmath>
#include <random>

using namespace Corva;
using CanvasFixtures::inkPixels;
const auto lineOf = CanvasFixtures::lineThrough;

namespace {


BaseEntityPaintContext contextFor(const QList<LineData>* lines, double scale, bool dark = false)
{
    BaseEntityPaintContext ctx;
    ctx.lines = lines;
    ctx.view.resize(QSizeF(200, 200));
    ctx.view.setViewState(QPointF(0, 0), scale);
    ctx.darkTheme = dark;
    return ctx;
}

QImage whiteImage(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}


} // namespace

class TestBaseEntityPaint : public QObject
{
    Q_OBJECT
private slots:
    void colour_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("aci");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("layerColour");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("blackOnDarkBecomesWhite") << true << 0 << -1 << QString() << false << QColor(255, 255, 255);
        QTest::newRow("roadSectionKeepsBlack") << true << 0 << -1 << QStringLiteral("road_cross_section") << false
                                               << QColor(0, 0, 0);
        QTest::newRow("aciRed") << false << -1 << 1 << QString() << false << QColor(255, 0, 0);
        QTest::newRow("themeDefaultLight") << false << -1 << -1 << QString() << false << QColor(0, 0, 0);
        QTest::newRow("themeDefaultDark") << true << -1 << -1 << QString() << false << QColor(255, 255, 255);
        QTest::newRow("layerColour") << false << -1 << -1 << QString() << true << QColor(10, 120, 30);
        QTest::newRow("componentAbove255Invalid") << false << 300 << -1 << QString() << false << QColor();
    }
    void colour()
    {
        QFETCH(bool, dark);
        QFETCH(int, r);
        QFETCH(int, aci);
        QFETCH(QString, source);
        QFETCH(bool, layerColour);
        QFETCH(QColor, expected);
        LineData l = lineOf({{0, 0}, {1, 1}});
        if (r >= 0) {
            l.color_r = r;
            l.color_g = 0;
            l.color_b = 0;
        }
        l.color_aci = aci;
        l.source_type = source;
        LayerDef layer;
        layer.color = QColor(10, 120, 30);
        QCOMPARE(baseEntityColor(l, layerColour ? &layer : nullptr, dark), expected);
    }

    void penWidth_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<bool>("display");
        QTest::addColumn<bool>("hairlineMode");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<double>("expected");
        QTest::newRow("0.3mmIs3px") << 0.3 << true << false << false << 3.0;
        QTest::newRow("0.2mmIs1.2px") << 0.2 << true << false << false << 1.2;
        QTest::newRow("thinSelectedRaised") << 0.1 << true << false << true << 1.5;
        QTest::newRow("displayOffSelected") << 0.3 << false << false << true << 1.5;
        QTest::newRow("displayOffHairline") << 0.3 << false << false << false << 1.02;
        QTest::newRow("displayOffZoomHairline") << 0.3 << false << true << false << 0.0;
        QTest::newRow("byLayerDefault025") << 0.0 << true << false << false << 1.5;
    }
    void penWidth()
    {
        QFETCH(double, mm);
        QFETCH(bool, display);
        QFETCH(bool, hairlineMode);
        QFETCH(bool, selected);
        QFETCH(double, expected);
        QList<LineData> lines{lineOf({{0, 0}, {10, 0}})};
        lines[0].stroke_width = mm;
        BaseEntityPaintContext ctx = contextFor(&lines, 10);
        ctx.lineweightDisplay = display;
        ctx.zoomHairlineMode = hairlineMode;
        if (selected)
            ctx.selected.insert(0);
        const PreparedBaseEntity p = prepareBaseEntity(ctx, 0, nullptr, nullptr);
        QVERIFY2(std::abs(p.pen.widthF() - expected) < 1e-9, qPrintable(QString::number(p.pen.widthF())));
        ctx.zoomHairlineActive = true;
        QCOMPARE(prepareBaseEntity(ctx, 0, nullptr, nullptr).pen.widthF(), 0.0);
    }

    void linetypeResolution()
    {
        QList<LayerDef> layers(1);
        layers[0].name = QStringLiteral("EJES");
        layers[0].linetype = CadLinetype::AcadIso02W100;
        layers[0].linetype_scale = 2.0;
        CanvasLayerLookup lookup;
        lookup.setLayers(&layers);
        QList<LineData> lines{lineOf({{0, 0}, {10, 0}})};
        lines[0].layer = QStringLiteral("ejes");
        BaseEntityPaintContext ctx = contextFor(&lines, 10);
        ctx.layers = &lookup;
        BaseLayerMemo memo;
        PreparedBaseEntity p = prepareBaseEntity(ctx, 0, nullptr, &memo);
        QCOMPARE(p.linetype, CadLinetype::AcadIso02W100);
        QCOMPARE(p.linetypeScale, 2.0);
        QVERIFY(p.hasDashPattern);
        QVERIFY(memo.valid && memo.layer == &layers[0]);
        // A pattern repeating more often than every 2 px draws continuous.
        ctx.view.setViewState(QPointF(0, 0), 0.05);
        p = prepareBaseEntity(ctx, 0, nullptr, &memo);
        QCOMPARE(p.linetype, CadLinetype::Continuous);
        QVERIFY(!p.hasDashPattern);
        // The record's own linetype wins over the layer's.
        lines[0].linetype_override = int(CadLinetype::Continuous);
        ctx.view.setViewState(QPointF(0, 0), 10);
        QCOMPARE(prepareBaseEntity(ctx, 0, nullptr, &memo).linetype, CadLinetype::Continuous);
    }

    void constantWidthWidensPen()
    {
        QList<LineData> lines{lineOf({{0, 0}, {10, 0}})};
        lines[0].polyline_width = 2.0;
        const PreparedBaseEntity p = prepareBaseEntity(contextFor(&lines, 10), 0, nullptr, nullptr);
        QCOMPARE(p.pen.widthF(), 20.0);
        QCOMPARE(p.pen.capStyle(), Qt::FlatCap);
        QCOMPARE(p.pen.joinStyle(), Qt::MiterJoin);
    }

    void longPolylineUsesLevelOfDetailOncePerScale()
    {
        QList<QPointF> pts;
        for (int i = 0; i < 10000; ++i)
            pts.append(QPointF(i * 0.01, std::sin(i * 0.001)));
        QList<LineData> lines{lineOf(pts)};
        const BaseGeometryRenderCacheEntry e = baseGeometryRenderCacheEntry(lines[0], 0.4);
        const BaseEntityPaintContext ctx = contextFor(&lines, 2);
        const PreparedBaseEntity p = prepareBaseEntity(ctx, 0, &e, nullptr);
        QCOMPARE(p.displayPath, &e.lodPath);
        QCOMPARE(e.lodScale, 2.0);
        QVERIFY(e.lodPath.elementCount() < 200);
        const int elements = e.lodPath.elementCount();
        const PreparedBaseEntity again = prepareBaseEntity(ctx, 0, &e, nullptr);
        QCOMPARE(again.displayPath, &e.lodPath);
        QCOMPARE(e.lodPath.elementCount(), elements);
        // A dashed linetype strokes the points themselves.
        lines[0].linetype_override = int(CadLinetype::Dashed);
        QVERIFY(!prepareBaseEntity(ctx, 0, &e, nullptr).displayPath);
    }

    void subPixelGeometryIsADot()
    {
        QList<LineData> lines{lineOf({{-5, 0}, {5, 0}})};
        const BaseGeometryRenderCacheEntry e = baseGeometryRenderCacheEntry(lines[0], 0.4);
        BaseEntityPaintContext ctx = contextFor(&lines, 0.01);
        QImage img = whiteImage(200, 200);
        {
            QPainter p(&img);
            const PreparedBaseEntity prep = prepareBaseEntity(ctx, 0, &e, nullptr);
            paintPreparedBaseEntity(ctx, p, prep, canvasWorldToScreen(ctx.view), true, false);
        }
        QVERIFY(inkPixels(img) >= 1 && inkPixels(img) <= 4);
        QVERIFY(QColor(img.pixel(100, 100)) != QColor(Qt::white));
    }

    // An ellipse with a vanishing axis has nothing to draw and is skipped, as a circle without
    // radius is; it used to be stroked as a line along its major axis.
    void ellipseWithZeroAxisIsSkipped_data()
    {
        QTest::addColumn<double>("major");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("zeroMinor") << 5.0 << 0.0 << false;
        QTest::newRow("zeroMajor") << 0.0 << 0.5 << false;
        QTest::newRow("proper") << 5.0 << 0.5 << true;
    }
    void ellipseWithZeroAxisIsSkipped()
    {
        QFETCH(double, major);
        QFETCH(double, ratio);
        QFETCH(bool, drawn);
        QList<LineData> lines{lineOf({{0, 0}})};
        lines[0].entity_type = QStringLiteral("ELLIPSE");
        lines[0].major_axis_x = major;
        lines[0].minor_ratio = ratio;
        const BaseGeometryRenderCacheEntry e = baseGeometryRenderCacheEntry(lines[0], 0.4);
        BaseEntityPaintContext ctx = contextFor(&lines, 10);
        QImage img = whiteImage(200, 200);
        {
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            paintPreparedBaseEntity(ctx, p, prepareBaseEntity(ctx, 0, &e, nullptr), canvasWorldToScreen(ctx.view),
                                    true, false);
        }
        QCOMPARE(inkPixels(img) > 0, drawn);
    }

    void dashedPolylineOnImage()
    {
        QList<LineData> lines{lineOf({{-8, 0}, {8, 0}})};
        lines[0].linetype_override = int(CadLinetype::AcadIso02W100);
        lines[0].linetype_scale_override = 0.1;
        const BaseGeometryRenderCacheEntry e = baseGeometryRenderCacheEntry(lines[0], 0.4);
        BaseEntityPaintContext ctx = contextFor(&lines, 10);
        QImage img = whiteImage(200, 200);
        {
            QPainter p(&img);
            paintPreparedBaseEntity(ctx, p, prepareBaseEntity(ctx, 0, &e, nullptr), canvasWorldToScreen(ctx.view),
                                    true, false);
        }
        // 160 px with a 15 px period: both ends inked, gaps in between.
        QVERIFY(QColor(img.pixel(21, 100)) != QColor(Qt::white));
        QVERIFY(QColor(img.pixel(178, 100)) != QColor(Qt::white));
        int gaps = 0;
        for (int x = 22; x < 178; ++x)
            gaps += QColor(img.pixel(x, 100)) == QColor(Qt::white);
        QVERIFY(gaps >= 10);
    }

    void blend()
    {
        QCOMPARE(blendPremultipliedOver(0xff102030u, 0xffffffffu), 0xff102030u);
        // Half-transparent red (premultiplied 0x80800000) over white.
        const quint32 out = blendPremultipliedOver(0x80800000u, 0xffffffffu);
        QCOMPARE(qAlpha(out), 255);
        QCOMPARE(qRed(out), 255);
        QVERIFY(std::abs(qGreen(out) - 127) <= 1 && std::abs(qBlue(out) - 127) <= 1);
    }

    void composeEqualsDrawnImages_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("failures");
        QTest::newRow("bands") << 400 << 0;
        QTest::newRow("shortImageOnCallingThread") << 100 << 0;
        QTest::newRow("failedBandStillComposed") << 400 << 1;
    }
    void composeEqualsDrawnImages()
    {
        QFETCH(int, height);
        QFETCH(int, failures);
        std::mt19937 rng(7);
        std::vector<QImage> layers;
        for (int k = 0; k < 3; ++k) {
            QImage layer(120, height, QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing);
            for (int i = 0; i < 40; ++i) {
                p.setPen(QPen(QColor(rng() % 256, rng() % 256, rng() % 256, 60 + rng() % 196), 1 + rng() % 5));
                p.drawLine(QPointF(rng() % 120, rng() % height), QPointF(rng() % 120, rng() % height));
            }
            layers.push_back(layer);
        }
        layers.push_back(QImage()); // null layers are skipped
        QImage composed = whiteImage(120, height);
        QImage drawn = composed;
        const std::uint64_t before = paintThreadFallbackCount();
        setForcedPaintThreadFailures(failures);
        {
            QPainter p(&composed);
            QVERIFY(composeBaseLayersOnSceneImage(p, layers, 4));
        }
        setForcedPaintThreadFailures(0);
        QCOMPARE(paintThreadFallbackCount() - before, std::uint64_t(failures && height >= 128 ? 1 : 0));
        {
            QPainter p(&drawn);
            for (const QImage& l : layers)
                if (!l.isNull())
                    p.drawImage(0, 0, l);
        }
        QCOMPARE(composed, drawn);
    }

    void composeRefuses()
    {
        std::vector<QImage> layers{QImage(50, 50, QImage::Format_ARGB32_Premultiplied)};
        layers[0].fill(Qt::transparent);
        QImage scene = whiteImage(50, 50);
        {
            QPainter p(&scene);
            p.setOpacity(0.5);
            QVERIFY(!composeBaseLayersOnSceneImage(p, layers, 2));
        }
        {
            QPainter p(&scene);
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            QVERIFY(!composeBaseLayersOnSceneImage(p, layers, 2));
        }
        {
            QPainter p(&scene);
            std::vector<QImage> other{QImage(40, 50, QImage::Format_ARGB32_Premultiplied)};
            QVERIFY(!composeBaseLayersOnSceneImage(p, other, 2));
        }
        {
            // A clip without an incremental-update hint for this image is refused.
            QPainter p(&scene);
            p.setClipRect(QRect(0, 0, 10, 10));
            QVERIFY(!composeBaseLayersOnSceneImage(p, layers, 2));
        }
    }

    void strategy_data()
    {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<qint64>("vertices");
        QTest::addColumn<double>("coverage");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<bool>("hairline");
        QTest::addColumn<bool>("parallel");
        QTest::newRow("manySmall") << 3000 << qint64(6000) << 0.0 << false << false << true;
        QTest::newRow("manySmallWhileDragging") << 3000 << qint64(6000) << 0.0 << true << false << false;
        QTest::newRow("hairlineZoom") << 3000 << qint64(6000) << 0.0 << false << true << false;
        QTest::newRow("few") << 100 << qint64(200) << 100.0 << false << false << false;
        QTest::newRow("heavy") << 100 << qint64(200) << 20000.0 << false << false << true;
        QTest::newRow("manyVertices") << 64 << qint64(100000) << 0.0 << false << false << true;
        QTest::newRow("manyVerticesFewGeometries") << 63 << qint64(100000) << 0.0 << false << false << false;
    }
    void strategy()
    {
        QFETCH(int, candidates);
        QFETCH(qint64, vertices);
        QFETCH(double, coverage);
        QFETCH(bool, interactive);
        QFETCH(bool, hairline);
        QFETCH(bool, parallel);
        BasePassStrategyInputs in{candidates, vertices, coverage, interactive, hairline};
        QCOMPARE(basePassParallel(in), parallel);
    }

    void chunkBoundaries()
    {
        QCOMPARE(baseChunkCount(100, 8), 1);
        QCOMPARE(baseChunkCount(24000, 8), 4);
        QCOMPARE(baseChunkCount(1e9, 3), 3);
        // Boundary k counts the prefix sums below k/c of the total.
        QCOMPARE(baseChunkBoundaries({1, 2, 3, 4, 5, 6, 7, 8}, 4), (QList<int>{0, 1, 3, 5, 8}));
        QCOMPARE(baseChunkBoundaries({100, 101, 102, 103}, 2), (QList<int>{0, 0, 4}));
        QCOMPARE(baseChunkBoundaries({}, 2), (QList<int>{0, 0, 0}));
    }

    void canvasPassParallelMatchesDrawnLayers_data()
    {
        QTest::addColumn<double>("dpr");
        QTest::newRow("ratio1") << 1.0;
        QTest::newRow("ratio1.5") << 1.5;
        QTest::newRow("ratio2") << 2.0;
    }
    void canvasPassParallelMatchesDrawnLayers()
    {
        QFETCH(double, dpr);
        // 3,000 short visible geometries take the parallel path; with composition switched off
        // the layers are drawn by the painter and the picture is the same.
        QList<LineData> lines;
        std::mt19937 rng(11);
        for (int i = 0; i < 3000; ++i) {
            const double x = double(rng() % 400) - 200.0, y = double(rng() % 300) - 150.0;
            lines.append(lineOf({{x, y}, {x + double(rng() % 20), y + double(rng() % 20)}}));
            lines.last().color_r = int(rng() % 200);
            lines.last().color_g = 40;
            lines.last().color_b = 90;
        }
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setBaseGeometries(&lines);
        canvas.setViewState(QPointF(0, 0), 1.0);
        const QImage composed = canvas.renderSceneImage(dpr);
        QVERIFY(canvas.lastBasePassReport().parallel);
        QVERIFY(canvas.lastBasePassReport().chunks >= 1);
        QVERIFY(canvas.lastBasePassReport().composed);

        qputenv("CORVANTIS_DISABLE_PARALLEL_LAYER_COMPOSE", "1");
        DrawingCanvas plain;
        qunsetenv("CORVANTIS_DISABLE_PARALLEL_LAYER_COMPOSE");
        plain.resize(400, 300);
        plain.setBaseGeometries(&lines);
        plain.setViewState(QPointF(0, 0), 1.0);
        const QImage drawn = plain.renderSceneImage(dpr);
        QVERIFY(plain.lastBasePassReport().parallel && !plain.lastBasePassReport().composed);
        QCOMPARE(composed, drawn);

        // A forced failure paints that chunk on the calling thread with the same picture.
        const std::uint64_t before = DrawingCanvas::paintThreadFallbackCount();
        DrawingCanvas::setForcedPaintThreadFailuresForTests(1);
        const QImage fallback = canvas.renderSceneImage(dpr);
        DrawingCanvas::setForcedPaintThreadFailuresForTests(0);
        QVERIFY(DrawingCanvas::paintThreadFallbackCount() > before);
        QCOMPARE(fallback, composed);
    }

    void arcGrips()
    {
        const QList<QPointF> g = arcGripPoints(QPointF(0, 0), 2.0, 350.0, 10.0);
        QCOMPARE(g.size(), 4);
        QVERIFY(std::abs(g[1].x() - 2.0) < 1e-9 && std::abs(g[1].y()) < 1e-9); // middle at 0°
        QCOMPARE(g[3], QPointF(0, 0));

        QList<LineData> lines{lineOf({{0, 0}}), lineOf({{5, 5}}), lineOf({{0, 0}, {1, 1}})};
        for (int i : {0, 1}) {
            lines[i].entity_type = QStringLiteral("ARC");
            lines[i].radius = 1.0;
        }
        QCOMPARE(activeOrSelectedArcGeometryIndex(&lines, 1, {}), 1);
        QCOMPARE(activeOrSelectedArcGeometryIndex(&lines, 2, {0}), 0);
        QCOMPARE(activeOrSelectedArcGeometryIndex(&lines, -1, {0, 1}), -1); // several selected: none hot
        lines[0].radius = 0.0;
        QCOMPARE(activeOrSelectedArcGeometryIndex(&lines, -1, {0}), -1);

        // A selected arc shows its grips, the hot one orange.
        lines[0].radius = 2.0;
        const BaseGeometryRenderCacheEntry e = baseGeometryRenderCacheEntry(lines[0], 0.4);
        BaseEntityPaintContext ctx = contextFor(&lines, 20);
        ctx.activeIndex = 0;
        lines[0].start_angle = 0;
        lines[0].end_angle = 90;
        ctx.arcGripGeometry = 0;
        ctx.hotArcGripKind = int(ArcGripKind::End);
        QImage img = whiteImage(200, 200);
        {
            QPainter p(&img);
            paintPreparedBaseEntity(ctx, p, prepareBaseEntity(ctx, 0, &e, nullptr), canvasWorldToScreen(ctx.view), true,
                                    false);
        }
        const QPointF end = ctx.view.worldToScreen(QPointF(0, 2));
        const QPointF start = ctx.view.worldToScreen(QPointF(2, 0));
        QCOMPARE(img.pixelColor(int(end.x()), int(end.y())), QColor(255, 165, 0));
        QCOMPARE(img.pixelColor(int(start.x()), int(start.y())), QColor(30, 144, 255));
    }

    void selectedDrawnAboveInParallelPath()
    {
        // 3,000 short lines in a corner keep the pass parallel; geometry 0 (selected, red) and
        // geometry 1 (blue, later in draw order) cross at the origin.
        QList<LineData> lines;
        lines.append(lineOf({{-50, 0}, {50, 0}}));
        lines.last().color_r = 255, lines.last().color_g = 0, lines.last().color_b = 0;
        lines.last().stroke_width = 1.0;
        lines.append(lineOf({{0, -50}, {0, 50}}));
        lines.last().color_r = 0, lines.last().color_g = 0, lines.last().color_b = 255;
        lines.last().stroke_width = 1.0;
        for (int i = 0; i < 3000; ++i)
            lines.append(lineOf({{-95.0 + (i % 30) * 0.5, 80}, {-95.0 + (i % 30) * 0.5, 90}}));
        DrawingCanvas canvas;
        canvas.resize(200, 200);
        canvas.setBaseGeometries(&lines);
        canvas.setViewState(QPointF(0, 0), 1.0);
        canvas.setActiveBaseGeometryIndex(0);
        const QImage img = canvas.renderSceneImage(1.0);
        QVERIFY(canvas.lastBasePassReport().parallel);
        QCOMPARE(canvas.lastBasePassReport().selected, 1);
        const QPointF c = canvas.worldToScreen(QPointF(0, 0));
        const QColor centre(img.pixel(int(c.x()), int(c.y())));
        QVERIFY2(centre.red() > centre.blue(), qPrintable(centre.name()));
    }
};

QTEST_MAIN(TestBaseEntityPaint)
#include "tst_baseentitypaint.moc"
