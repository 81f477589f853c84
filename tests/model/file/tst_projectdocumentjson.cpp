#include "model/file/jsonfieldreaders.h"
#include "model/file/projectsectionsjson.h"
#include "model/project/project.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Corva;

namespace {

// Loads a document given as JSON text through a real file.
bool loadText(Project& project, const QByteArray& json, QTemporaryDir& dir,
              ProjectFileOpenResult* report = nullptr)
{
    const QString path = dir.filePath(QStringLiteral("doc.cvx"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(json) != json.size())
        return false;
    f.close();
    return project.loadFromJson(path, report);
}

Lot lotWith(const QString& uuid, const QString& handle, const QString& id)
{
    Lot lot;
    lot.uuid = uuid;
    lot.handle = handle;
    lot.id_lote = id;
    return lot;
}

} // namespace

class TestProjectDocumentJson : public QObject
{
    Q_OBJECT

private slots:
    void valueAsText_data();
    void valueAsText();
    void operationMode_data();
    void operationMode();
    void coordinateSystemReading_data();
    void coordinateSystemReading();
    void datumShiftWriting_data();
    void datumShiftWriting();
    void invalidCoordinateSystemIsStillWritten();
    void newProjectDatumLabelRoundTrip();
    void pivotAndCalibration();
    void localSystemWritesLocalFamily();
    void autosaveCarriesOriginVersion();
    void saveAndOpenRoundTrip();
    void openFromBackupIsReported();
    void failedOpenLeavesProjectUntouched();
    void malformedDocumentsNeverCrash_data();
    void malformedDocumentsNeverCrash();
    void lotRecordsWithoutRingAreSkipped_data();
    void lotRecordsWithoutRingAreSkipped();
    void emptyLotRecordsBuildNothing();
    void viewerSections();
    void externalLayers();
    void coloursWrittenAsHex_data();
    void coloursWrittenAsHex();
    void externalPath_data();
    void externalPath();
    void migrationTable();
    void designCanonicalisation();
    void contextScales_data();
    void contextScales();
    void orphanVariantsDroppedOnWrite();
    void legacySingleLayout();
    void repeatedLayoutIdsRepaired();
    void annotationProfilesReading();
    void activeProfileSnapshotTakesLotStyles();
    void uiStateAndMirrors();
};

void TestProjectDocumentJson::valueAsText_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("string_unchanged") << QJsonValue(QStringLiteral(" P 1 ")) << " P 1 ";
    QTest::newRow("integer") << QJsonValue(12) << "12";
    QTest::newRow("integral_double") << QJsonValue(12.0) << "12";
    QTest::newRow("fraction") << QJsonValue(12.5) << "12.5";
    QTest::newRow("tenth") << QJsonValue(0.1) << "0.1";
    QTest::newRow("negative_integral") << QJsonValue(-7.0) << "-7";
    QTest::newRow("boolean") << QJsonValue(true) << "";
    QTest::newRow("null") << QJsonValue() << "";
    QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << "";
}

void TestProjectDocumentJson::valueAsText()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, text);
    QCOMPARE(FileRead::valueToText(value), text);
}

void TestProjectDocumentJson::operationMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::newRow("lotizacion") << QStringLiteral("Lotización") << 1;
    QTest::newRow("subdivision") << QStringLiteral("Subdivisión") << 2;
    QTest::newRow("no_accent") << QStringLiteral("Lotizacion") << 0;
    QTest::newRow("lower_case") << QStringLiteral("lotización") << 0;
    QTest::newRow("perimetrico") << QStringLiteral("Perimétrico") << 0;
}

void TestProjectDocumentJson::operationMode()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QTemporaryDir dir;
    Project p;
    const QJsonObject root{{"version_guardado", "1.10"}, {"modo_operacion", text}};
    QVERIFY(loadText(p, QJsonDocument(root).toJson(), dir));
    QCOMPARE(int(p.modo_operacion), mode);
    QVERIFY(p.poligonos_data.isEmpty());
    QVERIFY(!p.modified);
    QCOMPARE(p.version_origen_guardado, QStringLiteral("1.10"));
    QCOMPARE(p.project_file_path, dir.filePath(QStringLiteral("doc.cvx")));
    // Written back with the same text for the three known modes.
    const QJsonObject written = p.serializeToJsonObject(p.project_file_path);
    QCOMPARE(written.value("modo_operacion").toString(),
             QStringList({"Perimétrico", "Lotización", "Subdivisión"}).at(mode));
}

void TestProjectDocumentJson::coordinateSystemReading_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("hemisphere");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("psad");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("systemId");
    QTest::addColumn<int>("measure");
    QTest::newRow("crs_datum_id_psad")
        << QByteArray(R"({"project_crs": {"utm_zone": 17, "datum_id": "PSAD56"}})") << 17 << "S"
        << "PSAD56" << true << false << "" << 0;
    QTest::newRow("legacy_unknown_key_only")
        << QByteArray(R"({"coordinate_system_params": {"algo": 1}})") << 18 << "S"
        << "WGS 84" << false << false << "" << 0;
    QTest::newRow("crs_local_caps_with_system")
        << QByteArray(
               R"({"project_crs": {"coordinate_mode": "  LOCAL ", "projected_system_id": "PE_TM"}})")
        << 18 << "S"
        << "WGS84" << false << true << "" << 0;
    QTest::newRow("crs_legacy_family_local")
        << QByteArray(R"({"project_crs": {"projection_family": "LOCAL"}})") << 18 << "S"
        << "WGS84" << false << true << "" << 0;
    QTest::newRow("geodesic_capital")
        << QByteArray(
               R"({"project_crs": {"measurement": {"mode": " Geodesic"}, "hemisphere": "n"}})")
        << 18 << "N"
        << "WGS84" << false << false << "" << 1;
    QTest::newRow("legacy_hemisferio_datum")
        << QByteArray(
               R"({"coordinate_system_params": {"zone": 19, "hemisferio": "s", "datum": " psad 56 ", "system_type": "utm"}})")
        << 19 << "S"
        << "psad 56" << true << false << "" << 0;
    QTest::newRow("crs_system_from_params")
        << QByteArray(
               R"({"project_crs": {"utm_zone": 18}, "coordinate_system_params": {"projected_system_id": "PE_TM"}})")
        << 18 << "S"
        << "WGS84" << false << false << "PE_TM" << 0;
    QTest::newRow("zone_out_of_range_kept")
        << QByteArray(R"({"project_crs": {"utm_zone": 75, "hemisphere": ""}})") << 75 << "S"
        << "WGS84" << false << false << "" << 0;
}

void TestProjectDocumentJson::coordinateSystemReading()
{
    QFETCH(QByteArray, json);
    QFETCH(int, zone);
    QFETCH(QString, hemisphere);
    QFETCH(QString, label);
    QFETCH(bool, psad);
    QFETCH(bool, local);
    QFETCH(QString, systemId);
    QFETCH(int, measure);
    QTemporaryDir dir;
    Project p;
    QVERIFY(loadText(p, json, dir));
    const CoordSystemParams& cs = p.coordinate_system_params;
    QCOMPARE(cs.zone, zone);
    QCOMPARE(QString(cs.hemisphere), hemisphere);
    QCOMPARE(cs.datum_label, label);
    QCOMPARE(cs.datum == Datum::PSAD56, psad);
    QCOMPARE(cs.isLocal(), local);
    QCOMPARE(cs.projected_system_id, systemId);
    QCOMPARE(p.measurement_mode, measure);
}

void TestProjectDocumentJson::datumShiftWriting_data()
{
    QTest::addColumn<double>("de");
    QTest::addColumn<double>("dn");
    QTest::addColumn<bool>("written");
    QTest::newRow("tiny_both") << 1e-10 << -1e-10 << false;
    QTest::newRow("one_above") << 2e-9 << 0.0 << true;
    QTest::newRow("real_shift") << -245.31 << 372.04 << true;
}

void TestProjectDocumentJson::datumShiftWriting()
{
    QFETCH(double, de);
    QFETCH(double, dn);
    QFETCH(bool, written);
    Project p;
    p.datum_delta_e = de;
    p.datum_delta_n = dn;
    const QJsonObject params = p.serializeToJsonObject(QStringLiteral("/tmp/x.cvx"))
                                   .value("coordinate_system_params")
                                   .toObject();
    QCOMPARE(params.contains("datum_delta_e"), written);
    QCOMPARE(params.contains("datum_delta_n"), written);
    if (written) {
        QTemporaryDir dir;
        Project back;
        QVERIFY(loadText(back, p.serializeToJsonBytes(dir.filePath("doc.cvx")), dir));
        QCOMPARE(back.datum_delta_e, de);
        QCOMPARE(back.datum_delta_n, dn);
    }
}

void TestProjectDocumentJson::invalidCoordinateSystemIsStillWritten()
{
    // A UTM zone of 0 does not validate, but the geodesic mode, the datum shift and the pivot
    // must survive a save.
    Project p;
    p.coordinate_system_params.zone = 0;
    p.measurement_mode = 1;
    p.datum_delta_e = 12.5;
    p.datum_delta_n = -3.25;
    DatumPivot pivot;
    pivot.lot_uuid = QStringLiteral("6a1b0c52-39d6-4d0f-9a55-5a7e0c1e2b11");
    pivot.vertex_id = QStringLiteral("P1");
    pivot.ref_e = 500000.0;
    pivot.ref_n = 8600000.0;
    pivot.target_e = 500221.4;
    pivot.target_n = 8600367.9;
    pivot.from_datum = QStringLiteral("WGS84");
    pivot.to_datum = QStringLiteral("PSAD56");
    pivot.zone = 18;
    QVERIFY(pivot.isValid());
    p.datum_pivot = pivot;
    QVERIFY(!p.coordinate_system_params.isValid());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    QVERIFY(p.saveToJson(path));
    const QJsonObject root = QJsonDocument::fromJson([&] {
                                 QFile f(path);
                                 f.open(QIODevice::ReadOnly);
                                 return f.readAll();
                             }())
                                 .object();
    QCOMPARE(
        root.value("resumen_proyecto").toObject().value("tiene_sistema_coordenadas").toBool(true),
        false);
    Project back;
    QVERIFY(back.loadFromJson(path));
    QCOMPARE(back.coordinate_system_params.zone, 0);
    QCOMPARE(back.measurement_mode, 1);
    QCOMPARE(back.datum_delta_e, 12.5);
    QCOMPARE(back.datum_delta_n, -3.25);
    QVERIFY(back.datum_pivot.has_value());
    QCOMPARE(*back.datum_pivot, pivot);
}

void TestProjectDocumentJson::pivotAndCalibration()
{
    Project p;
    DatumPivot invalid;
    invalid.lot_uuid = QStringLiteral("u");
    p.datum_pivot = invalid;
    QVERIFY(!invalid.isValid());
    QVERIFY(!p.serializeToJsonObject(QStringLiteral("/tmp/a.cvx"))
                 .value("coordinate_system_params")
                 .toObject()
                 .contains("datum_pivot"));
    QVERIFY(
        !p.serializeToJsonObject(QStringLiteral("/tmp/a.cvx")).contains("local_site_calibration"));

    LocalCalibrationPointPair pair;
    pair.id = QStringLiteral("BM1");
    pair.utm = Vec3{500000.0, 8600000.0, 3400.0};
    pair.local = Vec3{1000.0, 2000.0, 100.0};
    p.local_site_calibration.pairs = {pair};
    QTemporaryDir dir;
    QJsonObject root = p.serializeToJsonObject(dir.filePath("doc.cvx"));
    QVERIFY(root.value("resumen_proyecto").toObject().value("tiene_calibracion_local").toBool());
    // An invalid pivot in a file is not kept.
    QJsonObject params = root.value("coordinate_system_params").toObject();
    params.insert("datum_pivot", invalid.toJson());
    root.insert("coordinate_system_params", params);
    Project back;
    QVERIFY(loadText(back, QJsonDocument(root).toJson(), dir));
    QVERIFY(!back.datum_pivot.has_value());
    QCOMPARE(back.local_site_calibration.pairs.size(), 1);
    QCOMPARE(back.local_site_calibration.pairs.at(0).id, QStringLiteral("BM1"));
}

void TestProjectDocumentJson::newProjectDatumLabelRoundTrip()
{
    QTemporaryDir dir;
    Project p;
    QVERIFY(p.coordinate_system_params.datum_label.isEmpty());
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    QVERIFY(p.saveToJson(path));
    Project back;
    QVERIFY(back.loadFromJson(path));
    QCOMPARE(back.coordinate_system_params.datum_label, QStringLiteral("WGS 84"));
    QCOMPARE(back.coordinate_system_params.zone, 18);
    QCOMPARE(back.basemap_settings, p.basemap_settings);
}

void TestProjectDocumentJson::localSystemWritesLocalFamily()
{
    Project p;
    p.coordinate_system_params.coordinate_mode = QStringLiteral("local");
    p.coordinate_system_params.zone = 0;
    const QJsonObject root = p.serializeToJsonObject(QStringLiteral("/tmp/l.cvx"));
    QCOMPARE(root.value("coordinate_system_params").toObject().value("coordinate_mode").toString(),
             QStringLiteral("local"));
    QCOMPARE(root.value("project_crs").toObject().value("projection_family").toString(),
             QStringLiteral("LOCAL"));
    QCOMPARE(root.value("project_crs").toObject().value("is_projected").toBool(), true);
    QVERIFY(!root.value("project_crs").toObject().contains("measurement"));
}

void TestProjectDocumentJson::autosaveCarriesOriginVersion()
{
    Project p;
    p.version_origen_guardado = QStringLiteral("1.12");
    QVERIFY(p.loadedFileIsNewerThanApp());
    const QJsonObject autosave = p.serializeToJsonObject(QStringLiteral("/tmp/p.cvx.AUTOSAVE"));
    QCOMPARE(autosave.value("version_origen_guardado").toString(), QStringLiteral("1.12"));
    QCOMPARE(autosave.value("version_guardado").toString(), QStringLiteral("1.10"));
    QVERIFY(
        !p.serializeToJsonObject(QStringLiteral("/tmp/p.cvx")).contains("version_origen_guardado"));
    // Reading: the newer origin replaces the written version.
    QTemporaryDir dir;
    Project back;
    QVERIFY(loadText(back, QJsonDocument(autosave).toJson(), dir));
    QCOMPARE(back.version_origen_guardado, QStringLiteral("1.12"));
    p.acknowledgeSavedAtCurrentVersion();
    QVERIFY(!p.loadedFileIsNewerThanApp());
}

void TestProjectDocumentJson::saveAndOpenRoundTrip()
{
    Project p;
    for (int i = 0; i < 3; ++i) {
        Lot lot;
        lot.display_name = QStringLiteral("Lote %1").arg(i + 1);
        lot.nombre_capa = QStringLiteral("LOTES");
        Vertex a, b, c;
        a.pos = Vec3{0, 0, 0};
        b.pos = Vec3{10.0 + i, 0, 0};
        c.pos = Vec3{0, 10, 0};
        lot.vertices = {a, b, c};
        p.poligonos_data.append(lot);
    }
    p.ruta_dxf_original = QStringLiteral("/obras/plano.dxf");
    p.modo_operacion = ProjectOperationMode::Lotizacion;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/p.cvx"));
    ProjectFileWriteResult result;
    QVERIFY(p.saveToJson(path, &result));
    QVERIFY(result.ok);
    QVERIFY(p.saveToJson(path)); // second save backs up the first
    QVERIFY(QFile::exists(path + QStringLiteral(".bak")));
    Project back;
    ProjectFileOpenResult report;
    QVERIFY(back.loadFromJson(path, &report));
    QVERIFY(!report.fromBackup);
    QCOMPARE(back.poligonos_data.size(), 3);
    QCOMPARE(back.poligonos_data.at(2).display_name, QStringLiteral("Lote 3"));
    QCOMPARE(back.poligonos_data.at(1).uuid, p.poligonos_data.at(1).uuid);
    QCOMPARE(back.ruta_dxf_original, p.ruta_dxf_original);
    QCOMPARE(back.modo_operacion, ProjectOperationMode::Lotizacion);
    const QJsonArray a = back.serializeToJsonObject(path).value("poligonos_data").toArray();
    const QJsonArray b = p.serializeToJsonObject(path).value("poligonos_data").toArray();
    QCOMPARE(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QJsonObject x = a.at(i).toObject();
        const QJsonObject y = b.at(i).toObject();
        for (const QString& k : y.keys())
            QVERIFY2(x.value(k) == y.value(k), qPrintable(k));
        QCOMPARE(x.keys(), y.keys());
    }
}

void TestProjectDocumentJson::openFromBackupIsReported()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    Project p;
    p.ruta_dxf_original = QStringLiteral("bueno");
    QVERIFY(p.saveToJson(path));
    QVERIFY(p.saveToJson(path));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{\"poligonos_data\": [");
    }
    Project back;
    back.ruta_dxf_original = QStringLiteral("antes");
    ProjectFileOpenResult report;
    QVERIFY(back.loadFromJson(path, &report));
    QVERIFY(report.fromBackup);
    QVERIFY(!report.setAsidePath.isEmpty());
    QVERIFY(report.message.contains(QDir::toNativeSeparators(report.setAsidePath)));
    QCOMPARE(back.ruta_dxf_original, QStringLiteral("bueno"));
    QCOMPARE(back.project_file_path, path);
}

void TestProjectDocumentJson::failedOpenLeavesProjectUntouched()
{
    QTemporaryDir dir;
    Project p;
    p.ruta_dxf_original = QStringLiteral("mío");
    ProjectFileOpenResult report;
    QVERIFY(!loadText(p, QByteArray("{\"x\": 1}"), dir, &report));
    QVERIFY(!report.message.isEmpty());
    QCOMPARE(p.ruta_dxf_original, QStringLiteral("mío"));
}

void TestProjectDocumentJson::malformedDocumentsNeverCrash_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("lots_not_objects")
        << QByteArray(R"({"poligonos_data": [1, "a", null, [], {"vertices": 5}]})");
    QTest::newRow("vertices_wrong_types") << QByteArray(
        R"({"poligonos_data": [{"vertices": [{"pos": "x"}, {"pos": [1, "a", {}]}, 3]}]})");
    QTest::newRow("sections_wrong_types") << QByteArray(
        R"({"capas": [], "basemap_settings": 3, "corvavisor": [], "external_map_layers": {}, "layout_designs": "x", "ui_state": 4, "annotation_profiles": {}})");
    QTest::newRow("crs_wrong_types")
        << QByteArray(R"({"ui_state": {}, "project_crs": [], "coordinate_system_params": "x"})");
    QTest::newRow("huge_numbers") << QByteArray(
        R"({"project_crs": {"utm_zone": 1e300}, "poligonos_data": [{"vertices": [{"pos": [1e308, -1e308, 1e308], "bulge": 1e308}], "color_rgb": [1e300, 2, 3]}]})");
    {
        // Long lists of junk and one long ring of junk vertices: read in one pass each.
        QByteArray lots = "{\"poligonos_data\": [";
        for (int i = 0; i < 1000; ++i)
            lots += "null, 7, ";
        lots += "{\"vertices\": [";
        for (int i = 0; i < 10000; ++i)
            lots += "{\"pos\": [\"a\", null]}, {\"pos\": {}}, ";
        lots += "{\"pos\": [1, 2, 3]}]}]}";
        QTest::newRow("huge_arrays") << lots;
    }
    QTest::newRow("deep_nesting_within_parser_limit")
        << (QByteArray(R"({"ui_state": {"x": )") + QByteArray(500, '[') + QByteArray(500, ']') +
            QByteArray(R"(}, "poligonos_data": [{"vertices": )") + QByteArray(300, '[') +
            QByteArray(300, ']') + QByteArray("}]}"));
    QTest::newRow("numbers_where_texts_and_texts_where_numbers") << QByteArray(
        R"({"modo_operacion": 1, "version_guardado": 1.1, "ruta_dxf_original": [], "project_crs": {"utm_zone": "18", "hemisphere": 5, "datum_label": {}}, "poligonos_data": [{"uuid": 5, "id_lote": {}, "vertices": [{"pos": ["1", "2"], "bulge": "0.5", "qa_vertex_id": 3}]}]})");
    QTest::newRow("layout_wrong_types") << QByteArray(
        R"({"layout_designs": [{"data": {"layout_lot_variants": [], "layout_lot_variants_enabled_refs": {}, "scale_text_mode": {"context_applied_scales": {"a|scope=lock:": 1}}}}]})");
}

void TestProjectDocumentJson::malformedDocumentsNeverCrash()
{
    QFETCH(QByteArray, json);
    QTemporaryDir dir;
    Project p;
    ProjectFileOpenResult report;
    QVERIFY(loadText(p, json, dir, &report));
    // Every element of the lot list yields one lot or is counted as skipped.
    const QJsonValue lots = QJsonDocument::fromJson(json).object().value(u"poligonos_data");
    QCOMPARE(p.poligonos_data.size() + report.lotRecordsSkipped,
             lots.isArray() ? lots.toArray().size() : 0);
    // Whatever was read can be written and read again.
    const QString path = dir.filePath(QStringLiteral("again.cvx"));
    QVERIFY(p.saveToJson(path));
    Project back;
    QVERIFY(back.loadFromJson(path));
    QCOMPARE(back.poligonos_data.size(), p.poligonos_data.size());
}

void TestProjectDocumentJson::lotRecordsWithoutRingAreSkipped_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("lots");
    QTest::newRow("emptyObject") << QByteArray("{}") << 0;
    QTest::newRow("null") << QByteArray("null") << 0;
    QTest::newRow("number") << QByteArray("7") << 0;
    QTest::newRow("text") << QByteArray(R"("lote")") << 0;
    QTest::newRow("array") << QByteArray("[]") << 0;
    QTest::newRow("noVertices") << QByteArray(R"({"display_name": "A", "uuid": "u1"})") << 0;
    QTest::newRow("verticesNotArray") << QByteArray(R"({"vertices": {}})") << 0;
    QTest::newRow("verticesEmpty") << QByteArray(R"({"vertices": []})") << 0;
    QTest::newRow("verticesOfNulls") << QByteArray(R"({"vertices": [null, 3, "x"]})") << 0;
    QTest::newRow("oneVertex") << QByteArray(R"({"vertices": [{"pos": [1, 2, 0]}]})") << 1;
    QTest::newRow("vertexWithoutPosition") << QByteArray(R"({"vertices": [{}]})") << 1;
}

void TestProjectDocumentJson::lotRecordsWithoutRingAreSkipped()
{
    // The record sits between two real lots, which must survive in order.
    QFETCH(QByteArray, record);
    QFETCH(int, lots);
    const QByteArray good = R"({"display_name": "%1", "vertices": [{"pos": [0, 0, 0]},
        {"pos": [10, 0, 0]}, {"pos": [0, 10, 0]}]})";
    const QByteArray json = "{\"poligonos_data\": [" + QByteArray(good).replace("%1", "Primero") +
                            ", " + record + ", " + QByteArray(good).replace("%1", "Último") +
                            "]}";
    QTemporaryDir dir;
    Project p;
    ProjectFileOpenResult report;
    QVERIFY(loadText(p, json, dir, &report));
    QCOMPARE(p.poligonos_data.size(), 2 + lots);
    QCOMPARE(report.lotRecordsSkipped, 1 - lots);
    QCOMPARE(report.warnings.size(), 1 - lots);
    QCOMPARE(p.poligonos_data.first().display_name, QStringLiteral("Primero"));
    QCOMPARE(p.poligonos_data.last().display_name, QStringLiteral("Último"));
    for (const Lot& lot : std::as_const(p.poligonos_data))
        QVERIFY(!lot.vertices.isEmpty());
}

void TestProjectDocumentJson::emptyLotRecordsBuildNothing()
{
    // A long list of records that carry nothing: no lot is built for them, and no room is
    // reserved for them either.
    constexpr int kRecords = 200000;
    QByteArray json = "{\"poligonos_data\": [";
    json.reserve(kRecords * 5 + 100);
    for (int i = 0; i < kRecords; ++i)
        json += i % 2 ? "null," : "{},";
    json += R"({"vertices": [{"pos": [5, 5, 0]}]}]})";
    QTemporaryDir dir;
    Project p;
    ProjectFileOpenResult report;
    QVERIFY(loadText(p, json, dir, &report));
    QCOMPARE(report.lotRecordsSkipped, kRecords);
    QCOMPARE(p.poligonos_data.size(), 1);
    QVERIFY2(p.poligonos_data.capacity() < 16, qPrintable(QString::number(p.poligonos_data.capacity())));
    QCOMPARE(p.poligonos_data.first().vertices.first().pos.x, 5.0);
}

void TestProjectDocumentJson::viewerSections()
{
    Project fresh;
    const QJsonObject root = fresh.serializeToJsonObject(QStringLiteral("/tmp/a.cvx"));
    QVERIFY(root.contains("basemap_settings"));
    for (const char* k : {"doziziro_mostrar_estados", "proyecto_uuid", "corvavisor",
                          "external_map_layers", "gnss_sessions"})
        QVERIFY2(!root.contains(QLatin1String(k)), k);

    Project p;
    p.exponer_todo = false;
    const QJsonObject viewer =
        p.serializeToJsonObject(QStringLiteral("/tmp/a.cvx")).value("corvavisor").toObject();
    QCOMPARE(viewer.value("token_publico").toString(QStringLiteral("x")), QString());
    QCOMPARE(viewer.value("lotes_excluidos").toArray().size(), 0);

    QTemporaryDir dir;
    Project back;
    QVERIFY(loadText(
        back,
        QByteArray(
            R"({"ui_state": {}, "corvavisor": {"lotes_excluidos": [" a ", "", 5, "a"], "exponer_todo": 0}})"),
        dir));
    QCOMPARE(back.lotes_excluidos, (QStringList{"a", "a"}));
    QVERIFY(back.exponer_todo);
}

void TestProjectDocumentJson::coloursWrittenAsHex_data()
{
    // Tints keep a translucent alpha ("#aarrggbb"); the highlight is always six digits.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("tint");
    QTest::addColumn<QString>("written");
    QTest::newRow("lower_case") << "#102030"
                                << "#102030"
                                << "#102030";
    QTest::newRow("upper_case") << "#A0B0C0"
                                << "#a0b0c0"
                                << "#a0b0c0";
    QTest::newRow("with_alpha") << "#80ff0000"
                                << "#80ff0000"
                                << "#ff0000";
    QTest::newRow("opaque_alpha") << "#FFff0000"
                                  << "#ff0000"
                                  << "#ff0000";
    QTest::newRow("svg_name") << "red"
                              << "#ff0000"
                              << "#ff0000";
}

void TestProjectDocumentJson::coloursWrittenAsHex()
{
    QFETCH(QString, stored);
    QFETCH(QString, tint);
    QFETCH(QString, written);
    QTemporaryDir dir;
    Project p;
    const QByteArray json = QStringLiteral(R"({"basemap_settings": {"tint_color": "%1"},
        "external_map_layers": [{"id": "a", "tint_color": "%1", "highlight_color": "%1"}]})")
                                .arg(stored)
                                .toUtf8();
    QVERIFY(loadText(p, json, dir));
    const QJsonObject root = p.serializeToJsonObject(dir.filePath(QStringLiteral("b.cvx")));
    QCOMPARE(root.value(u"basemap_settings").toObject().value(u"tint_color").toString(), tint);
    const QJsonObject layer = root.value(u"external_map_layers").toArray().at(0).toObject();
    QCOMPARE(layer.value(u"tint_color").toString(), tint);
    QCOMPARE(layer.value(u"highlight_color").toString(), written);
}

void TestProjectDocumentJson::externalLayers()
{
    QTemporaryDir dir;
    Project p;
    QVERIFY(loadText(p, QByteArray(R"({"ui_state": {}, "external_map_layers": [
        {"name": "A", "draw_order": 7, "render_quality": "HIGH", "query_enabled": false,
         "tint_enabled": true, "tint_color": "#102030", "highlight_color": "nocolor"},
        {"id": "  ", "render_quality": "otra", "max_zoom": 40},
        {"draw_order": -1}, 5]})"),
                     dir));
    QCOMPARE(p.external_map_layers.size(), 3);
    QCOMPARE(p.external_map_layers.at(0).draw_order, 7);
    QCOMPARE(p.external_map_layers.at(2).draw_order, 2);
    QVERIFY(!p.external_map_layers.at(0).id.isEmpty());
    QVERIFY(p.external_map_layers.at(0).id != p.external_map_layers.at(1).id);
    QCOMPARE(p.external_map_layers.at(1).max_zoom, 22);
    const QJsonArray written = p.serializeToJsonObject(QStringLiteral("/tmp/a.cvx"))
                                   .value("external_map_layers")
                                   .toArray();
    QCOMPARE(written.at(0).toObject().value("render_quality").toString(), QStringLiteral("high"));
    QCOMPARE(written.at(1).toObject().value("render_quality").toString(),
             QStringLiteral("balanced"));
}

void TestProjectDocumentJson::externalPath_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("stored");
    QTest::newRow("inside") << "/obras/p1/orto/a.tif"
                            << "orto/a.tif";
    QTest::newRow("outside") << "/obras/p2/a.tif"
                             << "/obras/p2/a.tif";
    QTest::newRow("dot_dot_back_inside") << "/obras/p1/../p1/b.tif"
                                         << "b.tif";
    QTest::newRow("relative_kept") << "x/y.tif"
                                   << "x/y.tif";
    QTest::newRow("blank") << "   "
                           << "";
}

void TestProjectDocumentJson::externalPath()
{
    QFETCH(QString, file);
    QFETCH(QString, stored);
    const QString project = QStringLiteral("/obras/p1/p1.cvx");
    QCOMPARE(projectExternalPathToJson(project, file), stored);
    if (!stored.isEmpty())
        QCOMPARE(projectExternalPathFromJson(project, stored),
                 QDir::isRelativePath(QDir::cleanPath(file)) ? QStringLiteral("/obras/p1/") + stored
                                                             : QDir::cleanPath(file));
}

void TestProjectDocumentJson::migrationTable()
{
    QList<Lot> lots{Lot(),
                    Lot(),
                    Lot(),
                    lotWith("u-3", "2F", "L7"),
                    lotWith("", "9A", ""),
                    lotWith("", "", "")};
    LotReferenceMigration table;
    appendLayoutLotReferenceMigration(lots, table);
    const qsizetype start = table.from.indexOf(QStringLiteral("H:2F"));
    QVERIFY(start >= 0);
    QCOMPARE(table.from.mid(start, 6),
             (QStringList{"H:2F", "ID:L7", "UUID:u-3", "OBJ:3", "IDX:3", "INDEX:3"}));
    QCOMPARE(table.to.mid(start, 6), QStringList(6, QStringLiteral("UUID:u-3")));
    QCOMPARE(canonicalLotKey(lots.at(4), 4), QStringLiteral("H:9A"));
    QCOMPARE(canonicalLotKey(lots.at(5), 5), QStringLiteral("OBJ:5"));
    QCOMPARE(stableLotReference(lots.at(3), 3), QStringLiteral("H:2F"));
}

void TestProjectDocumentJson::designCanonicalisation()
{
    QList<Lot> lots{lotWith("u0", "", ""), lotWith("u1", "2F", "")};
    LotReferenceMigration table;
    appendLayoutLotReferenceMigration(lots, table);
    const QJsonObject design{
        {"layout_lot_variants", QJsonObject{{"INDEX:0", 1}, {"H:2F", 2}, {"IDX:0", 3}}},
        {"layout_lot_variants_enabled_refs", QJsonArray{"IDX:1", "IDX:1", ""}},
        {"scale_text_mode",
         QJsonObject{{"context_applied_scales", QJsonObject{{"s|scope=lock:", 1},
                                                            {"s|scope=variant: ZZ ", 2},
                                                            {"s|scope=variant:OBJ:0", 3}}}}}};
    const QJsonObject d = layoutDesignWithCanonicalLotVariantRefs(design, table);
    const QJsonObject variants = d.value("layout_lot_variants").toObject();
    QCOMPARE(variants.keys(), (QStringList{"UUID:u0", "UUID:u1"}));
    // IDX:0 comes before INDEX:0 in the table, so its value wins.
    QCOMPARE(variants.value("UUID:u0").toInt(), 3);
    QCOMPARE(variants.value("UUID:u1").toInt(), 2);
    QCOMPARE(d.value("layout_lot_variants_enabled_refs").toArray(), (QJsonArray{"UUID:u1"}));
    QCOMPARE(d.value("layout_lot_variants_schema").toInt(), 3);
    const QJsonObject cas =
        d.value("scale_text_mode").toObject().value("context_applied_scales").toObject();
    QCOMPARE(cas.keys(), (QStringList{"s|scope=variant:UUID:u0", "s|scope=variant:ZZ"}));

    QJsonObject schema4 = design;
    schema4.insert("layout_lot_variants_schema", 4);
    QCOMPARE(layoutDesignWithCanonicalLotVariantRefs(schema4, table), schema4);
}

void TestProjectDocumentJson::contextScales_data()
{
    QTest::addColumn<QJsonObject>("scales");
    QTest::addColumn<QJsonObject>("expected");
    QTest::newRow("index_to_uuid")
        << QJsonObject{{"a|scope=lock:IDX:1", 2.0}} << QJsonObject{{"a|scope=lock:UUID:u1", 2.0}};
    QTest::newRow("target_with_other_value_keeps_both")
        << QJsonObject{{"a|scope=lock:H:2F", 2.0}, {"a|scope=lock:UUID:u1", 5.0}}
        << QJsonObject{{"a|scope=lock:H:2F", 2.0}, {"a|scope=lock:UUID:u1", 5.0}};
    QTest::newRow("target_with_same_value_drops_old")
        << QJsonObject{{"a|scope=lock:H:2F", 5.0}, {"a|scope=lock:UUID:u1", 5.0}}
        << QJsonObject{{"a|scope=lock:UUID:u1", 5.0}};
    // The first marker found ends the search: the rest of the key is the reference.
    QTest::newRow("variant_marker_first")
        << QJsonObject{{"a|scope=variant:OBJ:0|scope=lock:x", 1.0}, {"b|scope=lock:OBJ:0", 4.0}}
        << QJsonObject{{"a|scope=variant:OBJ:0|scope=lock:x", 1.0}, {"b|scope=lock:UUID:u0", 4.0}};
    QTest::newRow("no_marker_kept")
        << QJsonObject{{"plain", 1.0}, {"a|scope=lock: ", 3.0}} << QJsonObject{{"plain", 1.0}};
    QJsonObject many;
    QJsonObject manyMigrated;
    for (int i = 0; i < 3000; ++i) {
        many.insert(QStringLiteral("k%1|scope=lock: r%1 ").arg(i), double(i));
        manyMigrated.insert(QStringLiteral("k%1|scope=lock:r%1").arg(i), double(i));
    }
    QTest::newRow("many_keys_trimmed") << many << manyMigrated;
}

void TestProjectDocumentJson::contextScales()
{
    QFETCH(QJsonObject, scales);
    QFETCH(QJsonObject, expected);
    QList<Lot> lots{lotWith("u0", "", ""), lotWith("u1", "2F", "")};
    LotReferenceMigration table;
    appendLayoutLotReferenceMigration(lots, table);
    const QJsonObject design{{"scale_text_mode", QJsonObject{{"context_applied_scales", scales}}}};
    const QJsonObject d = layoutDesignWithCanonicalLotVariantRefs(design, table);
    QCOMPARE(d.value("scale_text_mode").toObject().value("context_applied_scales").toObject(),
             expected);
}

void TestProjectDocumentJson::orphanVariantsDroppedOnWrite()
{
    Project p;
    p.poligonos_data = {lotWith("u0", "", "")};
    LayoutEntry e;
    e.data = QJsonObject{{"layout_lot_variants", QJsonObject{{"UUID:u0", 1}, {"UUID:gone", 2}}},
                         {"global_styles", QJsonObject{{"centroid_text_rotation_deg", 5}}}};
    p.layout_designs = {e};
    const QJsonObject root = p.serializeToJsonObject(QStringLiteral("/tmp/a.cvx"));
    const QJsonObject written =
        root.value("layout_designs").toArray().at(0).toObject().value("data").toObject();
    QCOMPARE(written.value("layout_lot_variants").toObject().keys(), QStringList{"UUID:u0"});
    QVERIFY(!written.contains("global_styles"));
    QCOMPARE(root.value("layout_design_data").toObject(), written);
    QVERIFY(!root.contains("layout_design_path"));
    // The entry in memory is not changed.
    QCOMPARE(p.layout_designs.at(0).data.value("layout_lot_variants").toObject().size(), 2);

    Project none;
    const QJsonObject empty = none.serializeToJsonObject(QStringLiteral("/tmp/a.cvx"));
    QVERIFY(!empty.contains("layout_designs"));
    QVERIFY(!empty.contains("layout_design_data"));
    QCOMPARE(empty.value("subdivision_auto_layouts").toBool(false), true);
}

void TestProjectDocumentJson::legacySingleLayout()
{
    QTemporaryDir dir;
    Project p;
    QVERIFY(loadText(
        p, QByteArray(R"({"layout_design_data": {"a": 1}, "layout_design_path": "/x/l.json",
        "subdivision_auto_layouts_dismissed": [" a", "a", "", "b"]})"),
        dir));
    QCOMPARE(p.layout_designs.size(), 1);
    QCOMPARE(p.layout_designs.at(0).name, QStringLiteral("Layout 1"));
    QCOMPARE(p.layout_designs.at(0).file_path, QStringLiteral("/x/l.json"));
    QVERIFY(!p.subdivision_auto_layouts);
    QCOMPARE(p.subdivision_auto_layouts_dismissed, (QStringList{"a", "b"}));
}

void TestProjectDocumentJson::repeatedLayoutIdsRepaired()
{
    const QString id = QStringLiteral("{6A1B0C52-39D6-4D0F-9A55-5A7E0C1E2B11}");
    QTemporaryDir dir;
    Project p;
    const QJsonObject root{
        {"layout_designs",
         QJsonArray{QJsonObject{{"layout_id", id}, {"name", "A"}},
                    QJsonObject{{"layout_id", id}, {"name", "B"}}, QJsonObject{{"name", "C"}}}}};
    QVERIFY(loadText(p, QJsonDocument(root).toJson(), dir));
    QCOMPARE(p.layout_designs.size(), 3);
    QCOMPARE(p.layout_designs.at(0).layout_id,
             QStringLiteral("6a1b0c52-39d6-4d0f-9a55-5a7e0c1e2b11"));
    QVERIFY(p.layout_designs.at(1).layout_id != p.layout_designs.at(0).layout_id);
    QVERIFY(!QUuid::fromString(p.layout_designs.at(2).layout_id).isNull());
}

void TestProjectDocumentJson::annotationProfilesReading()
{
    QTemporaryDir dir;
    Project p;
    QVERIFY(loadText(p, QByteArray(R"({"ui_state": {}, "annotation_profiles": [
        {"id": "a", "name": "Uno"}, {"id": "a", "name": "Dos"}, {"id": "b", "name": "   "},
        {"id": "", "name": "X"}, {"id": "c", "name": " Tres "}],
        "active_annotation_profile_id": "zz"})"),
                     dir));
    QCOMPARE(p.annotation_profiles.size(), 2);
    QCOMPARE(p.annotation_profiles.at(1).value("name").toString(), QStringLiteral(" Tres "));
    QCOMPARE(p.active_annotation_profile_id, QStringLiteral("a"));
    QVERIFY(p.hasAnnotationProfile("c"));
    QVERIFY(!p.hasAnnotationProfile("b"));

    Project none;
    QVERIFY(loadText(none, QByteArray(R"({"ui_state": {}, "active_annotation_profile_id": "zz"})"),
                     dir));
    QCOMPARE(none.active_annotation_profile_id, QStringLiteral("zz"));
    QVERIFY(!none.serializeToJsonObject("/tmp/a.cvx").contains("annotation_profiles_schema"));
}

void TestProjectDocumentJson::activeProfileSnapshotTakesLotStyles()
{
    Project p;
    Lot lot;
    lot.vertex_label_text_height = 2.5;
    lot.display_name = QStringLiteral("no es estilo");
    p.poligonos_data = {lot};
    p.annotation_profiles = {
        QJsonObject{{"id", "a"}, {"name", "A"}, {"lots", QJsonObject{{"viejo", 1}}}},
        QJsonObject{{"id", "b"}, {"name", "B"}, {"lots", QJsonObject{{"viejo", 2}}}}};
    p.active_annotation_profile_id = QStringLiteral("a");
    const QJsonObject style = p.annotationStyleJson(lot);
    QCOMPARE(style, (QJsonObject{{"vertex_label_text_height", 2.5}}));
    const QJsonArray profiles = p.annotationProfiles();
    QCOMPARE(profiles.at(0).toObject().value("lots").toObject(), (QJsonObject{{lot.uuid, style}}));
    QCOMPARE(profiles.at(1).toObject().value("lots").toObject(), (QJsonObject{{"viejo", 2}}));
    QVERIFY(p.annotationProfileSnapshot("zz").isEmpty());
    const QJsonObject root = p.serializeToJsonObject(QStringLiteral("/tmp/a.cvx"));
    QCOMPARE(root.value("annotation_profiles_schema").toInt(), 1);
    QCOMPARE(root.value("active_annotation_profile_id").toString(), QStringLiteral("a"));
}

void TestProjectDocumentJson::uiStateAndMirrors()
{
    Project p;
    p.ui_state = QJsonObject{{"centroid_text_rotation_deg", 3},
                             {"csv_label_type", 2},
                             {"format_config", QJsonObject{{"decimales_distancia", 3}}},
                             {"x", true}};
    const QJsonObject root = p.serializeToJsonObject(QStringLiteral("/tmp/a.cvx"));
    QVERIFY(!root.value("ui_state").toObject().contains("centroid_text_rotation_deg"));
    QCOMPARE(root.value("csv_label_type").toInt(), 2);
    QCOMPARE(root.value("format_config").toObject().value("decimales_distancia").toInt(), 3);

    QTemporaryDir dir;
    Project back;
    QVERIFY(loadText(back, QByteArray(R"({"ui_state": {"centroid_text_rotate_with_central": true,
        "format_config": {"decimales_distancia": 3}}, "format_config": {"decimales_distancia": 2}})"),
                     dir));
    QVERIFY(!back.ui_state.contains("centroid_text_rotate_with_central"));
    QCOMPARE(back.ui_state.value("format_config").toObject().value("decimales_distancia").toInt(),
             2);

    Project mirrorOnly;
    QVERIFY(loadText(
        mirrorOnly,
        QByteArray(
            R"({"version_guardado": "1.10", "modo_operacion": "x", "csv_label_type": "id"})"),
        dir));
    QCOMPARE(mirrorOnly.ui_state, (QJsonObject{{"csv_label_type", "id"}}));
}

QTEST_GUILESS_MAIN(TestProjectDocumentJson)
#include "tst_projectdocumentjson.moc"
