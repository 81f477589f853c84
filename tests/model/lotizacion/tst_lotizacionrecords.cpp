#include "model/lotizacion/lotizacionaporte.h"
#include "model/lotizacion/lotizacionautolayout.h"
#include "model/lotizacion/lotizacionblock.h"
#include "model/lotizacion/lotizacionblockzone.h"
#include "model/lotizacion/lotizacionlotpreview.h"
#include "model/lotizacion/lotizacionlotrule.h"
#include "model/lotizacion/lotizacionnombresvias.h"
#include "model/lotizacion/lotizacionnormativa.h"
#include "model/lotizacion/lotizacionrigidblock.h"
#include "model/lotizacion/lotizacionring.h"
#include "model/lotizacion/lotizacionvocabulary.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSettings>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace Corva;

namespace {

const QList<Vec3> kSquare{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

QStringList sortedKeys(const QJsonObject& o)
{
    QStringList k = o.keys();
    k.sort();
    return k;
}

} // namespace

class TestLotizacionRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("CorvaTest");
        QCoreApplication::setApplicationName("tst_lotizacionrecords");
    }

    // Vocabulary ---------------------------------------------------------------------------

    void tokens()
    {
        QCOMPARE(lotizacionLotModeFromString("  DESDE_EJE "), LotizacionLotMode::DesdeEje);
        QCOMPARE(lotizacionLotModeFromString("desde eje"), LotizacionLotMode::Auto);
        QCOMPARE(lotizacionLotModeToString(LotizacionLotMode(9)), QStringLiteral("auto"));
        QCOMPARE(lotizacionRemainderPolicyFromString(""), LotizacionRemainderPolicy::MergeToNearest);
        QCOMPARE(lotizacionRemainderPolicyFromString("merge"),
                 LotizacionRemainderPolicy::MergeToNearest);
        QCOMPARE(lotizacionRemainderPolicyFromString(" KEEP"), LotizacionRemainderPolicy::Keep);
        QCOMPARE(lotizacionRemainderPolicyToString(LotizacionRemainderPolicy(7)),
                 QStringLiteral("merge_to_nearest"));
        QCOMPARE(lotizacionLotSizingPriorityFromString("Area"), LotizacionLotSizingPriority::SoloArea);
        QCOMPARE(lotizacionLotSizingPriorityFromString("frente"),
                 LotizacionLotSizingPriority::SoloFrente);
        QCOMPARE(lotizacionLotSizingPriorityFromString("xyz"), LotizacionLotSizingPriority::FrenteArea);
        QCOMPARE(lotizacionLotSizingPriorityToString(LotizacionLotSizingPriority::SoloArea),
                 QStringLiteral("solo_area"));
        QCOMPARE(lotizacionLotSizingPriorityToString(LotizacionLotSizingPriority(5)),
                 QStringLiteral("frente_area"));
    }

    void blockSeries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << "A";
        QTest::newRow("last letter") << 25 << "Z";
        QTest::newRow("after Z") << 26 << "A1";
        QTest::newRow("A26") << 51 << "A26";
        QTest::newRow("negative") << -4 << "A";
    }
    void blockSeries()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QCOMPARE(lotizacionBlockSeriesName(index), name);
    }

    void legacySeriesNames_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("migrated");
        QTest::newRow("AA") << "AA" << "A1";
        QTest::newRow("AC") << "AC" << "A3";
        QTest::newRow("AZ") << "AZ" << "A26";
        QTest::newRow("BA") << "BA" << "A27";
        QTest::newRow("ZZ") << "ZZ" << "A676";
        QTest::newRow("mixedCase") << "Ab" << "Ab";
        QTest::newRow("current") << "A1" << "A1";
        QTest::newRow("single") << "B" << "B";
    }
    void legacySeriesNames()
    {
        QFETCH(QString, stored);
        QFETCH(QString, migrated);
        QCOMPARE(lotizacionBlockSeriesMigratedName(stored), migrated);
    }

    // Lot rule -----------------------------------------------------------------------------

    void ruleDefaults()
    {
        const LotizacionLotRule r = LotizacionLotRule::fromJson(QJsonObject());
        QCOMPARE(r.frenteIdeal, 8.0);
        QCOMPARE(r.fondoIdeal, 20.0);
        QCOMPARE(r.areaIdeal, 160.0);
        QCOMPARE(r.remainderPolicy, LotizacionRemainderPolicy::MergeToNearest);
        QCOMPARE(sortedKeys(r.toJson()),
                 (QStringList{"anchor", "angle_deg", "area_ideal", "axis_points", "both_sides",
                              "clockwise", "fondo_ideal", "frente_ideal", "id", "mode",
                              "remainder_policy", "selected_edge_index", "servicio_equipamiento",
                              "sizing_priority", "start_number", "uso"}));
    }

    void ruleClamps_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("expected");
        QTest::newRow("frontLow") << QJsonObject{{"frente_ideal", 0.01}} << "frente_ideal" << 0.1;
        QTest::newRow("frontHigh") << QJsonObject{{"frente_ideal", 50000}} << "frente_ideal" << 10000.0;
        QTest::newRow("areaFromFrontAndDepth")
            << QJsonObject{{"frente_ideal", 10}, {"fondo_ideal", 25}} << "area_ideal" << 250.0;
        QTest::newRow("areaHigh") << QJsonObject{{"area_ideal", 5e9}} << "area_ideal" << 1e8;
        QTest::newRow("angleLow") << QJsonObject{{"angle_deg", 5}} << "angle_deg" << 15.0;
        QTest::newRow("angleHigh") << QJsonObject{{"angle_deg", 170}} << "angle_deg" << 165.0;
        QTest::newRow("startZero") << QJsonObject{{"start_number", 0}} << "start_number" << 1.0;
        QTest::newRow("startNegative") << QJsonObject{{"start_number", -3}} << "start_number" << 1.0;
        QTest::newRow("rowsNegative") << QJsonObject{{"filas", -5}} << "filas" << -1.0;
        QTest::newRow("rowsHigh") << QJsonObject{{"filas", 7}} << "filas" << 2.0;
        QTest::newRow("exactCount") << QJsonObject{{"cantidad_exacta", 250000}} << "cantidad_exacta"
                                    << 100000.0;
        QTest::newRow("lotCount") << QJsonObject{{"lot_count", 900}} << "lot_count" << 500.0;
    }
    void ruleClamps()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, key);
        QFETCH(double, expected);
        const QJsonObject back = LotizacionLotRule::fromJson(json).toJson();
        QCOMPARE(back.value(key).toDouble(), expected);
    }

    void ruleReaderDetails()
    {
        LotizacionLotRule r = LotizacionLotRule::fromJson(
            {{"clockwise", false}, {"remainder_policy", true}, {"frente_minimo", -4},
             {"proportions", QJsonArray{1, -2, 0, 3}}, {"anchor", QJsonArray{"a", 3}}});
        QVERIFY(r.clockwise);
        QCOMPARE(r.toJson().value("clockwise"), QJsonValue(true));
        QCOMPARE(r.remainderPolicy, LotizacionRemainderPolicy::MergeToNearest);
        QCOMPARE(r.frenteMinimo, 0.0);
        QVERIFY(!r.toJson().contains("frente_minimo"));
        QCOMPARE(r.proportions, (QList<double>{1, 3}));
        QCOMPARE(r.anchor, QPointF(0, 3));
        r = LotizacionLotRule::fromJson({{"remainder_policy", "  KEEP "}, {"anchor", QJsonArray{1}}});
        QCOMPARE(r.remainderPolicy, LotizacionRemainderPolicy::Keep);
        QCOMPARE(r.anchor, QPointF(0, 0));
        r.proportions.clear();
        QVERIFY(!r.toJson().contains("proportions"));
    }

    void ruleRoundTrip()
    {
        LotizacionLotRule r;
        r.mode = LotizacionLotMode::DesdeEje;
        r.sizingPriority = LotizacionLotSizingPriority::AreaIgual;
        r.remainderPolicy = LotizacionRemainderPolicy::AsLot;
        r.anchor = QPointF(5, 6);
        r.axisPoints = {Vec3{1, 2, 3}, Vec3{4, 5, 6}};
        r.lotCount = 12;
        r.proportions = {1, 2.5};
        r.frenteMinimo = 6;
        r.areaMinima = 90;
        r.cabeceras = r.igualarFilas = r.areaExacta = r.repartirSobrante = r.sobranteAlInicio = true;
        r.cantidadExacta = 40;
        r.filas = -1;
        const QJsonObject o = r.toJson();
        QCOMPARE(o.value("filas").toInt(), -1);
        QCOMPARE(LotizacionLotRule::fromJson(o).toJson(), o);
    }

    // Ring measures, blocks and lot previews ----------------------------------------------

    void ringMeasures()
    {
        QCOMPARE(lotizacionPolygonArea(kSquare), 100.0);
        QList<Vec3> clockwise(kSquare.crbegin(), kSquare.crend());
        QCOMPARE(lotizacionPolygonArea(clockwise), -100.0);
        QCOMPARE(lotizacionPolygonArea(kSquare + QList<Vec3>{Vec3{0, 0, 0}}), 100.0);
        QCOMPARE(lotizacionPolygonArea({Vec3{0, 0, 0}, Vec3{1, 1, 0}}), 0.0);
        QCOMPARE(lotizacionPolygonPerimeter(kSquare), 40.0);
        QCOMPARE(lotizacionPolygonPerimeter({Vec3{0, 0, 0}, Vec3{3, 4, 0}}), 10.0);
        QCOMPARE(lotizacionPolygonPerimeter({Vec3{3, 4, 0}}), 0.0);
        QCOMPARE(lotizacionPolygonCentroid(kSquare), QPointF(5, 5));
        QCOMPARE(lotizacionPolygonCentroid({Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{2, 0, 0}}),
                 QPointF(1, 0));
        QCOMPARE(lotizacionPolygonCentroid({}), QPointF(0, 0));
    }

    // UTM-sized coordinates: products of absolute coordinates would lose the millimetre.
    void ringMeasuresAtGridMagnitudes()
    {
        QList<Vec3> ring;
        for (const Vec3& p : kSquare)
            ring.append(Vec3{p.x + 512345.678, p.y + 8654321.987, 0});
        QVERIFY(std::abs(lotizacionPolygonArea(ring) - 100.0) < 1e-6);
        const QPointF c = lotizacionPolygonCentroid(ring);
        QVERIFY(std::abs(c.x() - 512350.678) < 1e-3);
        QVERIFY(std::abs(c.y() - 8654326.987) < 1e-3);
    }

    void blockReader()
    {
        QJsonObject o{{"ring", QJsonArray{QJsonArray{0, 0}, QJsonArray{10, 0}, QJsonArray{10, 10},
                                          QJsonArray{0, 10}}},
                      {"street_front_edge_indices", QJsonArray{3, 1, 3, -2, 9, 1.5}},
                      {"lot_guide", QJsonArray{QJsonArray{0, 0}, QJsonArray{1, 1}, QJsonArray{2, 2}}},
                      {"lot_line_angle_deg", "45"},
                      {"area", 0}};
        LotizacionBlock b = LotizacionBlock::fromJson(o);
        QCOMPARE(b.streetFrontEdgeIndices, (QList<int>{1, 3}));
        QVERIFY(b.lotGuide.isEmpty());
        QVERIFY(std::isnan(b.lotLineAngleDeg));
        QCOMPARE(b.area, 100.0);
        QCOMPARE(b.cabeceras, -1);
        QVERIFY(!b.toJson().contains("cabeceras"));
        QVERIFY(!b.toJson().contains("lot_line_angle_deg"));
        QCOMPARE(b.rule.frenteIdeal, 8.0);
        o.insert("cabeceras", false);
        o.insert("area", 12.5);
        b = LotizacionBlock::fromJson(o);
        QCOMPARE(b.cabeceras, 0);
        QCOMPARE(b.toJson().value("cabeceras"), QJsonValue(false));
        QCOMPARE(b.area, 12.5);
    }

    void blockManualRing_data()
    {
        QTest::addColumn<QJsonArray>("ring");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("has");
        QTest::newRow("closedFour") << QJsonArray{QJsonArray{0, 0}, QJsonArray{4, 0},
                                                  QJsonArray{4, 4}, QJsonArray{0, 0}}
                                    << true << true;
        QTest::newRow("twoPoints") << QJsonArray{QJsonArray{0, 0}, QJsonArray{4, 0}} << true
                                   << false;
        QTest::newRow("notSet") << QJsonArray{QJsonArray{0, 0}, QJsonArray{4, 0},
                                              QJsonArray{4, 4}}
                                << false << false;
    }
    void blockManualRing()
    {
        QFETCH(QJsonArray, ring);
        QFETCH(bool, stored);
        QFETCH(bool, has);
        const LotizacionBlock b =
            LotizacionBlock::fromJson({{"manual_ring", ring}, {"has_manual_ring", stored}});
        QCOMPARE(b.hasManualRing, has);
    }

    void blockRoundTrip()
    {
        LotizacionBlock b;
        b.id = "m1";
        b.name = "A";
        b.ring = kSquare;
        b.manualRing = kSquare;
        b.manualReferenceRing = kSquare;
        b.hasManualRing = true;
        b.hasRule = true;
        b.lotsRotated = true;
        b.cabeceras = 1;
        b.lotLineAngleDeg = 30;
        b.lotGuide = {Vec3{0, 0, 0}, Vec3{5, 5, 0}};
        b.streetFrontEdgeIndices = {0, 2};
        b.area = 100;
        b.signature = "not stored";
        const QJsonObject o = b.toJson();
        QVERIFY(o.contains("manual_reference_ring"));
        QCOMPARE(LotizacionBlock::fromJson(o).toJson(), o);
    }

    void lotPreview()
    {
        const QJsonObject o{{"ring", QJsonArray{QJsonArray{0, 0}, QJsonArray{10, 0},
                                                QJsonArray{10, 10}, QJsonArray{0, 10}}},
                            {"bulges", QJsonArray{0, 0, 0}},
                            {"quality_warning", "   "},
                            {"perimeter", -1}};
        const LotizacionLotPreview l = LotizacionLotPreview::fromJson(o);
        QVERIFY(l.bulges.isEmpty());
        QCOMPARE(l.mergeGroup, -1);
        QCOMPARE(l.area, 100.0);
        QCOMPARE(l.perimeter, 40.0);
        QCOMPARE(l.centroid(), QPointF(5, 5));
        const QJsonObject back = l.toJson();
        QVERIFY(!back.contains("merge_group"));
        QVERIFY(!back.contains("quality_warning"));
        QVERIFY(!back.contains("label_angle_deg"));
        LotizacionLotPreview m = l;
        m.bulges = {0, 0.5, 0, 0};
        m.mergeGroup = 2;
        m.labelAngleDeg = -30;
        m.aporteId = "rec";
        m.qualityWarning = " frente menor al minimo exigible ";
        const QJsonObject mo = m.toJson();
        QCOMPARE(mo.value("quality_warning").toString(), QStringLiteral("frente menor al minimo exigible"));
        QCOMPARE(LotizacionLotPreview::fromJson(mo).toJson(), mo);
    }

    // Rigid blocks and zones ----------------------------------------------------------------

    void rigidRotation()
    {
        LotizacionRigidBlock r;
        r.pivot = Vec3{10, 10, 0};
        r.angleDeg = 90;
        r.baseRing = {Vec3{20, 10, 5}};
        const Vec3 p = r.rotatedRing().at(0);
        QVERIFY(std::abs(p.x - 10) < 1e-12 && std::abs(p.y - 20) < 1e-12);
        QCOMPARE(p.z, 5.0);
        r.angleDeg = 0;
        QCOMPARE(r.rotatedRing(), r.baseRing);
    }

    void rigidLabelAngles_data()
    {
        QTest::addColumn<double>("label");
        QTest::addColumn<double>("turn");
        QTest::addColumn<double>("expected");
        QTest::newRow("wrapsUp") << 80.0 << 30.0 << -70.0;
        QTest::newRow("minus90Becomes90") << -80.0 << -10.0 << 90.0;
        QTest::newRow("exactly90") << 60.0 << 30.0 << 90.0;
        QTest::newRow("manyTurns") << 10.0 << 3600.0 << 10.0;
        // Subtracting 180 in a loop would never end here.
        QTest::newRow("huge") << 0.0 << 1e300 << std::remainder(1e300, 180.0);
    }
    void rigidLabelAngles()
    {
        QFETCH(double, label);
        QFETCH(double, turn);
        QFETCH(double, expected);
        LotizacionRigidBlock r;
        LotizacionLotPreview lot;
        lot.labelAngleDeg = label;
        r.baseLots = {lot};
        r.angleDeg = turn;
        const double got = r.rotatedLots().at(0).labelAngleDeg;
        QVERIFY2(std::abs(got - expected) < 1e-9, qPrintable(QString::number(got)));
        QVERIFY(got > -90 && got <= 90);
    }

    void rigidNonFiniteAngleIsRefused()
    {
        LotizacionRigidBlock r;
        r.pivot = Vec3{1, 1, 0};
        r.baseRing = kSquare;
        LotizacionLotPreview lot;
        lot.ring = kSquare;
        lot.labelAngleDeg = 20;
        r.baseLots = {lot};
        for (double bad : {std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
            r.angleDeg = bad;
            QCOMPARE(r.rotatedRing(), kSquare);
            QCOMPARE(r.rotatedLots().at(0).ring, kSquare);
            QCOMPARE(r.rotatedLots().at(0).labelAngleDeg, 20.0);
        }
        QVERIFY(std::isnan(lotizacionNormalizedLabelAngle(std::numeric_limits<double>::infinity())));
        lot.labelAngleDeg = std::numeric_limits<double>::quiet_NaN();
        r.baseLots = {lot};
        r.angleDeg = 30;
        QVERIFY(std::isnan(r.rotatedLots().at(0).labelAngleDeg));
    }

    void rigidJson()
    {
        LotizacionRigidBlock r = LotizacionRigidBlock::fromJson({{"pivot", QJsonArray{5}}});
        QCOMPARE(r.pivot, Vec3{});
        QCOMPARE(r.angleDeg, 0.0);
        r.name = "B";
        r.baseRing = kSquare;
        r.baseLots = {LotizacionLotPreview::fromJson({{"id", "l1"}})};
        r.pivot = Vec3{3, 4, 0};
        r.angleDeg = 15;
        const QJsonObject o = r.toJson();
        QCOMPARE(o.value("pivot").toArray(), (QJsonArray{3, 4}));
        QCOMPARE(LotizacionRigidBlock::fromJson(o).toJson(), o);
    }

    void zoneJson()
    {
        LotizacionBlockZone z = LotizacionBlockZone::fromJson({{"anchor", QJsonArray{3}}});
        QVERIFY(std::isnan(z.anchor.x) && std::isnan(z.anchor.y));
        z = LotizacionBlockZone::fromJson(
            {{"anchor", QJsonArray{3, 4}}, {"front_point", QJsonArray{1, "2"}}});
        QCOMPARE(z.anchor, (Vec3{3, 4, 0}));
        QVERIFY(!z.hasFrontPoint);
        QVERIFY(!z.toJson().contains("front_point"));
        QCOMPARE(z.rule.areaIdeal, 160.0);
        QCOMPARE(z.rule.angleDeg, 90.0);
        z = LotizacionBlockZone::fromJson(
            {{"anchor", QJsonArray{3, 4}}, {"front_point", QJsonArray{1, 2}}});
        QVERIFY(z.hasFrontPoint);
        QCOMPARE(z.frontPoint, (Vec3{1, 2, 0}));
        QCOMPARE(z.toJson().value("front_point").toArray(), (QJsonArray{1, 2}));
    }

    // Aportes -------------------------------------------------------------------------------

    void aporteUso()
    {
        LotizacionAporte a;
        a.nombre = "  Losa deportiva ";
        QCOMPARE(a.uso(), QStringLiteral("Aporte: Losa deportiva"));
        a.nombre.clear();
        a.tipo = LotizacionAporteTipo::Educacion;
        QCOMPARE(a.uso(), QStringLiteral("Aporte: Educación"));
        QCOMPARE(a.prefijo(), QStringLiteral("EDU"));
        a.tipo = LotizacionAporteTipo(7);
        QCOMPARE(a.uso(), QStringLiteral("Aporte: Otro aporte"));
        QCOMPARE(a.prefijo(), QStringLiteral("AP"));
    }

    void aporteJson()
    {
        LotizacionAporte a = LotizacionAporte::fromJson(
            {{"tipo", "Recreacion"}, {"porcentaje", 150}, {"area_fija", -1}});
        QCOMPARE(a.tipo, LotizacionAporteTipo::Otro);
        QCOMPARE(a.porcentaje, 100.0);
        QCOMPARE(a.areaFija, 0.0);
        QVERIFY(a.activo);
        QCOMPARE(LotizacionAporte::fromJson({{"porcentaje", -5}}).porcentaje, 0.0);
        QVERIFY(!a.toJson().contains("color"));
        a.color = QColor(255, 0, 0);
        a.tipo = LotizacionAporteTipo::ParquesZonales;
        a.anclas = {Vec3{1, 2, 3}};
        a.anclasResueltas = {Vec3{4, 5, 6}};
        a.areaUbicada = 50; // a result: not stored
        const QJsonObject o = a.toJson();
        QCOMPARE(o.value("color").toString(), QStringLiteral("#ff0000"));
        QCOMPARE(o.value("tipo").toString(), QStringLiteral("parques_zonales"));
        const LotizacionAporte b = LotizacionAporte::fromJson(o);
        QCOMPARE(b.areaUbicada, 0.0);
        QCOMPARE(b.toJson(), o);
    }

    void aporteDefaultColours()
    {
        const LotizacionAporteTipo edu = LotizacionAporteTipo::Educacion;
        QCOMPARE(lotizacionAporteColorPredeterminado(edu), QColor("#f2b35b"));
        lotizacionGuardarAporteColorPredeterminado(edu, QColor(1, 2, 3));
        QCOMPARE(QSettings().value("lotizacion/aportes/colores/educacion").toString(),
                 QStringLiteral("#010203"));
        QCOMPARE(lotizacionAporteColorPredeterminado(edu), QColor(1, 2, 3));
        LotizacionAporte a;
        a.tipo = edu;
        QCOMPARE(a.colorEfectivo(), QColor(1, 2, 3));
        a.color = QColor(9, 9, 9);
        QCOMPARE(a.colorEfectivo(), QColor(9, 9, 9));
        lotizacionGuardarAporteColorPredeterminado(edu, QColor());
        QVERIFY(!QSettings().contains("lotizacion/aportes/colores/educacion"));
        QCOMPARE(lotizacionAporteColorPredeterminado(edu), QColor("#f2b35b"));
        QCOMPARE(lotizacionAporteColorDeFabrica(LotizacionAporteTipo(12)), QColor("#90a4ae"));
    }

    // Norms ---------------------------------------------------------------------------------

    void normativaDefaults()
    {
        const LotizacionNormativa peru = LotizacionNormativa::peruRne();
        QCOMPARE(peru.secciones.size(), 5);
        QCOMPARE(peru.tipos.size(), 9);
        QCOMPARE(LotizacionNormativa::fromJson(QJsonObject()).toJson(), peru.toJson());
        const LotizacionNormativa named = LotizacionNormativa::fromJson({{"nombre", "Ordenanza"}});
        QCOMPARE(named.nombre, QStringLiteral("Ordenanza"));
        QCOMPARE(named.tipos.size(), 9);
        QCOMPARE(peru.toJson().size(), 13);
        double vereda = 0;
        QCOMPARE(lotizacionAnchoViaPorDefecto(peru, &vereda), 11.4);
        QCOMPARE(vereda, 1.2);
        QCOMPARE(peru.tipo("tipo7")->clave, QStringLiteral("tipo1"));
        QCOMPARE(peru.tipo("club")->educacion, 1.0);
    }

    void normativaReader()
    {
        LotizacionNormativa n = LotizacionNormativa::fromJson(
            {{"recreacion_distancia_max", -50}, {"pasaje_relacion", "10"}, {"secciones", QJsonArray{}},
             {"tipos", QJsonArray{QJsonObject{{"nombre", "sin clave"}}}}});
        QCOMPARE(n.recreacionDistanciaMax, 0.0);
        QCOMPARE(n.pasajeRelacion, 20.0);
        QVERIFY(n.secciones.isEmpty());
        QVERIFY(n.tipos.isEmpty());
        QVERIFY(n.tipo("tipo1") == nullptr);
        double vereda = 0;
        QCOMPARE(lotizacionAnchoViaPorDefecto(n, &vereda), 11.4);
        QCOMPARE(vereda, 1.2);
        n = LotizacionNormativa::fromJson({{"secciones", 5}});
        QVERIFY(n.secciones.isEmpty());
        n = LotizacionNormativa::fromJson({{"secciones", QJsonArray{1, QJsonObject{{"ancho", -2}}}}});
        QCOMPARE(n.secciones.size(), 2);
        QCOMPARE(n.secciones.at(1).ancho, 0.0);
    }

    void defaultRoadWidth()
    {
        LotizacionNormativa n;
        n.secciones = {{"LOCAL SECUNDARIA", 0, 0, ""}, {"Local secundaria 2", 10, 1.5, ""}};
        double vereda = 0;
        QCOMPARE(lotizacionAnchoViaPorDefecto(n, &vereda), 10.0);
        QCOMPARE(vereda, 1.5);
        n.secciones = {{"Local secundaria (un estacionamiento)", 9.6, 1.2, ""},
                       {"Local secundaria", 11.4, 1.3, ""}};
        QCOMPARE(lotizacionAnchoViaPorDefecto(n, &vereda), 11.4);
        QCOMPARE(vereda, 1.3);
    }

    // Street names --------------------------------------------------------------------------

    void nombresViasDefaults()
    {
        const QJsonObject o = LotizacionNombresVias().toJson();
        QCOMPARE(o.value("modo").toString(), QStringLiteral("numerico"));
        QCOMPARE(o.value("prefijo").toString(), QStringLiteral("Calle"));
        QCOMPARE(o.value("prefijo_pasaje").toString(), QStringLiteral("Psj."));
        QCOMPARE(o.value("pasaje_ancho_max").toDouble(), 2.0);
        QCOMPARE(o.value("semilla").toInt(), 1);
        QVERIFY(!o.contains("lista") && !o.contains("archivo") && !o.contains("fijos"));
        QCOMPARE(LotizacionNombresVias::fromJson(QJsonObject()).toJson(), o);
    }

    void nombresViasReader()
    {
        LotizacionNombresVias n = LotizacionNombresVias::fromJson(
            {{"modo", "PERU"}, {"pasaje_ancho_max", -3}, {"altura_texto", 500},
             {"lista", QJsonArray{" Jr.  Lima ", "", 5}}, {"prefijo", ""},
             {"fijos", QJsonObject{{"auto:L1", "  "}, {"eje:a", " Av.  Sol "}}}});
        QCOMPARE(n.modo, LotizacionNombresViasModo::Numerico);
        QCOMPARE(n.pasajeAnchoMax, 0.0);
        QCOMPARE(n.alturaTexto, 100.0);
        QCOMPARE(n.lista, QStringList{"Jr. Lima"});
        QVERIFY(n.prefijo.isEmpty());
        QCOMPARE(n.fijos.size(), 1);
        QCOMPARE(n.fijos.value("eje:a"), QStringLiteral("Av. Sol"));
        QCOMPARE(LotizacionNombresVias::fromJson({{"pasaje_ancho_max", 250}}).pasajeAnchoMax, 100.0);
        QCOMPARE(LotizacionNombresVias::fromJson({{"pasaje_ancho_max", "x"}}).pasajeAnchoMax, 2.0);
        n.modo = LotizacionNombresViasModo(7);
        QCOMPARE(n.toJson().value("modo").toString(), QStringLiteral("numerico"));
        n.modo = LotizacionNombresViasModo::Usuario;
        n.archivo = "/tmp/nombres.csv";
        const QJsonObject o = n.toJson();
        QCOMPARE(LotizacionNombresVias::fromJson(o).toJson(), o);
    }

    // Automatic layout ----------------------------------------------------------------------

    void autoLayoutDefaults()
    {
        const QJsonObject o = LotizacionAutoLayout().toJson();
        QCOMPARE(o.value("road_width").toDouble(), 11.4);
        for (const char* absent : {"edge_to_edge_blocks", "block_by_area", "dividir_manzana",
                                   "rotated_cells", "usos_manzana", "aportes"})
            QVERIFY2(!o.contains(QLatin1String(absent)), absent);
        // A file without widths was laid out with 8 m roads.
        LotizacionAutoLayout read = LotizacionAutoLayout::fromJson(QJsonObject());
        QCOMPARE(read.roadWidth, 8.0);
        QCOMPARE(read.perimeterRoadWidth, 8.0);
        read.roadWidth = read.perimeterRoadWidth = 11.4;
        QCOMPARE(read.toJson(), o);
    }

    void autoLayoutClamps_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("expected");
        QTest::newRow("roadLow") << QJsonObject{{"road_width", 0.2}} << "road_width" << 0.5;
        QTest::newRow("roadHigh") << QJsonObject{{"road_width", 500}} << "road_width" << 200.0;
        QTest::newRow("roadText") << QJsonObject{{"road_width", "abc"}} << "road_width" << 8.0;
        QTest::newRow("lotsLow") << QJsonObject{{"lots_per_row", 0}} << "lots_per_row" << 1.0;
        QTest::newRow("lotsHigh") << QJsonObject{{"lots_per_row", 1000}} << "lots_per_row" << 200.0;
        QTest::newRow("chamfer") << QJsonObject{{"chamfer_size", 0}} << "chamfer_size" << 0.1;
        QTest::newRow("sidewalk") << QJsonObject{{"sidewalk_width", 50}} << "sidewalk_width" << 20.0;
    }
    void autoLayoutClamps()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, key);
        QFETCH(double, expected);
        QCOMPARE(LotizacionAutoLayout::fromJson(json).toJson().value(key).toDouble(), expected);
    }

    void autoLayoutReader()
    {
        const LotizacionAutoLayout a = LotizacionAutoLayout::fromJson(
            {{"block_style", "Adaptado"}, {"end_style", "FIN"},
             {"axis_shifts", QJsonObject{{"a", 0}, {"b", -2.5}, {"c", 1e-12}}},
             {"axis_widths", QJsonObject{{"a", 0.3}, {"b", 300}}},
             {"detached_keys", QJsonArray{"a", "", "a", "b"}},
             {"aportes", QJsonObject{{"plantilla", ""}, {"descuento", -50}, {"variante", 20000}}}});
        QCOMPARE(a.blockStyle, LotizacionBlockStyle::Uniforme);
        QCOMPARE(a.endStyle, LotizacionEndStyle::Automatico);
        QCOMPARE(a.axisShifts, (QHash<QString, double>{{"b", -2.5}}));
        QCOMPARE(a.axisWidths, (QHash<QString, double>{{"b", 200.0}}));
        QCOMPARE(a.detachedKeys, (QStringList{"a", "b"}));
        QVERIFY(a.aportesPlantilla.isEmpty());
        QCOMPARE(a.aportesDescuento, 0.0);
        QCOMPARE(a.aportesVariante, 10000);
        QCOMPARE(LotizacionAutoLayout::fromJson({{"aportes", QJsonObject{}}}).aportesPlantilla,
                 QStringLiteral("tipo3"));
        QCOMPARE(LotizacionAutoLayout::fromJson({{"end_style", "ambos"}}).endStyle,
                 LotizacionEndStyle::Ambos);
    }

    void autoLayoutRoundTrip()
    {
        LotizacionAutoLayout a;
        a.autoStreets = true;
        a.blockStyle = LotizacionBlockStyle::Adaptado;
        a.endStyle = LotizacionEndStyle::Inicio;
        a.edgeToEdgeBlocks = a.blockByArea = a.dividirManzana = true;
        a.rotatedCells = {Vec3{1, 2, 0}};
        a.usosManzana = {LotizacionUsoManzana{Vec3{3, 4, 0}, "Aporte: Educación", true}};
        a.axisShifts.insert("L1g2", 1.5);
        a.axisWidths.insert("T3", 9);
        a.detachedKeys = {"L4g0"};
        a.resolvedOrientationDeg = 35;
        a.lotRule.frenteIdeal = 9;
        a.aportes = {LotizacionAporte::fromJson({{"id", "rec"}, {"tipo", "recreacion"}})};
        a.nombresVias.modo = LotizacionNombresViasModo::Peru;
        a.normativa.pasajeRelacion = 25;
        a.resolvedShiftLong = 7; // resolved state: not stored
        const QJsonObject o = a.toJson();
        QCOMPARE(o.value("aportes").toObject().value("activos"), QJsonValue(false));
        const LotizacionAutoLayout b = LotizacionAutoLayout::fromJson(o);
        QCOMPARE(b.resolvedShiftLong, 0.0);
        QCOMPARE(b.resolvedOrientationDeg, 35.0);
        QCOMPARE(b.toJson(), o);
    }
};

QTEST_GUILESS_MAIN(TestLotizacionRecords)
#include "tst_lotizacionrecords.moc"
