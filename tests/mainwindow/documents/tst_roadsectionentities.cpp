#include "mainwindow/documents/documentcore.h"
#include "mainwindow/documents/roadsectionentities.h"
#include "model/project/project.h"

#include <QTest>

using namespace Corva;

namespace {

// Section "S1": line L1, labels T1..T3, marker line M1 and marker text MT1; a tick line K1 that
// the marker does not own; an unrelated line X and text Y.
Project projectWithSection()
{
    Project p;
    for (const char* id : {"L1", "M1", "K1", "X"}) {
        LineData line;
        line.id = QString::fromLatin1(id);
        p.lineas_data.append(line);
    }
    for (const char* id : {"T1", "T2", "T3", "MT1", "Y"}) {
        TextData text;
        text.id = QString::fromLatin1(id);
        p.textos_cad_data.append(text);
    }
    RoadCrossSectionRecord s;
    s.id = QStringLiteral("S1");
    s.line_entity_id = QStringLiteral("L1");
    s.start_tick_line_entity_id = QStringLiteral("K1");
    s.start_label_text_id = QStringLiteral("T1");
    s.end_label_text_id = QStringLiteral("T2");
    s.width_label_text_id = QStringLiteral("T3");
    s.marker_part_line_ids = {QStringLiteral("M1")};
    s.marker_part_text_ids = {QStringLiteral("MT1")};
    p.secciones_viales_data.append(s);
    return p;
}

QStringList lineIds(const Project& p)
{
    QStringList out;
    for (const LineData& l : p.lineas_data) {
        out << l.id;
    }
    return out;
}

QStringList textIds(const Project& p)
{
    QStringList out;
    for (const TextData& t : p.textos_cad_data) {
        out << t.id;
    }
    return out;
}

} // namespace

class TestRoadSectionEntities : public QObject
{
    Q_OBJECT

private slots:
    void recognition();
    void removalTakesTheInventory();
    void removalByMarkerText();
    void coreClearsActiveEntities();
};

void TestRoadSectionEntities::recognition()
{
    Project p = projectWithSection();
    QCOMPARE(roadCrossSectionIdForBaseGeometryIndex(p, 0), QStringLiteral("S1"));
    QCOMPARE(roadCrossSectionIdForBaseGeometryIndex(p, 1), QStringLiteral("S1"));
    QVERIFY(roadCrossSectionIdForBaseGeometryIndex(p, 2).isEmpty()); // tick line: not consulted
    QVERIFY(!isRoadCrossSectionBaseGeometryIndex(p, 3));
    p.lineas_data[3].source_type = QStringLiteral("ROAD_CROSS_SECTION");
    QVERIFY(isRoadCrossSectionBaseGeometryIndex(p, 3));
    QVERIFY(isRoadCrossSectionProjectTextIndex(p, 3));
    QVERIFY(!isRoadCrossSectionProjectTextIndex(p, 4));
    QVERIFY(!isRoadCrossSectionProjectTextIndex(p, 99));
    QVERIFY(selectionContainsRoadCrossSectionEntities(p, {}, {4, 2}));
    QVERIFY(!selectionContainsRoadCrossSectionEntities(p, {2}, {4}));
}

void TestRoadSectionEntities::removalTakesTheInventory()
{
    Project p = projectWithSection();
    QVERIFY(!removeRoadCrossSectionById(p, QStringLiteral("s1"))); // exact id
    QVERIFY(removeRoadCrossSectionById(p, QStringLiteral("S1")));
    QVERIFY(p.secciones_viales_data.isEmpty());
    QCOMPARE(lineIds(p), (QStringList{"K1", "X"}));
    QCOMPARE(textIds(p), QStringList{"Y"});
}

void TestRoadSectionEntities::coreClearsActiveEntities()
{
    DocumentCore core(nullptr, nullptr);
    core.project() = projectWithSection();
    core.active.activeBaseGeometryIndex = 3;
    core.active.activeProjectTextIndex = 4;
    QVERIFY(!core.removeRoadCrossSectionById(QStringLiteral("nada")));
    QCOMPARE(core.active.activeBaseGeometryIndex, 3);
    QVERIFY(core.removeRoadCrossSectionById(QStringLiteral("S1")));
    QCOMPARE(core.active.activeBaseGeometryIndex, -1);
    QCOMPARE(core.active.activeProjectTextIndex, -1);
}

void TestRoadSectionEntities::removalByMarkerText()
{
    Project p = projectWithSection();
    QVERIFY(!removeRoadCrossSectionsReferencingEntities(p, {}, {}));
    QVERIFY(!removeRoadCrossSectionsReferencingEntities(p, {QStringLiteral("X")}, {}));
    QVERIFY(removeRoadCrossSectionsReferencingEntities(p, {}, {QStringLiteral("MT1")}));
    QCOMPARE(lineIds(p), (QStringList{"K1", "X"}));
    QCOMPARE(textIds(p), QStringList{"Y"});
}

QTEST_MAIN(TestRoadSectionEntities)
#include "tst_roadsectionentities.moc"
