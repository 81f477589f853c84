#include "canvas/drawingcanvas.h"
#include "canvas/entities/basegeometrycallouts.h"
#include "model/entities/linedata.h"
#include "model/layers/layerdef.h"

#include <QTest>

#include "common/canvasfixtures.h"

using namespace Corva;
using CanvasFixtures::inkPixels;

namespace {

LineData square(double x, double y, double side)
{
    LineData l;
    l.geometry_type = QStringLiteral("polygon");
    for (const QPointF& p : {QPointF(x, y), QPointF(x + side, y), QPointF(x + side, y + side), QPointF(x, y + side)}) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0};
        l.vertices.append(v);
    }
    l.name_callout.show = true;
    l.name_callout.area = true;
    return l;
}


} // namespace

class TestBaseGeometryCallouts : public QObject
{
    Q_OBJECT
private slots:
    void colour_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("r");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("nearBlackOnDark") << true << 10 << QColor(255, 255, 255);
        QTest::newRow("nearWhiteOnLight") << false << 250 << QColor(0, 0, 0);
        QTest::newRow("componentTooLarge") << false << 300 << QColor();
        QTest::newRow("byLayerFallbackDark") << true << -1 << QColor(255, 255, 255);
    }
    void colour()
    {
        QFETCH(bool, dark);
        QFETCH(int, r);
        QFETCH(QColor, expected);
        LineData l = square(0, 0, 1);
        l.color_r = r;
        l.color_g = r < 0 ? -1 : std::min(r, 255);
        l.color_b = r < 0 ? -1 : std::min(r, 255);
        QCOMPARE(baseGeometryCalloutColor(l, nullptr, dark), expected);
    }

    void plansAndVisibility()
    {
        QList<LineData> lines{square(0, 0, 10), square(50, 0, 10)};
        lines[1].name_callout.show = false;
        QList<LayerDef> layers(1);
        layers[0].name = QStringLiteral("OCULTA");
        layers[0].visible = false;
        BaseCalloutContext ctx;
        ctx.lines = &lines;
        ctx.layer = [&](const QString& n) -> const LayerDef* {
            return n.compare(QLatin1String("oculta"), Qt::CaseInsensitive) == 0 ? &layers[0] : nullptr;
        };
        const LotCentralCallout::Plan plan = baseGeometryCalloutPlan(ctx, 0);
        QVERIFY(plan.isValid());
        QVERIFY(!baseGeometryCalloutWorldBounds(plan).isEmpty());
        QVERIFY(!baseGeometryCalloutPlan(ctx, 1).isValid());
        QVERIFY(!baseGeometryCalloutPlan(ctx, 7).isValid());
        lines[0].layer = QStringLiteral("Oculta");
        QVERIFY(!baseGeometryCalloutPlan(ctx, 0).isValid());
    }

    void cacheReplansOnlyChangedGeometries()
    {
        QList<LineData> lines{square(0, 0, 10), square(40, 0, 10), square(80, 0, 10)};
        DrawingCanvas canvas;
        canvas.resize(400, 300);
        canvas.setBaseGeometries(&lines);
        canvas.setViewState(QPointF(45, 5), 3.0);
        const QImage img = canvas.renderSceneImage(1.0);
        QCOMPARE(canvas.lastCalloutPlanCount(), 3);
        QVERIFY(inkPixels(img) > 100);
        const CalloutSpatialIndex* index = canvas.preparedBaseGeometryCallouts();
        QVERIFY(index);
        QCOMPARE(index->entries.size(), 3);
        QCOMPARE(canvas.lastCalloutPlanCount(), 0); // unchanged key: nothing planned

        lines[1].vertices[2].pos.x += 5.0;
        canvas.setBaseGeometries(&lines);
        canvas.renderSceneImage(1.0);
        QCOMPARE(canvas.lastCalloutPlanCount(), 1);
        QCOMPARE(canvas.preparedBaseGeometryCallouts()->entries.size(), 3);
    }
};

QTEST_MAIN(TestBaseGeometryCallouts)
#include "tst_basegeometrycallouts.moc"
