#include "dxf/write/export/exportsurveypoint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// One point object written with single quotes; its record, or none when it is dropped.
QList<ExportSurveyPoint> points(const char* singleQuoted)
{
    const QJsonObject point = QJsonDocument::fromJson(QByteArray(singleQuoted).replace('\'', '"')).object();
    return parseSurveyPoints({{"survey_points", QJsonArray{point}}});
}

ExportSurveyPoint point(const char* singleQuoted) { return points(singleQuoted).value(0); }

} // namespace

class TestExportSurveyPoint : public QObject
{
    Q_OBJECT

private slots:
    void groupingItemFromThePayload()
    {
        const QList<ExportSurveyPoint> list = parseSurveyPoints(
            {{"survey_points", QJsonArray{QJsonObject{{"nombre", "A"}, {"descripcion", " Hito "}, {"x", 5.0}, {"y", 6.0}},
                                          QJsonObject{{"name", "B"}, {"pos", QJsonArray{7, 8}}, {"layer", "Otra"}}}}});
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].groupingItem.position, QPointF(5, 6));
        QCOMPARE(list[0].groupingItem.descriptionKey, QStringLiteral("hito"));
        QVERIFY(list[0].groupingItem.eligible);
        QCOMPARE(list[1].groupingItem.position, QPointF(7, 8));
        QCOMPARE(list[1].groupingItem.layer, QStringLiteral("Otra"));
        QCOMPARE(list[1].groupingItem.descriptionKey, QStringLiteral("b")); // fields of A do not leak into B
    }

    void visibility()
    {
        QVERIFY(points("{'is_visible': false, 'visible': true}").isEmpty());
        QVERIFY(points("{'visible': false}").isEmpty());
        QCOMPARE(points("{}").size(), 1);
        QVERIFY(parseSurveyPoints({}).isEmpty());
    }

    void positions()
    {
        QCOMPARE(point("{'pos': [10, 20], 'z': 5}").position, (Corva::Vec3{10, 20, 5}));
        QCOMPARE(point("{'pos': [10, 20, 30], 'z': 5}").position, (Corva::Vec3{10, 20, 30}));
        QCOMPARE(point("{'pos': [10], 'x': 1, 'y': 2, 'z': 3}").position, (Corva::Vec3{1, 2, 3}));
        QCOMPARE(point("{}").position, (Corva::Vec3{0, 0, 0}));
        QVERIFY(parseSurveyPoints({{"survey_points", QJsonArray{QJsonObject{{"pos", QJsonArray{qInf(), 1}}}}}}).isEmpty());
    }

    void namesAndLayers()
    {
        QCOMPARE(point("{'nombre': '', 'name': 'P1'}").name, QString());
        QCOMPARE(point("{'name': ' P1 '}").name, QStringLiteral("P1"));
        QCOMPARE(point("{}").dxfLayerName, QStringLiteral("Puntos CSV"));
        QCOMPARE(point("{'layer': ''}").dxfLayerName, QStringLiteral("Default"));
    }

    void colours()
    {
        QCOMPARE(point("{'color_hex': [255, 0, 0]}").color, QColor(255, 0, 0));
        QCOMPARE(point("{'color_hex': [300, 0, 0], 'color_r': 0, 'color_g': 0, 'color_b': 9}").color, QColor(0, 0, 9));
        QCOMPARE(point("{'color_r': 300, 'color_g': 0, 'color_b': 0}").color, QColor(255, 0, 0));
        QCOMPARE(point("{'color_r': -1, 'color_g': 0, 'color_b': 0, 'extra_fields': {'gnss_color': '', 'color': '#0000ff'}}").color,
                 QColor(0, 0, 255));
        QCOMPARE(point("{'label_color_r': 1, 'label_color_g': 2, 'label_color_b': 3}").labelColor, QColor(1, 2, 3));
    }

    void shapes()
    {
        QCOMPARE(point("{'extra_fields': {'gnss_shape': 'Triangulo'}}").shapeId, QStringLiteral("triangulo"));
        QCOMPARE(point("{'extra_fields': {'gnss_shape': 'nube', 'shape': 'cruz'}}").shapeId, QStringLiteral("cruz"));
        QCOMPARE(point("{'extra_fields': {'gnss_shape': 'X'}}").shapeId, QStringLiteral("x"));
        QCOMPARE(point("{'point_shape': 'Diamante'}").shapeId, QStringLiteral("diamante"));
        QCOMPARE(point("{'gnss_shape': 'cruz', 'extra_fields': {'point_shape': 'mira'}}").shapeId, QStringLiteral("cruz"));
        QCOMPARE(point("{}").shapeId, QString());
    }

    void labels()
    {
        const ExportSurveyPoint p = point("{'label_slot': 3, 'label_offset': [1.5, -2], 'description_color_index': 4}");
        QCOMPARE(p.labelSlot, 3);
        QVERIFY(p.labelHasOffset);
        QCOMPARE(p.labelOffset, QPointF(1.5, -2));
        QCOMPARE(p.descriptionColorIndex, 4);
        QCOMPARE(point("{'label_slot': 9}").labelSlot, -1);
    }
};

QTEST_GUILESS_MAIN(TestExportSurveyPoint)
#include "tst_exportsurveypoint.moc"
