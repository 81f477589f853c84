#include "cad/text/cadfont.h"

#include <QHash>
#include <QSet>
#include <QTest>

using Corva::CadFont;

class TestCadFont : public QObject
{
    Q_OBJECT

private slots:
    void tagPacksBigEndian()
    {
        constexpr CadFont::Tag tag("CVtk");
        static_assert(tag.value() == 0x4356746Bu);
        QCOMPARE(tag.toString(), QStringLiteral("CVtk"));
        QCOMPARE(CadFont::Tag::fromValue(0x43567378u).toString(), QStringLiteral("CVsx"));
    }

    void marksSetReadAndRemove()
    {
        CadFont f(QFont(QStringLiteral("DejaVu Sans")));
        QVERIFY(!f.hasMarks());
        QVERIFY(!f.isFeatureSet("CVob"));
        QCOMPARE(f.featureValue("CVob"), 0u);
        f.setFeature("CVob", 0x80000000u + 15000u);
        f.setFeature("CVls", 0u); // a zero value is still a set mark
        QVERIFY(f.isFeatureSet("CVls"));
        QCOMPARE(f.featureValue("CVob"), 0x80000000u + 15000u);
        f.setFeature("CVob", 7u);
        QCOMPARE(f.featureValue("CVob"), 7u);
        f.unsetFeature("CVob");
        QVERIFY(!f.isFeatureSet("CVob"));
        QVERIFY(f.hasMarks());
        f.clearFeatures();
        QVERIFY(!f.hasMarks());
    }

    void equalityAndHashCoverFontAndMarks_data()
    {
        QTest::addColumn<bool>("sameFont");
        QTest::addColumn<bool>("sameMarks");
        QTest::newRow("identical") << true << true;
        QTest::newRow("markDiffers") << true << false;
        QTest::newRow("fontDiffers") << false << true;
    }

    void equalityAndHashCoverFontAndMarks()
    {
        QFETCH(bool, sameFont);
        QFETCH(bool, sameMarks);
        QFont base(QStringLiteral("Liberation Sans"));
        base.setPixelSize(40);
        CadFont a(base);
        a.setFeature("CVtk", 12000);
        QFont other = base;
        if (!sameFont)
            other.setPixelSize(41);
        CadFont b(other);
        b.setFeature("CVtk", sameMarks ? 12000u : 12001u);
        QCOMPARE(a == b, sameFont && sameMarks);
        QCOMPARE(a != b, !(sameFont && sameMarks));
        QCOMPARE(a.key() == b.key(), sameFont && sameMarks);
        if (sameFont && sameMarks)
            QCOMPARE(qHash(a, 7), qHash(b, 7));
        else
            QVERIFY(qHash(a, 7) != qHash(b, 7));
    }

    void markOrderDoesNotMatter()
    {
        CadFont a;
        a.setFeature("CVsx", 1);
        a.setFeature("CVtk", 2);
        CadFont b;
        b.setFeature("CVtk", 2);
        b.setFeature("CVsx", 1);
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(a.key(), b.key());
    }

    void worksAsCacheKey()
    {
        CadFont plain(QFont(QStringLiteral("DejaVu Sans")));
        CadFont marked = plain;
        marked.setFeature("CVsx", 3);
        QHash<CadFont, int> cache;
        cache.insert(plain, 1);
        cache.insert(marked, 2);
        QCOMPARE(cache.size(), 2);
        QCOMPARE(cache.value(plain), 1);
        QCOMPARE(cache.value(marked), 2);
        QSet<CadFont> set{plain, marked, marked};
        QCOMPARE(set.size(), 2);
    }

    void copiesKeepMarksAndAreIndependent()
    {
        CadFont a(QFont(QStringLiteral("DejaVu Sans")));
        a.setFeature("CVtk", 15000);
        const CadFont copy = a;
        CadFont assigned;
        assigned = a;
        QCOMPARE(copy.featureValue("CVtk"), 15000u);
        QCOMPARE(assigned.featureValue("CVtk"), 15000u);
        a.setFeature("CVtk", 9000);
        QCOMPARE(copy.featureValue("CVtk"), 15000u);
        CadFont moved = std::move(assigned);
        QCOMPARE(moved.featureValue("CVtk"), 15000u);
    }

    void familyChangeKeepsMarks()
    {
        CadFont f(QFont(QStringLiteral("DejaVu Sans")));
        f.setFeature("CVob", 0x80000000u + 10000u);
        f.setFeature("CVtk", 20000u);
        const CadFont::Marks before = f.marks();
        f.setFamily(QStringLiteral("Liberation Serif"));
        QCOMPARE(f.family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(f.marks(), before);
        f.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
        QCOMPARE(f.marks(), before);
        f.font().setPointSizeF(31.5);
        f.setFont(QFont(QStringLiteral("DejaVu Serif")));
        QCOMPARE(f.marks(), before);
    }
};

QTEST_GUILESS_MAIN(TestCadFont)
#include "tst_cadfont.moc"
