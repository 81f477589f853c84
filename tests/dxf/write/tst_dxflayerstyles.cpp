#include "dxf/write/dxflayerstyles.h"

#include <QJsonArray>
#include <QTest>

using Corva::CadLinetype;

class TestDxfLayerStyles : public QObject
{
    Q_OBJECT

private slots:
    void lookupsNormaliseNames()
    {
        DxfLayerStyleMaps m;
        m.paperLinetypes.insert("Cotas A", CadLinetype::Dashed);
        m.physicalLinetypes.insert("Lotes", CadLinetype::Center);
        QCOMPARE(resolvedPaperLayerLinetype(m, " Cotas A "), CadLinetype::Dashed);
        QCOMPARE(resolvedPaperLayerLinetype(m, "Cotas/A"), CadLinetype::Dashed);
        QCOMPARE(resolvedPhysicalLayerLinetype(m, "Otra"), CadLinetype::Continuous);
        QCOMPARE(resolvedPaperLayerLinetype(DxfLayerStyleMaps(), "Cotas A"), CadLinetype::Continuous);
    }

    void lineweights_data()
    {
        QTest::addColumn<double>("mm");
        QTest::addColumn<int>("code");
        QTest::newRow("0.01") << 0.01 << -3;
        QTest::newRow("0.011") << 0.011 << 0;
        QTest::newRow("0.25") << 0.25 << 25;
        QTest::newRow("0.3") << 0.3 << 30;
        QTest::newRow("0.33") << 0.33 << 35;
        QTest::newRow("3") << 3.0 << 211;
        QTest::newRow("nan") << qQNaN() << -3;
    }
    void lineweights()
    {
        QFETCH(double, mm);
        QFETCH(int, code);
        DxfLayerStyleMaps m;
        m.physicalLineweightsMm.insert("Lotes", mm);
        QCOMPARE(resolvedPhysicalLayerLineWeightCode(m, "Lotes"), code);
    }

    void linetypeNames()
    {
        QCOMPARE(dxfLinetypeName(CadLinetype(8)), QStringLiteral("Continuous"));
        QCOMPARE(dxfLinetypeName(CadLinetype(-1)), QStringLiteral("Continuous"));
        QCOMPARE(dxfLinetypeName(CadLinetype::AcadIso03W100), QStringLiteral("ACAD_ISO03W100"));
    }

    void modelPolylines()
    {
        DxfLayerStyleMaps m;
        m.physicalLinetypes.insert("Lotes", CadLinetype::Center);
        m.physicalLinetypeScales.insert("Lotes", 3.0);
        QCOMPARE(modelPolylineDxfLinetype(m, {{"linetype_override", 7}}, "Lotes"), QStringLiteral("DASHED"));
        QCOMPARE(modelPolylineDxfLinetype(m, {{"linetype_override", -1}}, "Lotes"), QStringLiteral("CENTER"));
        QCOMPARE(modelPolylineLinetypeScale(m, {{"linetype_scale_override", 250}}, "Lotes"), 100.0);
        QCOMPARE(modelPolylineLinetypeScale(m, {{"linetype_scale_override", 0.01}}, "Lotes"), 0.05);
        QCOMPARE(modelPolylineLinetypeScale(m, {}, "Lotes"), 3.0);
    }

    void layerColours()
    {
        const QJsonObject payload{{"project_layers", QJsonArray{
            QJsonObject{{"name", "Lotes"}, {"color", "#ff0000"}},
            QJsonObject{{"name", " Lotes "}, {"color", " #00ff00 "}},
            QJsonObject{{"name", "Vias"}, {"color", "#0000ff"}},
            QJsonObject{{"name", "Vias"}, {"color", "no es color"}}}}};
        const auto colors = buildPhysicalLayerColors(payload);
        QCOMPARE(colors.size(), 2);
        QCOMPARE(colors.value("Lotes"), QColor(0, 255, 0));
        QCOMPARE(colors.value("Vias"), QColor(0, 0, 255));
        QVERIFY(buildPhysicalLayerColors({}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDxfLayerStyles)
#include "tst_dxflayerstyles.moc"
