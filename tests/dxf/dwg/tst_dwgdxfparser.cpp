#include "dxf/dwg/dwgdxfparser.h"

#include <QtTest>

using namespace Corva;

namespace {

std::string entities(const std::string& body)
{
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

} // namespace

class TestDwgDxfParser : public QObject
{
    Q_OBJECT

private slots:
    void polylineCountsNeverSizeTheList_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("expected");
        QTest::newRow("forged two million") << QStringLiteral("2000000") << 2 << 2;
        QTest::newRow("absurd") << QStringLiteral("99999999999") << 2 << 2;
        QTest::newRow("fewer declared") << QStringLiteral("3") << 4 << 3;
        QTest::newRow("honest") << QStringLiteral("4") << 4 << 4;
    }
    void polylineCountsNeverSizeTheList()
    {
        QFETCH(QString, count);
        QFETCH(int, given);
        QFETCH(int, expected);
        std::string body = "0\nLWPOLYLINE\n8\nL\n90\n" + count.toStdString() + "\n";
        for (int i = 0; i < given; ++i)
            body += "10\n" + std::to_string(i + 1) + "\n20\n" + std::to_string(2 * i) + "\n";
        const DxfParseResult r = DxfParser::parseText(entities(body));
        QCOMPARE(r.lwPolylines.size(), size_t(1));
        QCOMPARE(r.lwPolylines[0].vertices.size(), size_t(expected));
        QVERIFY(r.lwPolylines[0].vertices.capacity() < 1000);
        QCOMPARE(r.lwPolylines[0].vertices[1].y, 2.0);
    }

    void hatchPathsAndSeedPoints()
    {
        const std::string body = "0\nHATCH\n8\nL\n2\nSOLID\n70\n1\n91\n500000\n92\n2\n72\n0\n73\n1\n93\n99999999\n"
                                 "10\n0\n20\n0\n10\n4\n20\n0\n10\n4\n20\n3\n97\n0\n75\n0\n76\n1\n98\n1\n10\n2\n20\n1\n";
        const DxfParseResult r = DxfParser::parseText(entities(body));
        QCOMPARE(r.hatches.size(), size_t(1));
        QCOMPARE(r.hatches[0].paths.size(), size_t(1));
        QCOMPARE(r.hatches[0].paths[0].vertices.size(), size_t(3)); // the seed point is not a vertex
        QVERIFY(r.hatches[0].paths[0].closed);
    }

    void entitiesAreTestedBeforeTheyAreKept()
    {
        const std::string body = "0\nLINE\n10\n0\n20\n0\n11\n0\n21\n0\n"                 // zero length
                                 "0\nLINE\n10\n0\n20\n0\n11\n2e8\n21\n0\n"               // too far
                                 "0\nLINE\n10\n-1e8\n20\n0\n11\n1e8\n21\n0\n"            // at the limit
                                 "0\nCIRCLE\n10\n1\n20\n1\n40\n0\n"                      // no radius
                                 "0\nTEXT\n10\n1\n20\n1\n40\n2\n1\n...\n"                // only punctuation
                                 "0\nTEXT\n10\n1\n20\n1\n40\n2\n1\n{\n"                  // a brace is text
                                 "0\nMTEXT\n10\n1\n20\n1\n40\n2\n3\nAB\n1\nCD\n"
                                 "0\nPOINT\n67\n1\n10\n1\n20\n1\n";                      // paper space
        const DxfParseResult r = DxfParser::parseText(entities(body));
        QCOMPARE(r.lines.size(), size_t(1));
        QVERIFY(r.circles.empty());
        QCOMPARE(r.texts.size(), size_t(1));
        QCOMPARE(r.texts[0].alignment.x, 1.0); // no group 11: the insertion point
        QCOMPARE(r.mtexts.size(), size_t(1));
        QCOMPARE(QByteArray::fromStdString(r.mtexts[0].contents), QByteArray("ABCD"));
        QVERIFY(r.points.empty());
    }

    void layersAndStyles()
    {
        const std::string text = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
                                 "0\nLAYER\n2\nA\n62\n5\n70\n1\n6\n\n"
                                 "0\nLAYER\n2\nB\n62\n0\n70\n1\n"
                                 "0\nSTYLE\n2\nRomans\n3\nromans.shx\n1000\nArial\n1071\n50331648\n"
                                 "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
        const DxfParseResult r = DxfParser::parseText(text);
        QCOMPARE(r.layers.at("A").colorIndex, -5);
        QCOMPARE(QByteArray::fromStdString(r.layers.at("A").linetype), QByteArray("Continuous"));
        QCOMPARE(r.layers.at("B").colorIndex, -7);
        QCOMPARE(r.textStyles.size(), size_t(1));
        QCOMPARE(QByteArray::fromStdString(r.textStyles[0].fontFile), QByteArray("Arial"));
    }

    void fieldConverters()
    {
        QCOMPARE(dxfFieldToInt("12"), 12);
        QCOMPARE(dxfFieldToInt("3000000000"), 0);
        QCOMPARE(dxfFieldToInt("x"), 0);
        QCOMPARE(dxfFieldToCount("-4"), 0);
        QCOMPARE(dxfFieldToCount("5000000"), 2000000);
        QCOMPARE(dxfFieldToUInt("-1"), 0u);
        QCOMPARE(dxfFieldToDouble("1.5e3"), 1500.0);
        QCOMPARE(dxfFieldToDouble("abc"), 0.0);
        QVERIFY(!dxfTextContentUsable(std::string(8193, 'a')));
        QVERIFY(dxfTextContentUsable(" "));
    }
};

QTEST_GUILESS_MAIN(TestDwgDxfParser)
#include "tst_dwgdxfparser.moc"
