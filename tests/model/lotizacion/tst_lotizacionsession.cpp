#include "model/lotizacion/lotizacionring.h"
#include "model/project/lotizacionsession.h"
#include "model/project/project.h"

#include <QJsonDocument>

#include <QJsonArray>
#include <QtTest>

#include <cmath>

using namespace Corva;

namespace {

const QList<Vec3> kSquare{{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}};

QJsonArray pointsJson(const QList<Vec3>& points)
{
    QJsonArray a;
    for (const Vec3& p : points)
        a.append(QJsonArray{p.x, p.y, p.z});
    return a;
}

QStringList sortedKeys(const QJsonObject& o)
{
    QStringList k = o.keys();
    k.sort();
    return k;
}

Vec3 moved(const Vec3& p)
{
    return Vec3{p.x + 10, p.y - 5, p.z};
}

} // namespace

class TestLotizacionSession : public QObject
{
    Q_OBJECT

private slots:
    void emptinessAndOverlay()
    {
        LotizacionSession s;
        QVERIFY(s.isEmpty());
        QVERIFY(!s.hasVisibleOverlay());
        s.sidewalkRings = {kSquare};
        s.blockCuts = {kSquare};
        s.autoLayout.autoStreets = true;
        QVERIFY(s.isEmpty());
        s.baseRing = kSquare;
        QVERIFY(!s.isEmpty());
        QVERIFY(!s.hasVisibleOverlay());
        s.active = true;
        QVERIFY(s.hasVisibleOverlay());
        s.archived = true;
        QVERIFY(!s.hasVisibleOverlay());
    }

    void defaultSessionJson()
    {
        const QJsonObject o = LotizacionSession().toJson();
        QCOMPARE(sortedKeys(o),
                 (QStringList{"active", "archived", "base_display_name", "base_ring",
                              "base_source_id", "base_source_type", "blocks", "created_at", "id",
                              "lots", "remainders", "road_axes", "road_polygons", "seed_blocks",
                              "street_front_base_edge_indices", "updated_at"}));
        QCOMPARE(o.value("created_at").toString(), QString());
        QCOMPARE(LotizacionSession::fromJson(o).toJson(), o);
    }

    // The automatic layout holds the user's aportes, norms and street names even while none of
    // the grid switches is on: it must be written whenever it is not the default.
    void autoLayoutSurvivesAReload_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("roadWidth") << 0;
        QTest::newRow("aportes") << 1;
        QTest::newRow("normativa") << 2;
        QTest::newRow("streetNames") << 3;
        QTest::newRow("lotRule") << 4;
    }
    void autoLayoutSurvivesAReload()
    {
        QFETCH(int, change);
        LotizacionSession s;
        s.baseRing = kSquare;
        LotizacionAutoLayout& a = s.autoLayout;
        switch (change) {
        case 0:
            a.roadWidth = 9.6;
            break;
        case 1:
            a.aportesActivos = true;
            a.aportes = {LotizacionAporte::fromJson({{"id", "rec"}, {"porcentaje", 8}})};
            break;
        case 2:
            a.normativa.cruceDistanciaMin = 55;
            break;
        case 3:
            a.nombresVias.modo = LotizacionNombresViasModo::Peru;
            a.nombresVias.fijos.insert("auto:L1", "Jr. Lima");
            break;
        case 4:
            a.lotRule.frenteIdeal = 12;
            break;
        }
        const QJsonObject o = s.toJson();
        QVERIFY(o.contains("auto_layout"));
        const LotizacionSession back = LotizacionSession::fromJson(o);
        QCOMPARE(back.autoLayout.toJson(), a.toJson());
    }

    // Through the project file: a project saved with a session and its settings reopens with
    // both, and a project whose session is empty writes none.
    void projectFileKeepsTheSession()
    {
        Project p;
        p.lotizacion_dinamica.baseRing = kSquare;
        p.lotizacion_dinamica.autoLayout.aportesPlantilla = "tipo1";
        p.lotizacion_dinamica.autoLayout.nombresVias.prefijo = "Jr.";
        const QString path = QDir::temp().filePath("lotizacion.cvx");
        const QJsonObject root = QJsonDocument::fromJson(p.serializeToJsonBytes(path)).object();
        QVERIFY(root.contains("lotizacion_dinamica"));
        Project back;
        back.loadFromJsonObject(root, path);
        QCOMPARE(back.lotizacion_dinamica.toJson(), p.lotizacion_dinamica.toJson());
        QCOMPARE(back.lotizacion_dinamica.autoLayout.nombresVias.prefijo, QStringLiteral("Jr."));

        p.lotizacion_dinamica.clear();
        QVERIFY(!QJsonDocument::fromJson(p.serializeToJsonBytes(path))
                     .object()
                     .contains("lotizacion_dinamica"));
    }

    void defaultAutoLayoutIsNotWritten()
    {
        LotizacionSession s;
        s.autoLayout = LotizacionAutoLayout();
        s.autoLayout.resolvedShiftLong = 3; // resolved state only
        QVERIFY(!s.toJson().contains("auto_layout"));
    }

    void readerFilters()
    {
        const QJsonObject o{
            {"base_ring", pointsJson(kSquare)},
            {"street_front_base_edge_indices", QJsonArray{5, 2, 2, -1, 9, "x"}},
            {"block_order_trace", QJsonArray{QJsonArray{1, 1}}},
            {"block_cuts", QJsonArray{QJsonArray{QJsonArray{0, 0}},
                                      QJsonArray{QJsonArray{0, 0}, QJsonArray{1, 1}},
                                      QJsonArray{QJsonArray{2, 2}, QJsonArray{3, 3}}}},
            {"block_cut_flags", QJsonArray{4, 2, 1}},
            {"sidewalk_curbs", QJsonArray{pointsJson({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}),
                                          pointsJson({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}),
                                          pointsJson({{0, 0, 0}})}},
            {"sidewalk_curb_bulges", QJsonArray{QJsonArray{0.1, 0.2}, QJsonArray{0, 0.1, 0}}},
            {"ochavo_arcs", QJsonArray{QJsonArray{10, 20, 0, 0, 1}, QJsonArray{10, 20, 3, 0},
                                       QJsonArray{10, 20, 3, 0.5, -1}}},
            {"sidewalk_rings", QJsonArray{pointsJson({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}),
                                          pointsJson(kSquare)}},
            {"rigid_blocks", QJsonArray{QJsonObject{{"base_ring", pointsJson({{0, 0, 0}})}},
                                        QJsonObject{{"base_ring", pointsJson(kSquare)}}}},
            {"block_zones", QJsonArray{QJsonObject{{"anchor", QJsonArray{1}}},
                                       QJsonObject{{"anchor", QJsonArray{1, 2}}}}},
            {"lot_merges", QJsonArray{pointsJson({{1, 1, 0}}), pointsJson({{1, 1, 0}, {2, 2, 0}})}},
            {"block_merges", QJsonArray{QJsonArray{1, 2, 3}, QJsonArray{1, 2, 3, 4}}},
            {"road_axes", QJsonArray{7, QJsonObject{{"id", "e1"}}}},
            {"created_at", "2026-12-18T01:30:00Z"},
            {"updated_at", "ayer"}};
        const LotizacionSession s = LotizacionSession::fromJson(o);
        QCOMPARE(s.streetFrontBaseEdgeIndices, QList<int>{2});
        QVERIFY(s.blockOrderTrace.isEmpty());
        QCOMPARE(s.blockCuts.size(), 2);
        QCOMPARE(s.blockCutFlags, (QList<int>{2, 1}));
        QCOMPARE(s.sidewalkCurbs.size(), 2);
        QCOMPARE(s.sidewalkCurbBulges.size(), 2);
        QVERIFY(s.sidewalkCurbBulges.at(0).isEmpty());
        QCOMPARE(s.sidewalkCurbBulges.at(1), (QList<double>{0, 0.1, 0}));
        QCOMPARE(s.ochavoArcs.size(), 1);
        QCOMPARE(s.ochavoArcs.at(0).sweepAngle, -1.0);
        QCOMPARE(s.sidewalkRings.size(), 1);
        QCOMPARE(s.rigidBlocks.size(), 1);
        QCOMPARE(s.blockZones.size(), 1);
        QCOMPARE(s.lotMerges.size(), 1);
        QCOMPARE(s.blockMerges.size(), 1);
        QCOMPARE(s.blockMerges.at(0).second, (Vec3{3, 4, 0}));
        QCOMPARE(s.roadAxes.size(), 2); // a damaged entry reads as an axis of defaults
        QCOMPARE(s.createdAt, QDateTime(QDate(2026, 12, 18), QTime(1, 30), Qt::UTC));
        QVERIFY(!s.updatedAt.isValid());
        QCOMPARE(LotizacionSession::fromJson({{"street_front_base_edge_indices", QJsonArray{0, 1}}})
                     .streetFrontBaseEdgeIndices,
                 QList<int>());
    }

    void writerOptionalKeys()
    {
        LotizacionSession s;
        s.blockOrderTrace = {Vec3{1, 1, 0}};
        s.blockCuts = {{Vec3{0, 0, 0}, Vec3{1, 1, 0}}, {Vec3{2, 2, 0}, Vec3{3, 3, 0}}};
        s.blockCutFlags = {0};
        QJsonObject o = s.toJson();
        QVERIFY(!o.contains("block_order_trace"));
        QVERIFY(o.contains("block_cuts"));
        QVERIFY(!o.contains("block_cut_flags"));
        s.blockCutFlags = {0, 4, 9};
        o = s.toJson();
        QCOMPARE(o.value("block_cut_flags").toArray(), (QJsonArray{0, 4}));
        s.sidewalkCurbs = {{Vec3{0, 0, 0}, Vec3{1, 0, 0}}};
        s.sidewalkCurbBulges = {{}};
        o = s.toJson();
        QCOMPARE(o.value("sidewalk_curb_bulges").toArray(), (QJsonArray{QJsonArray{}}));
        s.streetLabels = {LotizacionStreetLabel{"Calle 1", 1, 2, 0, 0, 3, "e1"}};
        s.inputErrors = {"sin matriz"};
        o = s.toJson();
        QVERIFY(!o.contains("street_labels"));
        QVERIFY(!o.contains("input_errors"));
    }

    void legacyBlockNames()
    {
        LotizacionBlock named;
        named.name = "AB";
        LotizacionLotPreview lot;
        lot.blockName = "ZZ";
        LotizacionRigidBlock rigid;
        rigid.name = "AA";
        rigid.baseRing = kSquare;
        LotizacionSession s;
        s.blocks = {named};
        s.seedBlocks = {named};
        s.lots = {lot};
        s.remainders = {lot};
        s.rigidBlocks = {rigid};
        const LotizacionSession back = LotizacionSession::fromJson(s.toJson());
        QCOMPARE(back.blocks.at(0).name, QStringLiteral("A2"));
        QCOMPARE(back.seedBlocks.at(0).name, QStringLiteral("AB"));
        QCOMPARE(back.lots.at(0).blockName, QStringLiteral("A676"));
        QCOMPARE(back.remainders.at(0).blockName, QStringLiteral("A676"));
        QCOMPARE(back.rigidBlocks.at(0).name, QStringLiteral("A1"));
    }

    void fullRoundTrip()
    {
        LotizacionSession s;
        s.id = "s1";
        s.active = true;
        s.baseSourceType = "lot";
        s.baseRing = kSquare;
        s.streetFrontBaseEdgeIndices = {0, 3};
        s.createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
        LotizacionRoadAxis axis;
        axis.points = {Vec3{0, 5, 0}, Vec3{10, 5, 0}};
        s.roadAxes = {axis};
        LotizacionRoadPreview road;
        road.polygon = kSquare;
        s.roadPolygons = {road};
        LotizacionBlock block;
        block.ring = kSquare;
        block.area = 100;
        s.blocks = {block};
        s.seedBlocks = {block};
        LotizacionLotPreview lot;
        lot.ring = kSquare;
        lot.area = 100;
        lot.perimeter = 40;
        s.lots = {lot};
        s.remainders = {lot};
        s.sidewalkRings = {kSquare};
        s.sidewalkCurbs = {{Vec3{0, 0, 0}, Vec3{5, 0, 0}}};
        s.sidewalkCurbBulges = {{0.1, 0}};
        s.crosswalkStripes = {kSquare};
        s.ochavoArcs = {LotizacionArc{Vec3{1, 2, 0}, 3, 0.5, -1}};
        s.lotMerges = {{Vec3{1, 1, 0}, Vec3{2, 2, 0}}};
        s.numberingStarts = {Vec3{3, 3, 0}};
        s.blockOrderTrace = {Vec3{0, 0, 0}, Vec3{9, 9, 0}};
        s.blockCuts = {{Vec3{0, 0, 0}, Vec3{9, 9, 0}}};
        s.blockCutFlags = {3};
        s.blockZones = {LotizacionBlockZone::fromJson({{"anchor", QJsonArray{4, 4}}})};
        LotizacionRigidBlock rigid;
        rigid.baseRing = kSquare;
        s.rigidBlocks = {rigid};
        s.blockMerges = {{Vec3{1, 1, 0}, Vec3{8, 8, 0}}};
        s.autoLayout.sidewalks = true;
        const QJsonObject o = s.toJson();
        QCOMPARE(LotizacionSession::fromJson(o).toJson(), o);
    }

    void clearKeepsNothing()
    {
        LotizacionSession s;
        s.id = "s1";
        s.active = true;
        s.baseRing = kSquare;
        s.createdAt = QDateTime::currentDateTimeUtc();
        s.autoLayout.aportesPlantilla = "tipo1";
        s.autoLayout.nombresVias.prefijo = "Jr.";
        s.clear();
        QCOMPARE(s.toJson(), LotizacionSession().toJson());
        QCOMPARE(s.autoLayout.aportesPlantilla, QStringLiteral("tipo3"));
        QCOMPARE(s.autoLayout.nombresVias.prefijoPasaje, QStringLiteral("Psj."));
    }

    void translateMovesEveryPosition()
    {
        LotizacionSession s;
        s.baseRing = kSquare;
        s.streetFrontBaseEdgeIndices = {1};
        LotizacionRoadAxis axis;
        axis.points = {Vec3{0, 5, 2}, Vec3{10, 5, 2}};
        axis.width = 9;
        s.roadAxes = {axis};
        LotizacionRoadPreview road;
        road.polygon = kSquare;
        s.roadPolygons = {road};
        LotizacionBlock block;
        block.ring = kSquare;
        block.manualRing = kSquare;
        block.manualReferenceRing = kSquare;
        block.lotGuide = {Vec3{1, 1, 0}, Vec3{2, 2, 0}};
        block.curvedRing = kSquare;
        block.rule.anchor = QPointF(1, 1);
        block.rule.axisPoints = {Vec3{1, 1, 0}};
        block.engineRing = kSquare;
        block.enginePoints = {Vec3{1, 1, 0}};
        block.enginePointPairs = {{Vec3{1, 1, 0}, Vec3{2, 2, 0}}};
        block.aportePieces = {{0, kSquare}};
        block.signature = "sig";
        s.blocks = {block};
        s.seedBlocks = {block};
        LotizacionLotPreview lot;
        lot.ring = kSquare;
        s.lots = {lot};
        s.remainders = {lot};
        s.sidewalkRings = {kSquare};
        s.sidewalkCurbs = {kSquare};
        s.crosswalkStripes = {kSquare};
        s.lotMerges = {kSquare};
        s.blockCuts = {kSquare};
        s.numberingStarts = kSquare;
        s.blockOrderTrace = kSquare;
        s.ochavoArcs = {LotizacionArc{Vec3{1, 1, 0}, 2, 0, 1}};
        s.streetLabels = {LotizacionStreetLabel{"Calle 1", 1, 1, 0, 30, 2, "e1"}};
        LotizacionBlockZone zone;
        zone.anchor = Vec3{1, 1, 0};
        zone.hasFrontPoint = true;
        zone.frontPoint = Vec3{2, 2, 0};
        zone.rule.anchor = QPointF(1, 1);
        s.blockZones = {zone};
        LotizacionRigidBlock rigid;
        rigid.baseRing = kSquare;
        rigid.pivot = Vec3{1, 1, 0};
        rigid.baseLots = {lot};
        s.rigidBlocks = {rigid};
        s.blockMerges = {{Vec3{1, 1, 0}, Vec3{2, 2, 0}}};
        LotizacionAutoLayout& a = s.autoLayout;
        a.lotRule.anchor = QPointF(1, 1);
        a.lotRule.axisPoints = {Vec3{1, 1, 0}};
        a.rotatedCells = {Vec3{1, 1, 0}};
        a.usosManzana = {LotizacionUsoManzana{Vec3{1, 1, 0}, "x", false}};
        LotizacionAporte aporte;
        aporte.anclas = {Vec3{1, 1, 0}};
        aporte.anclasResueltas = {Vec3{2, 2, 0}};
        a.aportes = {aporte};
        a.gridOrigin = Vec3{1, 1, 0};
        a.gridPoints = {Vec3{1, 1, 0}};
        a.gridRingsA = {kSquare};
        a.gridRingsB = {kSquare};
        a.rotatedCellsAtRebuild = {Vec3{1, 1, 0}};
        a.resolutionSignature = "sha";
        a.cachedShiftLong = 4;
        a.axisShifts.insert("L1", 2);

        const LotizacionSession before = s;
        s.translate(10, -5);

        const auto movedList = [](const QList<Vec3>& l) {
            QList<Vec3> out;
            for (const Vec3& p : l)
                out.append(moved(p));
            return out;
        };
        const QList<Vec3> sq = movedList(kSquare);
        QCOMPARE(s.baseRing, sq);
        QCOMPARE(s.streetFrontBaseEdgeIndices, QList<int>{1});
        QCOMPARE(s.roadAxes.at(0).points, movedList(axis.points));
        QCOMPARE(s.roadAxes.at(0).width, 9.0);
        QCOMPARE(s.roadPolygons.at(0).polygon, sq);
        for (const LotizacionBlock& b : {s.blocks.at(0), s.seedBlocks.at(0)}) {
            QCOMPARE(b.ring, sq);
            QCOMPARE(b.manualRing, sq);
            QCOMPARE(b.manualReferenceRing, sq);
            QCOMPARE(b.lotGuide, movedList(block.lotGuide));
            QCOMPARE(b.curvedRing, sq);
            QCOMPARE(b.rule.anchor, QPointF(11, -4));
            QCOMPARE(b.rule.axisPoints.at(0), (Vec3{11, -4, 0}));
            QCOMPARE(b.engineRing, sq);
            QCOMPARE(b.enginePoints.at(0), (Vec3{11, -4, 0}));
            QCOMPARE(b.enginePointPairs.at(0).second, (Vec3{12, -3, 0}));
            QCOMPARE(b.aportePieces.at(0).second, sq);
            QVERIFY(b.signature.isEmpty());
        }
        QCOMPARE(s.lots.at(0).ring, sq);
        QCOMPARE(s.remainders.at(0).ring, sq);
        QCOMPARE(s.sidewalkRings.at(0), sq);
        QCOMPARE(s.sidewalkCurbs.at(0), sq);
        QCOMPARE(s.crosswalkStripes.at(0), sq);
        QCOMPARE(s.lotMerges.at(0), sq);
        QCOMPARE(s.blockCuts.at(0), sq);
        QCOMPARE(s.numberingStarts, sq);
        QCOMPARE(s.blockOrderTrace, sq);
        QCOMPARE(s.ochavoArcs.at(0).center, (Vec3{11, -4, 0}));
        QCOMPARE(s.ochavoArcs.at(0).radius, 2.0);
        QCOMPARE(s.streetLabels.at(0).x, 11.0);
        QCOMPARE(s.streetLabels.at(0).y, -4.0);
        QCOMPARE(s.streetLabels.at(0).angleDeg, 30.0);
        QCOMPARE(s.blockZones.at(0).anchor, (Vec3{11, -4, 0}));
        QCOMPARE(s.blockZones.at(0).frontPoint, (Vec3{12, -3, 0}));
        QCOMPARE(s.blockZones.at(0).rule.anchor, QPointF(11, -4));
        QCOMPARE(s.rigidBlocks.at(0).baseRing, sq);
        QCOMPARE(s.rigidBlocks.at(0).pivot, (Vec3{11, -4, 0}));
        QCOMPARE(s.rigidBlocks.at(0).baseLots.at(0).ring, sq);
        QCOMPARE(s.blockMerges.at(0).first, (Vec3{11, -4, 0}));
        QCOMPARE(s.blockMerges.at(0).second, (Vec3{12, -3, 0}));
        QCOMPARE(a.lotRule.anchor, QPointF(11, -4));
        QCOMPARE(a.lotRule.axisPoints.at(0), (Vec3{11, -4, 0}));
        QCOMPARE(a.rotatedCells.at(0), (Vec3{11, -4, 0}));
        QCOMPARE(a.usosManzana.at(0).position, (Vec3{11, -4, 0}));
        QCOMPARE(a.aportes.at(0).anclas.at(0), (Vec3{11, -4, 0}));
        QCOMPARE(a.aportes.at(0).anclasResueltas.at(0), (Vec3{12, -3, 0}));
        QCOMPARE(a.gridOrigin, (Vec3{11, -4, 0}));
        QCOMPARE(a.gridPoints.at(0), (Vec3{11, -4, 0}));
        QCOMPARE(a.gridRingsA.at(0), sq);
        QCOMPARE(a.gridRingsB.at(0), sq);
        QCOMPARE(a.rotatedCellsAtRebuild.at(0), (Vec3{11, -4, 0}));
        QVERIFY(a.resolutionSignature.isEmpty());
        QCOMPARE(a.cachedShiftLong, 4.0);
        QCOMPARE(a.axisShifts.value("L1"), 2.0);
        // The copy taken before shares nothing that moved.
        QCOMPARE(before.blocks.at(0).ring, kSquare);
        QCOMPARE(before.autoLayout.gridRingsA.at(0), kSquare);
    }

    void zeroTranslateClearsSignatures()
    {
        LotizacionSession s;
        LotizacionBlock b;
        b.signature = "x";
        s.blocks = {b};
        s.autoLayout.resolutionSignature = "y";
        s.translate(0, 0);
        QVERIFY(s.blocks.at(0).signature.isEmpty());
        QVERIFY(s.autoLayout.resolutionSignature.isEmpty());
    }

    void ringIsClosed()
    {
        QVERIFY(!lotizacionRingIsClosed({Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 0}}, 1));
        const QList<Vec3> four{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0.004, 0, 0}};
        QVERIFY(lotizacionRingIsClosed(four, 0.005));
        QVERIFY(!lotizacionRingIsClosed(four, 0.001));
        QList<Vec3> nan = four;
        nan.last().x = std::nan("");
        QVERIFY(!lotizacionRingIsClosed(nan, 1e9));
    }
};

QTEST_GUILESS_MAIN(TestLotizacionSession)
#include "tst_lotizacionsession.moc"
