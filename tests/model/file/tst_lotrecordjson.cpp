#include "model/file/lotrecordjson.h"
#include "model/lot/annotation/lotannotationjson.h"
#include "model/lot/annotation/lotannotationeditstate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

using namespace Corva;

namespace {

QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

Vertex vertexAt(double x, double y, const QString& id)
{
    Vertex v;
    v.pos = Vec3{x, y, 0.0};
    v.id = id;
    return v;
}

Lot squareLot()
{
    Lot lot;
    lot.vertices = {vertexAt(0, 0, QStringLiteral("P1")), vertexAt(10, 0, QStringLiteral("P2")),
                    vertexAt(10, 10, QStringLiteral("P3")), vertexAt(0, 10, QStringLiteral("P4"))};
    lot.metrics_dirty = true;
    return lot;
}

// A well-formed annotation envelope for a lot and its ring.
QJsonObject annotationEnvelope(const Lot& lot, int placements = 0)
{
    QJsonArray geometry;
    QJsonArray ids;
    for (const Vertex& v : lot.vertices) {
        geometry.append(QJsonObject{{"id", v.id},
                                    {"key", v.qa_vertex_id.toString(QUuid::WithoutBraces)},
                                    {"x", v.pos.x},
                                    {"y", v.pos.y},
                                    {"z", v.pos.z},
                                    {"bulge", v.bulge}});
        ids.append(v.id);
    }
    QJsonArray list;
    for (int i = 0; i < placements; ++i)
        list.append(QJsonObject{{"kind", 0},
                                {"start", lot.vertices.at(i).id},
                                {"end", ""},
                                {"profile", ""},
                                {"viewport", ""},
                                {"mode", 1},
                                {"position", QJsonArray{1.0, 2.0}}});
    const QJsonObject state{
        {"schema", 1},
        {"lot", lot.uuid},
        {"geometry",
         QString::fromLatin1(editGeometryFingerprint(lot.vertices))},
        {"vertices", ids},
        {"placements", list}};
    return QJsonObject{{"schema", 1}, {"state", state}, {"geometry", geometry}};
}

} // namespace

class TestLotRecordJson : public QObject
{
    Q_OBJECT

private slots:
    void emptyRecordGivesDefaults();
    void identityKeys_data();
    void identityKeys();
    void vertexReading_data();
    void vertexReading();
    void qaVertexIds();
    void metricsAreRecomputed();
    void nonObjectRecordGivesDefaultLot();
    void reportData_data();
    void reportData();
    void subsectionsAndSides();
    void gisAttributes();
    void affectationRole_data();
    void affectationRole();
    void roleValue_data();
    void roleValue();
    void styleKeys_data();
    void styleKeys();
    void matrixTracking();
    void annotationSizes_data();
    void annotationSizes();
    void directrixOverrides();
    void roundTripKeepsEverything();
    void annotationDocumentRoundTrip();
    void geometryFingerprint();
    void anglesAcceptedWithDocument();
    void annotationDataRefused_data();
    void annotationDataRefused();
};

void TestLotRecordJson::emptyRecordGivesDefaults()
{
    const Lot a = lotRecordFromJson(QJsonObject());
    const Lot b = lotRecordFromJson(QJsonObject());
    QVERIFY(!QUuid::fromString(a.uuid).isNull());
    QVERIFY(a.uuid != b.uuid);
    QCOMPARE(a.display_name, QString());
    QCOMPARE(a.nombre_capa, QStringLiteral("0"));
    QCOMPARE(a.source_type, QStringLiteral("dxf"));
    QVERIFY(a.is_visible);
    QVERIFY(!a.archived);
    QCOMPARE(a.frente_hacia, QStringLiteral("Norte"));
    QVERIFY(a.vertices.isEmpty());
    QCOMPARE(a.report_data.manzana, QStringLiteral("S/M"));
    QVERIFY(!a.solid_fill);
    QVERIFY(a.annotation_document == nullptr);
}

void TestLotRecordJson::identityKeys_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("uuid"); // empty: a fresh one is expected
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("layer");
    QTest::newRow("empty_uuid_fresh") << QByteArray("{\"uuid\": \"\"}") << ""
                                      << ""
                                      << "0";
    QTest::newRow("non_uuid_kept") << QByteArray("{\"uuid\": \" lote-7 \"}") << " lote-7 "
                                   << ""
                                   << "0";
    QTest::newRow("empty_layer_ignores_legacy")
        << QByteArray("{\"nombre_capa\": \"\", \"layer\": \"LOTES\"}") << ""
        << ""
        << "0";
    QTest::newRow("legacy_layer_only") << QByteArray("{\"layer\": \"LOTES\"}") << ""
                                       << ""
                                       << "LOTES";
    QTest::newRow("sin_capa_blanks") << QByteArray("{\"nombre_capa\": \"  Sin capa \"}") << ""
                                     << ""
                                     << "0";
    QTest::newRow("legacy_name") << QByteArray("{\"nombre\": \"Lote A\"}") << ""
                                 << "Lote A"
                                 << "0";
    QTest::newRow("name_wins_over_legacy")
        << QByteArray("{\"display_name\": \"B\", \"nombre\": \"A\"}") << ""
        << "B"
        << "0";
}

void TestLotRecordJson::identityKeys()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, uuid);
    QFETCH(QString, name);
    QFETCH(QString, layer);
    const Lot lot = lotRecordFromJson(QJsonDocument::fromJson(json).object());
    if (uuid.isEmpty())
        QVERIFY(!QUuid::fromString(lot.uuid).isNull());
    else
        QCOMPARE(lot.uuid, uuid);
    QCOMPARE(lot.display_name, name);
    QCOMPARE(lot.nombre_capa, layer);
}

void TestLotRecordJson::vertexReading_data()
{
    QTest::addColumn<QByteArray>("vertex");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<QString>("id");
    QTest::addColumn<double>("bulge");
    QTest::addColumn<bool>("hasPre");
    QTest::newRow("two_coordinates")
        << QByteArray("{\"pos\": [10, 20]}") << 10.0 << 20.0 << 0.0 << "" << 0.0 << false;
    QTest::newRow("one_coordinate")
        << QByteArray("{\"pos\": [5]}") << 0.0 << 0.0 << 0.0 << "" << 0.0 << false;
    QTest::newRow("text_coordinate")
        << QByteArray("{\"pos\": [\"a\", 2, 3]}") << 0.0 << 2.0 << 3.0 << "" << 0.0 << false;
    QTest::newRow("integral_id") << QByteArray("{\"pos\": [1, 2, 3], \"id\": 12}") << 1.0 << 2.0
                                 << 3.0 << "12" << 0.0 << false;
    QTest::newRow("fraction_id") << QByteArray("{\"id\": 12.5}") << 0.0 << 0.0 << 0.0 << "12.5"
                                 << 0.0 << false;
    QTest::newRow("bool_id") << QByteArray("{\"id\": true}") << 0.0 << 0.0 << 0.0 << "" << 0.0
                             << false;
    QTest::newRow("bulge") << QByteArray("{\"bulge\": 0.25}") << 0.0 << 0.0 << 0.0 << "" << 0.25
                           << false;
    QTest::newRow("pre_conversion")
        << QByteArray("{\"pos_pre_conversion\": [1, 2]}") << 0.0 << 0.0 << 0.0 << "" << 0.0 << true;
    QTest::newRow("pre_conversion_short")
        << QByteArray("{\"pos_pre_conversion\": [1]}") << 0.0 << 0.0 << 0.0 << "" << 0.0 << false;
    QTest::newRow("not_object") << QByteArray("7") << 0.0 << 0.0 << 0.0 << "" << 0.0 << false;
}

void TestLotRecordJson::vertexReading()
{
    QFETCH(QByteArray, vertex);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(QString, id);
    QFETCH(double, bulge);
    QFETCH(bool, hasPre);
    const QJsonObject record = QJsonDocument::fromJson("{\"vertices\": [" + vertex + "]}").object();
    const Lot lot = lotRecordFromJson(record);
    QCOMPARE(lot.vertices.size(), 1);
    const Vertex& v = lot.vertices.first();
    QCOMPARE(v.pos.x, x);
    QCOMPARE(v.pos.y, y);
    QCOMPARE(v.pos.z, z);
    QCOMPARE(v.id, id);
    QCOMPARE(v.bulge, bulge);
    QCOMPARE(v.pos_pre_conversion.has_value(), hasPre);
}

void TestLotRecordJson::qaVertexIds()
{
    // Without an annotation document no QA ids are written, and reading gives fresh ones.
    Lot lot = squareLot();
    lot.vertices[0].bulge = 5e-11;
    const QJsonObject record = lotRecordToJson(lot);
    const QJsonArray vertices = record.value("vertices").toArray();
    QCOMPARE(vertices.size(), 4);
    QVERIFY(!vertices.at(0).toObject().contains("qa_vertex_id"));
    QVERIFY(!vertices.at(0).toObject().contains("bulge"));
    const Lot first = lotRecordFromJson(record);
    const Lot second = lotRecordFromJson(record);
    QVERIFY(first.vertices.at(0).qa_vertex_id != second.vertices.at(0).qa_vertex_id);
    QCOMPARE(first.vertices.at(0).bulge, 0.0);
    // A text that is not a UUID gives the null UUID.
    const Lot bad = lotRecordFromJson(parse("{\"vertices\": [{\"qa_vertex_id\": \"nope\"}]}"));
    QVERIFY(bad.vertices.at(0).qa_vertex_id.isNull());
}

void TestLotRecordJson::metricsAreRecomputed()
{
    QJsonObject record = lotRecordToJson(squareLot());
    QCOMPARE(record.value("metricas").toObject().value("area").toDouble(), 100.0);
    QCOMPARE(record.value("metricas").toObject().value("perimetro").toDouble(), 40.0);
    QCOMPARE(record.value("is_ccw").toBool(), true);
    record.insert("metricas", QJsonObject{{"area", 5.0}, {"perimetro", 1.0}});
    record.insert("is_ccw", false);
    const Lot lot = lotRecordFromJson(record);
    QVERIFY(lot.metrics_dirty);
    const QJsonObject again = lotRecordToJson(lot);
    QCOMPARE(again.value("metricas").toObject().value("area").toDouble(), 100.0);
    QCOMPARE(again.value("is_ccw").toBool(), true);
}

void TestLotRecordJson::nonObjectRecordGivesDefaultLot()
{
    const Lot lot = lotRecordFromJson(QJsonValue(3).toObject());
    QCOMPARE(lot.nombre_capa, QStringLiteral("0"));
    QVERIFY(lot.vertices.isEmpty());
}

void TestLotRecordJson::reportData_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("state");
    QTest::newRow("legacy_flat") << QByteArray("{\"propietario\": \"Ana\"}") << "Ana"
                                 << "S/M"
                                 << "" << 0;
    QTest::newRow("legacy_block") << QByteArray("{\"propietario\": \"Ana\", \"manzana\": \"B\"}")
                                  << "Ana"
                                  << "B"
                                  << "" << 0;
    QTest::newRow("number_block_no_fallback")
        << QByteArray("{\"report_data\": {\"manzana\": 4}, \"manzana\": \"Z\"}") << ""
        << "S/M"
        << "" << 0;
    QTest::newRow("code_trimmed") << QByteArray(
                                         "{\"report_data\": {\"codigo_plano\": \"  PL-1 \"}}")
                                  << ""
                                  << "S/M"
                                  << "PL-1" << 0;
    QTest::newRow("state_high") << QByteArray("{\"report_data\": {\"estado_comercial\": 7}}") << ""
                                << "S/M"
                                << "" << 3;
    QTest::newRow("state_negative")
        << QByteArray("{\"report_data\": {\"estado_comercial\": -2}}") << ""
        << "S/M"
        << "" << 0;
    QTest::newRow("state_top_level_ignored") << QByteArray("{\"estado_comercial\": 2}") << ""
                                             << "S/M"
                                             << "" << 0;
}

void TestLotRecordJson::reportData()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, owner);
    QFETCH(QString, block);
    QFETCH(QString, code);
    QFETCH(int, state);
    const Lot lot = lotRecordFromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(lot.report_data.propietario, owner);
    QCOMPARE(lot.report_data.manzana, block);
    QCOMPARE(lot.report_data.codigo_plano, code);
    QCOMPARE(lot.report_data.estado_comercial, state);
    QCOMPARE(lot.report_data.uso, QString());
}

void TestLotRecordJson::subsectionsAndSides()
{
    const Lot lot = lotRecordFromJson(parse(R"({"linderos": {"NORTE": {
        "colindante": "Calle 1", "start_id": 1, "end_id": "P2", "distancia": 12.5, "tramos": 2,
        "colindante_locked": true, "colindante_locked_ts": 1700000000123.9,
        "subtramos": [{"start_id": 3, "end_id": "P4", "colindante": "X"},
                      {"start_id": "P1", "end_id": ""}, 5]},
        "SUR": 4}})"));
    QCOMPARE(lot.linderos.size(), 2);
    const LinderoInfo north = lot.linderos.value("NORTE");
    QCOMPARE(north.start_id, QStringLiteral("1"));
    QCOMPARE(north.distancia, 12.5);
    QCOMPARE(north.tramos, 2);
    QVERIFY(north.colindante_locked);
    QCOMPARE(north.colindante_locked_ts, qint64(1700000000123));
    QCOMPARE(north.subtramos.size(), 1);
    QCOMPARE(north.subtramos.at(0).start_id, QStringLiteral("3"));
    QCOMPARE(lot.linderos.value("SUR").colindante, QString());

    const QJsonObject written = lotRecordToJson(lot);
    const Lot back = lotRecordFromJson(written);
    QCOMPARE(back.linderos, lot.linderos);
    QVERIFY(!written.value("linderos").toObject().value("SUR").toObject().contains("distancia"));
}

void TestLotRecordJson::gisAttributes()
{
    const Lot mismatch =
        lotRecordFromJson(parse(R"({"gis_attr_names": ["a", "b"], "gis_attr_values": ["1"]})"));
    QVERIFY(mismatch.gis_attr_names.isEmpty());
    QVERIFY(mismatch.gis_attr_values.isEmpty());
    const Lot ok =
        lotRecordFromJson(parse(R"({"gis_attr_names": ["a", 3], "gis_attr_values": ["1", "2"]})"));
    QCOMPARE(ok.gis_attr_names, (QStringList{"a", ""}));
    const QJsonObject written = lotRecordToJson(mismatch);
    QVERIFY(!written.contains("gis_attr_names"));
}

void TestLotRecordJson::affectationRole_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("role");
    QTest::newRow("legacy_name_caps_blanks")
        << QByteArray("{\"rol_afectacion\": \"  Área Remanente \"}") << 3;
    QTest::newRow("integral_double") << QByteArray("{\"affectation_role\": 2.0}") << 2;
    QTest::newRow("fraction_ignored") << QByteArray("{\"affectation_role\": 2.5}") << 0;
    QTest::newRow("fraction_other_key")
        << QByteArray("{\"affectation_role\": 2.5, \"affectation_role_name\": \"matriz original\"}")
        << 1;
    QTest::newRow("number_under_legacy_key") << QByteArray("{\"rol_afectacion\": 1}") << 1;
    QTest::newRow("integer_text") << QByteArray("{\"affectation_role_name\": \" 2 \"}") << 2;
    QTest::newRow("integer_text_out_of_range")
        << QByteArray("{\"affectation_role_name\": \"4\"}") << 0;
    QTest::newRow("unknown_name") << QByteArray("{\"rol_afectacion\": \"otra\"}") << 0;
}

void TestLotRecordJson::affectationRole()
{
    QFETCH(QByteArray, json);
    QFETCH(int, role);
    const Lot lot = lotRecordFromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(lot.affectation_role, role);
    const QJsonObject written = lotRecordToJson(lot);
    QCOMPARE(written.value("affectation_role").toInt(), role);
    QCOMPARE(written.value("rol_afectacion").toString(), affectationRoleName(role));
    QCOMPARE(written.value("affectation_role_name").toString(), affectationRoleName(role));
}

void TestLotRecordJson::roleValue_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("role");
    QTest::newRow("capital_accent_blanks") << QJsonValue(QStringLiteral("  ÁREA AFECTADA ")) << 2;
    QTest::newRow("text_four") << QJsonValue("4") << 0;
    QTest::newRow("text_zero") << QJsonValue("0") << 0;
    QTest::newRow("number_four") << QJsonValue(4) << 0;
    QTest::newRow("text_three") << QJsonValue("3") << 3;
    QTest::newRow("boolean") << QJsonValue(true) << 0;
    QTest::newRow("empty_text") << QJsonValue("") << 0;
    QTest::newRow("matriz_original") << QJsonValue("Matriz Original") << 1;
    QTest::newRow("number_one_float") << QJsonValue(1.0) << 1;
}

void TestLotRecordJson::roleValue()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, role);
    QCOMPARE(affectationRoleFromJson(value), role);
    // Under "affectation_role" any type is read; under the name keys only strings first.
    QCOMPARE(affectationRoleFromJson(QJsonObject{{"affectation_role", value}}), role);
    QCOMPARE(affectationRoleFromJson(
                 QJsonObject{{"rol_afectacion", "desconocido"}, {"affectation_role", 3}}),
             3);
    QCOMPARE(affectationRoleFromJson(QJsonObject{{"rol_afectacion", 2}}), 2);
}

void TestLotRecordJson::styleKeys_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("writtenKey");
    QTest::addColumn<QJsonValue>("writtenValue"); // Undefined: key absent
    QTest::newRow("rgb_out_of_range") << QByteArray("{\"color_rgb\": [300, 0, 0]}") << "color_rgb"
                                      << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("rgb_two_elements") << QByteArray("{\"color_rgb\": [10, 20]}") << "color_rgb"
                                      << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("rgb_four_elements") << QByteArray("{\"color_rgb\": [10, 20, 30, 40]}")
                                       << "color_rgb" << QJsonValue(QJsonArray{10, 20, 30});
    QTest::newRow("stroke_at_threshold") << QByteArray("{\"stroke_width\": 0.01}") << "stroke_width"
                                         << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("stroke_above") << QByteArray("{\"stroke_width\": 0.02}") << "stroke_width"
                                  << QJsonValue(0.02);
    QTest::newRow("legacy_linetype_name")
        << QByteArray("{\"linetype\": \"CENTER\"}") << "linetype_override" << QJsonValue(3);
    QTest::newRow("linetype_fraction") << QByteArray("{\"linetype_override\": 2.5}")
                                       << "linetype_override" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("scale_negative")
        << QByteArray("{\"linetype_scale_override\": -1}") << "linetype_scale_override"
        << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("legacy_scale") << QByteArray("{\"linetype_scale\": 2}")
                                  << "linetype_scale_override" << QJsonValue(2.0);
    QTest::newRow("solid_fill_empty")
        << QByteArray("{\"solid_fill\": {}}") << "solid_fill"
        << QJsonValue(QJsonObject{{"r", 200}, {"g", 200}, {"b", 200}, {"a", 255}});
    QTest::newRow("solid_fill_out_of_range")
        << QByteArray("{\"solid_fill\": {\"r\": 256}}") << "solid_fill"
        << QJsonValue(QJsonObject{{"r", 0}, {"g", 0}, {"b", 0}, {"a", 0}});
    QTest::newRow("hatch_paths_dropped")
        << QByteArray("{\"fill_hatch_pattern\": {\"name\": \"ANSI31\", \"paths\": [1]}}")
        << "fill_hatch_pattern" << QJsonValue(QJsonObject{{"name", "ANSI31"}});
    QTest::newRow("rotation_360_kept") << QByteArray("{\"central_label_rotation_deg\": 360}")
                                       << "central_label_rotation_deg" << QJsonValue(360.0);
    QTest::newRow("rotation_negative") << QByteArray("{\"central_label_rotation_deg\": -30}")
                                       << "central_label_rotation_deg" << QJsonValue(330.0);
    QTest::newRow("rotation_wrapped") << QByteArray("{\"central_label_rotation_deg\": 725}")
                                      << "central_label_rotation_deg" << QJsonValue(5.0);
    QTest::newRow("segment_negative")
        << QByteArray("{\"central_callout_segment\": -1}") << "central_callout_segment"
        << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("segment_two") << QByteArray("{\"central_callout_segment\": 2}")
                                 << "central_callout_segment" << QJsonValue(2);
    QTest::newRow("offset_three_elements")
        << QByteArray("{\"central_label_offset\": [1, 2, 3]}") << "central_label_offset"
        << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("offset_two") << QByteArray("{\"central_label_offset\": [1, 2]}")
                                << "central_label_offset" << QJsonValue(QJsonArray{1.0, 2.0});
    QTest::newRow("callout_mleader") << QByteArray("{\"central_callout_style\": \" MLeader \"}")
                                     << "central_callout_style" << QJsonValue("leader");
    QTest::newRow("callout_other") << QByteArray("{\"central_callout_style\": \"caja\"}")
                                   << "central_callout_style" << QJsonValue("frame");
    QTest::newRow("callout_blank") << QByteArray("{\"central_callout_style\": \"  \"}")
                                   << "central_callout_style" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("gap_zero") << QByteArray("{\"central_callout_gap_factor\": 0}")
                              << "central_callout_gap_factor" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("flag_wrong_type")
        << QByteArray("{\"show_angles\": 1}") << "show_angles" << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("flag_false_kept")
        << QByteArray("{\"show_angles\": false}") << "show_angles" << QJsonValue(false);
    QTest::newRow("datum_trimmed") << QByteArray("{\"datum_pre_conversion\": \" PSAD56 \"}")
                                   << "datum_pre_conversion" << QJsonValue("PSAD56");
    QTest::newRow("datum_blank") << QByteArray("{\"datum_pre_conversion\": \"  \"}")
                                 << "datum_pre_conversion" << QJsonValue(QJsonValue::Undefined);
}

void TestLotRecordJson::styleKeys()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, writtenKey);
    QFETCH(QJsonValue, writtenValue);
    const QJsonObject written =
        lotRecordToJson(lotRecordFromJson(QJsonDocument::fromJson(json).object()));
    if (writtenValue.isUndefined())
        QVERIFY2(!written.contains(writtenKey), qPrintable(QJsonDocument(written).toJson()));
    else
        QCOMPARE(written.value(writtenKey), writtenValue);
}

void TestLotRecordJson::matrixTracking()
{
    const Lot onlyFlag = lotRecordFromJson(parse(R"({"matrix_layer_auto_created": true})"));
    QVERIFY(!onlyFlag.matrix_layer_auto_created);
    QVERIFY(!lotRecordToJson(onlyFlag).contains("matrix_original_layer"));

    const Lot lot = lotRecordFromJson(parse(R"({"nombre_capa": "LOTES",
        "matrix_semantic_visibility_before": {" AREA_LABELS ": false, "nada": true, "vertex_labels": 3},
        "matrix_managed_layer": "  "})"));
    QCOMPARE(lot.matrix_original_layer, QStringLiteral("LOTES"));
    QCOMPARE(lot.matrix_managed_layer, QStringLiteral("0"));
    QCOMPARE(lot.matrix_semantic_visibility_before.size(), 2);
    QCOMPARE(lot.matrix_semantic_visibility_before.value("area_labels", true), false);
    QCOMPARE(lot.matrix_semantic_visibility_before.value("vertex_labels", false), true);
    const QJsonObject written = lotRecordToJson(lot);
    QCOMPARE(written.value("matrix_original_layer").toString(), QStringLiteral("LOTES"));
    QCOMPARE(written.value("matrix_layer_auto_created").toBool(true), false);
}

void TestLotRecordJson::annotationSizes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("expected");
    QTest::newRow("vertex_height_floor") << "vertex_label_text_height" << 0.05 << 0.1;
    QTest::newRow("vertex_radius_floor") << "vertex_circle_radius" << 0.001 << 0.01;
    QTest::newRow("vertex_distance_negative") << "vertex_label_distance" << -2.0 << 0.0;
    QTest::newRow("bearing_distance_kept") << "bearing_label_distance" << 1.5 << 1.5;
    QTest::newRow("angle_arc_floor") << "angle_arc_radius" << 0.0 << 0.01;
    QTest::newRow("threshold_floor") << "directrices_threshold" << 0.01 << 0.1;
    QTest::newRow("centroid_height_kept") << "centroid_text_height" << 2.5 << 2.5;
}

void TestLotRecordJson::annotationSizes()
{
    QFETCH(QString, key);
    QFETCH(double, stored);
    QFETCH(double, expected);
    const QJsonObject written = lotRecordToJson(lotRecordFromJson(QJsonObject{{key, stored}}));
    QCOMPARE(written.value(key).toDouble(-1.0), expected);
}

void TestLotRecordJson::directrixOverrides()
{
    const Lot lot = lotRecordFromJson(parse(R"({"directrix_overrides": [
        {"anchor_vertex_id": "P1", "elbow": [1, 2], "text_anchor": [3, 4]},
        {"anchor_vertex_id": "", "elbow": [9, 9]},
        {"anchor_vertex_id": "P1", "elbow": [5, 6], "pinned": false},
        {"anchor_vertex_id": "P2", "elbow": [7]}]})"));
    QCOMPARE(lot.directrix_overrides.size(), 2);
    const DirectrixOverride p1 = lot.directrix_overrides.value("P1");
    QCOMPARE(p1.elbow, QPointF(5, 6));
    QCOMPARE(p1.text_anchor, QPointF(0, 0));
    QVERIFY(!p1.pinned);
    QCOMPARE(lot.directrix_overrides.value("P2").elbow, QPointF(0, 0));
    QVERIFY(lot.directrix_overrides.value("P2").pinned);
    QCOMPARE(lotRecordFromJson(lotRecordToJson(lot)).directrix_overrides, lot.directrix_overrides);
}

void TestLotRecordJson::roundTripKeepsEverything()
{
    Lot lot = squareLot();
    lot.display_name = QStringLiteral("Lote 1");
    lot.nombre_capa = QStringLiteral("LOTES");
    lot.id_lote = QStringLiteral("L-1");
    lot.handle = QStringLiteral("2F");
    lot.source_type = QStringLiteral("manual");
    lot.archived = true;
    lot.es_calle = true;
    lot.labels_hidden = true;
    lot._sent_to_background = true;
    lot.frente_hacia = QStringLiteral("Sur");
    lot.vertices[1].bulge = 0.5;
    lot.vertices[2].pos_pre_conversion = Vec3{1, 2, 3};
    lot.report_data.propietario = QStringLiteral("Ana");
    lot.report_data.manzana = QStringLiteral("A");
    lot.report_data.servicio_equipamiento = QStringLiteral("Parque");
    lot.report_data.estado_comercial = 2;
    lot.colindantes_por_tramo.insert("P1-P2", {"Calle", "Lote 2"});
    lot.setGisAttributes({"a"}, {"1"});
    lot.subdivision_role = 2;
    lot.affectation_role = 3;
    lot.color_rgb = {1, 2, 3};
    lot.stroke_width = 0.35;
    lot.linetype_override = 4;
    lot.linetype_scale_override = 2.0;
    lot.solid_fill = true;
    lot.fill_color = {10, 20, 30, 40};
    lot.show_vertices = false;
    lot.vertex_label_text_height = 1.5;
    lot.central_callout_style = 1;
    lot.central_label_offset = QPointF(1.5, -2.5);
    VertexCircleFill fill;
    fill.solid = true;
    fill.color = QColor(10, 20, 30);
    lot.vertex_circle_fill = fill;

    const QJsonObject record = lotRecordToJson(lot);
    QCOMPARE(record.value("servicio_equipamiento").toString(), QStringLiteral("Parque"));
    const Lot back = lotRecordFromJson(record);
    QCOMPARE(back.uuid, lot.uuid);
    QCOMPARE(back.vertices.size(), 4);
    QCOMPARE(back.vertices.at(1).bulge, 0.5);
    QCOMPARE(back.vertices.at(2).pos_pre_conversion->z, 3.0);
    QCOMPARE(back.report_data, lot.report_data);
    QCOMPARE(back.colindantes_por_tramo, lot.colindantes_por_tramo);
    QCOMPARE(back.gis_attr_values, lot.gis_attr_values);
    QCOMPARE(back.affectation_role, 3);
    QCOMPARE(back.color_rgb, lot.color_rgb);
    QCOMPARE(back.fill_color, lot.fill_color);
    QCOMPARE(back.vertex_circle_fill, lot.vertex_circle_fill);
    QCOMPARE(back.central_label_offset, lot.central_label_offset);
    // Writing the read lot again gives the same record.
    QCOMPARE(lotRecordToJson(back), record);
}

void TestLotRecordJson::annotationDocumentRoundTrip()
{
    Lot lot = squareLot();
    QJsonObject record = lotRecordToJson(lot);
    record.insert("qa_annotations_v1", annotationEnvelope(lot, 2));
    // The record carries QA ids when it carries a document.
    QJsonArray vertices = record.value("vertices").toArray();
    for (int i = 0; i < vertices.size(); ++i) {
        QJsonObject v = vertices.at(i).toObject();
        v.insert("qa_vertex_id", lot.vertices.at(i).qa_vertex_id.toString(QUuid::WithoutBraces));
        vertices[i] = v;
    }
    record.insert("vertices", vertices);
    QVERIFY(LotAnnotationEditing::validateLotJson(record));

    const Lot read = lotRecordFromJson(record);
    QVERIFY(read.annotation_document != nullptr);
    QCOMPARE(read.vertices.at(3).qa_vertex_id, lot.vertices.at(3).qa_vertex_id);
    const QJsonObject written = lotRecordToJson(read);
    QCOMPARE(written.value("qa_annotations_v1"), record.value("qa_annotations_v1"));
    QVERIFY(!written.contains("qa_annotation_angles_v1"));
    QVERIFY(written.value("vertices").toArray().at(0).toObject().contains("qa_vertex_id"));
    QVERIFY(LotAnnotationEditing::validateLotJson(written));
}

void TestLotRecordJson::geometryFingerprint()
{
    const Lot lot = squareLot();
    const QByteArray f = editGeometryFingerprint(lot.vertices);
    QCOMPARE(f.size(), 64);
    QCOMPARE(f, f.toLower());
    // Negative zero is written as zero; identities do not take part.
    Lot negativeZero = squareLot();
    negativeZero.vertices[0].pos = Vec3{-0.0, -0.0, -0.0};
    QCOMPARE(editGeometryFingerprint(negativeZero.vertices), f);
    Lot relabelled = squareLot();
    relabelled.vertices[1].id = QStringLiteral("Q2");
    QVERIFY(editGeometryFingerprint(relabelled.vertices) != f);
    Lot arc = squareLot();
    arc.vertices[1].bulge = 0.1;
    QVERIFY(editGeometryFingerprint(arc.vertices) != f);
    QVERIFY(editGeometryFingerprint(arc.vertices.mid(0, 2)).isEmpty());
    Lot longLabel = squareLot();
    longLabel.vertices[0].id = QString(4097, QLatin1Char('x'));
    QVERIFY(editGeometryFingerprint(longLabel.vertices).isEmpty());
}

void TestLotRecordJson::anglesAcceptedWithDocument()
{
    const Lot lot = squareLot();
    QJsonObject record = lotRecordToJson(lot);
    QJsonObject envelope = annotationEnvelope(lot, 1);
    QJsonObject state = envelope.value("state").toObject();
    QJsonArray list = state.value("placements").toArray();
    list.append(QJsonObject{{"kind", 1},
                            {"start", "P1"},
                            {"end", "P2"},
                            {"profile", "perfil"},
                            {"viewport", "vp"},
                            {"mode", 0},
                            {"directrix", QJsonObject{{"anchor", "P1"},
                                                      {"elbow", QJsonArray{1, 1}},
                                                      {"text", QJsonArray{2, 2}},
                                                      {"pinned", true}}}});
    list.append(QJsonObject{{"kind", 7},
                            {"start", "central:7"},
                            {"end", ""},
                            {"profile", ""},
                            {"viewport", ""},
                            {"mode", 1},
                            {"directrix", QJsonObject{{"anchor", "P4"},
                                                      {"elbow", QJsonArray{5, 5}},
                                                      {"text", QJsonArray{6, 6}},
                                                      {"pinned", false}}}});
    state.insert("placements", list);
    envelope.insert("state", state);
    record.insert("qa_annotations_v1", envelope);
    const QJsonObject angle{{"kind", 8},         {"start", "P3"},  {"end", ""},
                            {"profile", ""},     {"viewport", ""}, {"mode", 0},
                            {"arc_radius", 1.5}, {"leader", true}};
    record.insert("qa_annotation_angles_v1",
                  QJsonObject{{"schema", 1}, {"placements", QJsonArray{angle}}});
    QJsonArray vertices = record.value("vertices").toArray();
    for (int i = 0; i < vertices.size(); ++i) {
        QJsonObject v = vertices.at(i).toObject();
        v.insert("qa_vertex_id", lot.vertices.at(i).qa_vertex_id.toString(QUuid::WithoutBraces));
        vertices[i] = v;
    }
    record.insert("vertices", vertices);
    QVERIFY(LotAnnotationEditing::validateLotJson(record));
    const Lot read = lotRecordFromJson(record);
    QVERIFY(read.annotation_document != nullptr);
    const QJsonObject written = lotRecordToJson(read);
    QCOMPARE(written.value("qa_annotation_angles_v1"), record.value("qa_annotation_angles_v1"));
    QCOMPARE(written.value("qa_annotations_v1"), record.value("qa_annotations_v1"));

    // An angle on a vertex the document does not know is refused; the document stays.
    QJsonObject unknown = angle;
    unknown.insert("start", "P9");
    record.insert("qa_annotation_angles_v1",
                  QJsonObject{{"schema", 1}, {"placements", QJsonArray{unknown}}});
    QVERIFY(!LotAnnotationEditing::validateLotJson(record));
    QTest::ignoreMessage(
        QtWarningMsg,
        "[Anotaciones] Ajustes de anotación inválidos; se conserva el cálculo automático");
    const Lot partly = lotRecordFromJson(record);
    QVERIFY(partly.annotation_document != nullptr);
    QVERIFY(!lotRecordToJson(partly).contains("qa_annotation_angles_v1"));
}

void TestLotRecordJson::annotationDataRefused_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("angles_without_document") << "angles_only";
    QTest::newRow("empty_envelope_then_angles") << "empty_then_angles";
    QTest::newRow("schema_two") << "schema2";
    QTest::newRow("seventh_key") << "seventh_key";
    QTest::newRow("key_not_uuid") << "key_not_uuid";
    QTest::newRow("duplicate_key") << "duplicate_key";
    QTest::newRow("x_as_text") << "x_text";
    QTest::newRow("state_for_other_lot") << "other_lot";
    QTest::newRow("placement_kind_eight_in_state") << "kind8";
    QTest::newRow("hidden_with_schema_one") << "hidden_schema1";
    QTest::newRow("state_vertex_count") << "state_count";
    QTest::newRow("state_for_other_geometry") << "other_geometry";
    QTest::newRow("side_not_neighbours") << "side_far";
    QTest::newRow("placement_adjusts_nothing") << "empty_placement";
    QTest::newRow("callout_leader_without_directrix") << "kind7_plain";
    QTest::newRow("viewport_without_profile") << "viewport_only";
    QTest::newRow("arc_radius_on_vertex_label") << "arc_on_kind0";
    QTest::newRow("central_key_mismatch") << "central_wrong";
}

void TestLotRecordJson::annotationDataRefused()
{
    QFETCH(QString, fault);
    const Lot lot = squareLot();
    QJsonObject envelope = annotationEnvelope(lot, 1);
    QJsonObject record = lotRecordToJson(lot);
    QJsonArray geometry = envelope.value("geometry").toArray();
    QJsonObject state = envelope.value("state").toObject();
    QJsonObject g0 = geometry.at(0).toObject();
    QJsonObject p0 = state.value("placements").toArray().at(0).toObject();
    if (fault == "schema2") {
        envelope.insert("schema", 2);
    } else if (fault == "seventh_key") {
        g0.insert("extra", 1);
    } else if (fault == "key_not_uuid") {
        g0.insert("key", "P1");
    } else if (fault == "duplicate_key") {
        g0.insert("key", geometry.at(1).toObject().value("key"));
    } else if (fault == "x_text") {
        g0.insert("x", "0");
    } else if (fault == "other_lot") {
        state.insert("lot", QUuid::createUuid().toString(QUuid::WithoutBraces));
    } else if (fault == "kind8") {
        p0.insert("kind", 8);
    } else if (fault == "hidden_schema1") {
        p0.insert("hidden", true);
    } else if (fault == "other_geometry") {
        Lot moved = lot;
        moved.vertices[2].pos.x += 0.001;
        state.insert("geometry",
                     QString::fromLatin1(
                         editGeometryFingerprint(moved.vertices)));
    } else if (fault == "side_far") {
        p0 = QJsonObject{{"kind", 1},      {"start", "P1"}, {"end", "P3"},     {"profile", ""},
                         {"viewport", ""}, {"mode", 0},     {"rotation", 10.0}};
    } else if (fault == "empty_placement") {
        p0.remove("position");
    } else if (fault == "kind7_plain") {
        p0.insert("kind", 7);
        p0.insert("start", "central:7");
    } else if (fault == "viewport_only") {
        p0.insert("viewport", "vp1");
    } else if (fault == "arc_on_kind0") {
        p0.insert("arc_radius", 2.0);
    } else if (fault == "central_wrong") {
        p0.insert("kind", 3);
        p0.insert("start", "central:4");
    } else if (fault == "state_count") {
        QJsonArray ids = state.value("vertices").toArray();
        ids.removeLast();
        state.insert("vertices", ids);
    }
    geometry[0] = g0;
    state.insert("placements", QJsonArray{p0});
    envelope.insert("geometry", geometry);
    envelope.insert("state", state);
    const QJsonObject angles{{"schema", 1}, {"placements", QJsonArray()}};
    if (fault == "angles_only") {
        record.insert("qa_annotation_angles_v1", angles);
    } else if (fault == "empty_then_angles") {
        record.insert("qa_annotations_v1", QJsonObject());
        record.insert("qa_annotation_angles_v1", angles);
    } else {
        record.insert("qa_annotations_v1", envelope);
    }
    QVERIFY(!LotAnnotationEditing::validateLotJson(record));
    Lot scratch = lot;
    QVERIFY(!LotAnnotationEditing::decodeLotJson(scratch, record));
    QTest::ignoreMessage(
        QtWarningMsg,
        "[Anotaciones] Ajustes de anotación inválidos; se conserva el cálculo automático");
    const Lot read = lotRecordFromJson(record);
    // The lot itself is kept, with automatic placement.
    QCOMPARE(read.vertices.size(), 4);
    QCOMPARE(read.uuid, lot.uuid);
    QVERIFY(read.annotation_document == nullptr);
}

QTEST_GUILESS_MAIN(TestLotRecordJson)
#include "tst_lotrecordjson.moc"
