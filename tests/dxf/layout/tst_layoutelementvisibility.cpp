#include "dxf/layout/layoutelementvisibility.h"
#include "dxf/write/export/exportlayers.h"

#include <QJsonArray>
#include <QTest>

class TestLayoutElementVisibility : public QObject
{
    Q_OBJECT

private slots:
    void visibility()
    {
        const QJsonObject bare;
        QVERIFY(elementVisible(bare, {}));
        QVERIFY(!elementVisible(bare, {{"Default", false}}));
        QVERIFY(!elementVisible(QJsonObject{{"visible", false}}, {}));
        QVERIFY(!elementExported(QJsonObject{{"visible", false}, {"type", "TEXT"}}, {}));
        const QHash<QString, bool> hidden{{"Oculta", false}};
        const QJsonObject text{{"type", "TEXT"}, {"layer", "Oculta"}};
        QVERIFY(!elementVisible(text, hidden));
        QVERIFY(elementExported(text, hidden));
        QVERIFY(!elementExported(QJsonObject{{"type", "TABLE_CDT"}, {"layer", "Oculta"}}, hidden));
        QVERIFY(elementExported(QJsonObject{{"type", "cad-line"}, {"layer", "Oculta"}}, hidden));
        QCOMPARE(elementLayer(QJsonObject{{"layer", " Cotas:1 "}}), QStringLiteral("Cotas 1"));
        QVERIFY(!elementVisible(QJsonObject{{"layer", " Cotas:1 "}}, {{"Cotas 1", false}}));
        QVERIFY(elementProps(QJsonObject{{"properties", QJsonArray{1}}}).isEmpty());
    }

    void layerLists()
    {
        QList<QString> layers{QStringLiteral("Capa 1")};
        appendLayer(layers, "Capa*1");
        QCOMPARE(layers.size(), 1);
        appendLayer(layers, "capa 1");
        QCOMPARE(layers.size(), 2);
    }

    void paperLayers()
    {
        const QJsonObject design{
            {"canvas_settings", QJsonObject{{"layers", QJsonObject{{"Notas", false}, {"Rotulos", true}}}}},
            {"paper_layers", QJsonArray{QJsonObject{{"name", "Rotulos"}, {"visible", false}},
                                        QJsonObject{{"name", "  "}, {"visible", false}},
                                        QJsonObject{{"name", "Marco"}}}},
            {"elements", QJsonArray{QJsonObject{{"layer", "Notas"}, {"type", "LEGEND"}},
                                    QJsonObject{{"layer", "Rotulos"}, {"type", "TEXT"}},
                                    QJsonObject{{"layer", "Marco"}, {"visible", false}},
                                    QJsonObject{{"layer", "Tablas"}, {"type", "TABLE"}}}}};
        const QHash<QString, bool> map = layoutPaperLayerVisibility(design);
        QCOMPARE(map.value("Rotulos", true), false); // the paper layer entry wins
        QCOMPARE(map.value("Marco", false), true);
        QVERIFY(!map.contains("Default"));
        const QSet<QString> exported = exportedPaperElementLayers(design);
        QCOMPARE(exported, (QSet<QString>{"Rotulos", "Tablas"}));
        QVERIFY(shouldExportPaperLayerDefinition(" Default ", exported));
        QVERIFY(!shouldExportPaperLayerDefinition("Marco", exported));
        QVERIFY(shouldExportPaperLayerDefinition("Tablas", exported));
    }
};

QTEST_GUILESS_MAIN(TestLayoutElementVisibility)
#include "tst_layoutelementvisibility.moc"
