#include "geo/cdtcolumnlayout.h"
#include "geo/cdtdatummode.h"
#include "geo/cdtheadertext.h"

#include <QtTest>

using namespace Corva;

Q_DECLARE_METATYPE(Corva::CdtDatumMode)

class TestCdtColumns : public QObject
{
    Q_OBJECT

private slots:
    void modeFromId_data();
    void modeFromId();
    void modeFromProps_data();
    void modeFromProps();
    void writeProps();
    void boundaries();
    void layouts_data();
    void layouts();
    void groupsWithBearing();
    void headerTexts_data();
    void headerTexts();
    void footnote_data();
    void footnote();
};

void TestCdtColumns::modeFromId_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<CdtDatumMode>("mode");
    QTest::newRow("ALT") << "ALT" << CdtDatumMode::Alternativo;
    QTest::newRow("both-blanks") << "  both " << CdtDatumMode::Ambos;
    QTest::newRow("DUAL") << "DUAL" << CdtDatumMode::Ambos;
    QTest::newRow("main") << "main" << CdtDatumMode::Principal;
    QTest::newRow("secondary-fallback") << "secondary" << CdtDatumMode::Alternativo;
}

void TestCdtColumns::modeFromId()
{
    QFETCH(QString, id);
    QFETCH(CdtDatumMode, mode);
    QCOMPARE(cdtDatumModeFromId(id, CdtDatumMode::Alternativo), mode);
    QCOMPARE(cdtDatumModeFromId(cdtDatumModeId(mode), CdtDatumMode::Principal), mode);
}

void TestCdtColumns::modeFromProps_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<CdtDatumMode>("mode");
    QTest::newRow("ambos") << R"({"cdt_datum_mode":"ambos"})" << CdtDatumMode::Ambos;
    QTest::newRow("blank-with-legacy-flag")
        << R"({"cdt_datum_mode":"  ","use_alternative_system":true})" << CdtDatumMode::Alternativo;
    QTest::newRow("empty") << "{}" << CdtDatumMode::Principal;
    QTest::newRow("unknown-id-is-principal")
        << R"({"cdt_datum_mode":"x","use_alternative_system":true})" << CdtDatumMode::Principal;
}

void TestCdtColumns::modeFromProps()
{
    QFETCH(QString, json);
    QFETCH(CdtDatumMode, mode);
    QCOMPARE(cdtDatumModeFromProps(QJsonDocument::fromJson(json.toUtf8()).object()), mode);
}

void TestCdtColumns::writeProps()
{
    QJsonObject props;
    writeCdtDatumProps(props, CdtDatumMode::Ambos);
    QCOMPARE(props.value("cdt_datum_mode").toString(), QStringLiteral("ambos"));
    QCOMPARE(props.value("use_alternative_system").toBool(true), false);
    writeCdtDatumProps(props, CdtDatumMode::Alternativo);
    QCOMPARE(props.value("use_alternative_system").toBool(false), true);
    QCOMPARE(cdtDatumModeFromProps(props), CdtDatumMode::Alternativo);
}

void TestCdtColumns::boundaries()
{
    const CdtColumnLayout l =
        buildCdtColumnLayout(false, false, CdtDatumMode::Principal, "WGS 84", "PSAD 56");
    QCOMPARE(l.columnPositions(0.0, 60.0), (QList<double>{0, 8, 18, 27, 38, 49, 60}));
    QVERIFY(l.groups.isEmpty());
}

void TestCdtColumns::layouts_data()
{
    QTest::addColumn<bool>("bearing");
    QTest::addColumn<bool>("northEast");
    QTest::addColumn<CdtDatumMode>("mode");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<double>("total");
    QTest::newRow("plain") << false << false << CdtDatumMode::Principal
                           << QStringList{"VÉRTICE", "LADO", "DIST.", "ÁNGULO", "ESTE", "NORTE"}
                           << 30.0;
    QTest::newRow("bearing-ne") << true << true << CdtDatumMode::Alternativo
                                << QStringList{"VÉRTICE", "LADO",  "DIST.", "ÁNGULO",
                                               "RUMBO",   "NORTE", "ESTE"}
                                << 36.5;
    QTest::newRow("ambos") << false << false << CdtDatumMode::Ambos
                           << QStringList{"VÉRTICE", "LADO",  "DIST.", "ÁNGULO",
                                          "ESTE",    "NORTE", "ESTE",  "NORTE"}
                           << 41.0;
}

void TestCdtColumns::layouts()
{
    QFETCH(bool, bearing);
    QFETCH(bool, northEast);
    QFETCH(CdtDatumMode, mode);
    QFETCH(QStringList, headers);
    QFETCH(double, total);
    const CdtColumnLayout l = buildCdtColumnLayout(bearing, northEast, mode, "a", "b");
    QCOMPARE(l.headers, headers);
    QCOMPARE(l.totalWidth, total);
    QCOMPARE(l.widths.size(), headers.size());
}

void TestCdtColumns::groupsWithBearing()
{
    const CdtColumnLayout l =
        buildCdtColumnLayout(true, false, CdtDatumMode::Ambos, " WGS 84 ", " PSAD 56 ");
    QCOMPARE(l.groups.size(), 2);
    QCOMPARE(l.groups[0].firstColumn, 5);
    QCOMPARE(l.groups[1].firstColumn, 7);
    QCOMPARE(l.groups[0].label, QStringLiteral("WGS 84"));
    QCOMPARE(l.groups[1].label, QStringLiteral("PSAD 56"));
    QCOMPARE(l.groupIndexForColumn(4), -1);
    QCOMPARE(l.groupIndexForColumn(6), 0);
    QCOMPARE(l.groupIndexForColumn(8), 1);
    QCOMPARE(l.totalWidth, 47.5);
}

void TestCdtColumns::headerTexts_data()
{
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<CdtDatumMode>("mode");
    QTest::addColumn<QString>("datum");
    QTest::newRow("ambos") << "PSAD 56"
                           << "WGS 84" << CdtDatumMode::Ambos << "PSAD 56 / WGS 84";
    QTest::newRow("ambos-no-alt") << "PSAD 56"
                                  << " " << CdtDatumMode::Ambos << "PSAD 56";
    QTest::newRow("alt") << "PSAD 56"
                         << "WGS 84" << CdtDatumMode::Alternativo << "WGS 84";
    QTest::newRow("alt-blank") << "PSAD 56"
                               << "" << CdtDatumMode::Alternativo << "PSAD 56";
    QTest::newRow("principal-blank") << "  "
                                     << "PSAD 56" << CdtDatumMode::Principal << "WGS 84";
}

void TestCdtColumns::headerTexts()
{
    QFETCH(QString, main);
    QFETCH(QString, alt);
    QFETCH(CdtDatumMode, mode);
    QFETCH(QString, datum);
    QCOMPARE(cdtSystemDatumText(main, alt, mode), datum);
    QCOMPARE(cdtSystemHeaderLine(false, "", ""), QStringLiteral("UTM ZONA 18 S - DATUM WGS 84"));
    QCOMPARE(cdtSystemHeaderLine(true, " 17 S ", datum),
             QStringLiteral("SISTEMA LOCAL - REF. UTM 17 S - DATUM %1").arg(datum));
}

void TestCdtColumns::footnote_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("text");
    QTest::newRow("stored") << 1
                            << "Coordenadas PSAD 56: inversa de la conversión aplicada al proyecto "
                               "(ΔE 1.234 m, ΔN -0.500 m)";
    QTest::newRow("manual") << 2
                            << "Coordenadas PSAD 56 por traslación desde el vértice P4 (Lote 2): "
                               "ΔE 1.234 m, ΔN -0.500 m";
    QTest::newRow("helmert") << 3
                             << "Coordenadas PSAD 56 por traslación de 3 parámetros (EPSG Perú) en "
                                "el centroide del proyecto: ΔE 1.234 m, ΔN -0.500 m";
    QTest::newRow("none") << 0 << "";
}

void TestCdtColumns::footnote()
{
    QFETCH(int, source);
    QFETCH(QString, text);
    DatumDelta d;
    d.available = true;
    d.delta_e = 1.2345;
    d.delta_n = -0.5;
    d.to_label = QStringLiteral("PSAD 56");
    d.pivot_lot = QStringLiteral("Lote 2");
    d.pivot_vertex = QStringLiteral("P4");
    d.source = static_cast<DatumDeltaSource>(source);
    QCOMPARE(cdtDualFootnoteText(d, 3), text);
    d.available = false;
    QCOMPARE(cdtDualFootnoteText(d, 3), QString());
}

QTEST_GUILESS_MAIN(TestCdtColumns)
#include "tst_cdtcolumns.moc"
