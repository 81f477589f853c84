#include "dxf/write/export/exportlot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// JSON written with single quotes (moc's parser copes badly with raw strings).
QJsonObject j(const char* singleQuoted)
{
    return QJsonDocument::fromJson(QByteArray(singleQuoted).replace('\'', '"')).object();
}

ExportLot lot(const char* singleQuoted) { return parseLot(j(singleQuoted), 3); }

} // namespace

class TestExportLot : public QObject
{
    Q_OBJECT

private slots:
    void emptyObject()
    {
        const ExportLot r = parseLot({}, 0);
        QVERIFY(r.visible);
        QVERIFY(r.vertices.isEmpty());
        QCOMPARE(r.area, 0.0);
        QCOMPARE(r.centro, QPointF());
        QCOMPARE(r.reportData.keys(), (QStringList{"calle", "manzana", "propietario", "servicio_equipamiento", "uso"}));
        QCOMPARE(r.index, 0);
    }

    void visibility()
    {
        QVERIFY(!lot("{'is_visible': false}").visible);
        QVERIFY(lot("{'visible': true, 'is_visible': false}").visible);
        QVERIFY(!lot("{'visible': 'si', 'is_visible': false}").visible);
        QVERIFY(lot("{'es_calle': true}").isStreet);
    }

    void colours()
    {
        QVERIFY(!lot("{'color_rgb': [255, 0, 256]}").color.isValid());
        QCOMPARE(lot("{'color_rgb': [12.5, 0, 0]}").color, QColor(0, 0, 0));
        QVERIFY(!lot("{'color_rgb': [1, 2]}").color.isValid());
    }

    void calloutSettings()
    {
        QCOMPARE(*lot("{'central_callout_gap_factor': 0}").centralCalloutGapFactor, 3.0);
        QCOMPARE(*lot("{'central_callout_gap_factor': 0.1}").centralCalloutGapFactor, 0.2);
        QCOMPARE(*lot("{'central_callout_gap_factor': 80}").centralCalloutGapFactor, 50.0);
        QVERIFY(!lot("{'central_callout_gap_factor': '2'}").centralCalloutGapFactor);
        QCOMPARE(*lot("{'central_callout_arrow_factor': -1}").centralCalloutArrowFactor, 0.7);
        QCOMPARE(*lot("{'central_callout_arrow_factor': 20}").centralCalloutArrowFactor, 10.0);
        QCOMPARE(*lot("{'central_callout_segment': 2}").centralCalloutSegment, 2);
        QVERIFY(!lot("{'central_callout_segment': -1}").centralCalloutSegment);
        QVERIFY(!lot("{'central_callout_segment': 1.5}").centralCalloutSegment);
        QCOMPARE(*lot("{'central_label_rotation_deg': -90}").centralLabelRotationDeg, 270.0);
        QCOMPARE(*lot("{'central_label_rotation_deg': 725}").centralLabelRotationDeg, 5.0);
        QCOMPARE(*lot("{'central_label_rotation_deg': 360}").centralLabelRotationDeg, 360.0);
        QCOMPARE(*lot("{'centroid_text_height': 0}").centroidTextHeight, 0.1);
        QCOMPARE(*lot("{'vertex_circle_radius': 0.001}").vertexCircleRadius, 0.01);
        QCOMPARE(*lot("{'vertex_label_distance': -3}").vertexLabelDistance, 0.0);
        QCOMPARE(*lot("{'central_callout_style': '  MLeader '}").centralCalloutStyle, 1);
        QCOMPARE(*lot("{'central_callout_style': 'marco'}").centralCalloutStyle, 0);
        QVERIFY(!lot("{'central_callout_style': '  '}").centralCalloutStyle);
        QCOMPARE(lot("{'central_label_offset': [1, 2]}").centralLabelOffset, QPointF(1, 2));
        QCOMPARE(lot("{'central_label_offset': [1, 2, 3]}").centralLabelOffset, QPointF());
    }

    void solidFill()
    {
        ExportLot r = lot("{'solid_fill': {'r': 10, 'g': 20, 'b': 30}}");
        QVERIFY(r.solidFillEnabled);
        QCOMPARE(r.solidFillColor, QColor(10, 20, 30, 255));
        QCOMPARE(lot("{'solid_fill': {'r': 10, 'g': 20, 'b': 30, 'a': 300, 'alpha': 5}}").solidFillColor.alpha(), 255);
        QCOMPARE(lot("{'solid_fill': {'rgb': [1, 2, 3], 'alpha': '128'}}").solidFillColor.alpha(), 128);
        QCOMPARE(lot("{'solid_fill': {'rgb': [1, 2, 3], 'a': 1000}}").solidFillColor.alpha(), 255);
        QCOMPARE(lot("{'solid_fill': {'rgb': [1, 2, 3], 'a': 127.5}}").solidFillColor.alpha(), 128);
        r = lot("{'solid_fill': {'rgb': '#ff0000'}}");
        QVERIFY(!r.solidFillEnabled);
        QCOMPARE(r.solidFillColor, QColor(255, 0, 0));
        QVERIFY(!parseLot(j("{'solid_fill': {'rgb': '#ff0000'}}"), 0, true).solidFillColor.isValid());
    }

    void neighbours()
    {
        const ExportLot r = lot("{'Colindantes_Por_Tramo': {'1-2': ['  Juan ', '', 7], '2-3': 12.5, '3-4': []}}");
        QCOMPARE(r.colindantesPorTramo.value("1-2"), QStringList{"Juan"});
        QCOMPARE(r.colindantesPorTramo.value("2-3"), QStringList{"12.5"});
        QVERIFY(!r.colindantesPorTramo.contains("3-4"));
    }

    void metrics()
    {
        ExportLot r = lot("{'vertices': [{'pos': [0, 0]}, {'pos': [3, 4]}]}");
        QCOMPARE(r.area, 0.0);
        QCOMPARE(r.perimetro, 10.0);
        r = lot("{'vertices': [{'pos': [0, 0]}, {'pos': [4, 0]}, {'pos': [4, 4]}, {'pos': [0, 4]}], 'metricas': {'centro': [7]}}");
        QCOMPARE(r.area, 16.0);
        QCOMPARE(r.centro, QPointF(7, 0));
        r = lot("{'vertices': [{'pos': [0, 0]}, {'pos': [4, 0]}, {'pos': [4, 4]}, {'pos': [0, 4]}], 'metricas': {'centro': [], 'area': 99}}");
        QCOMPARE(r.area, 99.0);
        QCOMPARE(r.centro, QPointF(2, 2));
    }

    void reportBackFill()
    {
        const ExportLot r = lot("{'propietario': 'Ana', 'report_data': {'uso': null}}");
        QVERIFY(r.reportData.value("uso").isNull());
        QCOMPARE(r.reportData.value("propietario").toString(), QStringLiteral("Ana"));
        QCOMPARE(r.reportData.size(), 5);
    }

    void roles()
    {
        const ExportLot r = lot("{'subdivision_role': 1, 'subdivision_role_name': 'matriz', 'rol_afectacion': 'area_afectada', 'stable_ref': 'L-1'}");
        QCOMPARE(r.subdivisionRole, 1);
        QCOMPARE(r.affectationRoleName, QStringLiteral("area_afectada"));
        QCOMPARE(r.stableRef, QStringLiteral("L-1"));
        QCOMPARE(parseLot(j("{'stable_ref': 'L-1'}"), 0, true).stableRef, QString());
    }
};

QTEST_GUILESS_MAIN(TestExportLot)
#include "tst_exportlot.moc"
