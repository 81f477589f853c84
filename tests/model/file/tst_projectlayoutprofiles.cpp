#include "model/file/projectsectionsjson.h"
#include "model/project/project.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

using namespace Corva;

namespace {

Project projectWithProfiles()
{
    Project p;
    Lot lot;
    lot.vertex_label_text_height = 1.0;
    p.poligonos_data = {lot, Lot()};
    p.annotation_profiles = {QJsonObject{{"id", "A"}, {"name", "Uno"}},
                             QJsonObject{{"id", "B"}, {"name", "Dos"}, {"lots", QJsonObject()}}};
    p.active_annotation_profile_id = QStringLiteral("A");
    p.modified = false;
    return p;
}

} // namespace

class TestProjectLayoutProfiles : public QObject
{
    Q_OBJECT

private slots:
    void duplicateOutOfRange_data();
    void duplicateOutOfRange();
    void duplicateWithBlankName();
    void idRepair_data();
    void idRepair();
    void invalidIndexChangesNothing();
    void profileRuleOnAdd_data();
    void profileRuleOnAdd();
    void profileRuleOnReplace();
    void singleLayoutSetters();
    void crsSnapshots();
    void createProfile();
    void switchingProfilesKeepsEachStyle();
    void removeProfileRefusals_data();
    void removeProfileRefusals();
    void lotMissingFromProfileGetsUnsetStyle();
    void ensureProfilesKeepsModifiedMark();
    void setStylesEqualDoesNotMark();
    void restoreSnapshot_data();
    void restoreSnapshot();
    void lotStyleWithoutProfileEditsTheLot();
    void lotsSharingAUuidShareOneEntry();
};

void TestProjectLayoutProfiles::duplicateOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("minus_one") << -1;
    QTest::newRow("size") << 1;
}

void TestProjectLayoutProfiles::duplicateOutOfRange()
{
    QFETCH(int, index);
    Project p;
    p.addLayoutEntry(LayoutEntry());
    QCOMPARE(p.duplicateLayoutEntry(index, QStringLiteral("x")), -1);
    QCOMPARE(p.layout_designs.size(), 1);
}

void TestProjectLayoutProfiles::duplicateWithBlankName()
{
    Project p;
    LayoutEntry e;
    e.name = QStringLiteral("Hoja A");
    e.file_path = QStringLiteral("/x/a.json");
    e.auto_role = QStringLiteral("matriz");
    e.auto_target_lot_ref = QStringLiteral("UUID:u");
    e.data = QJsonObject{{"elements", QJsonArray()}};
    p.addLayoutEntry(e);
    p.addLayoutEntry(LayoutEntry());
    const int at = p.duplicateLayoutEntry(0, QStringLiteral("   "));
    QCOMPARE(at, 2);
    const LayoutEntry& copy = p.layout_designs.at(2);
    QCOMPARE(copy.name, QStringLiteral("Hoja A"));
    QVERIFY(copy.file_path.isEmpty());
    QVERIFY(copy.auto_role.isEmpty());
    QCOMPARE(copy.auto_target_lot_ref, QStringLiteral("UUID:u"));
    QCOMPARE(copy.data, e.data);
    QVERIFY(copy.layout_id != p.layout_designs.at(0).layout_id);
    QCOMPARE(p.layout_designs.at(p.duplicateLayoutEntry(0, QStringLiteral(" B "))).name,
             QStringLiteral("B"));
}

void TestProjectLayoutProfiles::idRepair_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("expected"); // empty text: a fresh id
    const QString u = QStringLiteral("6a1b0c52-39d6-4d0f-9a55-5a7e0c1e2b11");
    QTest::newRow("duplicate_first_keeps") << QStringList{u, u} << QStringList{u, ""};
    QTest::newRow("braces_upper_normalised")
        << QStringList{"{" + u.toUpper() + "}"} << QStringList{u};
    QTest::newRow("not_uuid_replaced") << QStringList{"sheet-1"} << QStringList{""};
    QTest::newRow("null_uuid_replaced")
        << QStringList{"00000000-0000-0000-0000-000000000000"} << QStringList{""};
}

void TestProjectLayoutProfiles::idRepair()
{
    QFETCH(QStringList, ids);
    QFETCH(QStringList, expected);
    QList<LayoutEntry> entries;
    for (const QString& id : ids) {
        LayoutEntry e;
        e.layout_id = id;
        entries.append(e);
    }
    repairLayoutEntryIds(&entries);
    QSet<QString> seen;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString id = entries.at(i).layout_id;
        QCOMPARE(id, id.toLower());
        QVERIFY(!QUuid::fromString(id).isNull());
        QVERIFY(!id.startsWith('{'));
        QVERIFY(!seen.contains(id));
        seen.insert(id);
        if (!expected.at(i).isEmpty())
            QCOMPARE(id, expected.at(i));
    }
    repairLayoutEntryIds(nullptr);
}

void TestProjectLayoutProfiles::invalidIndexChangesNothing()
{
    Project p;
    LayoutEntry e;
    e.layout_id = QStringLiteral("no-uuid");
    p.layout_designs = {e};
    p.removeLayoutEntry(3);
    p.setLayoutEntryName(-1, QStringLiteral("x"));
    p.setLayoutEntryData(1, QJsonObject{{"a", 1}});
    QCOMPARE(p.layout_designs.size(), 1);
    QCOMPARE(p.layout_designs.at(0).layout_id, QStringLiteral("no-uuid"));
    p.setLayoutEntryName(0, QStringLiteral("  Hoja "));
    QCOMPARE(p.layout_designs.at(0).name, QStringLiteral("  Hoja "));
    QVERIFY(!QUuid::fromString(p.layout_designs.at(0).layout_id).isNull());
}

void TestProjectLayoutProfiles::profileRuleOnAdd_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("stored");
    QTest::newRow("unknown_gets_active") << "A"
                                         << "gone"
                                         << "A";
    QTest::newRow("existing_kept") << "A"
                                   << "B"
                                   << "B";
    QTest::newRow("no_active_unchanged") << ""
                                         << "gone"
                                         << "gone";
}

void TestProjectLayoutProfiles::profileRuleOnAdd()
{
    QFETCH(QString, active);
    QFETCH(QString, named);
    QFETCH(QString, stored);
    Project p = projectWithProfiles();
    p.active_annotation_profile_id = active;
    LayoutEntry e;
    e.data = QJsonObject{{"annotation_profile_id", named}};
    const int at = p.addLayoutEntry(e);
    QCOMPARE(p.layout_designs.at(at).data.value("annotation_profile_id").toString(), stored);
    QVERIFY(!p.modified);
}

void TestProjectLayoutProfiles::profileRuleOnReplace()
{
    Project p = projectWithProfiles();
    LayoutEntry e;
    e.data = QJsonObject{{"annotation_profile_id", "B"}};
    p.addLayoutEntry(e);
    p.setLayoutEntryData(0, QJsonObject{{"annotation_profile_id", "gone"}, {"x", 1}});
    QCOMPARE(p.layout_designs.at(0).data.value("annotation_profile_id").toString(),
             QStringLiteral("B"));
    QCOMPARE(p.layout_designs.at(0).data.value("x").toInt(), 1);
}

void TestProjectLayoutProfiles::singleLayoutSetters()
{
    Project p;
    p.setLayoutDesignPath(QStringLiteral("/x/l.json"));
    QCOMPARE(p.layout_designs.size(), 1);
    QCOMPARE(p.layout_designs.at(0).name, QStringLiteral("Layout 1"));
    QVERIFY(p.layout_designs.at(0).data.isEmpty());
    p.setLayoutDesignData(QJsonObject{{"a", 1}});
    QCOMPARE(p.layout_designs.size(), 1);
    QCOMPARE(p.layout_designs.at(0).file_path, QStringLiteral("/x/l.json"));
    QCOMPARE(p.layout_designs.at(0).data.value("a").toInt(), 1);
}

void TestProjectLayoutProfiles::crsSnapshots()
{
    Project p;
    LayoutEntry real;
    real.data = QJsonObject{{"elements", QJsonArray()}};
    LayoutEntry blank;
    blank.data = QJsonObject{{"blank", true}};
    LayoutEntry placeholder;
    placeholder.data = QJsonObject{{"name", "sin elementos"}, {"project_crs", 1}};
    p.layout_designs = {real, blank, placeholder};
    p.datum_delta_e = 0.0;
    p.syncLayoutProjectCrsSnapshots();
    const QJsonObject crs = p.layout_designs.at(0).data.value("project_crs").toObject();
    QCOMPARE(crs.value("utm_zone").toInt(), 18);
    QCOMPARE(crs.value("projection_family").toString(), QStringLiteral("UTM"));
    QVERIFY(crs.contains("datum_delta_e"));
    QCOMPARE(p.layout_designs.at(1).data.value("project_crs").toObject(), crs);
    QCOMPARE(p.layout_designs.at(2).data.value("project_crs").toInt(), 1);

    p.coordinate_system_params.zone = 0;
    p.syncLayoutProjectCrsSnapshots();
    QVERIFY(!p.layout_designs.at(0).data.contains("project_crs"));
    QVERIFY(!p.layout_designs.at(1).data.contains("project_crs"));
    QCOMPARE(p.layout_designs.at(2).data.value("project_crs").toInt(), 1);
}

void TestProjectLayoutProfiles::createProfile()
{
    Project p = projectWithProfiles();
    QVERIFY(p.createAnnotationProfile(QStringLiteral("   "), QString()).isEmpty());
    QCOMPARE(p.annotation_profiles.size(), 2);
    QVERIFY(!p.modified);
    // From the active profile: the lots' current styles, not the stale stored ones.
    p.poligonos_data[0].vertex_label_text_height = 4.0;
    const QString id = p.createAnnotationProfile(QStringLiteral(" Nuevo "), QString());
    QVERIFY(!id.isEmpty());
    QVERIFY(p.modified);
    QCOMPARE(p.annotationProfileName(id), QStringLiteral("Nuevo"));
    const QJsonObject lots = p.annotation_profiles.last().value("lots").toObject();
    QCOMPARE(lots.value(p.poligonos_data.at(0).uuid)
                 .toObject()
                 .value("vertex_label_text_height")
                 .toDouble(),
             4.0);
    QCOMPARE(p.active_annotation_profile_id, QStringLiteral("A"));
}

void TestProjectLayoutProfiles::switchingProfilesKeepsEachStyle()
{
    Project p = projectWithProfiles();
    QVERIFY(p.setActiveAnnotationProfile("B"));
    QVERIFY(!p.poligonos_data.at(0).vertex_label_text_height.has_value());
    p.poligonos_data[0].vertex_label_text_height = 3.0;
    QVERIFY(p.setActiveAnnotationProfile("A"));
    QCOMPARE(*p.poligonos_data.at(0).vertex_label_text_height, 1.0);
    QCOMPARE(*p.lotForAnnotationProfile(0, "B").vertex_label_text_height, 3.0);
    QVERIFY(p.setActiveAnnotationProfile("B"));
    QCOMPARE(*p.poligonos_data.at(0).vertex_label_text_height, 3.0);
    QVERIFY(!p.setActiveAnnotationProfile("B"));
    QVERIFY(!p.setActiveAnnotationProfile("zz"));

    // Editing a lot inside the inactive profile reaches only that profile's style.
    p.editLotInAnnotationProfile("A", 0, [](Lot& lot) {
        lot.vertex_label_text_height = 7.0;
        lot.display_name = QStringLiteral("renombrado");
    });
    QCOMPARE(p.poligonos_data.at(0).display_name, QStringLiteral("renombrado"));
    QCOMPARE(*p.poligonos_data.at(0).vertex_label_text_height, 3.0);
    QCOMPARE(*p.lotForAnnotationProfile(0, "A").vertex_label_text_height, 7.0);
}

void TestProjectLayoutProfiles::removeProfileRefusals_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("namedByLayout");
    QTest::addColumn<bool>("removed");
    QTest::newRow("active") << "A" << false << false;
    QTest::newRow("unknown") << "zz" << false << false;
    QTest::newRow("named_by_layout") << "B" << true << false;
    QTest::newRow("other") << "B" << false << true;
}

void TestProjectLayoutProfiles::removeProfileRefusals()
{
    QFETCH(QString, id);
    QFETCH(bool, namedByLayout);
    QFETCH(bool, removed);
    Project p = projectWithProfiles();
    if (namedByLayout) {
        LayoutEntry e;
        e.data = QJsonObject{{"annotation_profile_id", id}};
        p.layout_designs = {e};
    }
    QCOMPARE(p.removeAnnotationProfile(id), removed);
    QCOMPARE(p.annotation_profiles.size(), removed ? 1 : 2);
    QCOMPARE(p.modified, removed);
    Project single = projectWithProfiles();
    single.annotation_profiles.removeLast();
    QVERIFY(!single.removeAnnotationProfile("A"));
}

void TestProjectLayoutProfiles::lotMissingFromProfileGetsUnsetStyle()
{
    Project p = projectWithProfiles();
    p.poligonos_data[0].labels_hidden = true;
    p.poligonos_data[0].central_label_offset = QPointF(2, 3);
    const Lot styled = p.lotForAnnotationProfile(0, "B");
    QVERIFY(!styled.labels_hidden);
    QCOMPARE(styled.central_label_offset, QPointF(0, 0));
    QVERIFY(!styled.vertex_label_text_height.has_value());
    QCOMPARE(styled.uuid, p.poligonos_data.at(0).uuid);
    QCOMPARE(p.lotForAnnotationProfile(5, "B").vertices.size(), 0);
}

void TestProjectLayoutProfiles::ensureProfilesKeepsModifiedMark()
{
    Project p;
    p.poligonos_data = {Lot()};
    LayoutEntry e;
    p.layout_designs = {e};
    p.modified = false;
    p.ensureAnnotationProfiles(QJsonObject{{"k", 1}});
    QVERIFY(!p.modified);
    QCOMPARE(p.annotation_profiles.size(), 1);
    QCOMPARE(p.annotationProfileName(p.active_annotation_profile_id), QStringLiteral("Original"));
    QCOMPARE(p.annotationProfileStyles(p.active_annotation_profile_id), (QJsonObject{{"k", 1}}));
    QCOMPARE(p.layout_designs.at(0).data.value("annotation_profile_id").toString(),
             p.active_annotation_profile_id);
}

void TestProjectLayoutProfiles::setStylesEqualDoesNotMark()
{
    Project p = projectWithProfiles();
    p.setAnnotationProfileStyles("B", QJsonObject());
    QVERIFY(!p.modified);
    p.setAnnotationProfileStyles("B", QJsonObject{{"k", 2}});
    QVERIFY(p.modified);
    QCOMPARE(p.annotationProfileStyles("B"), (QJsonObject{{"k", 2}}));
}

void TestProjectLayoutProfiles::restoreSnapshot_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("lotsRestyled");
    QTest::newRow("active_profile") << "A" << true << true;
    QTest::newRow("inactive_profile") << "B" << true << false;
    QTest::newRow("unknown_profile") << "zz" << false << false;
}

void TestProjectLayoutProfiles::restoreSnapshot()
{
    QFETCH(QString, id);
    QFETCH(bool, known);
    QFETCH(bool, lotsRestyled);
    Project p = projectWithProfiles();
    const QString uuid0 = p.poligonos_data.at(0).uuid;
    const QJsonObject snapshot{
        {"id", id},
        {"name", "Restaurado"},
        {"lots", QJsonObject{{uuid0, QJsonObject{{"vertex_label_text_height", 5.0}}}}}};
    p.poligonos_data[1].bearing_text_height = 2.0;
    p.restoreAnnotationProfileSnapshot(snapshot);
    QCOMPARE(p.modified, known);
    QCOMPARE(p.annotationProfileName(id), known ? QStringLiteral("Restaurado") : QString());
    if (lotsRestyled) {
        QCOMPARE(*p.poligonos_data.at(0).vertex_label_text_height, 5.0);
        // A lot the snapshot does not name loses its own style.
        QVERIFY(!p.poligonos_data.at(1).bearing_text_height.has_value());
    } else {
        QCOMPARE(*p.poligonos_data.at(0).vertex_label_text_height, 1.0);
        QCOMPARE(*p.poligonos_data.at(1).bearing_text_height, 2.0);
    }
}

void TestProjectLayoutProfiles::lotStyleWithoutProfileEditsTheLot()
{
    Project p = projectWithProfiles();
    Lot styled;
    styled.angle_text_height = 4.0;
    styled.display_name = QStringLiteral("no se copia");
    p.setLotAnnotationStyle(QString(), 1, styled);
    QCOMPARE(*p.poligonos_data.at(1).angle_text_height, 4.0);
    QVERIFY(p.poligonos_data.at(1).display_name.isEmpty());
    QVERIFY(p.modified);
    p.modified = false;
    p.setLotAnnotationStyle(QString(), 2, styled);
    QVERIFY(!p.modified);
}

void TestProjectLayoutProfiles::lotsSharingAUuidShareOneEntry()
{
    Project p = projectWithProfiles();
    p.poligonos_data[1].uuid = p.poligonos_data.at(0).uuid;
    p.poligonos_data[1].vertex_label_text_height = 2.0;
    const QJsonObject lots = p.annotationProfileSnapshot("A").value("lots").toObject();
    QCOMPARE(lots.size(), 1);
    // The later lot overwrites the earlier one.
    QCOMPARE(lots.value(p.poligonos_data.at(0).uuid)
                 .toObject()
                 .value("vertex_label_text_height")
                 .toDouble(),
             2.0);
}

QTEST_GUILESS_MAIN(TestProjectLayoutProfiles)
#include "tst_projectlayoutprofiles.moc"
