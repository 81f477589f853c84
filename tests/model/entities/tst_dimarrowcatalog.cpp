#include "model/entities/dimension/dimarrowkind.h"

#include <QSet>
#include <QtTest>

using Corva::DimArrowKind;

class TestDimArrowCatalog : public QObject
{
    Q_OBJECT
private slots:
    void catalogueIsCompleteAndUnique();
    void rows_data();
    void rows();
};

void TestDimArrowCatalog::catalogueIsCompleteAndUnique()
{
    const auto& catalog = Corva::dimArrowCatalog();
    QCOMPARE(catalog.size(), 20);
    QSet<QString> tokens, blocks, spanish, english;
    for (int i = 0; i < catalog.size(); ++i) {
        const auto& e = catalog.at(i);
        QCOMPARE(int(e.kind), i);
        QVERIFY(!e.token.isEmpty() && !e.labelEs.isEmpty() && !e.labelEn.isEmpty());
        tokens.insert(e.token);
        blocks.insert(e.dxfBlock);
        spanish.insert(e.labelEs);
        english.insert(e.labelEn);
    }
    // Every name identifies one kind: parsers search the catalogue by any of them.
    QCOMPARE(tokens.size(), 20);
    QCOMPARE(blocks.size(), 20);
    QCOMPARE(spanish.size(), 20);
    QCOMPARE(english.size(), 20);
}

void TestDimArrowCatalog::rows_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("es");
    QTest::addColumn<QString>("en");
    QTest::newRow("closed filled has no block") << 0 << "closed_filled"
                                                << ""
                                                << "Cerrada rellena"
                                                << "Closed filled";
    QTest::newRow("default oblique tick") << 5 << "oblique"
                                          << "OBLIQUE"
                                          << "Oblicua"
                                          << "Oblique";
    QTest::newRow("second origin indicator") << 8 << "origin_indicator_2"
                                             << "ORIGIN2"
                                             << "Indicador de origen 2"
                                             << "Origin indicator2";
    QTest::newRow("right angle block is OPEN90")
        << 9 << "right_angle"
        << "OPEN90" << QString::fromUtf8("Ángulo recto") << "Right angle";
    QTest::newRow("small blank dot block is SMALL")
        << 13 << "dot_small_blank"
        << "SMALL" << QString::fromUtf8("Punto pequeño vacío") << "Dot small blank";
    QTest::newRow("none last") << 19 << "none"
                               << "NONE"
                               << "Ninguna"
                               << "None";
}

void TestDimArrowCatalog::rows()
{
    QFETCH(int, kind);
    QFETCH(QString, token);
    QFETCH(QString, block);
    QFETCH(QString, es);
    QFETCH(QString, en);
    const auto& e = Corva::dimArrowCatalog().at(kind);
    QCOMPARE(e.token, token);
    QCOMPARE(e.dxfBlock, block);
    QCOMPARE(e.labelEs, es);
    QCOMPARE(e.labelEn, en);
}

QTEST_GUILESS_MAIN(TestDimArrowCatalog)
#include "tst_dimarrowcatalog.moc"
