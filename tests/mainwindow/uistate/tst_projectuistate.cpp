#include "app/appconfig.h"
#include "mainwindow/uistate/projectuistate.h"

#include <QJsonArray>
#include <QTest>

using namespace Corva;

class TestProjectUiState : public QObject
{
    Q_OBJECT

private slots:
    void foreignKeysSurviveRebuild_data();
    void foreignKeysSurviveRebuild();
    void ownedKeysAreWrittenAfresh();
    void applyReadsOnlyMatchingTypes();
};

void TestProjectUiState::foreignKeysSurviveRebuild_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("entity filters") << "entity_filters"
                                    << QJsonValue(QJsonObject{{"lots", true}, {"texts", false}});
    QTest::newRow("marker style") << "road_section_marker_style" << QJsonValue("flecha");
    QTest::newRow("marker halo") << "road_section_marker_halo" << QJsonValue(true);
    QTest::newRow("marker flip") << "road_section_marker_flip" << QJsonValue(false);
    QTest::newRow("style panel key") << "show_vertex_labels" << QJsonValue(false);
}

void TestProjectUiState::foreignKeysSurviveRebuild()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QJsonObject stored{{key, value}};
    const QJsonObject once = buildProjectUiState(stored, {});
    QCOMPARE(once.value(key), value);
    // and through the next rebuild too (the next save)
    QCOMPARE(buildProjectUiState(once, {}).value(key), value);
}

void TestProjectUiState::ownedKeysAreWrittenAfresh()
{
    AppConfig::instance()->layerSubtypesEnabled = true;
    AppConfig::instance()->layerSubtypeValues = {QStringLiteral("Muro")};
    const QJsonObject stored{{"centroid_text_rotate_with_central", true},
                             {"centroid_text_rotation_deg", 12},
                             {"mostrar_textos_dxf_var", true},
                             {"layers_tab_group_order", QJsonArray{"viejo"}}};
    WindowUiStateMembers members;
    members.dxfTextsVisible = false;
    members.recentLayers = {QStringLiteral("Lotes"), QStringLiteral("Textos")};
    const QJsonObject built = buildProjectUiState(stored, members);
    QVERIFY(!built.contains("centroid_text_rotate_with_central"));
    QVERIFY(!built.contains("centroid_text_rotation_deg"));
    QCOMPARE(built.value("mostrar_textos_dxf_var"), QJsonValue(false));
    QVERIFY(!built.contains("layers_tab_group_order")); // an empty order is not written
    QCOMPARE(built.value("capas_recientes").toArray(), (QJsonArray{"Lotes", "Textos"}));
    QCOMPARE(built.value("layer_subtypes").toObject().value("values").toArray(),
             QJsonArray{"Muro"});
    QVERIFY(built.value("format_config").isObject());
}

void TestProjectUiState::applyReadsOnlyMatchingTypes()
{
    WindowUiStateMembers members;
    members.dxfTextsVisible = false;
    const QJsonObject state{{"mostrar_textos_dxf_var", "sí"},
                            {"main_canvas_lineweight_display", false},
                            {"layers_tab_group_order", QJsonArray{" Lotes ", 3, "", "CAD"}},
                            {"format_config", QJsonObject{{"decimales_distancia", 3}}}};
    applyProjectUiState(state, members);
    QCOMPARE(members.dxfTextsVisible, true); // not a bool: the default
    QCOMPARE(members.lineweightDisplayEnabled, false);
    QCOMPARE(members.layersTabGroupOrder, (QStringList{"Lotes", "CAD"}));
    QCOMPARE(AppConfig::instance()->formatConfig().decimales_distancia, 3);
}

QTEST_MAIN(TestProjectUiState)
#include "tst_projectuistate.moc"
