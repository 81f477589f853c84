#include "model/project/project.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Corva;

namespace {

Lot namedLot(const QString& uuid)
{
    Lot lot;
    lot.uuid = uuid;
    lot.display_name = uuid;
    return lot;
}

// A project with `count` lots whose uuids are "u0", "u1", …, one layout whose design and target
// refer to lot `ref`, a UI state and parent data that refer to it too.
Project projectWithReferences(int count, int ref)
{
    Project project;
    for (int i = 0; i < count; ++i) {
        project.poligonos_data.append(namedLot(QStringLiteral("u%1").arg(i)));
    }
    LayoutEntry entry;
    entry.data = QJsonObject{{QStringLiteral("lot_index"), ref},
                             {QStringLiteral("selected_lot_indices"), QJsonArray{ref}}};
    entry.auto_target_lot_ref = QStringLiteral("OBJ:%1").arg(ref);
    project.layout_designs.append(entry);
    project.ui_state = QJsonObject{{QStringLiteral("active_lot_index"), ref}};
    project.datos_lote_matriz =
        QJsonObject{{QStringLiteral("lote_matriz_ref"), QStringLiteral("OBJ:%1").arg(ref)},
                    {QStringLiteral("tipo_predio"), QStringLiteral("Urbano")}};
    project.modified = false;
    return project;
}

QList<int> referencesOf(const Project& project)
{
    // Design index, design array, UI state; -99 for a reference that is gone.
    const LayoutEntry& entry = project.layout_designs.first();
    const QJsonArray selected = entry.data.value(QLatin1String("selected_lot_indices")).toArray();
    return {entry.data.value(QLatin1String("lot_index")).toInt(-99),
            selected.isEmpty() ? -99 : selected.first().toInt(-99),
            project.ui_state.value(QLatin1String("active_lot_index")).toInt(-99)};
}

QStringList uuidOrder(const Project& project)
{
    QStringList order;
    for (const Lot& lot : project.poligonos_data) {
        order.append(lot.uuid);
    }
    return order;
}

} // namespace

class TstProjectLotList : public QObject
{
    Q_OBJECT

private slots:
    void insertClampsIndex_data();
    void insertClampsIndex();
    void insertRewritesEveryHolder();
    void referencesFollowOperations_data();
    void referencesFollowOperations();
    void replaceWithSeveralLots();
    void replaceWithNothingRemoves();
    void removeKeepsActiveLot_data();
    void removeKeepsActiveLot();
    void moveFollowsActiveLot_data();
    void moveFollowsActiveLot();
    void removeDropsParentReferences();
    void moveClampsDestination();
    void moveKeepsActiveLot_data();
    void moveKeepsActiveLot();
    void reorderSkipsInvalidAndRepeated();
    void reorderFollowsActiveUuid();
    void outOfRangeChangesNothing_data();
    void outOfRangeChangesNothing();
    void moveBaseGeometry();
    void stableReference_data();
    void stableReference();
    void findByStableReference_data();
    void findByStableReference();
    void replacementAliases();
    void snapshotKeepsOldOrder();
};

void TstProjectLotList::insertClampsIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    QTest::newRow("negative") << -5 << 0;
    QTest::newRow("beyondEnd") << 99 << 3;
    QTest::newRow("middle") << 1 << 1;
}

void TstProjectLotList::insertClampsIndex()
{
    QFETCH(int, index);
    QFETCH(int, expected);
    Project project = projectWithReferences(3, 0);
    QCOMPARE(project.insertLot(index, namedLot(QStringLiteral("new"))), expected);
    QCOMPARE(project.poligonos_data.at(expected).uuid, QStringLiteral("new"));
    QVERIFY(project.modified);
}

void TstProjectLotList::insertRewritesEveryHolder()
{
    Project project = projectWithReferences(3, 0);
    project.layout_designs.append(LayoutEntry());
    project.layout_designs.last().auto_target_lot_ref = QStringLiteral("UUID:u0");
    project.poligonos_data[2].report_data.uc_ref = QStringLiteral("H:77");
    project.active_lot_index = 0;
    const auto revisionBefore = project.runtime_state.revision;

    Lot inserted = namedLot(QStringLiteral("new"));
    inserted.report_data.lote_matriz_ref = QStringLiteral("idx: 0");
    QCOMPARE(project.insertLot(0, inserted), 0);

    QCOMPARE(referencesOf(project), (QList<int>{1, 1, 1}));
    QCOMPARE(project.layout_designs.at(0).auto_target_lot_ref, QStringLiteral("OBJ:1"));
    QCOMPARE(project.layout_designs.at(1).auto_target_lot_ref, QStringLiteral("UUID:u0"));
    QCOMPARE(project.datos_lote_matriz.value(QLatin1String("lote_matriz_ref")).toString(),
             QStringLiteral("OBJ:1"));
    QCOMPARE(project.poligonos_data.at(0).report_data.lote_matriz_ref, QStringLiteral("IDX:1"));
    QCOMPARE(project.poligonos_data.at(3).report_data.uc_ref, QStringLiteral("H:77"));
    QCOMPARE(project.active_lot_index, 1);
    QVERIFY(project.runtime_state.revision > revisionBefore);
}

void TstProjectLotList::referencesFollowOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("ref");
    QTest::addColumn<int>("expected");

    QTest::newRow("insertAfterKeeps") << "insert3" << 2 << 2;
    QTest::newRow("removeBeforeShifts") << "remove0" << 2 << 1;
    QTest::newRow("removeItselfGone") << "remove2" << 2 << -1;
    QTest::newRow("moveForward0to10Moved") << "move0to10" << 0 << 3;
    QTest::newRow("moveForwardShiftsBetween") << "move0to10" << 3 << 2;
    QTest::newRow("moveBackShiftsBetween") << "move3to1" << 1 << 2;
    QTest::newRow("moveBackMoved") << "move3to1" << 3 << 1;
    QTest::newRow("reorderFirst") << "reorder" << 3 << 0;
    QTest::newRow("reorderUnlisted") << "reorder" << 0 << 2;
}

void TstProjectLotList::referencesFollowOperations()
{
    QFETCH(QString, operation);
    QFETCH(int, ref);
    QFETCH(int, expected);
    Project project = projectWithReferences(4, ref);
    if (operation.startsWith(QLatin1String("insert"))) {
        project.insertLot(operation.mid(6).toInt(), namedLot(QStringLiteral("n")));
    } else if (operation.startsWith(QLatin1String("remove"))) {
        project.removeLot(operation.mid(6).toInt());
    } else if (operation.startsWith(QLatin1String("move"))) {
        const QStringList ends = operation.mid(4).split(QStringLiteral("to"));
        project.moveLot(ends.at(0).toInt(), ends.at(1).toInt());
    } else {
        project.reorderLots({3, 1});
    }
    const QString uuid = QStringLiteral("u%1").arg(ref);
    if (expected >= 0) {
        QCOMPARE(project.poligonos_data.at(expected).uuid, uuid);
        QCOMPARE(referencesOf(project), (QList<int>{expected, expected, expected}));
        QCOMPARE(project.layout_designs.first().auto_target_lot_ref,
                 QStringLiteral("OBJ:%1").arg(expected));
    } else {
        QCOMPARE(referencesOf(project), (QList<int>{-1, -99, -1}));
        QVERIFY(project.layout_designs.first().auto_target_lot_ref.isEmpty());
        QVERIFY(!project.datos_lote_matriz.contains(QLatin1String("lote_matriz_ref")));
    }
}

void TstProjectLotList::replaceWithSeveralLots()
{
    Project project = projectWithReferences(5, 3);
    project.ui_state = QJsonObject{{QStringLiteral("excluded_lots"), QJsonArray{2, 3, 4}}};
    project.active_lot_index = 4;
    project.poligonos_data[2].uuid = QStringLiteral("Old-UUID");
    project.replaceLotWithLots(2, {namedLot(QStringLiteral(" New-A ")),
                                   namedLot(QStringLiteral("b")), namedLot(QStringLiteral("c"))});

    QCOMPARE(uuidOrder(project), (QStringList{"u0", "u1", " New-A ", "b", "c", "u3", "u4"}));
    QCOMPARE(project.ui_state.value(QLatin1String("excluded_lots")).toArray(),
             (QJsonArray{2, 5, 6}));
    QCOMPARE(project.layout_designs.first().auto_target_lot_ref, QStringLiteral("OBJ:5"));
    QCOMPARE(project.active_lot_index, 6);
    QCOMPARE(project.replacementLotUuidFor(QStringLiteral("OLD-uuid")), QStringLiteral("new-a"));
    QCOMPARE(project.replacementParentUuidFor(QStringLiteral("NEW-A")), QStringLiteral("old-uuid"));
}

void TstProjectLotList::replaceWithNothingRemoves()
{
    Project viaReplace = projectWithReferences(3, 1);
    Project viaRemove = projectWithReferences(3, 1);
    viaReplace.active_lot_index = viaRemove.active_lot_index = 2;
    viaReplace.replaceLotWithLots(1, {});
    viaRemove.removeLot(1);
    QCOMPARE(uuidOrder(viaReplace), uuidOrder(viaRemove));
    QCOMPARE(viaReplace.layout_designs.first().data, viaRemove.layout_designs.first().data);
    QCOMPARE(viaReplace.active_lot_index, viaRemove.active_lot_index);
    QVERIFY(viaReplace.lot_replacement_uuid_aliases.isEmpty());

    Project sameUuid = projectWithReferences(2, 0);
    sameUuid.replaceLotWithLots(0, {namedLot(QStringLiteral("U0"))});
    QVERIFY(sameUuid.lot_replacement_uuid_aliases.isEmpty());
}

void TstProjectLotList::removeKeepsActiveLot_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("expected");
    QTest::newRow("activeMiddleFollowedByNext") << 3 << 1 << 1 << 1;
    QTest::newRow("activeLastBecomesNewLast") << 3 << 2 << 2 << 1;
    QTest::newRow("onlyLot") << 1 << 0 << 0 << -1;
    QTest::newRow("removedBeforeActive") << 3 << 2 << 0 << 1;
    QTest::newRow("removedAfterActive") << 3 << 0 << 2 << 0;
    QTest::newRow("noActiveStays") << 3 << -1 << 0 << -1;
}

void TstProjectLotList::removeKeepsActiveLot()
{
    QFETCH(int, count);
    QFETCH(int, active);
    QFETCH(int, removed);
    QFETCH(int, expected);
    Project project = projectWithReferences(count, 0);
    project.active_lot_index = active;
    project.removeLot(removed);
    QCOMPARE(project.active_lot_index, expected);
}

void TstProjectLotList::moveFollowsActiveLot_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("expected");
    QTest::newRow("activeMovedForward") << 1 << 1 << 3 << 3;
    QTest::newRow("activeMovedBack") << 3 << 3 << 0 << 0;
    QTest::newRow("passedByForwardMove") << 2 << 0 << 3 << 1;
    QTest::newRow("passedByBackMove") << 1 << 3 << 0 << 2;
    QTest::newRow("outsideMovedRange") << 0 << 1 << 3 << 0;
    QTest::newRow("targetClampedToLast") << 3 << 0 << 10 << 2;
    QTest::newRow("noActiveStays") << -1 << 0 << 3 << -1;
}

void TstProjectLotList::moveFollowsActiveLot()
{
    QFETCH(int, active);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, expected);
    Project project = projectWithReferences(4, 0);
    project.active_lot_index = active;
    const QString activeUuid = active >= 0 ? project.poligonos_data.at(active).uuid : QString();
    project.moveLot(from, to);
    QCOMPARE(project.active_lot_index, expected);
    if (expected >= 0) {
        QCOMPARE(project.poligonos_data.at(expected).uuid, activeUuid);
    }
}

void TstProjectLotList::removeDropsParentReferences()
{
    Project project = projectWithReferences(3, 1);
    project.poligonos_data[2].report_data.lote_matriz_ref = QStringLiteral("OBJ:1");
    project.poligonos_data[2].report_data.lote_matriz = QStringLiteral("Fundo");
    project.removeLot(1);
    QVERIFY(!project.datos_lote_matriz.contains(QLatin1String("lote_matriz_ref")));
    QCOMPARE(project.poligonos_data.at(1).report_data.lote_matriz_ref, QString());
    // Only the reference goes: the lot removed was not the matrix lot.
    QCOMPARE(project.poligonos_data.at(1).report_data.lote_matriz, QStringLiteral("Fundo"));
}

void TstProjectLotList::moveClampsDestination()
{
    Project project = projectWithReferences(3, 1);
    project.moveLot(0, 10);
    QCOMPARE(uuidOrder(project), (QStringList{"u1", "u2", "u0"}));
    QCOMPARE(referencesOf(project), (QList<int>{0, 0, 0}));
}

void TstProjectLotList::moveKeepsActiveLot_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("expected");
    QTest::newRow("activeMoved") << 1 << 3 << 1 << 3;
    QTest::newRow("forwardShiftsDown") << 0 << 2 << 2 << 1;
    QTest::newRow("backShiftsUp") << 3 << 0 << 2 << 3;
    QTest::newRow("outsideUnchanged") << 0 << 1 << 3 << 3;
    QTest::newRow("noneStays") << 0 << 3 << -1 << -1;
}

void TstProjectLotList::moveKeepsActiveLot()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, active);
    QFETCH(int, expected);
    Project project = projectWithReferences(4, 0);
    project.active_lot_index = active;
    const QString activeUuid = active >= 0 ? project.poligonos_data.at(active).uuid : QString();
    project.moveLot(from, to);
    QCOMPARE(project.active_lot_index, expected);
    if (expected >= 0) {
        QCOMPARE(project.poligonos_data.at(expected).uuid, activeUuid);
    }
}

void TstProjectLotList::reorderSkipsInvalidAndRepeated()
{
    Project project = projectWithReferences(4, 2);
    project.reorderLots({2, 2, 7});
    QCOMPARE(uuidOrder(project), (QStringList{"u2", "u0", "u1", "u3"}));
    QCOMPARE(project.active_lot_index, 0);
    QCOMPARE(referencesOf(project), (QList<int>{0, 0, 0}));
}

void TstProjectLotList::reorderFollowsActiveUuid()
{
    Project project = projectWithReferences(3, 0);
    project.active_lot_index = 1;
    project.reorderLots({2, 1, 0});
    QCOMPARE(project.active_lot_index, 1);
    project.active_lot_index = 0; // u2
    project.reorderLots({1, 2, 0});
    QCOMPARE(project.poligonos_data.at(project.active_lot_index).uuid, QStringLiteral("u2"));
}

void TstProjectLotList::outOfRangeChangesNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("replace") << "replace";
    QTest::newRow("remove") << "remove";
    QTest::newRow("moveFrom") << "moveFrom";
    QTest::newRow("moveOntoItself") << "moveSame";
    QTest::newRow("reorderEmpty") << "reorder";
    QTest::newRow("baseGeometryFrom") << "baseGeometry";
}

void TstProjectLotList::outOfRangeChangesNothing()
{
    QFETCH(QString, operation);
    Project project = projectWithReferences(3, 1);
    const QStringList before = uuidOrder(project);
    const qint64 revision = project.runtime_state.revision;
    if (operation == QLatin1String("replace")) {
        project.replaceLotWithLots(3, {namedLot(QStringLiteral("x"))});
    } else if (operation == QLatin1String("remove")) {
        project.removeLot(-1);
    } else if (operation == QLatin1String("moveFrom")) {
        project.moveLot(5, 0);
    } else if (operation == QLatin1String("moveSame")) {
        project.moveLot(2, 7);
    } else if (operation == QLatin1String("reorder")) {
        project.reorderLots({});
    } else {
        project.moveBaseGeometry(0, 1);
    }
    QCOMPARE(uuidOrder(project), before);
    QVERIFY(!project.modified);
    QCOMPARE(project.runtime_state.revision, revision);
}

void TstProjectLotList::moveBaseGeometry()
{
    Project project = projectWithReferences(2, 1);
    for (const char* id : {"a", "b", "c"}) {
        LineData line;
        line.id = QLatin1String(id);
        project.lineas_data.append(line);
    }
    project.active_lot_index = 1;
    project.moveBaseGeometry(0, 99);
    QCOMPARE(project.lineas_data.at(2).id, QStringLiteral("a"));
    QCOMPARE(project.lineas_data.at(0).id, QStringLiteral("b"));
    QCOMPARE(referencesOf(project), (QList<int>{1, 1, 1}));
    QCOMPARE(project.active_lot_index, 1);
    QVERIFY(project.modified);
}

void TstProjectLotList::stableReference_data()
{
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("idLote");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("expected");
    QTest::newRow("handleFirst") << " 1A "
                                 << "L-7"
                                 << "u"
                                 << "H:1A";
    QTest::newRow("blankHandleGivesId") << "   "
                                        << "L-7"
                                        << "u"
                                        << "ID:L-7";
    QTest::newRow("uuid") << ""
                          << " "
                          << " abc "
                          << "UUID:abc";
    QTest::newRow("positionLast") << ""
                                  << ""
                                  << ""
                                  << "OBJ:4";
}

void TstProjectLotList::stableReference()
{
    QFETCH(QString, handle);
    QFETCH(QString, idLote);
    QFETCH(QString, uuid);
    QFETCH(QString, expected);
    Project project = projectWithReferences(5, 0);
    Lot& lot = project.poligonos_data[4];
    lot.handle = handle;
    lot.id_lote = idLote;
    lot.uuid = uuid;
    QCOMPARE(project.stableLotRef(4), expected);
    QCOMPARE(project.stableLotRef(5), QString());
    QCOMPARE(project.stableLotRef(-1), QString());
}

void TstProjectLotList::findByStableReference_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<int>("expected");
    QTest::newRow("indexPrefix") << "index:2" << 2;
    QTest::newRow("handleAnyCase") << " h:1a " << 1;
    QTest::newRow("uuidAfterHandleGiven") << "UUID:u1" << 1;
    QTest::newRow("idLote") << "id:l-3" << 3;
    QTest::newRow("objBeyond") << "OBJ:9" << -1;
    QTest::newRow("blank") << "   " << -1;
    QTest::newRow("unknown") << "H:zz" << -1;
}

void TstProjectLotList::findByStableReference()
{
    QFETCH(QString, ref);
    QFETCH(int, expected);
    Project project = projectWithReferences(4, 0);
    project.poligonos_data[1].handle = QStringLiteral("1A");
    project.poligonos_data[3].id_lote = QStringLiteral("L-3");
    QCOMPARE(project.findLotIndexByStableRef(ref), expected);
}

void TstProjectLotList::replacementAliases()
{
    Project project;
    project.rememberLotReplacementUuidAlias(QStringLiteral("A"), QStringLiteral("B"));
    QCOMPARE(project.replacementParentUuidFor(QStringLiteral("b")), QStringLiteral("a"));
    QCOMPARE(project.replacementLotUuidFor(QStringLiteral(" a ")), QStringLiteral("b"));
    project.rememberLotReplacementUuidAlias(QStringLiteral("C"), QStringLiteral("B"));
    QCOMPARE(project.replacementParentUuidFor(QStringLiteral("B")), QString());
    project.rememberLotReplacementUuidAlias(QStringLiteral("A"), QStringLiteral("D"));
    QCOMPARE(project.replacementLotUuidFor(QStringLiteral("A")), QStringLiteral("d"));
    QCOMPARE(project.replacementParentUuidFor(QStringLiteral("B")), QStringLiteral("c"));
    project.rememberLotReplacementUuidAlias(QStringLiteral("E"), QStringLiteral(" e "));
    QCOMPARE(project.replacementLotUuidFor(QStringLiteral("E")), QString());
    QCOMPARE(project.replacementLotUuidFor(QString()), QString());

    const Project copy = project;
    QCOMPARE(copy.replacementLotUuidFor(QStringLiteral("c")), QStringLiteral("b"));
    project.clear();
    QCOMPARE(project.replacementLotUuidFor(QStringLiteral("c")), QString());
}

void TstProjectLotList::snapshotKeepsOldOrder()
{
    Project project = projectWithReferences(3, 2);
    const Project snapshot = project;
    project.moveLot(2, 0);
    project.removeLot(1);
    QCOMPARE(uuidOrder(project), (QStringList{"u2", "u1"}));
    QCOMPARE(uuidOrder(snapshot), (QStringList{"u0", "u1", "u2"}));
    QCOMPARE(referencesOf(snapshot), (QList<int>{2, 2, 2}));
    QCOMPARE(referencesOf(project), (QList<int>{0, 0, 0}));
}

QTEST_APPLESS_MAIN(TstProjectLotList)
#include "tst_projectlotlist.moc"
