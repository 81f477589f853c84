#include "dxf/write/sheet/sheetjsonreaders.h"

#include <QJsonArray>
#include <QTest>

using namespace Corva;

namespace {

QJsonObject element(double x, double y, double w, double h)
{
    return QJsonObject{{"x", x}, {"y", y}, {"width", w}, {"height", h}};
}

ExportLot lot(const QList<QPointF>& ring, const QString& layer = QStringLiteral("LOTES"))
{
    ExportLot l;
    for (const QPointF& p : ring) {
        Vertex v;
        v.pos = {p.x(), p.y(), 0};
        l.vertices.append(v);
    }
    l.layerName = layer;
    return l;
}

} // namespace

class TestSheetJsonReaders : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("number") << QJsonValue(4.25) << 4.25;
        QTest::newRow("string with blanks") << QJsonValue(" 2.5 ") << 2.5;
        QTest::newRow("decimal comma") << QJsonValue("2,5") << -1.0;
        QTest::newRow("boolean") << QJsonValue(true) << -1.0;
        QTest::newRow("nan text") << QJsonValue("nan") << -1.0;
        QTest::newRow("inf text") << QJsonValue("inf") << -1.0;
        QTest::newRow("huge text") << QJsonValue("1e400") << -1.0;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << -1.0;
    }
    void numbers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, expected);
        QCOMPARE(jsonToDouble(value, -1.0), expected);
    }

    void viewportTexts()
    {
        QCOMPARE(effectiveViewportScaleMode(QJsonObject{{"scale_mode", "Exact "}}), QStringLiteral("exact"));
        QCOMPARE(effectiveViewportScaleMode(QJsonObject{{"properties", QJsonObject{{"scale_mode", " LIBRE"}}}}),
                 QStringLiteral("libre"));
        QCOMPARE(effectiveViewportScaleMode(QJsonObject{}), QStringLiteral("rounded"));
        QCOMPARE(viewportSemanticType(QJsonObject{{"viewport_type", "Ubicacion"}}), QStringLiteral("ubicacion"));
        QCOMPARE(viewportSemanticType(QJsonObject{{"properties", 3}}), QStringLiteral("principal"));
    }

    void resolvedScaleRemoved()
    {
        const QJsonObject vp{{"_dxf_effective_scale_denominator", 500},
                             {"scale", 1},
                             {"properties", QJsonObject{{"_dxf_effective_scale_denominator", 500}, {"a", 1}}}};
        const QJsonObject out = viewportWithoutResolvedExportScale(vp);
        QVERIFY(!out.contains("_dxf_effective_scale_denominator"));
        QCOMPARE(out.value("properties").toObject(), (QJsonObject{{"a", 1}}));
        QCOMPARE(out.value("scale").toInt(), 1);
        // no properties: none are added
        QVERIFY(!viewportWithoutResolvedExportScale(QJsonObject{{"scale", 1}}).contains("properties"));
    }

    void frozenLayersAndVisibility()
    {
        const QJsonObject vp{{"cad_frozen_layers", QJsonArray{"Lotes", " LOTES ", "", 7}}};
        QCOMPARE(viewportFrozenLayerKeys(vp).size(), 1);
        QVERIFY(viewportFrozenLayerKeys(QJsonObject{{"cad_frozen_layers", "Lotes"}}).isEmpty());

        const QJsonObject payload{{"project_layers",
                                   QJsonArray{QJsonObject{{"name", "Curvas"}, {"viewport_always_visible", true}},
                                              QJsonObject{{"name", "Lotes"}}}}};
        const QSet<QString> always = viewportAlwaysVisibleLayerKeys(payload);
        const QJsonObject hidden{{"show_base_entities", false}, {"show_model_base", true}};
        QVERIFY(viewportBaseLayerVisible(always, hidden, " curvas"));
        QVERIFY(!viewportBaseLayerVisible(always, hidden, "Lotes"));
        QVERIFY(viewportBaseLayerVisible(always, QJsonObject{{"show_base_entities", true}}, "Lotes"));
        QVERIFY(viewportBaseLayerVisible(always, QJsonObject{}, "Lotes"));
        QVERIFY(!viewportBaseLayerVisible(always, QJsonObject{{"show_model_base", false}}, "Lotes"));
    }

    void pagesFollowEachOther()
    {
        FlattenLayoutPageCollector c;
        c.gap = 10;
        const QJsonObject design{{"elements", QJsonArray{element(10, 10, 50, 50), element(500, 100, 10, 10)}}};
        c.collect(design, QSizeF(420, 297), 0);
        c.collect(design, QSizeF(594, 420), 1);
        c.collect(design, QSizeF(420, 297), -1);
        QCOMPARE(c.pages.size(), 3);
        QCOMPARE(c.pages[0].verticalOffset, 0.0);
        QCOMPARE(c.pages[1].verticalOffset, 307.0);
        QCOMPARE(c.pages[2].verticalOffset, 737.0);
        QCOMPARE(c.largestWidth, 594.0);
        QCOMPARE(c.pages[0].elements.size(), 1); // the second element is off the page
        QCOMPARE(c.pages[1].elements.size(), 2);
        QCOMPARE(c.pages[1].paperRect, QRectF(0, 0, 594, 420));
        QCOMPARE(c.pages[2].lotIndex, -1);
        QVERIFY(c.pages[0].extraElements.isEmpty());
        FlattenLayoutPageCollector negative;
        negative.gap = -5;
        negative.collect(design, QSizeF(420, 297), 0);
        QCOMPARE(negative.verticalOffset, 297.0);
    }

    void lotBounds()
    {
        QList<ExportLot> lots{lot({{0, 0}, {10, 0}, {10, 5}}), lot({{20, 20}, {30, 20}, {30, 30}}),
                              lot({{-50, -50}, {-40, -50}, {-40, -40}}, "OCULTA")};
        lots[1].isStreet = true;
        const auto visible = [](const QString& layer) { return layer != QLatin1StringView("OCULTA"); };
        WorldBounds b;
        QList<QList<QPointF>> rings;
        for (int i = -1; i <= 3; ++i)
            mergeViewportLotBounds(b, lots, i, visible, &rings);
        QVERIFY(b.valid);
        QCOMPARE(b.minX, 0.0);
        QCOMPARE(b.maxX, 10.0);
        QCOMPARE(b.maxY, 5.0);
        QCOMPARE(rings.size(), 1);
        lots[0].visible = false;
        WorldBounds none;
        mergeViewportLotBounds(none, lots, 0, visible);
        QVERIFY(!none.valid);
    }

    void boundsMerge()
    {
        WorldBounds running;
        WorldBounds other;
        other.valid = true;
        other.minX = 1;
        other.maxX = 2;
        other.minY = 3;
        other.maxY = 3;
        other.width = 1;
        other.height = 1e-9;
        running.merge(other);
        QCOMPARE(running.minY, 3.0);
        QCOMPARE(running.height, 1e-9);
        WorldBounds touching = other;
        touching.minX = 2;
        touching.maxX = 5;
        running.merge(touching);
        QCOMPARE(running.width, 4.0);
        QCOMPARE(running.height, 1e-9);
        running.merge(WorldBounds{});
        QCOMPARE(running.maxX, 5.0);
    }
};

QTEST_GUILESS_MAIN(TestSheetJsonReaders)
#include "tst_sheetjsonreaders.moc"
