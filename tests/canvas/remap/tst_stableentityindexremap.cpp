#include "canvas/stableentityindexremap.h"

#include <QTest>

using Corva::stableEntityIndexRemap;

class TestStableEntityIndexRemap : public QObject
{
    Q_OBJECT

private slots:
    void remap_data()
    {
        QTest::addColumn<QStringList>("oldKeys");
        QTest::addColumn<QStringList>("newKeys");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("rotated") << QStringList{"a", "b", "c"} << QStringList{"c", "a", "b"}
                                 << QList<int>{1, 2, 0};
        QTest::newRow("emptyKeysInPrefix") << QStringList{"", "", "x"} << QStringList{"", "", "y", "x"}
                                           << QList<int>{0, 1, 3};
        QTest::newRow("repeatedKeysKeepPrefix") << QStringList{"a", "a"} << QStringList{"a", "a"}
                                                << QList<int>{0, 1};
        QTest::newRow("emptyKeyInSuffix") << QStringList{"a", "", "b"} << QStringList{"a", "z", "", "b"}
                                          << QList<int>{0, 2, 3};
        QTest::newRow("removedFromMiddle") << QStringList{"a", "b", "c", "d"} << QStringList{"a", "c", "d"}
                                           << QList<int>{0, -1, 1, 2};
        QTest::newRow("allRemoved") << QStringList{"a", "b"} << QStringList{} << QList<int>{-1, -1};
        QTest::newRow("noOldKeys") << QStringList{} << QStringList{"a"} << QList<int>{};
        QTest::newRow("emptyKeysOutsideHeadAndTail") << QStringList{"a", "", "b"} << QStringList{"b", "", "a"}
                                                     << QList<int>{2, -1, 0};
    }
    void remap()
    {
        QFETCH(QStringList, oldKeys);
        QFETCH(QStringList, newKeys);
        QFETCH(QList<int>, expected);
        QCOMPARE(stableEntityIndexRemap(oldKeys, newKeys), expected);
    }
};

QTEST_GUILESS_MAIN(TestStableEntityIndexRemap)
#include "tst_stableentityindexremap.moc"
