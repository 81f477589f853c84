#include "canvas/entities/cadlinetypepaint.h"
#include "canvas/entities/canvaslayerlookup.h"
#include "canvas/entities/canvasthemecolors.h"

#include <QJsonArray>
#include <QPainter>
#include <QTest>
#include <QThread>

#include <cmath>

using namespace Corva;

namespace {

QImage blank(int w = 200, int h = 50)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

bool inked(const QImage& img, int x, int y)
{
    return QColor(img.pixel(x, y)) != QColor(Qt::white);
}

QPen blackPen(double w)
{
    QPen p(Qt::black, w);
    return p;
}

} // namespace

class TestCadLinetypePaint : public QObject
{
    Q_OBJECT
private slots:
    void polylineSidesStartAndEndOnDashes()
    {
        QImage img = blank();
        {
            QPainter p(&img);
            // 100-px side of ACAD_ISO02W100 (12, 3): dashes (0,11), (14,26) ... (89,100); a zero-length
            // side in the middle is skipped.
            drawCadDashedPolylineOnCanvas(p, {QPointF(10, 25.5), QPointF(110, 25.5), QPointF(110, 25.5)}, false,
                                          CadLinetype::AcadIso02W100, 1.0, 1.0, blackPen(1));
        }
        QVERIFY(inked(img, 15, 25));
        QVERIFY(!inked(img, 22, 25)); // gap 21..24
        QVERIFY(inked(img, 30, 25));
        QVERIFY(!inked(img, 97, 25)); // gap 96..99
        QVERIFY(inked(img, 105, 25));
        QVERIFY(!inked(img, 115, 25));
    }

    void continuousPolylineIsSolid()
    {
        QImage img = blank();
        {
            QPainter p(&img);
            drawCadDashedPolylineOnCanvas(p, {QPointF(10, 25.5), QPointF(110, 25.5)}, false, CadLinetype::Continuous,
                                          1.0, 1.0, blackPen(1));
        }
        for (int x = 11; x < 109; ++x)
            QVERIFY(inked(img, x, 25));
    }

    void dotLinetypeOnArcLeavesOutItsEnd()
    {
        QPainterPath path;
        path.moveTo(10, 25.5);
        path.lineTo(100, 25.5);
        for (bool arc : {false, true}) {
            QImage img = blank();
            {
                QPainter p(&img);
                QPen pen = blackPen(3);
                cadPaintLinetypePath(p, path, CadLinetype::AcadIso07W100, 1.0, 1.0, pen, false, arc);
            }
            QVERIFY(inked(img, 10, 25));
            QCOMPARE(inked(img, 100, 25), !arc);
        }
    }

    void wholePathLayoutCentresDashes()
    {
        QPainterPath path;
        path.moveTo(10, 25.5);
        path.lineTo(55, 25.5); // 45 px: three periods, dashes 6, 12, 12, 6
        QImage img = blank();
        {
            QPainter p(&img);
            cadPaintLinetypePath(p, path, CadLinetype::AcadIso02W100, 1.0, 1.0, blackPen(1), false, false);
        }
        QVERIFY(inked(img, 12, 25));
        QVERIFY(!inked(img, 17, 25)); // gap 16..19
        QVERIFY(inked(img, 24, 25));
        QVERIFY(!inked(img, 47, 25)); // gap 46..49
        QVERIFY(inked(img, 53, 25));
    }

    void penDashPattern_data()
    {
        QTest::addColumn<int>("linetype");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("viewScale");
        QTest::addColumn<QList<qreal>>("pattern");
        QTest::addColumn<int>("cap");
        // 12 and 3 units at 1/6 px per unit: 2 px and 0.5 px; the gap is raised to one pixel.
        QTest::newRow("subPixelGapBecomesOnePixel") << 1 << 2.0 << (1.0 / 6.0) << QList<qreal>{1.0, 0.5} << int(Qt::FlatCap);
        QTest::newRow("dots") << 6 << 1.0 << 1.0 << QList<qreal>{0.5, 3.0} << int(Qt::RoundCap);
    }
    void penDashPattern()
    {
        QFETCH(int, linetype);
        QFETCH(double, width);
        QFETCH(double, viewScale);
        QFETCH(QList<qreal>, pattern);
        QFETCH(int, cap);
        QPen pen(Qt::black, width);
        applyCadGeometryLinetypeToPen(pen, CadLinetype(linetype), 1.0, viewScale);
        QCOMPARE(pen.style(), Qt::CustomDashLine);
        const QList<qreal> got = pen.dashPattern();
        QCOMPARE(got.size(), pattern.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY(std::abs(got[i] - pattern[i]) < 1e-9);
        QCOMPARE(int(pen.capStyle()), cap);
        applyCadGeometryLinetypeToPen(pen, CadLinetype::Continuous, 1.0, 1.0);
        QCOMPARE(pen.style(), Qt::SolidLine);
    }

    void vertexChainDashesFollowColourFunction()
    {
        CanvasViewTransform view;
        view.resize(QSizeF(200, 200));
        view.setViewState(QPointF(0, 0), 5.0);
        QList<Vertex> chain(2);
        chain[0].pos = Vec3{-15, 0, 0};
        chain[0].bulge = 1.0;
        chain[1].pos = Vec3{15, 0, 0};
        QImage img = blank(200, 200);
        {
            QPainter p(&img);
            drawCadDashedVertexChain(p, chain, false, CadLinetype::Dashed, 0.2, blackPen(2),
                                     [](const QPointF& w) { return w.x() < 0 ? QColor(Qt::red) : QColor(Qt::blue); },
                                     view);
        }
        int red = 0, blue = 0, other = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c(img.pixel(x, y));
                if (c == QColor(Qt::white))
                    continue;
                if (c.red() > 200 && c.blue() < 60)
                    ++red;
                else if (c.blue() > 200 && c.red() < 60)
                    ++blue;
                else
                    ++other;
            }
        QVERIFY(red > 20);
        QVERIFY(blue > 20);
        // The semicircle runs below the chord (bulge > 0, counter-clockwise from west to east).
        QVERIFY(inked(img, 100, 100 + 75 - 1) || inked(img, 100, 100 + 75) || inked(img, 101, 175));
    }

    void degenerateChainsDrawNothing()
    {
        CanvasViewTransform view;
        view.resize(QSizeF(50, 50));
        QList<Vertex> one(1);
        for (bool closed : {false, true}) {
            QImage img = blank(50, 50);
            {
                QPainter p(&img);
                drawCadDashedVertexChain(p, one, closed, CadLinetype::Dashed, 1.0, blackPen(3), {}, view);
            }
            QCOMPARE(img, blank(50, 50));
        }
    }

    void layerLookup()
    {
        QList<LayerDef> layers(3);
        layers[0].name = QStringLiteral("0");
        layers[1].name = QStringLiteral("LOTES");
        layers[1].linetype = CadLinetype::Center;
        layers[1].linetype_scale = 500.0;
        layers[2].name = QStringLiteral("Vias");
        layers[2].linetype_scale = std::nan("");
        CanvasLayerLookup lookup;
        QVERIFY(!lookup.layerDefinition(QStringLiteral("LOTES")));
        lookup.setLayers(&layers);
        QCOMPARE(lookup.layerDefinition(QStringLiteral(" Lotes ")), &layers[1]);
        QCOMPARE(lookup.layerDefinition(QString()), &layers[0]);
        QVERIFY(!lookup.layerDefinition(QStringLiteral("nada")));
        QCOMPARE(lookup.resolvedLayerLinetype(QStringLiteral("lotes")), CadLinetype::Center);
        QCOMPARE(lookup.resolvedLayerLinetypeScale(QStringLiteral("lotes")), 100.0);
        QCOMPARE(lookup.resolvedLayerLinetypeScale(QStringLiteral("vias")), 1.0);
        QCOMPARE(lookup.resolvedLayerLinetype(QStringLiteral("nada")), CadLinetype::Continuous);
        // The list grows (new data pointer): the index follows it.
        layers.append(LayerDef{});
        layers.last().name = QStringLiteral("Nuevo");
        QCOMPARE(lookup.layerDefinition(QStringLiteral("NUEVO")), &layers.last());
        // Another thread scans instead of touching the index.
        const LayerDef* found = nullptr;
        QThread* t = QThread::create([&] { found = lookup.layerDefinition(QStringLiteral("vias")); });
        t->start();
        t->wait();
        delete t;
        QCOMPARE(found, &layers[2]);
    }

    void semanticLookup()
    {
        QList<SemanticLayerState> semantic(2);
        semantic[0].host_layer = QStringLiteral("Sin capa");
        semantic[0].key = QStringLiteral("area_labels");
        semantic[1].host_layer = QStringLiteral("LOTES");
        semantic[1].key = QStringLiteral("vertex_labels");
        CanvasLayerLookup lookup;
        lookup.setSemanticLayers(&semantic);
        QCOMPARE(lookup.semanticLayerDefinition(QString(), QStringLiteral("AREA_LABELS")), &semantic[0]);
        QCOMPARE(lookup.semanticLayerDefinition(QStringLiteral(" lotes"), QStringLiteral("vertex_labels")), &semantic[1]);
        QVERIFY(!lookup.semanticLayerDefinition(QStringLiteral("lotes"), QStringLiteral("area_labels")));
        QVERIFY(!lookup.semanticLayerDefinition(QStringLiteral("lotes"), QStringLiteral("no_such_key")));
    }

    void themeColourConfig()
    {
        const QJsonObject dark = canvasDxfColorConfigForTheme(true);
        const QJsonObject light = canvasDxfColorConfigForTheme(false);
        QCOMPARE(dark.value("colors").toObject().size(), 24);
        QCOMPARE(dark.value("colors").toObject().value("poligono").toInt(), -1);
        QCOMPARE(dark.value("rgb_colors").toObject().value("circulos").toArray(), (QJsonArray{0, 180, 255}));
        QCOMPARE(light.value("rgb_colors").toObject().value("circulos").toArray(), (QJsonArray{0, 0, 200}));
        QCOMPARE(light.value("rgb_colors").toObject().value("punto_topografico").toArray(), (QJsonArray{0, 0, 0}));
    }
};

QTEST_MAIN(TestCadLinetypePaint)
#include "tst_cadlinetypepaint.moc"
