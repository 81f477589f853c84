#include "mainwindow/uistate/lotannotationstate.h"
#include "mainwindow/uistate/projectuistate.h"

#include <QJsonArray>
#include <QTest>

using namespace Corva;

class TestLotAnnotationState : public QObject
{
    Q_OBJECT

private slots:
    void missingKeysWithFixedFallbacks();
    void angleTextHeightFollowsSegmentHeight();
    void lotLabelSizeFallsBackOnNameHeight();
    void numbersBoundedByControls_data();
    void numbersBoundedByControls();
    void calloutStyleFromLegacyNames();
    void legacyInvertDistances();
    void surveyPointColourAndShape();
    void angleLabelsFromSheets();
    void roundTripKeepsForeignKeys();
};

void TestLotAnnotationState::missingKeysWithFixedFallbacks()
{
    LotAnnotationStyleState style;
    style.angleLeader = true;
    style.centralLabelsOutside = true;
    style.angleArcRadius = 4;
    style.angleArrowSize = 2;
    style.angleLeaderLength = 3;
    style.vertexCircleFill = {true, QColor(Qt::red)};
    style.showOwner = false; // a "current" key
    applyLotAnnotationKeys(QJsonObject{{"angle_arc_radius", -2}}, false, style);
    QVERIFY(!style.angleLeader);
    QVERIFY(!style.centralLabelsOutside);
    QCOMPARE(style.angleArcRadius, 0.0);
    QCOMPARE(style.angleArrowSize, 0.0);
    QCOMPARE(style.angleLeaderLength, 0.0);
    QCOMPARE(style.vertexCircleFill, VertexCircleFill{});
    QVERIFY(!style.showOwner);
}

void TestLotAnnotationState::angleTextHeightFollowsSegmentHeight()
{
    LotAnnotationStyleState style;
    applyLotAnnotationKeys(QJsonObject{{"segment_text_height", 0.1}}, false, style);
    QCOMPARE(style.angleTextHeight, 0.1); // 0.06 raised to the control's minimum
    applyLotAnnotationKeys(QJsonObject{{"segment_text_height", 3}}, false, style);
    QCOMPARE(style.angleTextHeight, 1.8);
}

void TestLotAnnotationState::lotLabelSizeFallsBackOnNameHeight()
{
    LotAnnotationStyleState style;
    style.lotLabelSize = 7;
    applyLotAnnotationKeys(QJsonObject{{"name_text_height", 2}}, false, style);
    QCOMPARE(style.lotLabelSize, 2.0);
    QCOMPARE(style.nameTextHeight, 2.0);
}

void TestLotAnnotationState::numbersBoundedByControls_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<double>("expected");
    QTest::newRow("rotation 400") << "lot_label_rotation" << QJsonValue(400) << 360.0;
    QTest::newRow("rotation one decimal") << "lot_label_rotation" << QJsonValue(12.34) << 12.3;
    QTest::newRow("gap 0") << "central_callout_gap_factor" << QJsonValue(0) << 3.0;
    QTest::newRow("gap negative") << "central_callout_gap_factor" << QJsonValue(-1) << 3.0;
    QTest::newRow("gap 0.1") << "central_callout_gap_factor" << QJsonValue(0.1) << 0.2;
    QTest::newRow("gap 80") << "central_callout_gap_factor" << QJsonValue(80) << 50.0;
    QTest::newRow("arrow 0") << "central_callout_arrow_factor" << QJsonValue(0) << 0.7;
    QTest::newRow("vertex height tiny") << "vertex_text_height" << QJsonValue(0.01) << 0.1;
    QTest::newRow("vertex height string") << "vertex_text_height" << QJsonValue("4") << 2.5;
    QTest::newRow("threshold big") << "directrices_threshold" << QJsonValue(500) << 100.0;
}

void TestLotAnnotationState::numbersBoundedByControls()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, stored);
    QFETCH(double, expected);
    LotAnnotationStyleState style;
    applyLotAnnotationKeys(QJsonObject{{key, stored}}, false, style);
    QJsonObject state;
    writeLotAnnotationKeys(style, state);
    QCOMPARE(state.value(key).toDouble(), expected);
}

void TestLotAnnotationState::calloutStyleFromLegacyNames()
{
    LotAnnotationStyleState style;
    applyLotAnnotationKeys(QJsonObject{{"central_callout_style", "Directriz "}}, false, style);
    QVERIFY(!style.calloutFrame);
    QJsonObject state;
    writeLotAnnotationKeys(style, state);
    QCOMPARE(state.value("central_callout_style").toString(), QStringLiteral("leader"));
    applyLotAnnotationKeys(QJsonObject{}, false, style);
    QVERIFY(style.calloutFrame); // missing means the frame
}

void TestLotAnnotationState::legacyInvertDistances()
{
    LotAnnotationStyleState style;
    QJsonObject state{{"invert_distances", true}};
    applyLotAnnotationKeys(state, false, style);
    QVERIFY(style.segmentLabelsOutside);
    writeLotAnnotationKeys(style, state);
    QCOMPARE(state.value("segment_labels_outside"), QJsonValue(true));
    QVERIFY(!state.contains("invert_distances"));
}

void TestLotAnnotationState::surveyPointColourAndShape()
{
    LotAnnotationStyleState style;
    style.surveyPointShape = QStringLiteral("circulo");
    applyLotAnnotationKeys(QJsonObject{{"csv_point_color", "#80ff0000"}, {"forma_punto_csv_var", "Estrella "}},
                           false, style);
    QCOMPARE(style.surveyPointBaseColor.alpha(), 255);
    QCOMPARE(style.surveyPointShape, QStringLiteral("estrella"));
    QJsonObject state;
    writeLotAnnotationKeys(style, state);
    QCOMPARE(state.value("csv_point_color").toString(), QStringLiteral("#ff0000"));
    applyLotAnnotationKeys(QJsonObject{{"forma_punto_csv_var", "nube"}}, false, style);
    QCOMPARE(style.surveyPointShape, QStringLiteral("estrella")); // unknown: kept
    QVERIFY(!style.surveyPointBaseColor.isValid());               // missing colour: none
}

void TestLotAnnotationState::angleLabelsFromSheets()
{
    LayoutEntry plain;
    LayoutEntry angles;
    angles.data = QJsonObject{{"global_styles", QJsonObject{{"show_angle_labels", true}}}};
    QVERIFY(!anySheetShowsAngleLabels({plain}));
    QVERIFY(anySheetShowsAngleLabels({plain, angles}));
    LotAnnotationStyleState style;
    applyLotAnnotationKeys(QJsonObject{}, true, style);
    QVERIFY(style.showAngleLabels);
    applyLotAnnotationKeys(QJsonObject{{"show_angle_labels", false}}, true, style);
    QVERIFY(!style.showAngleLabels);
}

void TestLotAnnotationState::roundTripKeepsForeignKeys()
{
    WindowUiStateMembers members;
    members.lotAnnotation = LotAnnotationStyleState{};
    LotAnnotationStyleState& style = *members.lotAnnotation;
    style.sharedVertexLabels = true;
    style.vertexCircleFill = {true, QColor(Qt::blue)};
    style.angleLeader = true;
    style.angleArcRadius = 2.5;
    style.lotLabelSize = 4;
    style.calloutFrame = false;
    style.centroidShape = QStringLiteral("plus");
    style.surveyPointBaseColor = QColor(Qt::darkGreen);
    style.blockLabelPrefix = QStringLiteral("MZ");
    const QJsonObject built = buildProjectUiState(QJsonObject{{"road_section_marker_halo", true}}, members);

    WindowUiStateMembers other;
    other.lotAnnotation = LotAnnotationStyleState{};
    applyProjectUiState(built, other);
    QCOMPARE(buildProjectUiState(built, other), built);
    QCOMPARE(other.lotAnnotation->centroidShape, QStringLiteral("plus"));
    QVERIFY(built.contains("road_section_marker_halo"));
}

QTEST_MAIN(TestLotAnnotationState)
#include "tst_lotannotationstate.moc"
