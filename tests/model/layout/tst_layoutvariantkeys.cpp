#include "model/layout/layoutvariantkeys.h"
#include "model/project/project.h"

#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Corva;

namespace {

QJsonObject obj(const char* text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qFatal("bad fixture JSON: %s", text);
    return doc.object();
}

QJsonArray arr(const char* text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        qFatal("bad fixture JSON: %s", text);
    return doc.array();
}

QByteArray dump(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

bool isNewElementId(const QString& id)
{
    static const QRegularExpression form(
        QStringLiteral("^el_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return form.match(id).hasMatch();
}

// One lot of a fixture project: the three identities the legacy forms are built from.
struct LotIdentity
{
    QString handle;
    QString lotId;
    QString uuid;
};

// The (legacy, current) pairs the designer builds for a lot list: handle, lot id, uuid and the
// three positional forms of every lot, each mapped onto the lot's current reference.
void migrationLists(const QList<LotIdentity>& lots, QStringList* oldKeys, QStringList* newKeys)
{
    for (int i = 0; i < int(lots.size()); ++i) {
        const LotIdentity& lot = lots.at(i);
        const QString key = lotVariantKey(lot.handle, lot.uuid, i);
        const auto add = [&](const QString& prefix, const QString& value) {
            if (value.trimmed().isEmpty())
                return;
            oldKeys->append(prefix + value.trimmed());
            newKeys->append(key);
        };
        add(QStringLiteral("H:"), lot.handle);
        add(QStringLiteral("ID:"), lot.lotId);
        add(QStringLiteral("UUID:"), lot.uuid);
        add(QStringLiteral("OBJ:"), QString::number(i));
        add(QStringLiteral("IDX:"), QString::number(i));
        add(QStringLiteral("INDEX:"), QString::number(i));
    }
}

// Lot 0 has a uuid, lot 1 neither uuid nor handle, lot 2 an upper-case uuid and a handle,
// lots 3 and 4 share a handle (and have uuids), lot 5 only a handle.
const QList<LotIdentity>& fixtureLots()
{
    static const QList<LotIdentity> lots{{"", "L0", "u0"}, {"", "", ""},       {"2F", "L2", "U2"},
                                         {"7A", "", "u3"}, {"7A", "L4", "u4"}, {"9C", "", ""}};
    return lots;
}

} // namespace

class TestLayoutVariantKeys : public QObject
{
    Q_OBJECT

private slots:
    void elementIdEnsured_data();
    void elementIdEnsured();
    void elementIdArray();
    void lotKey_data();
    void lotKey();
    void migratedKeys_data();
    void migratedKeys();
    void migratedRefs_data();
    void migratedRefs();
    void autoOpen_data();
    void autoOpen();
    void baseElementIds_data();
    void baseElementIds();
    void cutOfOneVariant_data();
    void cutOfOneVariant();
    void cutsOfAllVariants_data();
    void cutsOfAllVariants();
    void variantsThroughSaveAndOpen();
};

void TestLayoutVariantKeys::elementIdEnsured_data()
{
    QTest::addColumn<QJsonObject>("element");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("keepsStored");
    QTest::addColumn<QString>("readId");

    QTest::newRow("missing") << obj(R"({"type":"TEXT"})") << false << false << QString();
    QTest::newRow("blank") << obj(R"({"element_id":"   "})") << false << false << QString();
    QTest::newRow("number_is_no_id") << obj(R"({"element_id":12})") << false << false << QString();
    QTest::newRow("padded_kept_as_stored")
        << obj(R"({"element_id":"  el_a  ","x":1})") << false << true << QStringLiteral("el_a");
    QTest::newRow("forced_replaces")
        << obj(R"({"element_id":"el_a"})") << true << false << QStringLiteral("el_a");
}

void TestLayoutVariantKeys::elementIdEnsured()
{
    QFETCH(QJsonObject, element);
    QFETCH(bool, force);
    QFETCH(bool, keepsStored);
    QFETCH(QString, readId);

    QCOMPARE(layoutElementId(element), readId);
    QJsonObject e = element;
    ensureLayoutElementId(&e, force);
    if (keepsStored) {
        QCOMPARE(e, element);
    } else {
        const QString id = e.value(QStringLiteral("element_id")).toString();
        QVERIFY2(isNewElementId(id), qPrintable(id));
        QVERIFY(id != readId);
        QCOMPARE(layoutElementId(e), id);
        // Nothing but the id changes.
        e.remove(QStringLiteral("element_id"));
        QJsonObject rest = element;
        rest.remove(QStringLiteral("element_id"));
        QCOMPARE(e, rest);
    }
    ensureLayoutElementId(nullptr, force); // ignored
}

void TestLayoutVariantKeys::elementIdArray()
{
    const QJsonArray elements = arr(R"([{"element_id":"el_keep"}, 5, {"name":"b"}, "x", {}])");
    const QJsonArray filled = ensureLayoutElementIds(elements, false);
    QCOMPARE(filled.size(), elements.size());
    QCOMPARE(filled.at(0).toObject(), elements.at(0).toObject());
    QCOMPARE(filled.at(1), elements.at(1));
    QCOMPARE(filled.at(3), elements.at(3));
    const QString b = layoutElementId(filled.at(2).toObject());
    const QString last = layoutElementId(filled.at(4).toObject());
    QVERIFY(isNewElementId(b));
    QVERIFY(isNewElementId(last));
    QVERIFY(b != last);
    QCOMPARE(filled.at(2).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("b"));
    QCOMPARE(layoutElementIdSet(filled), (QSet<QString>{QStringLiteral("el_keep"), b, last}));

    const QJsonArray forced = ensureLayoutElementIds(filled, true);
    const QSet<QString> forcedIds = layoutElementIdSet(forced);
    QCOMPARE(forcedIds.size(), 3);
    QVERIFY(!forcedIds.intersects(layoutElementIdSet(filled)));
    QCOMPARE(forced.at(1), elements.at(1));
}

void TestLayoutVariantKeys::lotKey_data()
{
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");

    QTest::newRow("uuid_trimmed_case_kept") << "2F"
                                            << "  AbC-12  " << 4 << "UUID:AbC-12";
    QTest::newRow("blank_uuid_uses_handle") << " 2F "
                                            << "   " << 4 << "H:2F";
    QTest::newRow("neither_is_positional") << " "
                                           << "" << 7 << "OBJ:7";
}

void TestLayoutVariantKeys::lotKey()
{
    QFETCH(QString, handle);
    QFETCH(QString, uuid);
    QFETCH(int, index);
    QFETCH(QString, key);
    QCOMPARE(lotVariantKey(handle, uuid, index), key);
}

void TestLayoutVariantKeys::migratedKeys_data()
{
    QTest::addColumn<QJsonObject>("variants");
    QTest::addColumn<QStringList>("oldKeys");
    QTest::addColumn<QStringList>("newKeys");
    QTest::addColumn<QJsonObject>("expected");

    QStringList o, n;
    migrationLists(fixtureLots(), &o, &n);

    QTest::newRow("current_key_wins_over_positional")
        << obj(R"({"OBJ:2":{"a":1},"UUID:U2":{"b":2}})") << o << n << obj(R"({"UUID:U2":{"b":2}})");
    QTest::newRow("idx_of_lot_without_identity_moves_to_obj")
        << obj(R"({"IDX:1":{"a":1}})") << o << n << obj(R"({"OBJ:1":{"a":1}})");
    QTest::newRow("obj_of_lot_without_identity_is_current")
        << obj(R"({"OBJ:1":{"a":1}})") << o << n << obj(R"({"OBJ:1":{"a":1}})");
    QTest::newRow("unknown_legacy_key_stays")
        << obj(R"({"H:ZZ":1,"OBJ:99":2})") << o << n << obj(R"({"H:ZZ":1,"OBJ:99":2})");
    QTest::newRow("shared_handle_copied_to_both_lots")
        << obj(R"({"H:7A":{"a":1}})") << o << n << obj(R"({"UUID:u3":{"a":1},"UUID:u4":{"a":1}})");
    QTest::newRow("handle_only_lot_keeps_handle_key")
        << obj(R"({"H:9C":3,"INDEX:5":4})") << o << n << obj(R"({"H:9C":3})");
    // H:2F precedes ID:L2 in the lists, so its value is the one copied.
    QTest::newRow("first_legacy_key_in_list_order_wins")
        << obj(R"({"ID:L2":"by id","H:2F":"by handle"})") << o << n
        << obj(R"({"UUID:U2":"by handle"})");
    // The first distinct old key decides, even when another old key names the target earlier.
    QTest::newRow("distinct_old_key_order_decides")
        << obj(R"({"A":"a","B":"b"})") << QStringList{"B", "A", "B"} << QStringList{"Z", "T", "T"}
        << obj(R"({"T":"b","Z":"b"})");
    QTest::newRow("entries_trimmed") << obj(R"({"H:1":5})") << QStringList{" H:1 "}
                                     << QStringList{" UUID:x "} << obj(R"({"UUID:x":5})");
    QTest::newRow("blank_target_leaves_key")
        << obj(R"({"H:1":5})") << QStringList{"H:1"} << QStringList{"  "} << obj(R"({"H:1":5})");
    QTest::newRow("lists_of_different_length")
        << obj(R"({"H:2F":1})") << QStringList{"H:2F", "OBJ:2"} << QStringList{"UUID:U2"}
        << obj(R"({"H:2F":1})");
    QTest::newRow("empty_object") << QJsonObject() << o << n << QJsonObject();
}

void TestLayoutVariantKeys::migratedKeys()
{
    QFETCH(QJsonObject, variants);
    QFETCH(QStringList, oldKeys);
    QFETCH(QStringList, newKeys);
    QFETCH(QJsonObject, expected);
    const QJsonObject got = migratedLotVariantKeys(variants, oldKeys, newKeys);
    QVERIFY2(got == expected, dump(got).constData());
}

void TestLayoutVariantKeys::migratedRefs_data()
{
    QTest::addColumn<QStringList>("refs");
    QTest::addColumn<QStringList>("oldKeys");
    QTest::addColumn<QStringList>("newKeys");
    QTest::addColumn<QStringList>("expected");

    QStringList o, n;
    migrationLists(fixtureLots(), &o, &n);

    QTest::newRow("legacy_forms_mapped") << QStringList{" IDX:0 ", "H:2F", "IDX:1"} << o << n
                                         << QStringList{"OBJ:1", "UUID:U2", "UUID:u0"};
    QTest::newRow("shared_handle_to_both")
        << QStringList{"H:7A"} << o << n << QStringList{"UUID:u3", "UUID:u4"};
    QTest::newRow("unknown_and_blank")
        << QStringList{"H:ZZ", "  ", ""} << o << n << QStringList{"H:ZZ"};
    QTest::newRow("empty_set") << QStringList() << o << n << QStringList();
    QTest::newRow("lists_of_different_length") << QStringList{" H:2F", ""} << QStringList{"H:2F"}
                                               << QStringList() << QStringList{"", " H:2F"};
}

void TestLayoutVariantKeys::migratedRefs()
{
    QFETCH(QStringList, refs);
    QFETCH(QStringList, oldKeys);
    QFETCH(QStringList, newKeys);
    QFETCH(QStringList, expected);
    const QSet<QString> got =
        migratedLotVariantRefs(QSet<QString>(refs.cbegin(), refs.cend()), oldKeys, newKeys);
    QStringList sorted(got.cbegin(), got.cend());
    sorted.sort();
    QCOMPARE(sorted, expected);
}

void TestLayoutVariantKeys::autoOpen_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("opens");

    // The variants object holds "UUID:a" (an empty variant still counts) and "UUID:b".
    QTest::newRow("variant_present") << "UUID:a" << QStringList() << QStringList() << true;
    QTest::newRow("variant_padded_ref") << "  UUID:a " << QStringList() << QStringList() << true;
    QTest::newRow("variant_disabled")
        << "UUID:b" << QStringList{"UUID:b"} << QStringList() << false;
    QTest::newRow("enabled_without_variant")
        << "UUID:c" << QStringList() << QStringList{"UUID:c"} << true;
    QTest::newRow("enabled_beats_disabled")
        << "UUID:b" << QStringList{"UUID:b"} << QStringList{"UUID:b"} << true;
    QTest::newRow("no_variant") << "UUID:c" << QStringList() << QStringList() << false;
    QTest::newRow("blank_ref_with_blank_enabled")
        << "  " << QStringList() << QStringList{"", "  "} << false;
}

void TestLayoutVariantKeys::autoOpen()
{
    QFETCH(QString, ref);
    QFETCH(QStringList, disabled);
    QFETCH(QStringList, enabled);
    QFETCH(bool, opens);
    const QJsonObject variants = obj(R"({"UUID:a":{},"UUID:b":{"hidden_element_ids":["x"]}})");
    const QSet<QString> d(disabled.cbegin(), disabled.cend());
    const QSet<QString> e(enabled.cbegin(), enabled.cend());
    QCOMPARE(lotVariantShouldAutoOpen(ref, variants, d, e), opens);
    if (enabled.isEmpty())
        QCOMPARE(lotVariantShouldAutoOpen(ref, variants, d), opens);
}

void TestLayoutVariantKeys::baseElementIds_data()
{
    QTest::addColumn<QJsonArray>("ids");
    QTest::addColumn<QJsonArray>("normalized");

    QTest::newRow("mixed_entries")
        << arr(R"([" el_a", 3, "", "el_a", "el_b"])") << arr(R"(["el_a","el_b"])");
    QTest::newRow("order_of_first_occurrence")
        << arr(R"(["el_c", null, "el_a ", {"x":1}, "el_c", "  "])") << arr(R"(["el_c","el_a"])");
    QTest::newRow("empty") << QJsonArray() << QJsonArray();
}

void TestLayoutVariantKeys::baseElementIds()
{
    QFETCH(QJsonArray, ids);
    QFETCH(QJsonArray, normalized);
    QCOMPARE(normalizeLotVariantBaseElementIds(ids), normalized);

    // The same ids carried by elements are captured alike; non-objects are skipped.
    QJsonArray elements{QJsonValue(7)};
    for (const QJsonValue& v : ids)
        elements.append(QJsonObject{{QStringLiteral("element_id"), v}});
    QCOMPARE(captureLotVariantBaseElementIds(elements), normalized);

    const QJsonObject variant{{QStringLiteral("base_element_ids"), ids}};
    QVERIFY(lotVariantHasBaseElementCut(variant));
    QSet<QString> set;
    for (const QJsonValue& v : normalized)
        set.insert(v.toString());
    QCOMPARE(lotVariantBaseElementIdSet(variant), set);
}

void TestLayoutVariantKeys::cutOfOneVariant_data()
{
    QTest::addColumn<QJsonObject>("variant");
    QTest::addColumn<bool>("hasCut");
    QTest::addColumn<QJsonObject>("withCut");
    QTest::addColumn<QStringList>("hidden");

    QTest::newRow("no_cut_takes_master_ids")
        << obj(R"({"hidden_element_ids":[" el_m1 ", 4, ""],"added_elements":[{"element_id":"el_x"}]})")
        << false
        << obj(R"({"hidden_element_ids":[" el_m1 ", 4, ""],"added_elements":[{"element_id":"el_x"}],"base_element_ids":["el_m1","el_m2"]})")
        << QStringList{"el_m1"};
    // An empty cut admits no master element and stays empty.
    QTest::newRow("empty_cut_kept") << obj(R"({"base_element_ids":[]})") << true
                                    << obj(R"({"base_element_ids":[]})") << QStringList();
    QTest::newRow("cut_normalised")
        << obj(R"({"base_element_ids":["el_m2 ", "el_m2", 1],"page_settings":{"paper_size":"A3"}})")
        << true << obj(R"({"base_element_ids":["el_m2"],"page_settings":{"paper_size":"A3"}})")
        << QStringList();
    QTest::newRow("non_array_is_no_cut")
        << obj(R"({"base_element_ids":"el_m1","hidden_element_ids":"el_m1"})") << false
        << obj(R"({"base_element_ids":["el_m1","el_m2"],"hidden_element_ids":"el_m1"})")
        << QStringList();
}

void TestLayoutVariantKeys::cutOfOneVariant()
{
    QFETCH(QJsonObject, variant);
    QFETCH(bool, hasCut);
    QFETCH(QJsonObject, withCut);
    QFETCH(QStringList, hidden);
    const QJsonArray master =
        arr(R"([{"element_id":"el_m1"}, "junk", {"element_id":" el_m2"}, {}])");
    QCOMPARE(lotVariantHasBaseElementCut(variant), hasCut);
    if (!hasCut)
        QVERIFY(lotVariantBaseElementIdSet(variant).isEmpty());
    const QJsonObject got = ensureLotVariantBaseElementCut(variant, master);
    QVERIFY2(got == withCut, dump(got).constData());
    QCOMPARE(layoutHiddenElementIdSet(variant), QSet<QString>(hidden.cbegin(), hidden.cend()));
}

void TestLayoutVariantKeys::cutsOfAllVariants_data()
{
    QTest::addColumn<QJsonObject>("variants");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QJsonObject>("expected");

    QTest::newRow("enabled_ref_without_variant_gets_cut")
        << QJsonObject() << QStringList{" UUID:e ", "", "  "}
        << obj(R"({"UUID:e":{"base_element_ids":["el_m1","el_m2"]}})");
    QTest::newRow("string_variant_untouched")
        << obj(R"({"UUID:s":"legacy","UUID:o":{}})") << QStringList{"UUID:s"}
        << obj(R"({"UUID:s":"legacy","UUID:o":{"base_element_ids":["el_m1","el_m2"]}})");
    QTest::newRow("existing_cut_normalised_not_recaptured")
        << obj(R"({"UUID:a":{"base_element_ids":[" el_m1","el_old"],"element_overrides":{"el_m1":{"x":3}}}})")
        << QStringList{"UUID:a"}
        << obj(R"({"UUID:a":{"base_element_ids":["el_m1","el_old"],"element_overrides":{"el_m1":{"x":3}}}})");
    // Only a missing variant is created; any other value that is not an object stays.
    QTest::newRow("null_variant_untouched")
        << obj(R"({"UUID:n":null,"UUID:o":{}})") << QStringList{"UUID:n"}
        << obj(R"({"UUID:n":null,"UUID:o":{"base_element_ids":["el_m1","el_m2"]}})");
    QTest::newRow("nothing") << QJsonObject() << QStringList() << QJsonObject();
}

void TestLayoutVariantKeys::cutsOfAllVariants()
{
    QFETCH(QJsonObject, variants);
    QFETCH(QStringList, enabled);
    QFETCH(QJsonObject, expected);
    const QJsonArray master = arr(R"([{"element_id":"el_m1"}, {"element_id":"el_m2"}, 3])");
    const QJsonObject got = ensureLotVariantBaseElementCuts(
        variants, QSet<QString>(enabled.cbegin(), enabled.cend()), master);
    QVERIFY2(got == expected, dump(got).constData());
}

void TestLayoutVariantKeys::variantsThroughSaveAndOpen()
{
    Project p;
    const QStringList uuids{"u-0", "u-1", "u-2"};
    for (int i = 0; i < 3; ++i) {
        Lot lot;
        lot.uuid = uuids.at(i);
        lot.handle = i == 1 ? QStringLiteral("2F") : QString();
        lot.display_name = QStringLiteral("Lote %1").arg(i + 1);
        Vertex a, b, c;
        a.pos = Vec3{0, 0, 0};
        b.pos = Vec3{10.0 + i, 0, 0};
        c.pos = Vec3{0, 10, 0};
        lot.vertices = {a, b, c};
        p.poligonos_data.append(lot);
    }
    // Written by an older version: elements without ids, variants under legacy lot forms.
    LayoutEntry e;
    e.name = QStringLiteral("Lámina");
    e.data = obj(R"({
        "elements": [{"type": "TEXT", "name": "titulo"},
                     {"element_id": "el_vp", "type": "VIEWPORT"},
                     {"type": "TABLE_CDT"}],
        "layout_lot_variants": {
            "OBJ:0": {"hidden_element_ids": ["el_vp"]},
            "H:2F": {"base_element_ids": [" el_vp", "el_vp"]}},
        "layout_lot_variants_enabled_refs": ["IDX:2"],
        "paper_size": "A3"})");
    p.layout_designs = {e};

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.cvx"));
    QVERIFY(p.saveToJson(path));

    // The ids and cuts are in the stored file itself, not made up again by the reader.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(f.readAll())
                                   .object()
                                   .value(QStringLiteral("layout_designs"))
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QStringLiteral("data"))
                                   .toObject();
    f.close();

    Project back;
    QVERIFY(back.loadFromJson(path));
    QCOMPARE(back.layout_designs.size(), 1);
    const QJsonObject d = back.layout_designs.at(0).data;
    QCOMPARE(d, stored);

    const QJsonArray elements = d.value(QStringLiteral("elements")).toArray();
    QCOMPARE(elements.size(), 3);
    const QString title = layoutElementId(elements.at(0).toObject());
    const QString table = layoutElementId(elements.at(2).toObject());
    QVERIFY2(isNewElementId(title), qPrintable(title));
    QVERIFY2(isNewElementId(table), qPrintable(table));
    QVERIFY(title != table);
    QCOMPARE(layoutElementId(elements.at(1).toObject()), QStringLiteral("el_vp"));
    QCOMPARE(elements.at(0).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("titulo"));

    const QJsonArray allIds{title, QStringLiteral("el_vp"), table};
    const QJsonObject variants = d.value(QStringLiteral("layout_lot_variants")).toObject();
    QCOMPARE(variants.keys(), (QStringList{"UUID:u-0", "UUID:u-1", "UUID:u-2"}));
    const QJsonObject expected{{"UUID:u-0", QJsonObject{{"hidden_element_ids", QJsonArray{"el_vp"}},
                                                        {"base_element_ids", allIds}}},
                               {"UUID:u-1", QJsonObject{{"base_element_ids", QJsonArray{"el_vp"}}}},
                               {"UUID:u-2", QJsonObject{{"base_element_ids", allIds}}}};
    QVERIFY2(variants == expected, dump(variants).constData());
    QCOMPARE(d.value(QStringLiteral("layout_lot_variants_enabled_refs")).toArray(),
             QJsonArray{"UUID:u-2"});
    QCOMPARE(d.value(QStringLiteral("layout_lot_variants_schema")).toInt(), 3);
    QCOMPARE(d.value(QStringLiteral("paper_size")).toString(), QStringLiteral("A3"));

    // A second save and open keeps every id and cut as it is.
    QVERIFY(back.saveToJson(path));
    Project again;
    QVERIFY(again.loadFromJson(path));
    QCOMPARE(again.layout_designs.at(0).data, d);
}

QTEST_GUILESS_MAIN(TestLayoutVariantKeys)
#include "tst_layoutvariantkeys.moc"
