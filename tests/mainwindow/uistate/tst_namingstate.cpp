#include "app/appconfig.h"
#include "mainwindow/uistate/namingstate.h"
#include "mainwindow/uistate/projectuistate.h"

#include <QTest>

using namespace Corva;

class TestNamingState : public QObject
{
    Q_OBJECT

private slots:
    void boundaryModeWriteBack_data();
    void boundaryModeWriteBack();
    void caseModeReading_data();
    void caseModeReading();
    void missingKeysFallBackPerKey();
    void vertexPrefixIsCleaned();
    void polylineStartVertex_data();
    void polylineStartVertex();
    void legacyAutoSizesInferred_data();
    void legacyAutoSizesInferred();
    void polylineFillOffersThreeChoices();
    void emptyStateTakesProjectDefaults();
    void roundTripKeepsForeignKeys();
};

void TestNamingState::boundaryModeWriteBack_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QString>("configBefore");
    QTest::addColumn<QString>("expectedMode");
    QTest::addColumn<bool>("expectSave");
    QTest::newRow("lower frente, config cardinal") << QJsonValue("frente") << "Cardinal" << "Frente" << true;
    QTest::newRow("frente, config already Frente") << QJsonValue("FRENTE") << "Frente" << "Frente" << false;
    QTest::newRow("number keeps panel mode") << QJsonValue(1) << "frente" << "Cardinal" << true;
    QTest::newRow("other string is cardinal") << QJsonValue("Norte") << "Cardinal" << "Cardinal" << false;
}

void TestNamingState::boundaryModeWriteBack()
{
    QFETCH(QJsonValue, stored);
    QFETCH(QString, configBefore);
    QFETCH(QString, expectedMode);
    QFETCH(bool, expectSave);
    AppConfig::instance()->boundaryNamingMode = configBefore;
    WindowUiStateMembers members;
    members.generalNaming.emplace();
    QCOMPARE(applyProjectUiState(QJsonObject{{"boundary_display_mode", stored}}, members), expectSave);
    QCOMPARE(buildProjectUiState({}, members).value("boundary_display_mode").toString(), expectedMode);
    QCOMPARE(AppConfig::instance()->boundaryNamingMode, expectedMode);
}

void TestNamingState::caseModeReading_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");
    QTest::newRow("blanks around Title") << " Title " << "title";
    QTest::newRow("TITLE") << "TITLE" << "title";
    QTest::newRow("capital") << "capital" << "as_is";
    QTest::newRow("upper") << "upper" << "upper";
}

void TestNamingState::caseModeReading()
{
    QFETCH(QString, stored);
    QFETCH(QString, written);
    GeneralNamingState general;
    applyGeneralNamingKeys(QJsonObject{{"colindantes_case_mode", stored}}, general);
    QJsonObject state;
    writeGeneralNamingKeys(general, state);
    QCOMPARE(state.value("colindantes_case_mode").toString(), written);
}

void TestNamingState::missingKeysFallBackPerKey()
{
    GeneralNamingState general;
    general.setVertexPrefix(QStringLiteral("V"));
    general.alphaVertexNaming = true;
    general.setColindantesLotPrefix(QStringLiteral("Lote"));
    general.caseMode = ColindantesTextCaseMode::Upper;
    applyGeneralNamingKeys(QJsonObject{{"alpha_vertex_naming", "sí"}}, general);
    QCOMPARE(general.vertexPrefix, QStringLiteral("V")); // missing: kept from the previous project
    QVERIFY(general.alphaVertexNaming);                  // wrong type: kept
    QVERIFY(general.colindantesLotPrefix.isEmpty());     // missing: cleared
    QCOMPARE(general.caseMode, ColindantesTextCaseMode::AsWritten);
}

void TestNamingState::vertexPrefixIsCleaned()
{
    GeneralNamingState general;
    applyGeneralNamingKeys(QJsonObject{{"vertex_label_prefix", " PV "},
                                       {"colindantes_lot_suffix", "  de   la  Mz "}},
                           general);
    QCOMPARE(general.vertexPrefix, QStringLiteral("P"));
    QCOMPARE(general.colindantesLotSuffix, QStringLiteral("de la Mz"));
}

void TestNamingState::polylineStartVertex_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero") << QJsonValue(0) << 1;
    QTest::newRow("negative") << QJsonValue(-3) << 1;
    QTest::newRow("fraction keeps") << QJsonValue(2.5) << 4;
    QTest::newRow("string keeps") << QJsonValue("7") << 4;
    QTest::newRow("whole") << QJsonValue(12) << 12;
}

void TestNamingState::polylineStartVertex()
{
    QFETCH(QJsonValue, stored);
    QFETCH(int, expected);
    PolylineAnnotationState polyline;
    polyline.startVertex = 4;
    bool autoSizes = false;
    applyPolylineKeys(QJsonObject{{"polyline_start_vertex", stored}}, polyline, autoSizes);
    QCOMPARE(polyline.startVertex, expected);
}

void TestNamingState::legacyAutoSizesInferred_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("expected");
    QTest::newRow("automatic sizes") << 1.5 << true;
    QTest::newRow("radius changed") << 1.6 << false;
}

void TestNamingState::legacyAutoSizesInferred()
{
    QFETCH(double, radius);
    QFETCH(bool, expected);
    PolylineAnnotationState polyline;
    polyline.vertexTextHeight = 9.0; // the stored sizes replace it
    bool autoSizes = !expected;
    applyPolylineKeys(QJsonObject{{"polyline_vertex_text_height", 5},
                                  {"polyline_distance_text_height", 5},
                                  {"polyline_vertex_offset", 10},
                                  {"polyline_distance_offset", 8},
                                  {"polyline_vertex_radius", radius}},
                      polyline, autoSizes);
    QCOMPARE(autoSizes, expected);
    // an explicit flag wins over the inference
    applyPolylineKeys(QJsonObject{{"polyline_label_sizes_auto", !expected}}, polyline, autoSizes);
    QCOMPARE(autoSizes, !expected);
}

void TestNamingState::polylineFillOffersThreeChoices()
{
    PolylineAnnotationState polyline;
    polyline.setVertexCircleFill({true, QColor(Qt::blue)});
    bool autoSizes = true;
    applyPolylineKeys(QJsonObject{}, polyline, autoSizes); // missing: the fill stays
    QCOMPARE(polyline.vertexCircleFill.color, QColor(Qt::white));
    applyPolylineKeys(QJsonObject{{"polyline_vertex_circle_fill", QJsonObject{{"solid", true}, {"color", "#ff0000"}}}},
                      polyline, autoSizes);
    QJsonObject state;
    writePolylineKeys(polyline, false, autoSizes, state);
    QCOMPARE(state.value("polyline_vertex_circle_fill").toObject().value("color").toString(),
             QStringLiteral("#ffffff"));
}

void TestNamingState::emptyStateTakesProjectDefaults()
{
    AppConfig::instance()->boundaryNamingMode = QStringLiteral("frente");
    WindowUiStateMembers members;
    members.generalNaming.emplace();
    members.generalNaming->setVertexPrefix(QStringLiteral("X"));
    members.polylineAnnotation.emplace();
    members.polylineAnnotation->prefix = QStringLiteral("Q");
    QVERIFY(!applyProjectUiState({}, members)); // the configuration is not written back
    QCOMPARE(members.generalNaming->vertexPrefix, QStringLiteral("P"));
    QCOMPARE(members.generalNaming->boundaryMode, BoundaryDisplayMode::Frente);
    QCOMPARE(members.polylineAnnotation->prefix, QStringLiteral("PL"));
    QCOMPARE(AppConfig::instance()->boundaryNamingMode, QStringLiteral("frente"));
}

void TestNamingState::roundTripKeepsForeignKeys()
{
    AppConfig::instance()->boundaryNamingMode = QStringLiteral("Cardinal");
    WindowUiStateMembers members;
    members.generalNaming.emplace();
    members.generalNaming->alphaVertexNaming = true;
    members.generalNaming->setColindantesLotPrefix(QStringLiteral("Lote"));
    members.generalNaming->caseMode = ColindantesTextCaseMode::Title;
    members.polylineAnnotation.emplace();
    members.polylineAnnotation->side = QStringLiteral("B");
    members.polylineAnnotation->vertexRadius = 2.25;
    members.polylineLabelSizesAuto = false;
    const QJsonObject built = buildProjectUiState(QJsonObject{{"entity_filters", QJsonObject{{"lots", true}}}}, members);
    QCOMPARE(built.value("polyline_alpha_vertex_naming"), QJsonValue(true));

    WindowUiStateMembers other;
    other.generalNaming = GeneralNamingState{};
    other.polylineAnnotation = PolylineAnnotationState{};
    applyProjectUiState(built, other);
    const QJsonObject again = buildProjectUiState(built, other);
    QCOMPARE(again, built);
    QVERIFY(again.contains("entity_filters"));
}

QTEST_MAIN(TestNamingState)
#include "tst_namingstate.moc"
