#include "cad/command/commandcatalog.h"

#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace Corva::CommandScript;

class TestCommandCatalog : public QObject
{
    Q_OBJECT

private slots:
    void entries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QStringList>("aliases");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("examples");
        const auto row = [](int index, const char* verb, QStringList aliases, const char* kind,
                            const char* tool, int examples) {
            QTest::newRow(verb) << index << QString::fromUtf8(verb) << aliases
                                << QString::fromUtf8(kind) << QString::fromUtf8(tool) << examples;
        };
        row(0, "linea", {"line", "l"}, "draw", "live_add_cad_geometry", 2);
        row(1, "polilinea", {"pline", "pl"}, "draw", "live_add_cad_geometry", 1);
        row(2, "poligono", {"polygon", "pol"}, "draw", "live_add_cad_geometry", 1);
        row(3, "rectangulo", {"rect", "rectangle", "rec"}, "draw", "live_add_cad_geometry", 1);
        row(4, "circulo", {"circle", "ci"}, "draw", "live_add_cad_geometry", 1);
        row(5, "arco", {"arc", "a"}, "draw", "live_add_cad_geometry", 1);
        row(6, "texto", {"text", "tx"}, "draw", "live_add_text", 1);
        row(7, "capa", {"layer", "la"}, "layer", "live_set_active_model_layer", 2);
        row(8, "seleccionar", {"sel", "select"}, "select", "live_select_lot", 2);
        row(9, "zoom", {"z", "encuadrar"}, "view", "live_zoom_to_fit", 2);
        row(10, "deshacer", {"undo", "u"}, "history", "live_undo", 1);
        row(11, "rehacer", {"redo"}, "history", "live_redo", 1);
        row(12, "abrir", {"open"}, "file", "live_open_project", 1);
        row(13, "guardar", {"save"}, "file", "live_save_project", 2);
        row(14, "guardarcomo", {"saveas", "guardar_como"}, "file", "live_save_project", 1);
        row(15, "importar", {"import", "imp"}, "file", "live_import_file", 3);
        row(16, "exportar", {"export", "exp"}, "file", "live_export_model_dxf", 2);
        row(17, "ayuda", {"help"}, "meta", "", 1);
        row(18, "historial", {"history", "hist"}, "meta", "", 1);
        row(19, "carpeta", {"folder"}, "meta", "", 1);
    }
    void entries()
    {
        QFETCH(int, index);
        QCOMPARE(catalog().size(), 20);
        const CommandSpec& spec = catalog().at(index);
        QTEST(spec.verb, "verb");
        QTEST(spec.aliases, "aliases");
        QTEST(spec.kind, "kind");
        QTEST(spec.tool, "tool");
        QTEST(int(spec.examples.size()), "examples");
        QCOMPARE(folded(spec.verb), spec.verb);
        QVERIFY(spec.syntax.startsWith(spec.verb));
        // Every example is a statement of its own command.
        for (const QString& example : spec.examples)
            QCOMPARE(Corva::CommandScript::find(example.section(u' ', 0, 0)), &spec);
        QVERIFY(!spec.description.isEmpty());
    }

    void exactTexts()
    {
        QCOMPARE(Corva::CommandScript::find("texto")->syntax,
                 QStringLiteral("texto \"contenido\" <punto> [h=ALTURA] [rot=GRADOS] "
                                "[capa=NOMBRE] [color=#RRGGBB]"));
        QCOMPARE(Corva::CommandScript::find("linea")->description,
                 QStringLiteral("Línea o polilínea por puntos; «c» la cierra."));
        QCOMPARE(Corva::CommandScript::find("abrir")->examples.front(),
                 QStringLiteral("abrir \"D:\\Proyectos\\Predio Norte.cvx\""));
        QCOMPARE(Corva::CommandScript::find("polilinea")->syntax,
                 QStringLiteral("polilinea <p1> <p2> [p3…] [c] [capa=NOMBRE] [color=#RRGGBB]"));
    }

    void namesAreUnique()
    {
        QSet<QString> names;
        int count = 0;
        for (const CommandSpec& spec : catalog()) {
            names.insert(spec.verb);
            ++count;
            for (const QString& alias : spec.aliases) {
                names.insert(folded(alias));
                ++count;
            }
        }
        QCOMPARE(names.size(), count);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("verb");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << "   \t" << "";
        QTest::newRow("capitalAccentSpaces") << QStringLiteral("  LÍNEA ") << "linea";
        QTest::newRow("capitalised") << "Linea" << "linea";
        QTest::newRow("alias") << "line" << "linea";
        QTest::newRow("capitalL") << "L" << "linea";
        QTest::newRow("hist") << "hist" << "historial";
        QTest::newRow("circuloAccent") << QStringLiteral(" Círculo ") << "circulo";
        QTest::newRow("CI") << "CI" << "circulo";
        QTest::newRow("guardar_como") << "guardar_como" << "guardarcomo";
        QTest::newRow("SAVEAS") << "SAVEAS" << "guardarcomo";
        QTest::newRow("graveAccent") << QStringLiteral("àrco") << "";
        QTest::newRow("u") << "u" << "deshacer";
        QTest::newRow("a") << "a" << "arco";
        QTest::newRow("z") << "z" << "zoom";
        QTest::newRow("unknown") << "dibujar" << "";
    }
    void lookup()
    {
        QFETCH(QString, text);
        QFETCH(QString, verb);
        const CommandSpec* spec = Corva::CommandScript::find(text);
        QCOMPARE(spec ? spec->verb : QString(), verb);
    }

    void folding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("accents") << QStringLiteral("ÁÉÍÓÚÜÑ") << "aeiouun";
        QTest::newRow("trim") << "  Zoom\t" << "zoom";
        QTest::newRow("otherAccentsKept") << QStringLiteral("àçö") << QStringLiteral("àçö");
    }
    void folding()
    {
        QFETCH(QString, text);
        QTEST(folded(text), "expected");
    }

    void json()
    {
        const QJsonArray array = catalogJson();
        QCOMPARE(array.size(), 20);
        QCOMPARE(array.first().toObject().value("verb").toString(), QStringLiteral("linea"));
        QCOMPARE(array.last().toObject().value("verb").toString(), QStringLiteral("carpeta"));
        int meta = 0;
        for (const QJsonValue& value : array) {
            const QJsonObject object = value.toObject();
            QCOMPARE(object.keys().size(), 7);
            if (object.value("kind").toString() == u"meta") {
                ++meta;
                QVERIFY(object.contains("tool"));
                QCOMPARE(object.value("tool").toString(), QString());
            }
            if (object.value("verb").toString() == u"importar")
                QCOMPARE(object.value("examples").toArray().size(), 3);
        }
        QCOMPARE(meta, 3);
        QCOMPARE(array.at(3).toObject().value("aliases").toArray(),
                 QJsonArray({"rect", "rectangle", "rec"}));
    }
};

QTEST_GUILESS_MAIN(TestCommandCatalog)
#include "tst_commandcatalog.moc"
