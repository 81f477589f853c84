#include "common/dxftestfile.h"
#include "dxf/read/nativedxfreader.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Corva;
using namespace Corva::NativeDxfReader;

namespace {

const DxfPairList kLine{{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}};

ReadResult read(const QString& text, ReadOptions o = {})
{
    o.sanitize = false;
    const QList<GroupPair> pairs = tokenize(text);
    return readDxfFromPairs(pairs, o);
}

DxfPairList withLayer(DxfPairList e, const QString& layer, const DxfPairList& extra = {})
{
    e.insert(1, {8, layer});
    for (const auto& p : extra)
        e.insert(2, p);
    return e;
}

// An ENTITIES section without the closing EOF, for files with sections after it.
QString entitiesOnly(const DxfPairList& body)
{
    DxfPairList all{{0, "SECTION"}, {2, "ENTITIES"}};
    all += body;
    all += DxfPairList{{0, "ENDSEC"}};
    return dxfText(all);
}

QString tables(const DxfPairList& body)
{
    DxfPairList t{{0, "SECTION"}, {2, "TABLES"}};
    t += body;
    t += DxfPairList{{0, "ENDSEC"}};
    return dxfText(t);
}

} // namespace

class TestDxfDriver : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void paperSpaceAndSwitches()
    {
        DxfPairList body = kLine;
        body += withLayer(kLine, "P", {{67, "1"}});
        body += withLayer(kLine, "M", {{67, "0"}});
        body += DxfPairList{{0, "TEXT"}, {1, "t"}, {0, "MTEXT"}, {1, "m"},
                            {0, "HATCH"}, {70, "1"}, {91, "1"}, {92, "2"}, {72, "0"}, {73, "1"},
                            {93, "3"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"}, {10, "1"},
                            {20, "1"}, {0, "INSERT"}, {2, "B"}};
        const QString text = dxfEntities(body);
        ReadResult r = read(text);
        QCOMPARE(r.openGeometries.size(), 2);
        QCOMPARE(r.texts.size(), 2);
        QCOMPARE(r.polygonsByLayer.size(), 1);
        ReadOptions noTexts;
        noTexts.includeTexts = false;
        QVERIFY(read(text, noTexts).texts.isEmpty());
        ReadOptions noHatch;
        noHatch.includeHatches = false;
        QVERIFY(read(text, noHatch).polygonsByLayer.isEmpty());
        ReadOptions noGeometry;
        noGeometry.includeGeometry = false;
        QVERIFY(read(text, noGeometry).openGeometries.isEmpty());
        // Lower-case keywords.
        QCOMPARE(read(text.toLower()).openGeometries.size(), 2);
    }

    void polylineWithoutSeqendTakesTheRest()
    {
        const DxfPairList poly{{0, "POLYLINE"}, {0, "VERTEX"}, {10, "0"}, {20, "0"},
                               {0, "VERTEX"}, {10, "1"}, {20, "0"}};
        DxfPairList body = poly + kLine;
        QCOMPARE(read(dxfEntities(body)).openGeometries.size(), 2);
        body += withLayer(kLine, "P", {{67, "1"}});
        // The flag further on marks the polyline's range as paper space.
        QCOMPARE(read(dxfEntities(body)).openGeometries.size(), 0);
    }

    // Many POLYLINE headers without SEQEND: every range scan reuses the last one. The
    // summary takes the first polyline's range to the end of the list, as a full read's
    // paper-space test does.
    void manyOpenPolylinesStayLinear()
    {
        DxfPairList body;
        for (int i = 0; i < 20000; ++i)
            body += DxfPairList{{0, "POLYLINE"}, {0, "VERTEX"}, {10, "0"}, {20, "0"},
                                {0, "VERTEX"}, {10, "1"}, {20, "0"}, {0, "POINT"}};
        const QString text = dxfEntities(body);
        const QList<GroupPair> pairs = tokenize(text);
        const DxfSummary s = scanDxfSummaryFromPairs(pairs);
        QCOMPARE(s.geometryCount, 1);
        QCOMPARE(read(text).openGeometries.size(), 40000);
    }

    void flattenedViewportBlocks_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        QTest::newRow("identity") << "" << 0 << 2;
        QTest::newRow("rotated") << "0.5" << 50 << 1;
        QTest::newRow("scaled") << "2" << 41 << 1;
        QTest::newRow("paper") << "1" << 67 << 1;
        QTest::newRow("nan") << "nan" << 10 << 1;
    }
    void flattenedViewportBlocks()
    {
        QFETCH(QString, extra);
        QFETCH(int, code);
        QFETCH(int, expected);
        DxfPairList insert{{0, "INSERT"}, {2, "cv_view_a"}};
        if (code)
            insert += DxfPairList{{code, extra}};
        DxfPairList all{{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "CV_VIEW_A"}};
        all += kLine;
        all += DxfPairList{{0, "ENDBLK"}, {0, "BLOCK"}, {2, "OTHER"}};
        all += kLine;
        all += DxfPairList{{0, "ENDBLK"}, {0, "ENDSEC"}};
        const QString text = dxfText(all) + dxfEntities(kLine + insert);
        QCOMPARE(read(text).openGeometries.size(), expected);
        const QList<GroupPair> pairs = tokenize(text);
        QCOMPARE(scanDxfSummaryFromPairs(pairs).geometryCount, expected);
    }

    void byLayerResolution()
    {
        const DxfPairList layers{{0, "TABLE"}, {2, "LAYER"},
                                 {0, "LAYER"}, {2, "TC"}, {62, "1"}, {420, "65280"},
                                 {0, "LAYER"}, {2, "C3"}, {62, "3"}, {6, "DASHED"}, {370, "50"},
                                 {0, "LAYER"}, {2, "C0"}, {62, "0"},
                                 {0, "LAYER"}, {2, "FZ"}, {62, "5"}, {70, "1"},
                                 {0, "ENDTAB"}};
        DxfPairList body;
        body += withLayer(kLine, "TC", {{62, "256"}});
        body += withLayer(kLine, "C3", {{62, "256"}, {6, "BYLAYER"}, {370, "-1"}, {48, "0"}});
        body += withLayer(kLine, "C0", {{62, "256"}});
        body += withLayer(kLine, "NONE", {{6, ""}});
        body += withLayer(kLine, "NONE", {{48, "-2"}, {6, "ByLayer"}});
        body += DxfPairList{{0, "TEXT"}, {8, "C3"}, {1, "x"}};
        const ReadResult r = read(tables(layers) + dxfEntities(body));
        const auto g = r.openGeometries;
        QCOMPARE(g.at(0).trueColor, 65280);
        QCOMPARE(g.at(1).colorAci, 3);
        QCOMPARE(g.at(1).linetype, QStringLiteral("DASHED"));
        QCOMPARE(g.at(1).lineweight, 50);
        QCOMPARE(g.at(1).linetypeScale, 1.0);
        QCOMPARE(g.at(2).colorAci, 256);
        QVERIFY(g.at(2).colorByLayer);
        QCOMPARE(g.at(3).linetype, QStringLiteral("ByLayer"));
        QCOMPARE(g.at(4).linetypeScale, 1.0);
        QCOMPARE(g.at(4).linetype, QStringLiteral("ByLayer"));
        QCOMPARE(r.texts.first().colorAci, 3);
        QVERIFY(r.texts.first().colorByLayer);
        QCOMPARE(r.layers.value("FZ").color, -5);
        QVERIFY(r.layers.value("FZ").frozen);
        QVERIFY(!r.layers.value("FZ").off);
        QVERIFY(!r.layers.contains("NONE"));
    }

    void layerAndStyleTables()
    {
        const QString text = dxfText({{0, "LAYER"}, {2, "OFF"}, {62, "-3"}, {6, "  "},
                                      {0, "LAYER"}, {2, "F0"}, {62, "0"}, {70, "1"},
                                      {0, "LAYER"}, {2, "LAST"}, {0, "ENDSEC"}});
        const QList<GroupPair> pairs = tokenize(text);
        int i = 0;
        const LayerMap layers = parseLayerTable(pairs, i);
        QCOMPARE(layers.size(), 2);
        QCOMPARE(layers.value("OFF").color, -3);
        QVERIFY(layers.value("OFF").off);
        QCOMPARE(layers.value("OFF").linetype, QStringLiteral("Continuous"));
        QCOMPARE(layers.value("F0").color, -7);

        const QString styleText = dxfText(
            {{0, "STYLE"}, {2, "A"}, {3, "txt"},
             {0, "STYLE"}, {2, "B"}, {3, "arial"}, {1000, "Arial"},
             {0, "STYLE"}, {2, "C"}, {3, "x.ttf"}, {1071, "50331648"},
             {0, "STYLE"}, {2, "D"}, {3, "arialbd.ttf"}, {1071, "0"},
             {0, "STYLE"}, {2, "E"}, {3, "ariali.ttf"},
             {0, "STYLE"}, {2, "F"}, {3, "arialbi.ttf"},
             {0, "STYLE"}, {2, "Negrita Cursiva"}, {3, "x.shx"},
             {0, "STYLE"}, {2, "Standard"}, {0, "ENDTAB"}});
        const QList<GroupPair> sp = tokenize(styleText);
        int k = 0;
        const StyleMap styles = parseStyleTable(sp, k);
        QCOMPARE(styles.value("A").fontFile, QStringLiteral("txt.shx"));
        QCOMPARE(styles.value("B").fontFile, QStringLiteral("arial"));
        QVERIFY(styles.value("C").bold && styles.value("C").italic);
        QVERIFY(styles.value("D").bold && !styles.value("D").italic);
        QVERIFY(!styles.value("E").bold && styles.value("E").italic);
        QVERIFY(styles.value("F").bold && styles.value("F").italic);
        QVERIFY(styles.value("Negrita Cursiva").bold && styles.value("Negrita Cursiva").italic);
        QCOMPARE(fontNameFromStyle(QString(), styles), QStringLiteral("Arial"));
        QCOMPARE(fontNameFromStyle("standard", styles), fontNameFromStyle("Standard", styles));
        QCOMPARE(fontNameFromStyle("Verdana", styles), QStringLiteral("Verdana"));
        QCOMPARE(styleFontFileWithShxDefault("simplex.shx", false), QStringLiteral("simplex.shx"));

        const QString blockText = dxfText({{0, "BLOCK_RECORD"}, {2, "*Model_Space"}, {5, "1f"},
                                           {0, "BLOCK_RECORD"}, {2, "NoHandle"},
                                           {0, "ENDTAB"}});
        const QList<GroupPair> bp = tokenize(blockText);
        int b = 0;
        const auto records = parseBlockRecordTable(bp, b);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.value("*Model_Space"), QStringLiteral("1F"));
    }

    void drawOrder()
    {
        const DxfPairList objects{{0, "SECTION"}, {2, "OBJECTS"},
                                  {0, "SORTENTSTABLE"}, {100, "AcDbSortentsTable"},
                                  {331, "B2"}, {5, "10"}, {5, "99"},
                                  {0, "SORTENTSTABLE"}, {100, "AcDbSortentsTable"},
                                  {331, "a1"}, {5, "20"}, {331, "T1"}, {5, "1"},
                                  {0, "ENDSEC"}};
        DxfPairList body;
        body += withLayer(kLine, "L", {{5, "A1"}});
        body += withLayer(kLine, "L", {{5, "B2"}});
        body += withLayer(kLine, "L", {{5, "C3"}});
        body += DxfPairList{{0, "TEXT"}, {5, "T0"}, {1, "a"}, {0, "TEXT"}, {5, "T1"}, {1, "b"}};
        const QString text = entitiesOnly(body) + dxfText(objects);
        const QList<GroupPair> pairs = tokenize(text);
        const auto map = parseSortEntsTableHandles(pairs);
        QCOMPARE(map.size(), 3);
        QCOMPARE(map.value("A1"), QStringLiteral("20"));
        const ReadResult r = read(text);
        QStringList handles;
        for (const auto& g : r.openGeometries)
            handles.append(g.handle);
        QCOMPARE(handles, (QStringList{"B2", "A1", "C3"}));
        QCOMPARE(r.texts.first().handle, QStringLiteral("T1"));
        QCOMPARE(r.texts.first().drawOrderHandle, QStringLiteral("1"));
        // Without a table the reading order stays.
        const ReadResult plain = read(dxfEntities(body));
        QCOMPARE(plain.openGeometries.first().handle, QStringLiteral("A1"));
    }

    void summaryAndLayouts()
    {
        DxfPairList body = kLine + kLine + kLine;
        body += DxfPairList{{0, "TEXT"}, {1, "a"}, {0, "TEXT"}, {1, ""}};
        body += DxfPairList{{0, "HATCH"}, {70, "1"}, {91, "1"}, {92, "2"}, {72, "0"},
                            {73, "1"}, {93, "3"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"},
                            {10, "1"}, {20, "1"}};
        body += withLayer(kLine, "P", {{67, "1"}});
        body += DxfPairList{{0, "POLYLINE"}, {0, "VERTEX"}, {0, "VERTEX"}, {0, "SEQEND"}};
        const DxfPairList objects{{0, "SECTION"}, {2, "OBJECTS"},
                                  {0, "LAYOUT"}, {1, "setup"}, {100, "AcDbLayout"},
                                  {1, "Second"}, {71, "2"}, {330, "AA"},
                                  {0, "LAYOUT"}, {100, "AcDbLayout"}, {1, "First"}, {71, "1"},
                                  {0, "LAYOUT"}, {100, "AcDbLayout"}, {1, "NoTab"},
                                  {0, "LAYOUT"}, {100, "AcDbLayout"}, {1, "MODEL"}, {71, "0"},
                                  {0, "LAYOUT"}, {1, "NoMarker"},
                                  {0, "ENDSEC"}};
        const QString path = m_dir.filePath("summary.dxf");
        QVERIFY(writeFile(path, (entitiesOnly(body) + dxfText(objects)).toUtf8()));
        const DxfSummary s = scanDxfSummary(path);
        QVERIFY(s.ok);
        QCOMPARE(s.geometryCount, 4);
        QCOMPARE(s.textCount, 1);
        QCOMPARE(s.hatchCount, 1);
        QCOMPARE(s.layoutNames, (QStringList{"First", "Second", "NoTab"}));
        QString error = "x";
        QCOMPARE(listDxfLayouts(path, &error), s.layoutNames);
        QVERIFY(error.isEmpty());

        const QString onlyPaper = dxfEntities(withLayer(kLine, "P", {{67, "1"}}));
        const QList<GroupPair> pp = tokenize(onlyPaper);
        QCOMPARE(listLayoutNames(pp), QStringList{"Layout1"});
        const QString none = dxfEntities(kLine);
        const QList<GroupPair> np = tokenize(none);
        QVERIFY(listLayoutNames(np).isEmpty());
    }

    void readOneLayout()
    {
        const DxfPairList tablesBody{{0, "TABLE"}, {2, "BLOCK_RECORD"},
                                     {0, "BLOCK_RECORD"}, {2, "*Paper_Space"}, {5, "1E"},
                                     {0, "BLOCK_RECORD"}, {2, "*Paper_Space0"}, {5, "2E"},
                                     {0, "ENDTAB"}};
        DxfPairList entities;
        entities += withLayer(kLine, "MODEL", {{330, "1F"}});
        entities += withLayer(kLine, "PAPER1", {{330, "1E"}, {67, "1"}});
        entities += DxfPairList{{0, "TEXT"}, {330, "1E"}, {67, "1"}, {1, "rotulo"}};
        DxfPairList blocks{{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "*Paper_Space0"}};
        blocks += withLayer(kLine, "PAPER2", {{330, "2E"}, {67, "1"}});
        blocks += DxfPairList{{0, "ENDBLK"}, {0, "ENDSEC"}};
        const DxfPairList objects{{0, "SECTION"}, {2, "OBJECTS"},
                                  {0, "LAYOUT"}, {100, "AcDbLayout"}, {1, "Uno"}, {330, "1E"},
                                  {0, "LAYOUT"}, {100, "AcDbLayout"}, {1, "Dos"}, {330, "2E"},
                                  {0, "ENDSEC"}};
        const QString text = tables(tablesBody) + dxfText(blocks) + entitiesOnly(entities)
            + dxfText(objects);
        const QString path = m_dir.filePath("layouts.dxf");
        QVERIFY(writeFile(path, text.toUtf8()));
        ReadResult one = readDxfLayout(path, "uno");
        QVERIFY(one.ok);
        QCOMPARE(one.openGeometries.size(), 1);
        QCOMPARE(one.openGeometries.first().layer, QStringLiteral("PAPER1"));
        QCOMPARE(one.texts.size(), 1);
        ReadResult two = readDxfLayout(path, "Dos");
        QCOMPARE(two.openGeometries.size(), 1);
        QCOMPARE(two.openGeometries.first().layer, QStringLiteral("PAPER2"));
    }
};

QTEST_GUILESS_MAIN(TestDxfDriver)
#include "tst_dxfdriver.moc"
