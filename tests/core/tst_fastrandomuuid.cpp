#include "core/fastrandomuuid.h"
#include "core/vertex.h"

#include <QSet>
#include <QThread>
#include <QtTest>

class TestFastRandomUuid : public QObject
{
    Q_OBJECT
private slots:
    void xoshiroSequenceMatchesReference();
    void bitsBecomeVersion4Variant10();
    void everyUuidIsVersion4();
    void threadsDrawIndependentSequences();
    void vertexTakesFreshIdentityButCopiesKeepIt();
};

void TestFastRandomUuid::xoshiroSequenceMatchesReference()
{
    // Reference outputs of xoshiro256** seeded with 1, 2, 3, 4.
    Corva::detail::FastUuidState st;
    st.s0 = 1;
    st.s1 = 2;
    st.s2 = 3;
    st.s3 = 4;
    QCOMPARE(st.next(), std::uint64_t(11520));
    QCOMPARE(st.next(), std::uint64_t(0));
    QCOMPARE(st.next(), std::uint64_t(1509978240));
    QCOMPARE(st.next(), std::uint64_t(1215971899390074240ULL));
}

void TestFastRandomUuid::bitsBecomeVersion4Variant10()
{
    const QUuid id =
        Corva::detail::uuidFromRandomBits(0x0123456789abcdefULL, 0xfedcba9876543210ULL);
    QCOMPARE(id.toString(QUuid::WithoutBraces),
             QStringLiteral("01234567-89ab-4def-bedc-ba9876543210"));
    QCOMPARE(id.version(), QUuid::Random);
    QCOMPARE(id.variant(), QUuid::DCE);
}

void TestFastRandomUuid::everyUuidIsVersion4()
{
    QSet<QUuid> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString text = Corva::fastRandomUuid().toString(QUuid::WithoutBraces);
        QCOMPARE(text.size(), 36);
        QCOMPARE(text.at(14), QLatin1Char('4'));
        QVERIFY2(QStringLiteral("89ab").contains(text.at(19)), qPrintable(text));
        seen.insert(QUuid::fromString(text));
    }
    QCOMPARE(seen.size(), 2000);
}

void TestFastRandomUuid::threadsDrawIndependentSequences()
{
    constexpr int perThread = 5000;
    QList<QUuid> a, b;
    QThread* ta = QThread::create([&] {
        for (int i = 0; i < perThread; ++i)
            a.append(Corva::fastRandomUuid());
    });
    QThread* tb = QThread::create([&] {
        for (int i = 0; i < perThread; ++i)
            b.append(Corva::fastRandomUuid());
    });
    ta->start();
    tb->start();
    QVERIFY(ta->wait(60000));
    QVERIFY(tb->wait(60000));
    delete ta;
    delete tb;
    QSet<QUuid> all(a.begin(), a.end());
    all.unite(QSet<QUuid>(b.begin(), b.end()));
    QCOMPARE(all.size(), 2 * perThread);
}

void TestFastRandomUuid::vertexTakesFreshIdentityButCopiesKeepIt()
{
    Corva::Vertex v1;
    Corva::Vertex v2;
    QVERIFY(!v1.qa_vertex_id.isNull());
    QVERIFY(v1.qa_vertex_id != v2.qa_vertex_id);
    const Corva::Vertex copy = v1;
    QCOMPARE(copy.qa_vertex_id, v1.qa_vertex_id);
}

QTEST_GUILESS_MAIN(TestFastRandomUuid)
#include "tst_fastrandomuuid.moc"
