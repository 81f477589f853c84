#include "dxf/write/export/exportgeometry.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// JSON written with single quotes, which moc's parser copes with better than raw strings.
QString q(const char* singleQuoted)
{
    return QString::fromLatin1(singleQuoted).replace(u'\'', u'"');
}

QJsonObject payload(const QString& geometriesJson)
{
    return {{"base_geometries", QJsonDocument::fromJson(geometriesJson.toUtf8()).array()}};
}

const char* kOneVertex = "\"vertices\": [{\"pos\": [1, 2]}]";

QJsonObject geometry(const QString& members)
{
    return QJsonDocument::fromJson(QStringLiteral("{%1, %2}").arg(QString::fromLatin1(kOneVertex), members).toUtf8()).object();
}

ExportGeometry layout(const QString& members)
{
    return parseBaseGeometries({{"base_geometries", QJsonArray{geometry(members)}}}).value(0);
}

ModelExportGeometry model(const QString& members)
{
    return parseModelBaseGeometries({{"base_geometries", QJsonArray{geometry(members)}}}).value(0);
}

} // namespace

class TestExportGeometry : public QObject
{
    Q_OBJECT

private slots:
    void listShape()
    {
        QVERIFY(parseBaseGeometries({}).isEmpty());
        QVERIFY(parseBaseGeometries({{"base_geometries", 5}}).isEmpty());
        QCOMPARE(parseBaseGeometries(payload(q("[{'vertices': []}, {'vertices': [{'pos': [1, 2]}]}, 7]"))).size(), 1);
        QCOMPARE(parseModelBaseGeometries(payload(q("[{'vertices': []}, {'vertices': [{'pos': [1, 2]}]}]"))).size(), 1);
    }

    void geometryType()
    {
        QCOMPARE(layout(q("'x': 1")).geometryType, QStringLiteral("polyline"));
        QCOMPARE(layout(q("'geometry_type': ''")).geometryType, QString());
        QCOMPARE(layout(q("'geometry_type': '  Circle '")).geometryType, QStringLiteral("circle"));
        QCOMPARE(layout(q("'entity_type': ' line'")).entityType, QStringLiteral(" LINE"));
        QCOMPARE(model(q("'entity_type': ' line'")).entityType, QStringLiteral("LINE"));
    }

    void layers()
    {
        QCOMPARE(layout(q("'layer_name': '', 'layer': 'Vias'")).dxfLayerName, QStringLiteral("Default"));
        QCOMPARE(layout(q("'layer': ' Vias '")).dxfLayerName, QStringLiteral("Vias"));
        QCOMPARE(model(q("'layer': 'Vias'")).dxfLayerName, QStringLiteral("Default"));
    }

    void linetypes()
    {
        QCOMPARE(layout(q("'linetype_override': 0")).linetypeName, QStringLiteral("Continuous"));
        QCOMPARE(layout(q("'linetype_override': 9")).linetypeName, QStringLiteral("Continuous"));
        QCOMPARE(layout(q("'linetype_override': 7")).linetypeName, QStringLiteral("DASHED"));
        QCOMPARE(layout(q("'linetype_override': -3")).linetypeName, QString());
        QCOMPARE(model(q("'linetype_override': 9")).linetypeOverride, 9);
        QCOMPARE(layout(q("'linetype_scale_override': 1000")).linetypeScale, 100.0);
        QCOMPARE(layout(q("'linetype_scale_override': 0.001")).linetypeScale, 0.05);
        QCOMPARE(layout(q("'linetype_scale_override': 0")).linetypeScale, 1.0);
        QCOMPARE(layout(q("'linetype_scale': 2")).linetypeScale, 2.0);
        QCOMPARE(model(q("'linetype_scale_override': 1000")).linetypeScaleOverride, 1000.0);
    }

    void lineweights_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("layoutCode");
        QTest::addColumn<int>("modelCode");
        QTest::newRow("0.25") << 0.25 << 25 << 25;
        QTest::newRow("3") << 3.0 << 211 << 211;
        QTest::newRow("0.33") << 0.33 << 33 << 35;
        QTest::newRow("0") << 0.0 << -1 << -1;
        QTest::newRow("negative") << -1.0 << -1 << -1;
    }
    void lineweights()
    {
        QFETCH(double, width);
        QFETCH(int, layoutCode);
        QFETCH(int, modelCode);
        const QString m = QStringLiteral("\"stroke_width\": %1").arg(width);
        QCOMPARE(layout(m).lineWeight, layoutCode);
        QCOMPARE(model(m).lineWeight, modelCode);
    }

    void colours()
    {
        QCOMPARE(layout(q("'color_rgb': [300, 0, 0]")).color, QColor(255, 0, 0));
        QVERIFY(!model(q("'color_rgb': [300, 0, 0]")).color.isValid());
        QCOMPARE(model(q("'color_rgb': [300, 0, 0], 'color_hex': '#0000ff'")).color, QColor(0, 0, 255));
        ExportGeometry g = layout(q("'color_hex': '#00ff00', 'color_aci': 3"));
        QCOMPARE(g.color, QColor(0, 255, 0));
        QCOMPARE(g.colorAci, -1);
        ModelExportGeometry mg = model(q("'color_hex': '#00ff00', 'color_aci': 3"));
        QCOMPARE(mg.color, QColor(0, 255, 0));
        QCOMPARE(mg.colorAci, 3);
        QCOMPARE(layout(q("'color_rgb': [0, 0, 255], 'color_hex': 'nada', 'color_r': 1, 'color_g': 2, 'color_b': 3")).color,
                 QColor(1, 2, 3));
        QVERIFY(!layout(q("'color_rgb': [0, 0, 255], 'color_hex': 'nada'")).color.isValid());
    }

    void fills()
    {
        ExportGeometry g = layout(q("'solid_fill': {'rgb': [0, 0, 255], 'a': 128}"));
        QVERIFY(g.hasFill);
        QCOMPARE(g.fillColor, QColor(0, 0, 255, 128));
        QVERIFY(!layout(q("'solid_fill': {'rgb': [0, 0]}")).hasFill);
        QVERIFY(layout(q("'solid_fill': {'rgb': [0, 0]}, 'has_fill': true")).hasFill);
        QVERIFY(layout(q("'hatch': {'pattern': 'ANSI31'}")).hasFill);
        QVERIFY(!layout(q("'hatch': {'pattern': 'ANSI31'}, 'has_fill': false, 'solid_fill': {'rgb': [1, 2, 3]}")).hasFill);
        QCOMPARE(layout(q("'fill_r': 10, 'fill_g': 300, 'fill_b': 0")).fillColor, QColor(10, 255, 0));
        QCOMPARE(model(q("'solid_fill': {'r': 300, 'g': 0, 'b': 0, 'a': 10}")).fillColor, QColor(255, 0, 0, 10));
    }

    void modelDefaults()
    {
        const ModelExportGeometry m = model(q("'x': 1"));
        QCOMPARE(m.endAngle, 360.0);
        QCOMPARE(m.endParam, 2 * M_PI);
        QCOMPARE(m.minorRatio, 1.0);
        QCOMPARE(model(q("'point_label': ' P1 '")).pointLabel, QStringLiteral("P1"));
    }

    void points()
    {
        QCOMPARE(jsonArrayToPointF(QJsonArray{5}), QPointF(5, 0));
        QCOMPARE(jsonArrayToPointF(QJsonValue("x")), QPointF(0, 0));
        QVERIFY(!modelJsonRgbColor(QJsonValue("")).isValid());
        QCOMPARE(modelJsonRgbColor(QJsonValue(" #102030 ")), QColor(0x10, 0x20, 0x30));
        QCOMPARE(modelJsonRgbColor(QJsonArray{1, 2, 3, 4}), QColor(1, 2, 3));
    }
};

QTEST_GUILESS_MAIN(TestExportGeometry)
#include "tst_exportgeometry.moc"
