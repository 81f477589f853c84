#include "cad/edit/entitykinds.h"

#include <QtTest>

using namespace Corva;

class TestEntityKinds : public QObject
{
    Q_OBJECT
private slots:
    void numberings_data();
    void numberings();
    void roundTrips();
    void outOfRangeNumbersAreRefused_data();
    void outOfRangeNumbersAreRefused();
};

void TestEntityKinds::numberings_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("copySource");
    QTest::addColumn<int>("overlap");
    QTest::addColumn<int>("match");
    // The numbers each command uses for the same kind.
    QTest::newRow("lot") << int(EntityKind::Lot) << 0 << 1 << 0;
    QTest::newRow("baseGeometry") << int(EntityKind::BaseGeometry) << 3 << 0 << 1;
    QTest::newRow("polyline") << int(EntityKind::Polyline) << 2 << 2 << 2;
    QTest::newRow("surveyPoint") << int(EntityKind::SurveyPoint) << 1 << 5 << 5;
    QTest::newRow("text") << int(EntityKind::Text) << 4 << 3 << 3;
    QTest::newRow("dimension") << int(EntityKind::Dimension) << 5 << 4 << 4;
    QTest::newRow("callout") << int(EntityKind::SupportPointCallout) << 6 << 6 << 6;
}

void TestEntityKinds::numberings()
{
    QFETCH(int, kind);
    QFETCH(int, copySource);
    QFETCH(int, overlap);
    QFETCH(int, match);
    const EntityKind k = EntityKind(kind);
    QCOMPARE(int(toCopySourceKind(k)), copySource);
    QCOMPARE(int(toOverlapCandidateKind(k)), overlap);
    QCOMPARE(int(toMatchModelKind(k)), match);
    QCOMPARE(toEntityKind(CopySourceKind(copySource)), k);
    QCOMPARE(toEntityKind(OverlapCandidateKind(overlap)), k);
    QCOMPARE(toEntityKind(MatchModelKind(match)), k);
}

void TestEntityKinds::roundTrips()
{
    for (int n = 0; n < kEntityKindCount; ++n) {
        QCOMPARE(int(toCopySourceKind(toEntityKind(CopySourceKind(n)))), n);
        QCOMPARE(int(toOverlapCandidateKind(toEntityKind(OverlapCandidateKind(n)))), n);
        QCOMPARE(int(toMatchModelKind(toEntityKind(MatchModelKind(n)))), n);
        // Lot is 0 in transform and match order, 1 among overlap candidates.
        QCOMPARE(int(toMatchModelKind(toEntityKind(*overlapCandidateKindFromInt(n)))),
                 int(toMatchModelKind(toEntityKind(OverlapCandidateKind(n)))));
    }
}

void TestEntityKinds::outOfRangeNumbersAreRefused_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("negative") << -1 << false;
    QTest::newRow("first") << 0 << true;
    QTest::newRow("last") << 6 << true;
    QTest::newRow("past") << 7 << false;
}

void TestEntityKinds::outOfRangeNumbersAreRefused()
{
    QFETCH(int, value);
    QFETCH(bool, valid);
    QCOMPARE(entityKindFromInt(value).has_value(), valid);
    QCOMPARE(copySourceKindFromInt(value).has_value(), valid);
    QCOMPARE(overlapCandidateKindFromInt(value).has_value(), valid);
    QCOMPARE(matchModelKindFromInt(value).has_value(), valid);
}

QTEST_GUILESS_MAIN(TestEntityKinds)
#include "tst_entitykinds.moc"
