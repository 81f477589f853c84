#include "common/dxftestfile.h"
#include "dxf/read/template/nativetemplatedxfreader.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Corva;
using namespace Corva::NativeDxfReader;
using Reader = NativeTemplateDxfReader;

namespace {

QString section(const char* name, const DxfPairList& body)
{
    DxfPairList all{{0, "SECTION"}, {2, name}};
    all += body;
    all += DxfPairList{{0, "ENDSEC"}};
    return dxfText(all);
}

DxfPairList viewport(const QString& owner, const DxfPairList& extra)
{
    DxfPairList v{{0, "VIEWPORT"}, {330, owner}, {100, "AcDbEntity"}, {67, "1"}};
    v += extra;
    return v;
}

Document documentOf(const QString& text)
{
    Document d;
    d.text = text;
    d.pairs = tokenize(d.text);
    d.ok = !d.pairs.isEmpty();
    return d;
}

} // namespace

class TestTemplateLayout : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void tokenizerTrimsAndOwnsValues()
    {
        QList<GroupPair> pairs;
        {
            const QString text = QStringLiteral("1\r\n  texto  \r\n\r\nabc\n8\n   \n9");
            pairs = Reader::tokenizeDxf(text);
        }
        QCOMPARE(pairs.size(), 2);
        QCOMPARE(pairs.at(0).value, QStringLiteral("texto"));
        QCOMPARE(pairs.at(1).code, 8);
        QCOMPARE(pairs.at(1).value, QString());
    }

    void attributesOfTitleAndScaleBlocks()
    {
        const DxfPairList tables{{0, "TABLE"}, {2, "STYLE"}, {0, "STYLE"}, {2, "ROT"},
                                 {3, "arial.ttf"}, {0, "ENDTAB"}};
        auto insert = [](const QString& block, bool paper, const QString& tag, double x,
                         const DxfPairList& extra = {}) {
            DxfPairList p{{0, "INSERT"}, {2, block}};
            if (paper)
                p += DxfPairList{{67, "1"}};
            p += DxfPairList{{0, "ATTRIB"}, {2, tag}, {10, QString::number(x)}, {20, "7"}};
            p += extra;
            p += DxfPairList{{0, "SEQEND"}};
            return p;
        };
        DxfPairList entities;
        entities += insert("BLOQUE_ESCALA_P", true, "ESCALA", 1);
        entities += insert("bloque_escala_u ", true, "escala", 2);
        entities += insert("ROTULO_PRINCIPAL", true, "ESCALA", 3, {{7, "ROT"}, {40, "3.5"}});
        entities += insert("ROTULO_PRINCIPAL", false, "MODELO", 4);
        entities += insert("OTRO", true, "OTRO", 5);
        entities += insert("ROTULO_PRINCIPAL", true, "SIN_ESTILO", 6, {{7, "NOEXISTE"}});
        const QString path = m_dir.filePath("template.dxf");
        QVERIFY(writeFile(path, (section("TABLES", tables) + section("ENTITIES", entities)
                                 + dxfText({{0, "EOF"}})).toUtf8()));
        const auto attrs = Reader::readTemplateAttributes(path);
        QCOMPARE(attrs.keys(), (QStringList{"ESCALA", "ESCALA_PRINCIPAL", "ESCALA_UBICACION",
                                            "SIN_ESTILO"}));
        QCOMPARE(attrs.value("ESCALA_PRINCIPAL").x, 1.0);
        QCOMPARE(attrs.value("ESCALA_UBICACION").x, 2.0);
        QCOMPARE(attrs.value("ESCALA").height, 3.5);
        QCOMPARE(attrs.value("ESCALA").font, QStringLiteral("Arial"));
        QCOMPARE(attrs.value("ESCALA_PRINCIPAL").height, 2.0);
        QVERIFY(attrs.value("ESCALA_PRINCIPAL").font.isEmpty());
        QCOMPARE(attrs.value("SIN_ESTILO").font, QStringLiteral("NOEXISTE"));
        QVERIFY(Reader::readTemplateAttributes(m_dir.filePath("missing.dxf")).isEmpty());
    }

    void viewportsOfOneLayout()
    {
        const DxfPairList tables{{0, "TABLE"}, {2, "LAYER"},
                                 {0, "LAYER"}, {2, "Ejes"}, {5, "A1"},
                                 {0, "LAYER"}, {2, "Cotas"}, {5, "A2"}, {0, "ENDTAB"},
                                 {0, "TABLE"}, {2, "BLOCK_RECORD"},
                                 {0, "BLOCK_RECORD"}, {2, "*Paper_Space"}, {5, "1F"},
                                 {0, "ENDTAB"}};
        DxfPairList entities;
        entities += viewport("1F", {{5, "V1"}, {8, "VP"}, {10, "10"}, {20, "10"}, {40, "20"},
                                    {41, "10"}, {340, "C1"}, {331, "A1"}, {331, "A1"},
                                    {331, "ZZ"}, {331, "A2"}});
        entities += viewport("1F", {{8, "VP"}, {10, "50"}, {20, "50"}, {40, "4"}, {41, "4"},
                                    {68, "0"}});
        entities += viewport("1F", {{8, "VP"}, {10, "50"}, {20, "50"}, {40, "4"}, {41, "4"}});
        entities += viewport("1F", {{5, "V3"}, {10, "0"}, {20, "0"}, {40, "4"}, {41, "0"}});
        entities += viewport("2E", {{5, "V4"}, {10, "0"}, {20, "0"}, {40, "4"}, {41, "4"}});
        entities += viewport("1F", {{5, "V5"}, {10, "nan"}, {20, "0"}, {40, "4"}, {41, "4"}});
        entities += DxfPairList{{0, "CIRCLE"}, {330, "1F"}, {100, "AcDbEntity"}, {5, "C1"},
                                {10, "100"}, {20, "80"}, {40, "25"}};
        const DxfPairList objects{{0, "LAYOUT"}, {330, "1A"}, {100, "AcDbLayout"},
                                  {1, "Layout1"}, {330, "1F"}};
        const Document doc = documentOf(section("TABLES", tables) + section("ENTITIES", entities)
                                        + section("OBJECTS", objects) + dxfText({{0, "EOF"}}));
        const auto vps = Reader::readLayoutViewports(doc, "layout1");
        QCOMPARE(vps.size(), 2);
        const auto& v = vps.first();
        QCOMPARE(v.clipShape, QStringLiteral("circular"));
        QCOMPARE(v.centerX, 100.0);
        QCOMPARE(v.width, 50.0);
        QCOMPARE(v.frozenLayers, (QStringList{"Ejes", "Cotas"}));
        QCOMPARE(v.frozenLayerHandles.size(), 4);
        QVERIFY(!vps.at(1).on);
        QCOMPARE(vps.at(1).clipShape, QStringLiteral("rectangular"));
        QVERIFY(Reader::readLayoutViewports(Document(), "Layout1").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTemplateLayout)
#include "tst_templatelayout.moc"
