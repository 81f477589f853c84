#include "model/layout/papercatalog.h"

#include <QtTest>

using namespace Corva;

class TestPaperCatalog : public QObject
{
    Q_OBJECT

private slots:
    void namesStartWithTheUsualPapers()
    {
        const QStringList n = Paper::names();
        QCOMPARE(n.mid(0, 5), (QStringList{"A0", "A1", "A2", "A3", "A4"}));
        QCOMPARE(n.at(5), QStringLiteral("Oficio mexicano (216 × 341 mm)"));
        QCOMPARE(n.at(8), QStringLiteral("Legal (215.9 × 355.6 mm)"));
        QCOMPARE(n.size(), Paper::catalog().size());
        QStringList unique = n;
        QCOMPARE(unique.removeDuplicates(), qsizetype(0));
        const QStringList rest = n.mid(9);
        QVERIFY(std::is_sorted(rest.begin(), rest.end()));
        QVERIFY(rest.contains(QStringLiteral("ISO full bleed B0")));
        QVERIFY(rest.contains(QStringLiteral("700mm")));
    }

    void sizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("longSide");
        QTest::addColumn<double>("shortSide");
        QTest::newRow("A3") << "A3" << 420.0 << 297.0;
        QTest::newRow("lower case, spaces") << "  a0 " << 1189.0 << 841.0;
        QTest::newRow("letter") << "Letter (215.9 × 279.4 mm)" << 279.4 << 215.9;
        QTest::newRow("custom") << "Plano [300.00 x 450.00 mm]" << 450.0 << 300.0;
        QTest::newRow("custom, times sign") << "Plano [450 × 300 mm]" << 450.0 << 300.0;
        QTest::newRow("custom too small") << "Plano [5 x 450 mm]" << -1.0 << -1.0;
        QTest::newRow("unknown") << "Folio" << -1.0 << -1.0;
    }
    void sizes()
    {
        QFETCH(QString, name);
        QFETCH(double, longSide);
        QFETCH(double, shortSide);
        const QPair<double, double> s = Paper::size(name);
        QCOMPARE(s.first, longSide);
        QCOMPARE(s.second, shortSide);
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("catalogue, any case") << " iso  expand a1 " << "ISO expand A1";
        QTest::newRow("custom gets the standard form") << "Plano [450 × 300 mm]" << "Plano [300.00 x 450.00 mm]";
        QTest::newRow("unknown is simplified") << "  Mi   papel " << "Mi papel";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, canonical);
        QCOMPARE(Paper::canonicalName(name), canonical);
    }

    void customNames()
    {
        QCOMPARE(Paper::customName(QStringLiteral("Papel DXF"), QSizeF(600, 400)),
                 QStringLiteral("Papel DXF [400.00 x 600.00 mm]"));
        QCOMPARE(Paper::customName(QStringLiteral(" [1 x 2 mm]"), QSizeF(100, 200)),
                 QStringLiteral("Personalizado [100.00 x 200.00 mm]"));
        QCOMPARE(Paper::customName(QStringLiteral("Hoja [a] b"), QSizeF(100, 200)),
                 QStringLiteral("Hoja (a) b [100.00 x 200.00 mm]"));
        const QString longBase(120, u'x');
        QCOMPARE(Paper::customName(longBase, QSizeF(100, 200)), QString(80, u'x') + QStringLiteral(" [100.00 x 200.00 mm]"));
    }

    void mediaNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("media");
        QTest::newRow("A3") << "A3" << QSizeF(420, 297) << "ISO_full_bleed_A3_(420.00_x_297.00_MM)";
        QTest::newRow("a3 lower case") << " a3 " << QSizeF(420, 297) << "ISO_full_bleed_A3_(420.00_x_297.00_MM)";
        QTest::newRow("ISO expand") << "ISO expand A1" << QSizeF(594, 841) << "ISO_expand_A1_(594.00_x_841.00_MM)";
        QTest::newRow("700mm") << "700mm" << QSizeF(700, 1000) << "700mm_(700.00_x_1000.00_MM)";
        QTest::newRow("carta") << "Carta (216 × 279 mm)" << QSizeF(216, 279) << "Carta (216 × 279 mm)";
        QTest::newRow("custom") << "Plano [300 x 450 mm]" << QSizeF(300, 450) << "Plano [300.00 x 450.00 mm]";
    }
    void mediaNames()
    {
        QFETCH(QString, name);
        QFETCH(QSizeF, size);
        QFETCH(QString, media);
        QCOMPARE(Paper::autoCadMediaName(name, size), media);
    }

    void stamps()
    {
        QJsonObject s{{"paper_size", " a4 "}};
        Paper::stampDimensions(s);
        QCOMPARE(s.value("paper_size").toString(), QStringLiteral("A4"));
        QCOMPARE(s.value("paper_schema").toInt(), 1);
        QCOMPARE(s.value("paper_width_mm").toDouble(), 210.0);
        QCOMPARE(s.value("paper_height_mm").toDouble(), 297.0);
        QJsonObject notText{{"paper_size", 3}};
        Paper::stampDimensions(notText);
        QCOMPARE(notText.value("paper_size").toString(), QStringLiteral("A3"));
        QCOMPARE(notText.value("paper_height_mm").toDouble(), 420.0);
    }
};

QTEST_APPLESS_MAIN(TestPaperCatalog)
#include "tst_papercatalog.moc"
