#include "model/layout/lotreferencejson.h"

#include <QJsonDocument>
#include <QTest>

using namespace Corva;

namespace {

QJsonValue json(const char* text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError) {
        qFatal("bad fixture JSON: %s", text);
    }
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

QByteArray dump(const QJsonValue& v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// The maps the lot-list operations build, by name.
LotIndexMap mapByName(const QString& name)
{
    if (name == QLatin1String("identity")) {
        return [](int i) { return i; };
    }
    if (name.startsWith(QLatin1String("remove"))) {
        const int k = name.mid(6).toInt();
        return [k](int i) { return i < 0 ? i : (i == k ? -1 : (i > k ? i - 1 : i)); };
    }
    if (name.startsWith(QLatin1String("insert"))) {
        const int k = name.mid(6).toInt();
        return [k](int i) { return i < 0 ? i : (i >= k ? i + 1 : i); };
    }
    qFatal("unknown map");
    return {};
}

QSet<int> setOf(const QList<int>& list)
{
    return QSet<int>(list.begin(), list.end());
}

} // namespace

class TstLotReferenceJson : public QObject
{
    Q_OBJECT

private slots:
    void keyPredicates_data();
    void keyPredicates();
    void remapObject_data();
    void remapObject();
    void positionalRef_data();
    void positionalRef();
    void remapByTable_data();
    void remapByTable();
    void uuidOrders_data();
    void uuidOrders();
    void merge_data();
    void merge();
    void arrayItemIdentity_data();
    void arrayItemIdentity();
    void restoredOnlyMembers();
    void migrationPairs();
    void variantPruner_data();
    void variantPruner();
};

void TstLotReferenceJson::keyPredicates_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("indexKey");
    QTest::addColumn<bool>("indexArrayKey");
    QTest::addColumn<bool>("lotKeyed");

    QTest::newRow("lot_index") << "lot_index" << true << false << false;
    QTest::newRow("current_lot_context") << "current_lot_context" << true << false << false;
    QTest::newRow("export_active_lot_index") << "export_active_lot_index" << true << false << false;
    QTest::newRow("caseMatters") << "Lot_Index" << false << false << false;
    QTest::newRow("selected_lot_indices") << "selected_lot_indices" << false << true << false;
    QTest::newRow("lotes_sin_etiquetas") << "lotes_sin_etiquetas" << false << true << false;
    QTest::newRow("dxf_viewport_keys_by_lot")
        << "dxf_viewport_keys_by_lot" << false << false << true;
    QTest::newRow("drivers") << "drivers" << false << false << true;
    QTest::newRow("blankPadded") << " lot_index" << false << false << false;
    QTest::newRow("empty") << "" << false << false << false;
}

void TstLotReferenceJson::keyPredicates()
{
    QFETCH(QString, key);
    QFETCH(bool, indexKey);
    QFETCH(bool, indexArrayKey);
    QFETCH(bool, lotKeyed);
    QCOMPARE(isLayoutLotIndexKey(key), indexKey);
    QCOMPARE(isLayoutLotIndexArrayKey(key), indexArrayKey);
    QCOMPARE(isLayoutLotKeyedObjectKey(key), lotKeyed);
}

void TstLotReferenceJson::remapObject_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("wouldChange");

    QTest::newRow("removeLot2")
        << R"({"lot_index":2,"selected_lot_indices":[1,2,3],"custom_lot_names":{"2":"A","3":"B"}})"
        << "remove2"
        << R"({"lot_index":-1,"selected_lot_indices":[1,2],"custom_lot_names":{"2":"B"}})" << true;
    QTest::newRow("indexHoldingStringUntouched") << R"({"lot_index":"2"})"
                                                 << "remove2"
                                                 << R"({"lot_index":"2"})" << false;
    QTest::newRow("fractionalNumbers") << R"({"lot_index":2.5,"selected_lot_indices":[2.5,1]})"
                                       << "remove2"
                                       << R"({"lot_index":-1,"selected_lot_indices":[1]})" << true;
    QTest::newRow("nonIntegerMemberOfLotKeyedKept")
        << R"({"custom_lot_names":{"x":"A","3":"B"}})"
        << "remove2"
        << R"({"custom_lot_names":{"x":"A","2":"B"}})" << true;
    QTest::newRow("nestedInsideDriversUsesMemberKey")
        << R"({"drivers":{"3":{"lot_index":3,"selected_lot_indices":[4,2]},"default":{"lot_index":4}}})"
        << "remove2"
        << R"({"drivers":{"2":{"lot_index":2,"selected_lot_indices":[3]},"default":{"lot_index":3}}})"
        << true;
    QTest::newRow("zeroPaddedKeyRenamedUnderIdentity") << R"({"applied_scales":{"07":500}})"
                                                       << "identity"
                                                       << R"({"applied_scales":{"7":500}})" << true;
    QTest::newRow("identityChangesNothing")
        << R"({"lot_index":3,"excluded_lots":[0,1],"lote_lock_states":{"1":true}})"
        << "identity"
        << R"({"lot_index":3,"excluded_lots":[0,1],"lote_lock_states":{"1":true}})" << false;
    QTest::newRow("arrayOfPagesWalked")
        << R"({"pages":[{"lot_index":3,"elements":[{"matrix_lot_index":0}]}]})"
        << "insert0"
        << R"({"pages":[{"lot_index":4,"elements":[{"matrix_lot_index":1}]}]})" << true;
    QTest::newRow("textReferencesInsideDesignIgnored")
        << R"({"auto_target_lot_ref":"OBJ:3","lot":"3"})"
        << "insert0"
        << R"({"auto_target_lot_ref":"OBJ:3","lot":"3"})" << false;
    QTest::newRow("negativeIndexPassesThrough")
        << R"({"active_lot_index":-1,"selected_lot_indices":[-1,0]})"
        << "remove0"
        << R"({"active_lot_index":-1,"selected_lot_indices":[]})" << true;
    QTest::newRow("nonNumberItemsOfIndexArrayKept")
        << R"({"excluded_lotes":["a",{"lot_index":1},3]})"
        << "remove1"
        << R"({"excluded_lotes":["a",{"lot_index":-1},2]})" << true;
    QTest::newRow("lotKeyedOnlyUnderItsKey") << R"({"other":{"3":"x"}})"
                                             << "remove2"
                                             << R"({"other":{"3":"x"}})" << false;
    QTest::newRow("removedLotKeyDropsItsValueUnvisited")
        << R"({"dxf_viewport_keys_by_lot":{"2":{"lot_index":9},"5":"k"}})"
        << "remove2"
        << R"({"dxf_viewport_keys_by_lot":{"4":"k"}})" << true;
}

void TstLotReferenceJson::remapObject()
{
    QFETCH(QString, input);
    QFETCH(QString, map);
    QFETCH(QString, expected);
    QFETCH(bool, wouldChange);

    const QJsonValue in = json(input.toUtf8().constData());
    const LotIndexMap f = mapByName(map);
    const QJsonObject out = remapLayoutLotReferenceObject(in.toObject(), f, QString());
    QCOMPARE(dump(out), dump(json(expected.toUtf8().constData())));
    QCOMPARE(layoutLotReferencesWouldChange(in, QString(), f), wouldChange);
    QCOMPARE(dump(remapLayoutLotReferences(in, QString(), f)), dump(out));
}

void TstLotReferenceJson::positionalRef_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("expected");

    QTest::newRow("objShifted") << "OBJ:0"
                                << "insert0"
                                << "OBJ:1";
    QTest::newRow("lowerCaseWithBlankNormalised") << "obj: 5"
                                                  << "identity"
                                                  << "OBJ:5";
    QTest::newRow("idxLowerCase") << " idx: 0 "
                                  << "insert0"
                                  << "IDX:1";
    QTest::newRow("indexPrefix") << "Index:3"
                                 << "remove1"
                                 << "INDEX:2";
    QTest::newRow("goneLotEmpty") << "OBJ:2"
                                  << "remove2"
                                  << "";
    QTest::newRow("handleUnchanged") << "H:2"
                                     << "remove2"
                                     << "H:2";
    QTest::newRow("uuidUnchangedUntrimmed") << " UUID:3 "
                                            << "insert0"
                                            << " UUID:3 ";
    QTest::newRow("leadingColon") << ":3"
                                  << "insert0"
                                  << ":3";
    QTest::newRow("nothingAfterColon") << "OBJ:"
                                       << "insert0"
                                       << "OBJ:";
    QTest::newRow("lettersAfterColon") << "OBJ:abc"
                                       << "insert0"
                                       << "OBJ:abc";
    QTest::newRow("noColon") << "OBJ3"
                             << "insert0"
                             << "OBJ3";
    QTest::newRow("freeText") << "Lote 3"
                              << "insert0"
                              << "Lote 3";
    QTest::newRow("empty") << ""
                           << "insert0"
                           << "";
}

void TstLotReferenceJson::positionalRef()
{
    QFETCH(QString, ref);
    QFETCH(QString, map);
    QFETCH(QString, expected);
    QCOMPARE(remapPositionalLotRef(ref, mapByName(map)), expected);
}

void TstLotReferenceJson::remapByTable_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QList<int>>("table");
    QTest::addColumn<QString>("expected");

    QTest::newRow("identityTable") << R"({"lot_index":1,"excluded_lots":[0,1]})" << QList<int>{0, 1}
                                   << R"({"lot_index":1,"excluded_lots":[0,1]})";
    QTest::newRow("swapAndBeyondTableGone")
        << R"({"lot_index":5,"selected_lot_indices":[0,1,5],"custom_lot_names":{"0":"a","1":"b","5":"c"}})"
        << QList<int>{1, 0}
        << R"({"lot_index":-1,"selected_lot_indices":[1,0],"custom_lot_names":{"1":"a","0":"b"}})";
    QTest::newRow("tableEntryGone")
        << R"({"lot_index":1})" << QList<int>{0, -1} << R"({"lot_index":-1})";
}

void TstLotReferenceJson::remapByTable()
{
    QFETCH(QString, input);
    QFETCH(QList<int>, table);
    QFETCH(QString, expected);
    const QJsonValue out = remapLayoutLotIndexReferences(json(input.toUtf8().constData()), table);
    QCOMPARE(dump(out), dump(json(expected.toUtf8().constData())));
}

void TstLotReferenceJson::uuidOrders_data()
{
    QTest::addColumn<QStringList>("oldOrder");
    QTest::addColumn<QStringList>("newOrder");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("duplicatesAndEmpty")
        << QStringList{"A", "b", "b", ""} << QStringList{"B", "a"} << QList<int>{1, -1, -1, -1};
    QTest::newRow("trimmedCaseFolded")
        << QStringList{" X ", "y"} << QStringList{"Y", "x"} << QList<int>{1, 0};
    QTest::newRow("duplicateInNewList")
        << QStringList{"a", "b"} << QStringList{"a", "a", "b"} << QList<int>{-1, 2};
    QTest::newRow("absentFromNew") << QStringList{"a"} << QStringList{} << QList<int>{-1};
}

void TstLotReferenceJson::uuidOrders()
{
    QFETCH(QStringList, oldOrder);
    QFETCH(QStringList, newOrder);
    QFETCH(QList<int>, expected);
    QCOMPARE(lotIndexRemapForUuidOrders(oldOrder, newOrder), expected);
}

void TstLotReferenceJson::merge_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("restored");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QString>("expected");

    QTest::newRow("emptySetKeepsCurrent")
        << R"({"lot_index":-1})"
        << R"({"lot_index":4})" << QList<int>{-3} << R"({"lot_index":-1})";
    QTest::newRow("goneIndexTakesRestored")
        << R"({"lot_index":-1})"
        << R"({"lot_index":4})" << QList<int>{4} << R"({"lot_index":4})";
    QTest::newRow("restoredNotInSet")
        << R"({"lot_index":-1})"
        << R"({"lot_index":4})" << QList<int>{3} << R"({"lot_index":-1})";
    QTest::newRow("liveIndexNeverOverwritten")
        << R"({"lot_index":1})"
        << R"({"lot_index":4})" << QList<int>{4} << R"({"lot_index":1})";
    QTest::newRow("nonNumberLiveCountsAsGone")
        << R"({"lot_index":"x"})"
        << R"({"lot_index":4})" << QList<int>{4} << R"({"lot_index":4})";
    QTest::newRow("indexArrayNoDuplicates")
        << R"({"excluded_lots":[0]})"
        << R"({"excluded_lots":[0,4,4,5]})" << QList<int>{4} << R"({"excluded_lots":[0,4]})";
    QTest::newRow("indexArrayAppendsOnlyRestored")
        << R"({"selected_lot_indices":[4,1]})"
        << R"({"selected_lot_indices":[1,2,7]})" << QList<int>{2, 9}
        << R"({"selected_lot_indices":[4,1,2]})";
    QTest::newRow("membersOnlyInRestored")
        << R"({"other":1})"
        << R"({"lot_index":2,"excluded_lots":[1,2],"custom_lot_names":{"2":"A","3":"B"},"lotes_sin_etiquetas":[3],"drivers":{"3":1},"name":"x","matrix_lot_index":3})"
        << QList<int>{2}
        << R"({"other":1,"lot_index":2,"excluded_lots":[2],"custom_lot_names":{"2":"A"}})";
    QTest::newRow("lotKeyedAddsRestoredMembersAndMergesNested")
        << R"({"drivers":{"1":{"lot_index":-1},"2":"live"}})"
        << R"({"drivers":{"1":{"lot_index":5},"2":"old","5":"back","6":"no"}})" << QList<int>{5}
        << R"({"drivers":{"1":{"lot_index":5},"2":"live","5":"back"}})";
    QTest::newRow("elementsPairedByIdentity")
        << R"({"elements":[{"element_id":"a","lot_index":-1},{"element_id":"b","lot_index":-1}]})"
        << R"({"elements":[{"element_id":"b","lot_index":3},{"element_id":"a","lot_index":2}]})"
        << QList<int>{2, 3}
        << R"({"elements":[{"element_id":"a","lot_index":2},{"element_id":"b","lot_index":3}]})";
    QTest::newRow("duplicateIdentityGivesNoPartner")
        << R"({"elements":[{"element_id":"a","lot_index":-1}]})"
        << R"({"elements":[{"element_id":"a","lot_index":2},{"element_id":"a","lot_index":3}]})"
        << QList<int>{2, 3} << R"({"elements":[{"element_id":"a","lot_index":-1}]})";
    QTest::newRow("positionalPairingWithoutIdentity")
        << R"({"pages":[{"lot_index":-1},[{"lot_index":-1}]]})"
        << R"({"pages":[{"lot_index":2},[{"lot_index":2}],{"lot_index":2}]})" << QList<int>{2}
        << R"({"pages":[{"lot_index":2},[{"lot_index":2}]]})";
    QTest::newRow("positionalPartnerWithIdentityRefused")
        << R"({"pages":[{"lot_index":-1}]})"
        << R"({"pages":[{"page_id":"p","lot_index":2}]})" << QList<int>{2}
        << R"({"pages":[{"lot_index":-1}]})";
    QTest::newRow("typeMismatchKeepsCurrent")
        << R"({"a":{"lot_index":-1}})"
        << R"({"a":[{"lot_index":2}]})" << QList<int>{2} << R"({"a":{"lot_index":-1}})";
}

void TstLotReferenceJson::merge()
{
    QFETCH(QString, current);
    QFETCH(QString, restored);
    QFETCH(QList<int>, indices);
    QFETCH(QString, expected);
    const QJsonValue out = mergeRestoredOnlyLotIndexReferences(
        json(current.toUtf8().constData()), json(restored.toUtf8().constData()), indices);
    QCOMPARE(dump(out), dump(json(expected.toUtf8().constData())));
}

void TstLotReferenceJson::arrayItemIdentity_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    QTest::newRow("elementId") << R"({"element_id":" e1 ","page_id":"p"})"
                               << "element_id:e1";
    QTest::newRow("blankElementFallsToPage") << R"({"element_id":"  ","page_id":"p2"})"
                                             << "page_id:p2";
    QTest::newRow("numberIdReadsEmpty") << R"({"element_id":5})"
                                        << "";
    QTest::newRow("none") << R"({"x":1})"
                          << "";
}

void TstLotReferenceJson::arrayItemIdentity()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    QCOMPARE(stableJsonArrayItemIdentity(json(item.toUtf8().constData()).toObject()), expected);
}

void TstLotReferenceJson::restoredOnlyMembers()
{
    const QJsonObject lockStates = json(R"({"1":true,"5":false,"x":true})").toObject();
    QCOMPARE(dump(restoredOnlyLotReferenceObject(lockStates, setOf({5}))),
             QByteArray(R"({"5":false})"));
    QVERIFY(restoredOnlyLotReferenceObject(lockStates, setOf({7})).isEmpty());
}

void TstLotReferenceJson::migrationPairs()
{
    QList<QString> from;
    QList<QString> to;
    appendLotReferenceMigrationPair(QStringLiteral(" H:1A "), QStringLiteral(" lot-a "), from, to);
    appendLotReferenceMigrationPair(QStringLiteral("ID:"), QString(), from, to);
    appendLotReferenceMigrationPair(QStringLiteral("  "), QStringLiteral("lot-b"), from, to);
    QCOMPARE(from, QList<QString>{QStringLiteral("H:1A")});
    QCOMPARE(to, QList<QString>{QStringLiteral("lot-a")});
}

void TstLotReferenceJson::variantPruner_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<QString>("expected");
    QTest::newRow("keepsValidWithRepeats")
        << R"({"layout_lot_variants_enabled_refs":[" H:1 ","x","H:1",""]})"
        << R"({"layout_lot_variants_enabled_refs":["H:1","H:1"]})";
    QTest::newRow("allOrphanedRemovesMember")
        << R"({"layout_lot_variants_enabled_refs":["x",3],"k":1})"
        << R"({"k":1})";
    QTest::newRow("absentMemberUntouched") << R"({"k":1})"
                                           << R"({"k":1})";
}

void TstLotReferenceJson::variantPruner()
{
    QFETCH(QString, design);
    QFETCH(QString, expected);
    QJsonObject object = json(design.toUtf8().constData()).toObject();
    pruneLotVariantReferenceList(object, QStringLiteral("layout_lot_variants_enabled_refs"),
                                 QSet<QString>{QStringLiteral("H:1"), QStringLiteral("OBJ:0")});
    QCOMPARE(dump(object), dump(json(expected.toUtf8().constData())));
}

QTEST_APPLESS_MAIN(TstLotReferenceJson)
#include "tst_lotreferencejson.moc"
