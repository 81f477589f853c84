#include "common/recordingedithost.h"
#include "mainwindow/handlers/surveypointhandlers.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

namespace {

SurveyPoint point(const QString& uuid, const QString& name)
{
    SurveyPoint p;
    p.uuid = uuid;
    p.nombre = name;
    p.pos = Vec3{500000.12345, 8500000.5, 10};
    return p;
}

} // namespace

class TestSurveyPointHandlers : public QObject
{
    Q_OBJECT
private slots:
    void clickMessage_data();
    void clickMessage();
    void clickSelectsOnlyThePoint();
    void labelSlotsAreAppliedOnceWithoutModifying();
    void manualAndExistingSlotsAreKept();
    void slotsForAReplacedProjectAreDropped();
    void labelDrag();
    void moveUpdatesGeographicAndTextColumns();
};

void TestSurveyPointHandlers::clickMessage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare") << " " << ""
                          << "Selección CSV: (sin nombre) | Este: 500000.1235 | Norte: 8500000.5000";
    QTest::newRow("described") << "P1" << " BM "
                               << "Selección CSV: P1 | BM | Este: 500000.1235 | Norte: "
                                  "8500000.5000";
}

void TestSurveyPointHandlers::clickMessage()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    SurveyPoint p = point(QStringLiteral("u"), name);
    p.descripcion = description;
    QTEST(surveyPointSelectionMessage(p, 4), "expected");
}

void TestSurveyPointHandlers::clickSelectsOnlyThePoint()
{
    EditFixture f;
    f.project().puntos_topograficos = {point("a", "1"), point("b", "2")};
    f.session.canvas.dimensions.selected = {0};
    f.session.canvas.surveyPoints = {0};
    handleSurveyPointClicked(f.session, 1, 3);
    QCOMPARE(f.session.canvas.surveyPoints, QSet<int>{1});
    QVERIFY(f.session.canvas.dimensions.selected.isEmpty());
    handleSurveyPointClicked(f.session, 7, 3);
    QCOMPARE(f.host.messages.size(), 1);
}

void TestSurveyPointHandlers::labelSlotsAreAppliedOnceWithoutModifying()
{
    EditFixture f;
    f.project().puntos_topograficos = {point("a", "1"), point("b", "2")};
    auto pending = std::make_shared<PendingLabelSlots>(f.session);
    pending->labelSlotsAssigned({{"a", 3}});
    pending->groupSlotsAssigned({{"b", 2}});
    pending->labelSlotsAssigned({{"a", 5}});
    QCOMPARE(f.host.deferred.size(), 1);
    const auto revision = f.project().runtime_state.revision;
    f.host.runDeferred();
    QCOMPARE(f.project().puntos_topograficos[0].label_slot, 5);
    QCOMPARE(f.project().puntos_topograficos[1].label_group_slot, 2);
    QVERIFY(!f.project().modified);
    QCOMPARE(f.undoCount(), 0);
    QCOMPARE(f.project().runtime_state.revision, revision + 1);
    QVERIFY(!pending->scheduled());
}

void TestSurveyPointHandlers::manualAndExistingSlotsAreKept()
{
    EditFixture f;
    SurveyPoint placed = point("a", "1");
    placed.has_label_offset = true;
    SurveyPoint slotted = point("b", "2");
    slotted.label_slot = 1;
    f.project().puntos_topograficos = {placed, slotted};
    PendingLabelSlots pending(f.session);
    pending.labelSlotsAssigned({{"a", 4}, {"b", 4}});
    pending.groupSlotsAssigned({{"a", 6}});
    QCOMPARE(pending.apply(), 1);
    QCOMPARE(f.project().puntos_topograficos[0].label_slot, -1);
    QCOMPARE(f.project().puntos_topograficos[0].label_group_slot, 6);
    QCOMPARE(f.project().puntos_topograficos[1].label_slot, 1);
}

void TestSurveyPointHandlers::slotsForAReplacedProjectAreDropped()
{
    EditFixture f;
    f.project().puntos_topograficos = {point("a", "1")};
    PendingLabelSlots pending(f.session);
    pending.labelSlotsAssigned({{"a", 4}});
    Project replacement = f.project(); // a copy is another instance
    f.slot.project = replacement;
    QCOMPARE(pending.apply(), 0);
    QCOMPARE(f.project().puntos_topograficos[0].label_slot, -1);
}

void TestSurveyPointHandlers::labelDrag()
{
    EditFixture f;
    f.project().puntos_topograficos = {point("a", "1")};
    handleSurveyPointLabelOffsetEdited(f.session, 0, QPointF(qInf(), 0));
    QCOMPARE(f.undoCount(), 0);
    handleSurveyPointLabelOffsetEdited(f.session, 0, QPointF(1, 2));
    QVERIFY(f.project().puntos_topograficos[0].has_label_offset);
    QCOMPARE(f.project().puntos_topograficos[0].label_offset, QPointF(1, 2));
    QCOMPARE(f.undoCount(), 1);
}

void TestSurveyPointHandlers::moveUpdatesGeographicAndTextColumns()
{
    EditFixture f;
    SurveyPoint p = point("a", "1");
    p.extra.insert(QStringLiteral("ESTE"), QStringLiteral("500000.12"));
    p.extra.insert(QStringLiteral("COTA"), QStringLiteral("10"));
    f.project().puntos_topograficos = {p};
    f.project().puntos_csv_schema.column_order = {"ID", "ESTE", "NORTE", "COTA", "LAT", "LON"};
    f.project().puntos_csv_schema.east_header = QStringLiteral("ESTE");
    f.project().puntos_csv_schema.z_header = QStringLiteral("COTA");
    f.project().puntos_csv_schema.lat_header = QStringLiteral("LAT");
    f.project().puntos_csv_schema.lon_header = QStringLiteral("LON");
    handleSurveyPointMoved(f.session, 0, Vec3{500100.256, 8500000, 12.5});
    const SurveyPoint& moved = f.project().puntos_topograficos[0];
    QCOMPARE(moved.extra.value(QStringLiteral("ESTE")), QStringLiteral("500100.26"));
    QCOMPARE(moved.extra.value(QStringLiteral("COTA")), QStringLiteral("12.500"));
    QVERIFY(!moved.extra.contains(QStringLiteral("NORTE")));
    QVERIFY(moved.has_geographic);
    QCOMPARE(f.undoCount(), 1);
}

QTEST_MAIN(TestSurveyPointHandlers)
#include "tst_surveypointhandlers.moc"
