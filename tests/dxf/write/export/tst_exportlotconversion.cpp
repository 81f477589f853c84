#include "dxf/write/export/exportlotconversion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject j(const char* singleQuoted)
{
    return QJsonDocument::fromJson(QByteArray(singleQuoted).replace('\'', '"')).object();
}

Corva::Lot convert(const char* singleQuoted, bool modelSpace = false)
{
    return exportLotAsCoreLot(parseLot(j(singleQuoted), 0), modelSpace);
}

} // namespace

class TestExportLotConversion : public QObject
{
    Q_OBJECT

private slots:
    void identity()
    {
        QVERIFY(convert("{}").uuid != convert("{}").uuid);
        QCOMPARE(convert("{'uuid': 'abc'}").uuid, QStringLiteral("abc"));
        QCOMPARE(convert("{'source_type': '   '}").source_type, QStringLiteral("dxf"));
        QCOMPARE(convert("{'source_type': ' csv '}").source_type, QStringLiteral(" csv "));
        QCOMPARE(convert("{}").frente_hacia, QString());
    }

    void reportData()
    {
        QCOMPARE(convert("{'propietario': 'Ana', 'report_data': {'propietario': '  '}}").report_data.propietario, QStringLiteral("Ana"));
        ExportLot e;
        e.propietario = QStringLiteral("Ana");
        e.reportData = j("{'Propietario': 'Luis'}");
        QCOMPARE(exportLotAsCoreLot(e).report_data.propietario, QStringLiteral("Luis"));
        QCOMPARE(convert("{'report_data': {'tipoPredio': 'urbano'}}").report_data.tipo_predio, QStringLiteral("urbano"));
        QCOMPARE(convert("{'report_data': {'tipo_predio': ' ', 'tipoPredio': 'rural'}}").report_data.tipo_predio, QStringLiteral("rural"));
        QCOMPARE(convert("{'report_data': {'lote': 7}}").report_data.lote, QStringLiteral("7"));
        QCOMPARE(convert("{'report_data': {'lote': true}}").report_data.lote, QStringLiteral("true"));
        QCOMPARE(convert("{'report_data': {'lote': [1]}}").report_data.lote, QString());
        QCOMPARE(convert("{'display_name': 'Lote 4'}").report_data.nombre, QStringLiteral("Lote 4"));
    }

    // Six significant digits turned report numbers into "1.23457e+06".
    void reportNumbersKeepTheirDigits()
    {
        QCOMPARE(reportStringValue(j("{'lote': 1234567}"), "lote"), QStringLiteral("1234567"));
        QCOMPARE(convert("{'report_data': {'uc': 1234567}}").report_data.uc, QStringLiteral("1234567"));
    }

    void boundarySides()
    {
        Corva::Lot lot = convert("{'linderos_info': {' norte ': {'colindante': 'Calle 1', 'distancia': 12.5, 'tramos': 2,"
                                 " 'colindante_locked': true, 'colindante_locked_ts': 1712345678901,"
                                 " 'subtramos': [{'start_id': 'P1', 'end_id': 'P2', 'distancia': 5}, {'start_id': 'P2'}]},"
                                 " 'SUR': 5, 'Este': {'distancia': '3', 'tramos': 2.5, 'colindante_locked': 'si', 'colindanteLocked': true},"
                                 " 'este': {'colindante': 'later'}}}");
        QCOMPARE(lot.linderos.keys(), (QStringList{"ESTE", "NORTE"}));
        const Corva::LinderoInfo& n = lot.linderos.value("NORTE");
        QCOMPARE(n.colindante, QStringLiteral("Calle 1"));
        QCOMPARE(n.distancia, 12.5);
        QCOMPARE(n.tramos, 2);
        QVERIFY(n.colindante_locked);
        // the lock time stamp keeps its full value
        QCOMPARE(n.colindante_locked_ts, qint64(1712345678901));
        QCOMPARE(n.subtramos.size(), 1);
        QCOMPARE(lot.linderos.value("ESTE").colindante, QStringLiteral("later"));
        QCOMPARE(lot.report_data.linderos, lot.linderos);
        QVERIFY(Corva::modelFindCoreLinderoInfo(lot, " norte ") != nullptr);
        QVERIFY(Corva::modelFindCoreLinderoInfo(lot, "oeste") == nullptr);

        lot = convert("{'linderos_info': {'X': {'colindante_locked_ts': '17a'}}}");
        QCOMPARE(lot.linderos.value("X").colindante_locked_ts, qint64(0));
        lot = convert("{'report_data': {'Linderos': {'n': {'colindante': 'Rio'}}}}");
        QCOMPARE(lot.linderos.value("N").colindante, QStringLiteral("Rio"));
        lot = convert("{'linderos_info': {'E': {'colindante_locked': 'si', 'distancia': '3', 'tramos': 2.5}}}");
        QVERIFY(!lot.linderos.value("E").colindante_locked);
        QCOMPARE(lot.linderos.value("E").distancia, 0.0);
        QCOMPARE(lot.linderos.value("E").tramos, 0);
    }

    void styleTransfers()
    {
        Corva::Lot lot = convert("{'color_rgb': [10, 20, 30], 'stroke_width': 0.005, 'linetype_override': 3,"
                                 " 'solid_fill': {'r': 1, 'g': 2, 'b': 3}}");
        QCOMPARE(lot.color_rgb, (std::array<int, 3>{10, 20, 30}));
        QCOMPARE(lot.stroke_width, 0.0);
        QCOMPARE(lot.linetype_override, 3);
        QCOMPARE(lot.fill_color, (std::array<int, 4>{1, 2, 3, 255}));
        QVERIFY(!lot.solid_fill);
        lot = convert("{'color_rgb': [10, 20, 30]}", true);
        QCOMPARE(lot.color_rgb, (std::array<int, 3>{-1, -1, -1}));
    }

    void annotationSettings()
    {
        Corva::Lot lot = convert("{'central_label_rotation_deg': -30, 'vertex_label_distance': -2, 'vertex_circle_radius': 0.001,"
                                 " 'vertex_circle_fill': {'solid': true, 'color': '#80ff0000'}}");
        QCOMPARE(*lot.central_label_rotation_deg, 330.0);
        QCOMPARE(*lot.vertex_label_distance, 0.0);
        QCOMPARE(*lot.vertex_circle_radius, 0.01);
        QVERIFY(lot.vertex_circle_fill->solid);
        QCOMPARE(lot.vertex_circle_fill->color.alpha(), 255);
        QCOMPARE(*convert("{'central_label_rotation_deg': 720}").central_label_rotation_deg, 0.0);
        QCOMPARE(*convert("{'central_label_rotation_deg': 360}").central_label_rotation_deg, 360.0);
        QVERIFY(!convert("{}").central_label_rotation_deg);
    }
};

QTEST_GUILESS_MAIN(TestExportLotConversion)
#include "tst_exportlotconversion.moc"
