#include "cad/command/syntaxprogress.h"

#include <QTest>

using namespace Corva::CommandScript;

namespace {

// Steps written as "label=value:state" joined by " | "; states D, C, P, S.
QString describe(const SyntaxProgress& progress)
{
    static const char* const states = "DCPS";
    QStringList parts;
    for (const SyntaxStep& step : progress.steps)
        parts << QStringLiteral("%1=%2:%3").arg(step.label, step.value).arg(QChar(states[step.state]));
    return parts.join(QStringLiteral(" | "));
}

} // namespace

class TestSyntaxProgress : public QObject
{
    Q_OBJECT

private slots:
    void progress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("steps");
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("question") << "?" << "" << "";
        QTest::newRow("noCommand") << "dibujar 1" << "" << "";
        QTest::newRow("chainedUnknown") << "linea 0,0; circ" << "" << "";
        QTest::newRow("chainedCircle") << "linea 0,0; circulo" << "circulo"
                                       << "centro=:C | radio=:P | capa=:S | color=:S";
        QTest::newRow("lineTyping") << "linea 0,0 10,0" << "linea"
                                    << "punto 1=0,0:D | punto 2=10,0:C | más puntos=:S | cerrar=:S | capa=:S | color=:S";
        QTest::newRow("lineOpen") << "linea 0,0 10,0 " << "linea"
                                  << "punto 1=0,0:D | punto 2=10,0:D | más puntos=:S | cerrar=:S | capa=:S | color=:S";
        QTest::newRow("circleOpen") << "circulo 0,0 " << "circulo"
                                    << "centro=0,0:D | radio=:C | capa=:S | color=:S";
        QTest::newRow("circleRadiusOption") << "ci 0,0 r=4" << "circulo"
                                            << "centro=0,0:D | radio=4:C | capa=:S | color=:S";
        QTest::newRow("undo") << "deshacer" << "deshacer" << "";
        QTest::newRow("layerNew") << "capa nueva X" << "capa"
                                  << "nueva=nueva:D | nombre=X:C | color=:S | activa=:S";
        QTest::newRow("layerFirstVariant") << "capa x" << "capa" << "activa=x:C | nombre=:P";
        QTest::newRow("arcRadius") << "arco 0,0 r=10" << "arco"
                                   << QStringLiteral("centro=0,0:D | radio=10:C | ángulo inicial=:P | ángulo final=:P | capa=:S");
        QTest::newRow("arcRadiusOpen") << "arco 0,0 r=10 " << "arco"
                                       << QStringLiteral("centro=0,0:D | radio=10:D | ángulo inicial=:C | ángulo final=:P | capa=:S");
        QTest::newRow("plineManyOpen") << "polilinea 0,0 1,1 2,2 3,3 4,4 " << "polilinea"
                                       << QStringLiteral("punto 1=0,0:D | punto 2=1,1:D | más puntos=3:D | cerrar=:S | capa=:S | color=:S");
        QTest::newRow("textOpenQuote") << "texto \"MZ A" << "texto"
                                       << "\"contenido\"=MZ A:C | punto=:P | h=:S | rot=:S | capa=:S | color=:S";
        QTest::newRow("exportKmz") << "exportar kmz \"a.kmz\" " << "exportar"
                                   << QStringLiteral("kmz=kmz:D | ruta=a.kmz:D | todo · activo · seleccion=:S | sobrescribir=:S");
        QTest::newRow("selectAllVariant") << "sel todo" << "seleccionar" << "todo=todo:C";
        QTest::newRow("zoom") << "zoom " << "zoom" << QStringLiteral("todo · LOTE=:S");
        QTest::newRow("rectangle") << "rectangulo 0,0" << "rectangulo"
                                   << "esquina=0,0:C | esquina opuesta=:P | capa=:S";
        QTest::newRow("import") << "importar \"a.shp\" como lote zona=18" << "importar"
                                << QStringLiteral("ruta=a.shp:D | como=2:D | lote · base · completo=:S | textos=:S | numeros=:S | "
                                                  "zona=18:D | hemisferio=:S | orto · dem=:S | sinreproyectar=:S | sistemaactual=:S");
    }
    void progress()
    {
        QFETCH(QString, text);
        const SyntaxProgress progress = syntaxProgress(text);
        QTEST(progress.verb, "verb");
        QTEST(describe(progress), "steps");
    }

    void hintsAndExample()
    {
        QCOMPARE(syntaxHint("deshacer"), QStringLiteral("deshacer"));
        QCOMPARE(syntaxHint("zoom; Círculo 1,1"),
                 QStringLiteral("circulo <centro> <radio|r=RADIO> [capa=NOMBRE] [color=#RRGGBB]"));
        QCOMPARE(syntaxHint("?"), QString());
        QCOMPARE(syntaxHint(""), QString());
        const SyntaxProgress progress = syntaxProgress("importar");
        QCOMPARE(progress.example, QStringLiteral("importar \"D:\\Campo\\levantamiento.dxf\" como base"));
        QCOMPARE(progress.description, QStringLiteral("Importa DXF, DWG, SHP, GPKG, KML/KMZ o ráster: como lotes, como geometría base o completo (automático)."));
    }

    void labels_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("label");
        QTest::newRow("p1") << "<p1>" << "punto 1";
        QTest::newRow("p3") << QStringLiteral("p3…") << QStringLiteral("más puntos");
        QTest::newRow("p4") << QStringLiteral("p4…") << QStringLiteral("más puntos");
        QTest::newRow("a1") << "a1=GRADOS" << QStringLiteral("ángulo inicial");
        QTest::newRow("c") << "c" << "cerrar";
        QTest::newRow("r") << "r=RADIO" << "radio";
        QTest::newRow("quotedPath") << "\"<ruta.cvx>\"" << "ruta";
        QTest::newRow("radioAlternative") << "<radio|r=RADIO>" << "radio";
        QTest::newRow("spacedAlternative") << "<esquina opuesta|@ancho,alto>" << "esquina opuesta";
        QTest::newRow("alternatives") << "todo|<LOTE>" << QStringLiteral("todo · LOTE");
        QTest::newRow("option") << "capa=NOMBRE" << "capa";
        QTest::newRow("lowered") << "<NOMBRE>" << "nombre";
    }
    void labels()
    {
        QFETCH(QString, word);
        QTEST(friendlyLabel(word), "label");
    }

    void patterns()
    {
        const QList<StepPattern> circle = patternFor(QStringLiteral("circulo <centro> <radio|r=RADIO> [capa=NOMBRE]"));
        QCOMPARE(circle.size(), 3);
        QVERIFY(circle.at(0).required && circle.at(0).positional && circle.at(0).key.isEmpty());
        QCOMPARE(circle.at(1).key, QStringLiteral("r"));
        QVERIFY(circle.at(1).required && circle.at(1).positional);
        QCOMPARE(circle.at(2).key, QStringLiteral("capa"));
        QVERIFY(!circle.at(2).required && !circle.at(2).positional);
        const QList<StepPattern> arc = patternFor(QStringLiteral("arco <centro> r=RADIO"));
        QCOMPARE(arc.at(1).key, QStringLiteral("r"));
        QVERIFY(arc.at(1).required && !arc.at(1).positional && arc.at(1).literal.isEmpty());
        const QList<StepPattern> layer = patternFor(QStringLiteral("capa nueva <NOMBRE>"));
        QCOMPARE(layer.at(0).literal, QStringLiteral("nueva"));
    }
};

QTEST_GUILESS_MAIN(TestSyntaxProgress)
#include "tst_syntaxprogress.moc"
