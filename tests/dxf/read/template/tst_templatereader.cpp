#include "common/dxftestfile.h"
#include "dxf/read/template/nativetemplatedxfreader.h"

#include <QtTest>

using namespace Corva;
using namespace Corva::NativeDxfReader;
using Reader = NativeTemplateDxfReader;

namespace {

struct Block
{
    QString name;
    double baseX = 0;
    double baseY = 0;
    DxfPairList body;
};

DxfPairList insertOf(const QString& block, double x, double y, double sx = 1, double sy = 1,
                     double rot = 0, const DxfPairList& extra = {})
{
    DxfPairList p{{0, "INSERT"}, {2, block},
                  {10, QString::number(x, 'g', 17)}, {20, QString::number(y, 'g', 17)},
                  {41, QString::number(sx, 'g', 17)}, {42, QString::number(sy, 'g', 17)},
                  {50, QString::number(rot, 'g', 17)}};
    p += extra;
    return p;
}

QString drawing(const QList<Block>& blocks, const DxfPairList& entities,
                const DxfPairList& tables = {})
{
    DxfPairList all;
    if (!tables.isEmpty()) {
        all += DxfPairList{{0, "SECTION"}, {2, "TABLES"}};
        all += tables;
        all += DxfPairList{{0, "ENDSEC"}};
    }
    all += DxfPairList{{0, "SECTION"}, {2, "BLOCKS"}};
    for (const Block& b : blocks) {
        all += DxfPairList{{0, "BLOCK"}, {2, b.name}, {10, QString::number(b.baseX)},
                           {20, QString::number(b.baseY)}};
        all += b.body;
        all += DxfPairList{{0, "ENDBLK"}};
    }
    all += DxfPairList{{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}};
    all += entities;
    all += DxfPairList{{0, "ENDSEC"}, {0, "EOF"}};
    return dxfText(all);
}

Document documentOf(const QString& text)
{
    Document d;
    d.text = text;
    d.pairs = tokenize(d.text);
    d.ok = !d.pairs.isEmpty();
    return d;
}

ReadResult modelSpace(const QString& text)
{
    return Reader::readModelSpaceBlockContents(documentOf(text));
}

const DxfPairList kLine{{0, "LINE"}, {10, "10"}, {20, "0"}, {11, "12"}, {21, "0"}};

} // namespace

class TestTemplateReader : public QObject
{
    Q_OBJECT

private slots:
    void placesABlockLine()
    {
        const ReadResult r = modelSpace(drawing({{"B", 10, 0, kLine}}, insertOf("B", 100, 100, 2, 2, 90)));
        QVERIFY(r.ok);
        QCOMPARE(r.openGeometries.size(), 1);
        const auto& v = r.openGeometries.first().vertices;
        QVERIFY(std::abs(v[0].pos.x - 100) < 1e-9 && std::abs(v[0].pos.y - 100) < 1e-9);
        QVERIFY(std::abs(v[1].pos.x - 100) < 1e-9 && std::abs(v[1].pos.y - 104) < 1e-9);
    }

    void nestedInsertsCompose()
    {
        const Block a{"A", 0, 0, insertOf("B", 5, 0, 3, 3, 10)};
        const Block b{"B", 0, 0, DxfPairList{{0, "POINT"}, {10, "0"}, {20, "0"}}};
        const ReadResult r = modelSpace(drawing({a, b}, insertOf("A", 0, 0, 2, 2, 90)));
        QCOMPARE(r.openGeometries.size(), 1);
        const Vec3 p = r.openGeometries.first().vertices.first().pos;
        QVERIFY(std::abs(p.x) < 1e-9 && std::abs(p.y - 10) < 1e-9);
    }

    // A block that inserts itself is expanded once on its path, not nine times.
    void selfInsertExpandsOnce()
    {
        DxfPairList body = kLine;
        body += insertOf("SELF", 1, 0);
        const ReadResult r = modelSpace(drawing({{"SELF", 0, 0, body}}, insertOf("SELF", 0, 0)));
        QCOMPARE(r.openGeometries.size(), 1);
        // Two blocks inserting each other: each appears once per path.
        DxfPairList a = kLine;
        a += insertOf("Y", 0, 0);
        DxfPairList y = kLine;
        y += insertOf("X", 0, 0);
        const ReadResult mutual = modelSpace(drawing({{"X", 0, 0, a}, {"Y", 0, 0, y}},
                                                     insertOf("X", 0, 0)));
        QCOMPARE(mutual.openGeometries.size(), 2);
        QStringList diagnostics;
        Reader::readDxfBlock(documentOf(drawing({{"SELF", 0, 0, body}}, {})), "SELF",
                             &diagnostics);
        QCOMPARE(diagnostics,
                 QStringList{QStringLiteral("referencia cíclica o profundidad excesiva: 1")});
    }

    // Nine blocks, each inserting the next ten times: 10^8 copies without a budget.
    void wideNestingStopsAtTheBudget()
    {
        QList<Block> blocks;
        for (int level = 0; level < 9; ++level) {
            Block b{QStringLiteral("L%1").arg(level), 0, 0, {}};
            if (level == 8) {
                b.body = DxfPairList{{0, "POINT"}, {10, "0"}, {20, "0"}};
            } else {
                for (int k = 0; k < 10; ++k)
                    b.body += insertOf(QStringLiteral("L%1").arg(level + 1), k, 0);
            }
            blocks.append(b);
        }
        const QString text = drawing(blocks, insertOf("L0", 0, 0));
        const ReadResult r = modelSpace(text);
        QVERIFY(r.ok);
        // The budget follows the size of the drawing: 16 records per pair plus a base.
        const qsizetype pairs = tokenize(text).size();
        QVERIFY(r.openGeometries.size() <= 16 * pairs + 10000);
        QVERIFY(r.openGeometries.size() > 1000);
        // A chain of ten nested blocks expands nine levels.
        QList<Block> chain;
        for (int level = 0; level < 10; ++level) {
            DxfPairList body{{0, "POINT"}, {10, "0"}, {20, "0"}};
            if (level < 9)
                body += insertOf(QStringLiteral("C%1").arg(level + 1), 0, 0);
            chain.append({QStringLiteral("C%1").arg(level), 0, 0, body});
        }
        QCOMPARE(modelSpace(drawing(chain, insertOf("C0", 0, 0))).openGeometries.size(), 9);
    }

    void mirrorAndNonUniformScale()
    {
        const DxfPairList arc{{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "0"}, {51, "90"}};
        ReadResult r = modelSpace(drawing({{"A", 0, 0, arc}}, insertOf("A", 0, 0, -1, 1)));
        QCOMPARE(r.openGeometries.first().startAngle, 90.0);
        QCOMPARE(r.openGeometries.first().endAngle, 180.0);
        const DxfPairList lw{{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {42, "0.5"}, {10, "1"}, {20, "0"}};
        r = modelSpace(drawing({{"P", 0, 0, lw}}, insertOf("P", 0, 0, -1, 1)));
        QCOMPARE(r.openGeometries.first().vertices.first().bulge, -0.5);
        const DxfPairList circle{{0, "CIRCLE"}, {8, "C"}, {10, "0"}, {20, "0"}, {40, "1"}};
        r = modelSpace(drawing({{"C", 0, 0, circle}}, insertOf("C", 0, 0, 2, 1)));
        const auto g = r.polygonsByLayer.value("C").value(0);
        QCOMPARE(g.entityType, QStringLiteral("LWPOLYLINE"));
        QCOMPARE(g.vertices.size(), 128);
        QCOMPARE(g.radius, 0.0);
        r = modelSpace(drawing({{"A", 0, 0, arc}}, insertOf("A", 0, 0, 2, 1)));
        QCOMPARE(r.openGeometries.first().vertices.size(), 33);
        const DxfPairList half{{0, "LWPOLYLINE"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "2"}, {20, "0"}};
        r = modelSpace(drawing({{"H", 0, 0, half}}, insertOf("H", 0, 0, 2, 1)));
        QCOMPARE(r.openGeometries.first().vertices.size(), 2 + 63);
        r = modelSpace(drawing({{"C", 0, 0, circle}}, insertOf("C", 0, 0, 2, 2)));
        QCOMPARE(r.polygonsByLayer.value("C").value(0).radius, 2.0);
    }

    void textsColoursAndLayers()
    {
        const DxfPairList text{{0, "TEXT"}, {1, "T"}, {40, "2.5"}};
        ReadResult r = modelSpace(drawing({{"T", 0, 0, text}}, insertOf("T", 0, 0, 2, 1)));
        QCOMPARE(r.texts.first().height, 2.5);
        QCOMPARE(r.texts.first().widthFactor, 2.0);
        const DxfPairList byBlock{{0, "LINE"}, {8, "0"}, {62, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}};
        r = modelSpace(drawing({{"K", 0, 0, byBlock}},
                               insertOf("K", 0, 0, 1, 1, 0, {{62, "3"}, {8, "Cotas"}})));
        QCOMPARE(r.openGeometries.first().colorAci, 3);
        QCOMPARE(r.openGeometries.first().layer, QStringLiteral("Cotas"));
        r = modelSpace(drawing({{"K", 0, 0, byBlock}}, insertOf("K", 0, 0, 1, 1, 0, {{420, "65280"}})));
        QCOMPARE(r.openGeometries.first().colorAci, -2);
        QCOMPARE(r.openGeometries.first().trueColor, 65280);
    }

    void attributesAndSpaces()
    {
        const DxfPairList attdef{{0, "ATTDEF"}, {1, "X"}, {2, "nombre"}, {74, "2"}, {40, "1"}};
        DxfPairList entities = insertOf("R", 0, 0, 1, 1, 0, {{66, "1"}});
        entities += DxfPairList{{0, "ATTRIB"}, {2, "NOMBRE"}, {1, "Lote 12"}, {0, "SEQEND"}};
        entities += insertOf("R", 50, 0, 1, 1, 0, {{67, "1"}});
        const QString text = drawing({{"R", 0, 0, attdef}}, entities);
        ReadResult r = modelSpace(text);
        QCOMPARE(r.texts.size(), 1);
        QCOMPARE(r.texts.first().text, QStringLiteral("Lote 12"));
        QCOMPARE(r.texts.first().verticalAlignment, 2);
        r = Reader::readDxfBlock(documentOf(text), "  r  ", nullptr);
        QVERIFY(r.ok);
        QCOMPARE(r.texts.first().text, QStringLiteral("X"));
        QStringList diagnostics{"stale"};
        r = Reader::readDxfBlock(documentOf(text), "NOPE", &diagnostics);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("No se encontró el bloque NOPE en el DXF."));
        QVERIFY(diagnostics.isEmpty());
    }

    void blockListAndDiagnostics()
    {
        DxfPairList odd{{0, "DIMENSION"}, {0, "SOLID"}, {0, "HATCH"}, {70, "1"}};
        odd += insertOf("MISSING", 0, 0);
        const QString text = drawing({{"Rotulo", 0, 0, kLine}, {"ROTULO ", 0, 0, kLine},
                                      {"*U12", 0, 0, kLine}, {"Vacio", 0, 0, {}},
                                      {"Odd", 0, 0, odd}},
                                     {});
        // Group 2 values are trimmed when read, so both names are the same block; the later
        // one wins.
        QCOMPARE(Reader::listDxfBlocks(documentOf(text), nullptr),
                 (QStringList{"Odd", "ROTULO"}));
        QStringList diagnostics;
        Reader::readDxfBlock(documentOf(text), "odd", &diagnostics);
        QCOMPARE(diagnostics, (QStringList{"DIMENSION: 1", "HATCH no compatible: 1", "SOLID: 1",
                                           "definición ausente: MISSING: 1"}));
        QVERIFY(Reader::isDynamicTemplateBlock(" rotulo_principal "));
        QVERIFY(!Reader::isDynamicTemplateBlock("ROTULO"));
    }

    void blockDrawOrder()
    {
        const DxfPairList body{{0, "POINT"}, {5, "2C"}, {10, "1"}, {0, "POINT"}, {5, "2B"}, {10, "2"},
                               {0, "POINT"}, {5, "2A"}, {10, "3"}};
        DxfPairList all{{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "S"}};
        all += body;
        all += DxfPairList{{0, "ENDBLK"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"},
                           {0, "SORTENTSTABLE"}, {331, "2C"}, {5, "1"}, {331, "2A"}, {5, "0"},
                           {0, "ENDSEC"}};
        const QString text = dxfText(all);
        const QList<GroupPair> pairs = tokenize(text);
        const auto blocks = Reader::parseBlockDefinitions(pairs, findSections(pairs));
        QStringList order;
        for (const auto& e : blocks.value("S").entities)
            order.append(e.pairs.first().value);
        QCOMPARE(order, (QStringList{"2C", "2B", "2A"}));
    }

    void cacheGivesTheSameOutput()
    {
        DxfPairList entities;
        for (int i = 0; i < 5; ++i)
            entities += insertOf("B", i * 10, 0, 1 + i, 1 + i, i * 30);
        const QString text = drawing({{"B", 0, 0, kLine + DxfPairList{{0, "TEXT"}, {1, "t"}}}}, entities);
        const ReadResult cached = modelSpace(text);
        qputenv("CORVANTIS_DISABLE_BLOCK_PARSE_CACHE", "1");
        const ReadResult plain = modelSpace(text);
        qunsetenv("CORVANTIS_DISABLE_BLOCK_PARSE_CACHE");
        QCOMPARE(cached.openGeometries.size(), 5);
        QCOMPARE(plain.openGeometries.size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(cached.openGeometries[i].vertices[1].pos,
                     plain.openGeometries[i].vertices[1].pos);
        QCOMPARE(cached.texts.size(), plain.texts.size());
    }
};

QTEST_GUILESS_MAIN(TestTemplateReader)
#include "tst_templatereader.moc"
