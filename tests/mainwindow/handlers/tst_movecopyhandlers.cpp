#include "common/recordingedithost.h"
#include "mainwindow/handlers/movecopyhandlers.h"
#include "model/entities/roadcrosssectionrecord.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

namespace {

Lot squareLot(const QString& name, double x0)
{
    Lot lot;
    lot.display_name = name;
    for (const QPointF& p : {QPointF(x0, 0), QPointF(x0 + 10, 0), QPointF(x0 + 10, 10),
                             QPointF(x0, 10)}) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 5.0};
        v.pos_pre_conversion = Vec3{1, 1, 1};
        lot.vertices.append(v);
    }
    return lot;
}

// One entity of every kind, each selected on the canvas.
void fillOneOfEach(EditFixture& f)
{
    Project& p = f.project();
    p.poligonos_data.append(squareLot(QStringLiteral("Lote 3 (2)"), 0));
    LineData line;
    line.id = QStringLiteral("L1");
    line.display_name = QStringLiteral("Muro");
    Vertex v;
    v.pos = Vec3{1, 2, 3};
    line.vertices.append(v);
    p.lineas_data.append(line);
    PolylineData polyline;
    polyline.id = QStringLiteral("PL1");
    polyline.points = {Vec3{0, 0, 7}, Vec3{1, 1, 7}};
    p.polylines_data.append(polyline);
    SurveyPoint point;
    point.nombre = QStringLiteral("P7");
    point.pos = Vec3{2, 2, 9};
    point.origin_type = QStringLiteral("ppk");
    p.puntos_topograficos.append(point);
    TextData text;
    text.id = QStringLiteral("T1");
    text.pos = Vec3{3, 3, 0};
    p.textos_cad_data.append(text);
    DimensionData dimension;
    dimension.id = QStringLiteral("D1");
    dimension.display_name = QStringLiteral("Cota 1");
    dimension.start = Vec3{0, 0, 0};
    dimension.end = Vec3{5, 0, 0};
    dimension.text_position = Vec3{100, 100, 0};
    p.cotas_data.append(dimension);
    SupportPointCallout callout;
    callout.id = QStringLiteral("SP1");
    callout.name = QStringLiteral("BM-1");
    callout.point = Vec3{4, 4, 0};
    callout.label_pos = Vec3{6, 6, 0};
    p.support_point_callouts_data.append(callout);
    CanvasSelectionState& c = f.session.canvas;
    c.lots.selected = {0};
    c.baseGeometries.selected = {0};
    c.polylines.selected = {0};
    c.surveyPoints = {0};
    c.projectTexts.selected = {0};
    c.dimensions.selected = {0};
    c.supportPointCallouts = {0};
}

} // namespace

class TestMoveCopyHandlers : public QObject
{
    Q_OBJECT
private slots:
    void zeroDisplacementIsCancelled_data();
    void zeroDisplacementIsCancelled();
    void moveMovesEveryKindAsOneStep();
    void moveMarksEveryKindChanged();
    void moveWithNothingSelectedLeavesNoStep();
    void rasterReferenceMovesAlone();
    void nudgeIgnoresCurrentIndex();
    void nudgeBurstTakesNoNewStep();
    void roadCrossSectionTextRefusesTheWholeSelection();
    void pastePlacementFinishes();
    void copyMakesSelectedCopies();
    void copyIdsSkipTakenIgnoringCase();
    void copyPrefersCopySource();
    void copyWithNothingSelected();
    void copyOfUnnamedLotStartsFromItsNumber();
};

void TestMoveCopyHandlers::zeroDisplacementIsCancelled_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<bool>("moves");
    QTest::newRow("zero") << 0.0 << false;
    QTest::newRow("belowLimit") << 1e-13 << false;
    QTest::newRow("atLimit") << 1e-12 << true;
}

void TestMoveCopyHandlers::zeroDisplacementIsCancelled()
{
    QFETCH(double, dx);
    QFETCH(bool, moves);
    EditFixture f;
    fillOneOfEach(f);
    handleMoveEntities(f.session, dx, 0.0);
    QCOMPARE(f.undoCount(), moves ? 1 : 0);
    if (!moves) {
        QCOMPARE(f.host.lastMessage(), QStringLiteral("Movimiento cancelado (sin desplazamiento)"));
        QVERIFY(!f.project().modified);
    }
}

void TestMoveCopyHandlers::moveMovesEveryKindAsOneStep()
{
    EditFixture f;
    fillOneOfEach(f);
    handleMoveEntities(f.session, 10.0, -5.0);
    const Project& p = f.project();
    QCOMPARE(p.poligonos_data[0].vertices[0].pos.x, 10.0);
    QCOMPARE(p.poligonos_data[0].vertices[0].pos.z, 5.0);
    QVERIFY(!p.poligonos_data[0].vertices[0].pos_pre_conversion.has_value());
    QCOMPARE(p.lineas_data[0].vertices[0].pos.y, -3.0);
    QCOMPARE(p.polylines_data[0].points[1].x, 11.0);
    QCOMPARE(p.puntos_topograficos[0].pos.x, 12.0);
    QCOMPARE(p.textos_cad_data[0].pos.y, -2.0);
    QCOMPARE(p.cotas_data[0].end.x, 15.0);
    // Without a text position the stored one stays.
    QCOMPARE(p.cotas_data[0].text_position.x, 100.0);
    QCOMPARE(p.support_point_callouts_data[0].label_pos.x, 16.0);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Movidas 7 entidades (ΔX=10.000, ΔY=-5.000)"));
    QCOMPARE(f.session.canvas.dimensions.selected, QSet<int>{0});
    QCOMPARE(f.host.csvSyncs, 1);
    QVERIFY(f.undo());
    QCOMPARE(f.project().textos_cad_data[0].pos.y, 3.0);
}

void TestMoveCopyHandlers::moveMarksEveryKindChanged()
{
    // A moved text must invalidate what caches of texts hold, not only lot caches.
    EditFixture f;
    TextData text;
    f.project().textos_cad_data.append(text);
    f.session.canvas.projectTexts.selected = {0};
    const ModelRuntimeState& state = f.project().runtime_state;
    const auto before = state.kind_revisions;
    handleMoveEntities(f.session, 1.0, 0.0);
    const auto after = state.kind_revisions;
    for (std::size_t k = 0; k < before.size(); ++k) {
        QVERIFY2(after[k] > before[k], qPrintable(QStringLiteral("counter %1").arg(k)));
    }
}

void TestMoveCopyHandlers::moveWithNothingSelectedLeavesNoStep()
{
    EditFixture f;
    f.session.canvas.lots.selected = {4};
    handleMoveEntities(f.session, 1.0, 1.0);
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(!f.project().modified);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("kmove: sin entidades seleccionadas"));
}

void TestMoveCopyHandlers::rasterReferenceMovesAlone()
{
    EditFixture f;
    fillOneOfEach(f);
    f.host.rasterReferenceId = QStringLiteral("ref-1");
    handleMoveEntities(f.session, 2.0, 3.0);
    QCOMPARE(f.host.referenceTransforms.size(), 1);
    QCOMPARE(f.host.referenceTransforms.first().dx(), 2.0);
    QCOMPARE(f.project().textos_cad_data[0].pos.x, 3.0);
    QCOMPARE(f.undoCount(), 0);
}

void TestMoveCopyHandlers::nudgeIgnoresCurrentIndex()
{
    EditFixture f;
    f.project().poligonos_data.append(squareLot(QStringLiteral("A"), 0));
    f.project().active_lot_index = 0;
    f.session.nudgeInProgress = true;
    handleMoveEntities(f.session, 1.0, 0.0);
    QCOMPARE(f.project().poligonos_data[0].vertices[0].pos.x, 0.0);
    f.session.nudgeInProgress = false;
    handleMoveEntities(f.session, 1.0, 0.0);
    QCOMPARE(f.project().poligonos_data[0].vertices[0].pos.x, 1.0);
    QCOMPARE(f.session.canvas.lots.active, 0);
}

void TestMoveCopyHandlers::nudgeBurstTakesNoNewStep()
{
    EditFixture f;
    fillOneOfEach(f);
    f.session.nudgeInProgress = true;
    handleMoveEntities(f.session, 1.0, 0.0);
    f.session.nudgeBurst = true;
    const auto revision = f.session.liveDocumentRevision;
    handleMoveEntities(f.session, 1.0, 0.0);
    handleMoveEntities(f.session, 1.0, 0.0);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.session.liveDocumentRevision, revision + 2);
    QCOMPARE(f.project().textos_cad_data[0].pos.x, 6.0);
}

void TestMoveCopyHandlers::roadCrossSectionTextRefusesTheWholeSelection()
{
    EditFixture f;
    fillOneOfEach(f);
    f.project().textos_cad_data[0].source_type = QStringLiteral("road_cross_section");
    handleMoveEntities(f.session, 1.0, 0.0);
    handleCopyEntities(f.session, 1.0, 0.0);
    QCOMPARE(f.project().poligonos_data.size(), 1);
    QCOMPARE(f.project().poligonos_data[0].vertices[0].pos.x, 0.0);
    QCOMPARE(f.undoCount(), 0);
}

void TestMoveCopyHandlers::pastePlacementFinishes()
{
    EditFixture f;
    fillOneOfEach(f);
    // The paste took its own step (pending token) before the placement.
    const SavedHistoryPosition saved = f.session.captureHistoryPosition();
    const std::uint64_t token = f.session.pushUndoState(true);
    f.session.pendingPaste = {true, token, saved};
    int neighbourRuns = 0;
    f.session.refreshLotNeighbours = [&](Project&, int) { ++neighbourRuns; };
    handleMoveEntities(f.session, 0.0, 0.0);
    QVERIFY(!f.session.pendingPaste.active);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.host.toolModes.last(), HandlerToolMode::Select);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Pegado colocado: 7 entidades (ΔX=0.000, ΔY=0.000)"));
    QCOMPARE(neighbourRuns, 1);
}

void TestMoveCopyHandlers::copyMakesSelectedCopies()
{
    EditFixture f;
    fillOneOfEach(f);
    f.slot.activeDimensionIndex = 0;
    handleCopyEntities(f.session, 100.0, 0.0);
    const Project& p = f.project();
    QCOMPARE(p.poligonos_data.size(), 2);
    QCOMPARE(p.poligonos_data[1].display_name, QStringLiteral("Lote 3"));
    QCOMPARE(p.poligonos_data[1].vertices[0].pos.x, 100.0);
    QVERIFY(!p.poligonos_data[1].vertices[0].pos_pre_conversion.has_value());
    QCOMPARE(p.lineas_data[1].id, QStringLiteral("BG_COPY_2"));
    QCOMPARE(p.lineas_data[1].display_name, QStringLiteral("Muro (copia)"));
    QCOMPARE(p.polylines_data[1].id, QStringLiteral("PL_COPY_2"));
    QCOMPARE(p.puntos_topograficos[1].nombre, QStringLiteral("P7_c"));
    QVERIFY(p.puntos_topograficos[1].uuid != p.puntos_topograficos[0].uuid);
    QVERIFY(p.puntos_topograficos[1].origin_type.isEmpty());
    QCOMPARE(p.textos_cad_data[1].id, QStringLiteral("TXT_COPY_2"));
    QCOMPARE(p.cotas_data[1].id, QStringLiteral("DIM_COPY_2"));
    QCOMPARE(p.cotas_data[1].display_name, QStringLiteral("Cota 1 (copia)"));
    QCOMPARE(p.cotas_data[1].text_position.x, 100.0);
    QCOMPARE(p.support_point_callouts_data[1].name, QStringLiteral("BM-1 (copia)"));
    QCOMPARE(p.support_point_callouts_data[1].point.x, 104.0);
    // The copies, not their sources, are selected and current.
    QCOMPARE(f.session.canvas.projectTexts.selected, QSet<int>{1});
    QCOMPARE(f.slot.selectedLotIndices, QSet<int>{1});
    QCOMPARE(f.project().active_lot_index, 1);
    QCOMPARE(f.slot.activeDimensionIndex, 1);
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Copiadas 7 entidades (DX=100.000, DY=0.000)"));
    QVERIFY(f.undo());
    QCOMPARE(f.project().cotas_data.size(), 1);
}

void TestMoveCopyHandlers::copyIdsSkipTakenIgnoringCase()
{
    EditFixture f;
    Project& p = f.project();
    p.polylines_data.resize(10);
    p.polylines_data[0].id = QStringLiteral("PL_COPY_11");
    p.polylines_data[1].id = QStringLiteral("pl_copy_12");
    f.session.canvas.polylines.selected = {2, 3, 4};
    handleCopyEntities(f.session, 0.0, 0.0);
    QCOMPARE(p.polylines_data.size(), 13);
    QCOMPARE(p.polylines_data[10].id, QStringLiteral("PL_COPY_13"));
    QCOMPARE(p.polylines_data[12].id, QStringLiteral("PL_COPY_15"));
    // A kind with no copy has no current entity afterwards.
    QCOMPARE(f.slot.activeBaseGeometryIndex, -1);
    QCOMPARE(f.slot.activePolylineIndex, 12);
}

void TestMoveCopyHandlers::copyPrefersCopySource()
{
    EditFixture f;
    f.project().textos_cad_data.resize(3);
    f.session.canvas.projectTexts.selected = {0};
    f.session.copySource[std::size_t(int(CopySourceKind::Text))] = {2};
    handleCopyEntities(f.session, 1.0, 0.0);
    QCOMPARE(f.project().textos_cad_data.size(), 4);
    QCOMPARE(f.project().textos_cad_data[3].pos.x, f.project().textos_cad_data[2].pos.x + 1.0);
}

void TestMoveCopyHandlers::copyWithNothingSelected()
{
    EditFixture f;
    f.host.rasterReferenceId = QStringLiteral("ref");
    handleCopyEntities(f.session, 1.0, 0.0);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("kcopy: sin entidades seleccionadas"));
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(!f.project().modified);
}

void TestMoveCopyHandlers::copyOfUnnamedLotStartsFromItsNumber()
{
    EditFixture f;
    for (int i = 0; i < 5; ++i) {
        f.project().poligonos_data.append(squareLot(QStringLiteral("X%1").arg(i), i * 20));
    }
    f.project().poligonos_data[4].display_name.clear();
    f.session.canvas.lots.selected = {4};
    handleCopyEntities(f.session, 0.0, 50.0);
    // The source itself shows as "Lote 5", so the copy takes the next free form of that name.
    QCOMPARE(f.project().poligonos_data.last().display_name, QStringLiteral("Lote 5 (2)"));
}

QTEST_MAIN(TestMoveCopyHandlers)
#include "tst_movecopyhandlers.moc"
