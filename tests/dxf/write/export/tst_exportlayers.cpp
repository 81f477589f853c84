#include "dxf/write/export/exportlayers.h"

#include <QTest>

class TestExportLayers : public QObject
{
    Q_OBJECT

private slots:
    void visibility()
    {
        const QJsonObject payload{{"project_layers", QJsonArray{
            QJsonObject{{"name", "Lotes"}, {"visible", false}},
            QJsonObject{{"name", " LOTES "}, {"visible", true}},
            QJsonObject{{"name", "  "}, {"visible", false}}}}};
        const auto map = buildPhysicalLayerVisibility(payload);
        QCOMPARE(map.size(), 1);
        QCOMPARE(map.value(physicalLayerVisibilityKey("lotes")), true);
    }

    void hiddenState()
    {
        QJsonObject payload{{"project_layers", QJsonArray{
            QJsonObject{{"name", "Vias"}, {"visible", false}, {"cad_frozen", true}},
            QJsonObject{{"name", "Cotas"}, {"visible", false}},
            QJsonObject{{"visible", false}}}}};
        auto state = buildHiddenLayerState(payload);
        QCOMPARE(state.value(physicalLayerVisibilityKey("Vias")), 2);
        QCOMPARE(state.value(physicalLayerVisibilityKey("Cotas")), 1);
        QCOMPARE(state.value(physicalLayerVisibilityKey("Default")), 1);
        payload.insert("paper_layers", QJsonArray{QJsonObject{{"name", "VIAS"}}});
        state = buildHiddenLayerState(payload);
        QVERIFY(!state.contains(physicalLayerVisibilityKey("Vias")));
    }

    void elementsOnPaper()
    {
        const QJsonArray elements{QJsonObject{{"x", 10}, {"y", 10}, {"width", 0}, {"height", 5}},
                                  QJsonObject{{"x", -20}, {"y", 10}, {"width", 20}, {"height", 5}},
                                  7};
        const QJsonArray kept = elementsIntersectingPaper(elements, QRectF(0, 0, 297, 210));
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0].toObject().value("x").toInt(), 10);
        QCOMPARE(kept[1].toInt(), 7);
    }

    void paperLayerDefinitions()
    {
        QVERIFY(shouldExportPaperLayerDefinition(" Default ", {}));
        QVERIFY(!shouldExportPaperLayerDefinition("default", {}));
        QVERIFY(shouldExportPaperLayerDefinition("default", {"default"}));
        QVERIFY(shouldExportPaperLayerDefinition("Cotas/A", {"Cotas A"}));
    }

    void coordinateOrder()
    {
        QCOMPARE(Corva::cdtCoordinateOrder({{"orden_coordenadas", "norte/este"}}, "EN"), QStringLiteral("NE"));
        QCOMPARE(Corva::cdtCoordinateOrder({{"orden_coordenadas", ""}, {"coordinate_order", "EN"}}, "NE"),
                 QStringLiteral("NE"));
        QCOMPARE(Corva::cdtCoordinateOrder({{"coordinate_order", "ESTE_NORTE"}}, "NE"), QStringLiteral("EN"));
    }

    void lineweights_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<int>("code");
        QTest::newRow("0.25") << 0.25 << 25;
        QTest::newRow("0.3") << 0.3 << 30;
        QTest::newRow("0.33") << 0.33 << 35;
        QTest::newRow("0.074") << 0.074 << 5;
        QTest::newRow("3") << 3.0 << 211;
        QTest::newRow("0") << 0.0 << -1;
        QTest::newRow("inf") << qInf() << -1;
    }
    void lineweights()
    {
        QFETCH(double, mm);
        QFETCH(int, code);
        QCOMPARE(modelPhysicalLayerLineWeightCode({{"Lotes", mm}}, " Lotes"), code);
        QCOMPARE(modelPhysicalLayerLineWeightCode({}, "Lotes"), -1);
    }

    void snapping()
    {
        QCOMPARE(snapDxfLineWeightCode(210), 211);
        QCOMPARE(snapDxfLineWeightCode(211), 211);
        QCOMPARE(snapDxfLineWeightCode(-5), 0);
        QCOMPARE(snapDxfLineWeightCode(180), 200);
        QCOMPARE(snapDxfLineWeightCode(179), 158);
    }
};

QTEST_GUILESS_MAIN(TestExportLayers)
#include "tst_exportlayers.moc"
