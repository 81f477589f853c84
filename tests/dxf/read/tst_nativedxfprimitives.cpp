#include "dxf/read/nativedxfprimitives.h"
#include "dxf/read/nativedxfreader.h"
#include "model/entities/surveypoint.h"

#include <QTextStream>
#include <QtTest>

#include <limits>

using namespace Corva;

class TestNativeDxfPrimitives : public QObject
{
    Q_OBJECT

private slots:
    void surveyPointLabels_data()
    {
        QTest::addColumn<QString>("labelType");
        QTest::addColumn<QString>("expected");
        QTest::newRow("column") << "csv:Cota" << "102.35";
        QTest::newRow("column, any case of the prefix") << "CSV:Cota" << "102.35";
        QTest::newRow("column name is exact") << "csv:cota" << "Lindero norte";
        QTest::newRow("missing column falls back to the description") << "csv:Zona" << "Lindero norte";
        QTest::newRow("name") << "nombre" << "P12";
    }
    void surveyPointLabels()
    {
        QFETCH(QString, labelType);
        QFETCH(QString, expected);
        SurveyPoint p;
        p.nombre = QStringLiteral("P12");
        p.descripcion = QStringLiteral("Lindero norte");
        p.extra.insert(QStringLiteral("Cota"), QStringLiteral("102.35"));
        QCOMPARE(surveyPointLabelText(p, labelType), expected);
    }

    void columnAccessorOutlivesThePoint()
    {
        std::function<QString(const QString&)> column;
        {
            SurveyPoint p;
            p.extra.insert(QStringLiteral("Cota"), QStringLiteral("7.5"));
            column = surveyPointColumnAccessor(p);
        }
        QCOMPARE(column(QStringLiteral("Cota")), QStringLiteral("7.5"));
        QCOMPARE(column(QStringLiteral("Zona")), QString());
    }

    void layerNames_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "Lotes" << "Lotes";
        QTest::newRow("empty") << "   " << "0";
        QTest::newRow("dollar zero") << "A$0$B" << "A_B";
        QTest::newRow("forbidden") << " a<b>c/d\\e\"f:g;h?i*j|k=l,m`n\r\no " << "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o";
        QTest::newRow("runs") << "a___b" << "a_b";
        QTest::newRow("only underscores") << "  ::  " << "_";
    }
    void layerNames()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(nativeDxfLayerName(in), out);
    }

    void numbersAndHeader()
    {
        QString text;
        QTextStream s(&text);
        writeNativeDxfEntityHeader(s, "POINT", "Pts", QColor(1, 2, 3));
        QVERIFY(writeNativeDxfPair(s, 10, 2.0));
        QVERIFY(writeNativeDxfPair(s, 20, 0.5));
        QVERIFY(writeNativeDxfPair(s, 30, 1e-7));
        QVERIFY(writeNativeDxfPair(s, 40, 8612345.123456789));
        QVERIFY(!writeNativeDxfPair(s, 41, std::numeric_limits<double>::quiet_NaN()));
        s.flush();
        QCOMPARE(text, QStringLiteral("0\nPOINT\n8\nPts\n420\n66051\n10\n2\n20\n0.5\n30\n"
                                      "0.0000001\n40\n8612345.12345679\n"));
        QCOMPARE(QStringLiteral("8612345.12345679").toDouble(), 8612345.123456789);
    }

    void solidFanReadsBack()
    {
        QString text;
        QTextStream s(&text);
        writeNativeDxfSolidFan(s, {0, 0}, {{1, 0}, {0, 1}}, "L", QColor());
        s.flush();
        QVERIFY(text.isEmpty());
        writeNativeDxfSolidFan(s, {0, 0}, {{1, 0}, {0, 1}, {-1, 0}}, "L", QColor());
        s.flush();
        const QString dxf = QStringLiteral("0\nSECTION\n2\nENTITIES\n") + text
            + QStringLiteral("0\nENDSEC\n0\nEOF\n");
        const QList<NativeDxfReader::GroupPair> pairs = NativeDxfReader::tokenize(dxf);
        int solids = 0;
        for (const auto& p : pairs)
            solids += p.code == 0 && p.value == QLatin1String("SOLID");
        QCOMPARE(solids, 3);
        QVERIFY(!text.contains(QLatin1String("420")));
    }
};

QTEST_GUILESS_MAIN(TestNativeDxfPrimitives)
#include "tst_nativedxfprimitives.moc"
