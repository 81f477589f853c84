#include "canvas/dimensions/dimensionpaint.h"
#include "canvas/drawingcanvas.h"
#include "model/entities/dimension/dimensiondata.h"
#include "model/layers/layerdef.h"

#include <QTest>

#include "common/canvasfixtures.h"

using namespace Corva;
using CanvasFixtures::inkPixels;

namespace {

DimensionData dimension(QPointF a, QPointF b)
{
    DimensionData d;
    d.start = Vec3{a.x(), a.y(), 0};
    d.end = Vec3{b.x(), b.y(), 0};
    d.offset = 2.0;
    d.text_height = 1.0;
    return d;
}


} // namespace

class TestDimensionPaint : public QObject
{
    Q_OBJECT
private slots:
    void displayText_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<double>("roundOff");
        QTest::addColumn<QString>("override_");
        QTest::addColumn<QString>("expected");
        QTest::newRow("programDecimals") << -1 << "." << false << 0.0 << QString() << "12.35";
        QTest::newRow("ownDecimalsComma") << 3 << "," << false << 0.0 << QString() << "12,345";
        QTest::newRow("trailingZerosSuppressed") << 4 << "." << true << 0.5 << QString() << "12.5";
        QTest::newRow("overrideWithMeasurement") << 1 << "." << false << 0.0 << "L=<> m" << "L=12.3 m";
        QTest::newRow("plainOverride") << 1 << "." << false << 0.0 << "Frente" << "Frente";
    }
    void displayText()
    {
        QFETCH(int, decimals);
        QFETCH(QString, sep);
        QFETCH(bool, trailing);
        QFETCH(double, roundOff);
        QFETCH(QString, override_);
        QFETCH(QString, expected);
        DimensionData d = dimension({0, 0}, {12.345, 0});
        d.text_units.unit_decimals = decimals;
        d.text_units.decimal_separator = sep;
        d.text_units.suppress_trailing_zeros = trailing;
        d.text_units.round_off = roundOff;
        d.text_override = override_;
        QCOMPARE(dimensionDisplayText(d, 2), expected);
    }

    void layoutFollowsGeometry()
    {
        const DimensionData d = dimension({0, 0}, {10, 0});
        const auto g = alignedDimensionGeometry(d);
        QVERIFY(g);
        const AlignedDimensionLayout l = canvasAlignedDimensionLayout(d, *g, 1.5);
        QCOMPARE(l.dimPoint1, g->dimLineStart);
        QCOMPARE(l.direction, QPointF(1, 0));
        QVERIFY(l.breakAtText); // text centred on the line by default
        QCOMPARE(l.textGapHalfWidth, 1.5);
        QVERIFY(!dimensionWorldBounds(d).isEmpty());
        QVERIFY(dimensionWorldBounds(dimension({0, 0}, {0, 0})).isNull()); // degenerate: nothing
    }

    void pass()
    {
        QList<DimensionData> dims{dimension({-20, 0}, {20, 0}), dimension({-20, -20}, {20, -20}),
                                  dimension({5, 5}, {5, 5})};
        dims[1].layer = QStringLiteral("OCULTA");
        QList<LayerDef> layers(1);
        layers[0].name = QStringLiteral("OCULTA");
        layers[0].visible = false;
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setLayerDefinitions(&layers);
        canvas.setProjectDimensions(&dims);
        canvas.setViewState(QPointF(0, 0), 5.0);
        const QImage img = canvas.renderSceneImage(1.0);
        QVERIFY(inkPixels(img) > 100);
        QCOMPARE(canvas.lastDimensionPaintCount(), 1); // hidden layer and degenerate skipped
        QCOMPARE(canvas.dimensionCandidates(QRectF(-30, -5, 60, 10), true),
                 canvas.dimensionCandidates(QRectF(-30, -5, 60, 10), false));
        canvas.setActiveDimensionIndex(0);
        const QImage selected = canvas.renderSceneImage(1.0);
        QVERIFY(inkPixels(selected) > inkPixels(img)); // halo and grips
    }
};

QTEST_MAIN(TestDimensionPaint)
#include "tst_dimensionpaint.moc"
