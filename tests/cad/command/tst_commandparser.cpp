#include "cad/command/commandparser.h"
#include "parserfixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Corva::CommandScript;


class TestCommandParser : public QObject
{
    Q_OBJECT

private slots:
    // Scripts that fail: the message, the failing statement's index, and no operation.
    void failures_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("error");
        const auto row = [](const char* name, const QString& script, int index, const QString& error) {
            QTest::newRow(name) << script << index << error;
        };
        const QString notPoint = QStringLiteral("«%1» no es un punto. Usa x,y · @dx,dy · @distancia<ángulo.");
        const QString colour = QStringLiteral("color debe ser hexadecimal, p. ej. color=#1F8A43.");
        // Driver
        row("empty", "", -1, "No hay ninguna orden.");
        row("blank", " ; \n ", -1, "No hay ninguna orden.");
        row("tooManyStatements", QStringList(65, "zoom").join(u';'), -1,
            QStringLiteral("Un guion admite como máximo 64 órdenes."));
        row("tooLong", "texto \"" + QString(kMaxScriptLength, u'x') + "\" 0,0", -1,
            QStringLiteral("Un guion admite como máximo 262144 caracteres."));
        row("unknownCommand", "dibujar 0,0", 0,
            QStringLiteral("«dibujar» no es un comando con argumentos. Escribe «ayuda» para ver la lista."));
        row("emptyCommand", "\"\" 0,0", 0,
            QStringLiteral("«» no es un comando con argumentos. Escribe «ayuda» para ver la lista."));
        row("laterStatementFails", "zoom; borrar x", 1,
            QStringLiteral("«borrar» no es un comando con argumentos. Escribe «ayuda» para ver la lista."));
        row("openQuote", "texto \"MZ A 0,0", 0, "Falta cerrar las comillas.");
        row("repeatedOption", "linea 0,0 10,0 capa=A layer=B", 0,
            QStringLiteral("La opción «capa» está repetida."));
        row("emptyOption", "linea 0,0 10,0 capa=", 0, QStringLiteral("La opción «capa» necesita un valor."));
        row("lastFaultReported", "linea 0,0 10,0 capa= color=a color=b", 0,
            QStringLiteral("La opción «color» está repetida."));
        row("optionNotAllowed", "zoom capa=A", 0, QStringLiteral("zoom no reconoce la opción «capa»."));
        row("optionBeforeCount", "deshacer 1 2 capa=A", 0,
            QStringLiteral("deshacer no reconoce la opción «capa»."));
        row("historyTakesNoValue", "deshacer 2", 0,
            QStringLiteral("deshacer recibió argumentos de más; revisa su sintaxis."));
        row("circleRadiusTwice", "circulo 0,0 5 r=5", 0,
            QStringLiteral("circulo recibió argumentos de más; revisa su sintaxis."));
        row("textTooMany", "texto a 0,0 1,1", 0,
            QStringLiteral("texto recibió argumentos de más; revisa su sintaxis."));
        row("carpetaValue", "carpeta x", 0,
            QStringLiteral("carpeta recibió argumentos de más; revisa su sintaxis."));
        // Drawing rules
        row("polygonTwoPoints", "poligono 0,0 40,0", 0, QStringLiteral("Un polígono necesita al menos 3 puntos."));
        row("closedLineTwoPoints", "linea 0,0 1,0 c", 0, QStringLiteral("Un polígono necesita al menos 3 puntos."));
        row("lineOnePoint", "linea 0,0", 0, QStringLiteral("linea necesita al menos 2 puntos."));
        row("plineOnePoint", "pl 0,0", 0, QStringLiteral("polilinea necesita al menos 2 puntos."));
        row("badPoint", "linea 0,0 x", 0, notPoint.arg("x"));
        row("relativeFirst", "linea @1,1 2,2", 0,
            QStringLiteral("«@1,1» es relativo pero aún no hay un punto anterior."));
        row("nonFinitePoint", "linea 0,0 @1," + QString(400, u'9'), 0, notPoint.arg("@1," + QString(400, u'9')));
        row("rectangleAligned", "rectangulo 0,0 0,10", 0,
            QStringLiteral("Las esquinas del rectángulo no pueden alinearse."));
        row("rectangleThree", "rectangulo 0,0 5,5 9,9", 0,
            QStringLiteral("rectangulo necesita dos esquinas opuestas."));
        row("rectangleCloseWord", "rectangulo 0,0 5,5 c", 0, notPoint.arg("c"));
        row("circleNegative", "circulo 0,0 r=-1", 0, QStringLiteral("Indica un radio positivo (r=12)."));
        row("circleNoRadius", "circulo 0,0", 0, QStringLiteral("Indica un radio positivo (r=12)."));
        row("circleInfiniteRadius", "circulo 0,0 r=inf", 0, QStringLiteral("Indica un radio positivo (r=12)."));
        row("circleNoCentre", "circulo r=5", 0, QStringLiteral("circulo necesita el centro."));
        row("arcMissingEnd", "arco 0,0 r=10 a1=0", 0, QStringLiteral("arco necesita a1= y a2= en grados."));
        row("lineColour", "linea 0,0 10,0 color=zz", 0, colour);
        row("textMissingPoint", "texto \"MZ A\"", 0, QStringLiteral("texto necesita \"contenido\" y un punto."));
        row("textBlank", "texto \"  \" 0,0", 0, QStringLiteral("El texto no puede estar vacío."));
        row("textHeight", "texto a 0,0 h=0", 0, QStringLiteral("h debe ser una altura positiva."));
        row("textRotation", "texto a 0,0 rot=x", 0, QStringLiteral("rot debe ser un ángulo en grados."));
        row("textColour", "texto a 0,0 color=1", 0, colour);
        // Layer, selection, view, file rules
        row("activeWithColour", "capa activa VIAS color=#FF0000", 0,
            QStringLiteral("Usa «capa activa NOMBRE» sin argumentos adicionales."));
        row("activeTwice", "capa activa VIAS activa", 0,
            QStringLiteral("Usa «capa activa NOMBRE» sin argumentos adicionales."));
        row("newThirdWord", "capa nueva CERCOS visible", 0,
            QStringLiteral("Después del nombre de la capa solo se admite «activa»."));
        row("newBadColour", "capa nueva CERCOS color=red", 0, colour);
        row("layerUnknownSub", "capa borrar X", 0, QStringLiteral("Usa «capa activa NOMBRE» o «capa nueva NOMBRE»."));
        row("layerNoName", "capa nueva", 0, QStringLiteral("Usa «capa activa NOMBRE» o «capa nueva NOMBRE»."));
        row("selectNothing", "seleccionar \"\"", 0,
            QStringLiteral("Indica qué seleccionar: un lote, «todo» o «nada»."));
        row("openNoPath", "abrir", 0, QStringLiteral("abrir necesita la ruta del proyecto entre comillas."));
        row("saveAsNoPath", "guardarcomo", 0, QStringLiteral("guardarcomo necesita la ruta nueva entre comillas."));
        row("importNoPath", "importar", 0, QStringLiteral("importar necesita la ruta del archivo entre comillas."));
        row("importWord", "importar \"a.tif\" pdf", 0, QStringLiteral("importar no reconoce «pdf»."));
        row("importWordAsTyped", "importar \"a.tif\" PDF", 0, QStringLiteral("importar no reconoce «PDF»."));
        row("zoneZero", "importar \"a.shp\" zona=0", 0, QStringLiteral("zona debe estar entre 1 y 60 (p. ej. zona=18S)."));
        row("zone61", "importar \"a.shp\" zona=61", 0, QStringLiteral("zona debe estar entre 1 y 60 (p. ej. zona=18S)."));
        row("zoneLetters", "importar \"a.shp\" zone=18X", 0, QStringLiteral("zona debe estar entre 1 y 60 (p. ej. zona=18S)."));
        row("hemisphereWord", "importar \"a.shp\" hemisferio=este", 0, QStringLiteral("hemisferio debe ser N o S."));
        row("hemisphereContradicts", "importar \"a.shp\" zona=18S hemisferio=norte", 0,
            QStringLiteral("zona y hemisferio se contradicen."));
        row("exportScopeForDxf", "exportar dxf \"a.dxf\" todo", 0, QStringLiteral("exportar no reconoce «todo»."));
        row("exportFormat", "exportar pdf \"a.pdf\"", 0,
            QStringLiteral("Usa «exportar dxf \"ruta.dxf\"» o «exportar kmz \"ruta.kmz\"»."));
        row("exportNoPath", "exportar dxf", 0,
            QStringLiteral("Usa «exportar dxf \"ruta.dxf\"» o «exportar kmz \"ruta.kmz\"»."));
    }
    void failures()
    {
        QFETCH(QString, script);
        QFETCH(int, index);
        const ParseResult result = parse(script);
        QVERIFY(!result.ok);
        QVERIFY(result.operations.isEmpty());
        QTEST(result.error, "error");
        QCOMPARE(result.statementIndex, index);
        if (index < 0)
            QVERIFY(result.statementText.isEmpty());
        else
            QVERIFY(!result.statementText.isEmpty() || script.trimmed().isEmpty());
    }

    // Statements that parse: the JSON form of their (single or last) operation.
    void operations_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("autoName");
        QTest::addColumn<bool>("useActiveLayer");
        addOperationRows();
    }

    void operations()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        const ParseResult result = parse(script);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.statementIndex, -1);
        QCOMPARE(result.operations.size(), 1);
        const Operation& operation = result.operations.front();
        QCOMPARE(compactJson(operationToJson(operation)), expected);
        QTEST(operation.autoName, "autoName");
        QTEST(operation.useActiveLayer, "useActiveLayer");
    }

    void previousPointCrossesStatements()
    {
        const ParseResult result =
            parse("linea 0,0 10,0; linea @0,5 @10,0; texto a @1,1; circulo @0,-2 1; linea @1,1 2,2");
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.operations.size(), 5);
        QCOMPARE(result.operations.at(1).live.value("points").toArray(),
                 QJsonArray({QJsonArray{10.0, 5.0}, QJsonArray{20.0, 5.0}}));
        QCOMPARE(result.operations.at(2).live.value("position").toArray(), QJsonArray({21.0, 6.0}));
        QCOMPARE(result.operations.at(3).live.value("center").toArray(), QJsonArray({21.0, 4.0}));
        QCOMPARE(result.operations.at(4).live.value("points").toArray().first().toArray(),
                 QJsonArray({22.0, 5.0}));
    }

    void polarPolyline()
    {
        const ParseResult result = parse("polilinea 10,10 @50<30 @20,0");
        QVERIFY(result.ok);
        const QJsonArray points = result.operations.front().live.value("points").toArray();
        QCOMPARE(result.operations.front().live.value("geometry_type").toString(), QStringLiteral("polyline"));
        QCOMPARE(points.size(), 3);
        const double x = 10 + 50 * std::cos(M_PI / 6);
        const double y = 10 + 50 * std::sin(M_PI / 6);
        QVERIFY(std::abs(points.at(1).toArray().at(0).toDouble() - x) < 1e-9);
        QVERIFY(std::abs(points.at(1).toArray().at(1).toDouble() - y) < 1e-9);
        QVERIFY(std::abs(points.at(2).toArray().at(0).toDouble() - (x + 20)) < 1e-9);
    }

    void limits()
    {
        QVERIFY(parse(QStringList(64, "zoom").join(u';')).ok);
        const ParseResult result = parse(QStringList(64, "zoom").join(u';') + ";zoom");
        QVERIFY(!result.ok);
        // A long but admissible script with many vertices parses.
        QStringList points;
        for (int i = 0; i < 5000; ++i)
            points << QStringLiteral("%1,%2").arg(i).arg(i % 7);
        const ParseResult many = parse("polilinea " + points.join(u' '));
        QVERIFY(many.ok);
        QCOMPARE(many.operations.front().live.value("points").toArray().size(), 5000);
    }

    void statementTextOfFailure()
    {
        const ParseResult result = parse("zoom ;  linea 0,0 ; deshacer");
        QVERIFY(!result.ok);
        QCOMPARE(result.statementIndex, 1);
        QCOMPARE(result.statementText, QStringLiteral("linea 0,0"));
    }
};

QTEST_GUILESS_MAIN(TestCommandParser)
#include "tst_commandparser.moc"
