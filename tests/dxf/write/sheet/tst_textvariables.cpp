#include "dxf/write/sheet/textvariables.h"

#include <QJsonArray>
#include <QTest>

using namespace Corva;

namespace {

ExportLot lot(const QString& name, double area)
{
    ExportLot l;
    l.displayName = name;
    l.area = area;
    l.perimetro = 1234.567;
    l.centro = {654321.12345, 8654321.5};
    l.propietario = QStringLiteral("Ana Ruiz, Luis Paz");
    l.reportData = QJsonObject{{"Distrito", "Miraflores"}, {"provincia", "Lima"},
                               {"linderos", QJsonObject{{"norte", QJsonObject{{"distancia", 12.345}}},
                                                        {"SUR", QJsonObject{{"distancia", 0}}}}}};
    return l;
}

ExportContext context()
{
    ExportContext c;
    c.lots = {lot("Lote A", 1500.5), lot("", 20000), lot("Lote C", 300)};
    c.formats.decimales_coordenada = 3;
    c.project = QJsonObject{{"project_name", "Urb. Los Pinos"}, {"utm_zone", 18}, {"uc", "UC-9"}};
    c.mainScaleLabel = QStringLiteral("1:500");
    return c;
}

const QDate kDay(2026, 3, 7);

QString resolve(const QString& key, const ExportContext& c = context(), int counter = 1, int lotIndex = 0,
                const QString& scale = {})
{
    return resolveVariableText(key, c, counter, lotIndex, scale, kDay);
}

} // namespace

class TestTextVariables : public QObject
{
    Q_OBJECT

private slots:
    void keyForms_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("upper") << "LOTE.AREA";
        QTest::newRow("braces") << "{lote.area}";
        QTest::newRow("blanks and case") << " {LOTE.AREA} ";
        QTest::newRow("angles") << "<<lote.area>>";
        QTest::newRow("brackets") << "[lote.area]";
        QTest::newRow("dollar") << "$lote.area";
    }
    void keyForms()
    {
        QFETCH(QString, key);
        QCOMPARE(resolve(key), QStringLiteral("1,500.50 m²"));
    }

    void embeddedAndUnknown()
    {
        QCOMPARE(resolve(""), QStringLiteral("Texto variable"));
        QCOMPARE(resolve("  "), QStringLiteral("Texto variable"));
        QCOMPARE(resolve("Area: {LOTE.AREA}"), QStringLiteral("{Area: {LOTE.AREA}}"));
        QCOMPARE(resolve("$area_m2 / $area"), QStringLiteral("1,500.50 m² / 1,500.50 m²"));
        QCOMPARE(resolve("hola"), QStringLiteral("{hola}"));
        QCOMPARE(resolve("Lote {lote.nombre} de [proyecto.nombre]"), QStringLiteral("Lote Lote A de Urb. Los Pinos"));
    }

    void lotRows()
    {
        QCOMPARE(resolve("propietario"), QStringLiteral("Ana Ruiz\nLuis Paz"));
        QCOMPARE(resolve("lote.perimetro"), QStringLiteral("1,234.57"));
        QCOMPARE(resolve("lote.centroide_x"), QStringLiteral("654321.123"));
        QCOMPARE(resolve("lote.centroide"), QStringLiteral("E:654321.123 N:8654321.500"));
        QCOMPARE(resolve("suma.norte"), QStringLiteral("12.35"));
        QCOMPARE(resolve("suma.sur"), QStringLiteral("-"));
        QCOMPARE(resolve("suma.este"), QStringLiteral("-"));
        QCOMPARE(resolve("lote.nombre", context(), 1, 1), QStringLiteral("Lote 2"));
        QCOMPARE(resolve("proyecto.ubicacion"), QStringLiteral("Miraflores - Lima"));
        QVERIFY(resolve("fecha.completa").startsWith(QLatin1StringView("Miraflores, 7 de Marzo de 2026")));
        QCOMPARE(resolve("report.uc"), QStringLiteral("UC-9"));
        QCOMPARE(resolve("manzana"), QStringLiteral("-"));
        QCOMPARE(resolve("coord.utm_zona"), QStringLiteral("18 S"));
        QCOMPARE(resolve("datum"), QStringLiteral("WGS 84"));
        QCOMPARE(resolve("fecha.actual"), QStringLiteral("07/03/2026"));
        QCOMPARE(resolve("papel"), QStringLiteral("A3"));
    }

    void withoutLots()
    {
        ExportContext c = context();
        c.lots.clear();
        QCOMPARE(resolve("lote.area", c, 1, -1), QStringLiteral("-"));
        QCOMPARE(resolve("proyecto.ubicacion", c, 1, -1), QStringLiteral("-"));
        QCOMPARE(resolve("ubicacion", c, 1, -1), QStringLiteral("-"));
        QVERIFY(resolve("fecha.completa", c, 1, -1).startsWith(QLatin1StringView("Lima, ")));
        QCOMPARE(resolve("contador.numero", c, 1, -1), QStringLiteral("-"));
        QCOMPARE(resolve("coord.utm_zona", ExportContext{}, 1, -1), QString());
        // an active lot beyond the list: no lot, not the first
        c = context();
        c.activeLotIndex = 5;
        QCOMPARE(resolve("lote.nombre", c, 1, -1), QStringLiteral("-"));
    }

    void counters_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("lotIndex");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("letter");
        QTest::newRow("from 0") << 0 << 2 << "3" << "C";
        QTest::newRow("from 1") << 1 << 2 << "3" << "C";
        QTest::newRow("past Z") << 26 << 1 << "27" << "AA";
        QTest::newRow("AZ") << 51 << 1 << "52" << "AZ";
        QTest::newRow("BA") << 52 << 1 << "53" << "BA";
    }
    void counters()
    {
        QFETCH(int, start);
        QFETCH(int, lotIndex);
        QFETCH(QString, number);
        QFETCH(QString, letter);
        QCOMPARE(resolve("contador.numero", context(), start, lotIndex), number);
        QCOMPARE(resolve("contador.letra", context(), start, lotIndex), letter);
    }

    void scales()
    {
        QCOMPARE(resolve("proyecto.escala"), QStringLiteral("1:500"));
        for (const char* k : {"proyecto.escala", "layout.escala_principal", "layout.escala_ubicacion",
                              "layout.escala_localizacion"}) {
            QCOMPARE(resolve(QLatin1StringView(k), context(), 1, 0, "1:250"), QStringLiteral("1:250"));
            QVERIFY(isScaleTextVariableKey(QStringLiteral(" <<%1>> ").arg(QLatin1StringView(k)).toUpper()));
        }
        QVERIFY(isScaleTextVariableKey("$Proyecto.Escala"));
        QVERIFY(!isScaleTextVariableKey("lote.area"));
    }

    void elementKeys()
    {
        QCOMPARE(textVariableKey(QJsonObject{{"variable", " "}, {"properties", QJsonObject{{"variable", "lote.area"}}}}),
                 QStringLiteral("lote.area"));
        QCOMPARE(textVariableKey(QJsonObject{{"variable", 5}, {"text", "{fecha.actual}"}}), QStringLiteral("{fecha.actual}"));
        QCOMPARE(textVariableKey(QJsonObject{{"name", " Rotulo "}}), QStringLiteral("Rotulo"));
        QCOMPARE(elementName(QJsonObject{{"name", 3}}), QString());
    }

    void areaTexts()
    {
        FormatConfig f;
        f.area_units_mode = QStringLiteral(" AMBAS ");
        f.formato_hectarea = QStringLiteral("mixto");
        QCOMPARE(formatLayoutVariableAreaNumber(25432.4, f), QStringLiteral("25,432.40 m² (2 Ha + 5432 m²)"));
        QCOMPARE(formatLayoutVariableAreaNumber(20000.2, f), QStringLiteral("20,000.20 m² (2 Ha)"));
        f.formato_hectarea = QStringLiteral("decimal");
        QCOMPARE(formatLayoutVariableAreaNumber(25432.4, f), QStringLiteral("25,432.40 m² (2.5432 ha)"));
        f.area_units_mode = QStringLiteral("m2");
        QCOMPARE(formatLayoutVariableAreaNumber(25432.4, f), QStringLiteral("25,432.40 m²"));
    }
};

QTEST_GUILESS_MAIN(TestTextVariables)
#include "tst_textvariables.moc"
