#include "lots/urban/lotizacionareasummary.h"
#include "model/project/lotizacionsession.h"

#include <QCoreApplication>
#include <QtTest>

#include <cmath>

using namespace Corva;

namespace {

// A square matrix of the given area.
QList<Vec3> squareOf(double area)
{
    const double s = std::sqrt(area);
    return {Vec3{0, 0, 0}, Vec3{s, 0, 0}, Vec3{s, s, 0}, Vec3{0, s, 0}};
}

LotizacionBlock blockOf(double area)
{
    LotizacionBlock b;
    b.area = area;
    return b;
}

LotizacionLotPreview lotOf(const QString& uso, double area, const QString& name = QString(),
                           const QString& aporteId = QString())
{
    LotizacionLotPreview l;
    l.uso = uso;
    l.area = area;
    l.name = name;
    l.aporteId = aporteId;
    return l;
}

QStringList labels(const LotizacionAreaSummary& s)
{
    QStringList out;
    for (const LotizacionAreaRow& r : s.rows)
        out.append(r.label);
    return out;
}

} // namespace

class TestLotizacionAreaSummary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("CorvaTest");
        QCoreApplication::setApplicationName("tst_lotizacionareasummary");
    }

    void lotClasses_data()
    {
        QTest::addColumn<QString>("uso");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("aporteId");
        QTest::addColumn<int>("clase");
        QTest::newRow("empty") << "" << "" << "" << 0;
        QTest::newRow("residencial") << "Residencial densidad media" << "" << "" << 0;
        QTest::newRow("residencialCaps") << "  RESIDENCIAL" << "" << "" << 0;
        QTest::newRow("taller") << "Vivienda taller (I1-R) · diseño como Tipo 3" << "" << "" << 1;
        QTest::newRow("comercio") << "Comercio zonal" << "" << "" << 1;
        QTest::newRow("industria") << "Industria liviana" << "" << "" << 1;
        QTest::newRow("areaVerde") << "Área Verde" << "" << "" << 3;
        QTest::newRow("remanente") << "Remanente" << "" << "" << 4;
        QTest::newRow("otros") << "Otros usos" << "" << "" << 5;
        QTest::newRow("aporteId") << "Vivienda" << "" << "rec" << 2;
        QTest::newRow("greenAV") << "Aporte: Recreación pública / Área verde" << "AV-1" << "" << 3;
        QTest::newRow("greenUseOnLot") << "Aporte: Recreación pública / Área verde" << "Lote 3"
                                       << "" << 2;
    }
    void lotClasses()
    {
        QFETCH(QString, uso);
        QFETCH(QString, name);
        QFETCH(QString, aporteId);
        QFETCH(int, clase);
        QCOMPARE(int(lotizacionClaseDeLote(lotOf(uso, 1, name, aporteId))), clase);
    }

    void aporteDeUso()
    {
        LotizacionAporte edu;
        edu.tipo = LotizacionAporteTipo::Educacion;
        LotizacionAporte losa;
        losa.nombre = "Losa";
        const QList<LotizacionAporte> list{edu, losa};
        QCOMPARE(lotizacionAporteDeUso("aporte: losa", list), 1);
        QCOMPARE(lotizacionAporteDeUso("Aporte: colegio de educación", list), 0);
        QCOMPARE(lotizacionAporteDeUso("Aporte: comercio", list), -1);
        QCOMPARE(lotizacionAporteDeUso("Vivienda", list), -1);
        QCOMPARE(lotizacionAporteDeUso("Aporte: Losa", {}), -1);
    }

    void emptyLayout()
    {
        LotizacionSession s;
        s.baseRing = squareOf(1000);
        s.blocks = {blockOf(400), blockOf(300)};
        const LotizacionAreaSummary sum = lotizacionAreaSummary(s);
        QCOMPARE(labels(sum), (QStringList{"Lotes de vivienda", "Vías", "Otras áreas (bordes)",
                                           "Área bruta"}));
        QCOMPARE(sum.rows.at(0).count, 0);
        QCOMPARE(sum.rows.at(0).color, QColor(143, 163, 184));
        QVERIFY(qFuzzyCompare(sum.rows.at(1).area, 300.0));
        QVERIFY(qFuzzyCompare(sum.rows.at(2).area, 700.0));
        QCOMPARE(sum.rows.at(2).kind, LotizacionAreaRow::OtherAreas);
        QVERIFY(qFuzzyCompare(sum.rows.at(3).area, 1000.0));
        QVERIFY(!sum.rows.at(3).color.isValid());
    }

    void smallResidualGoesToRoads_data()
    {
        QTest::addColumn<double>("residual");
        QTest::addColumn<bool>("edgesRow");
        QTest::newRow("below") << 0.4 << false;
        QTest::newRow("above") << 30.0 << true;
    }
    void smallResidualGoesToRoads()
    {
        QFETCH(double, residual);
        QFETCH(bool, edgesRow);
        LotizacionSession s;
        s.baseRing = squareOf(1000);
        s.blocks = {blockOf(800)};
        s.lots = {lotOf("", 800 - residual)};
        const LotizacionAreaSummary sum = lotizacionAreaSummary(s);
        QCOMPARE(labels(sum).contains("Otras áreas (bordes)"), edgesRow);
        const double roads = sum.rows.at(1).area;
        QVERIFY(std::abs(roads - (edgesRow ? 200.0 : 200.0 + residual)) < 1e-6);
        QCOMPARE(sum.exceso, 0.0);
    }

    void excessIsReported()
    {
        LotizacionSession s;
        s.baseRing = squareOf(1000);
        s.blocks = {blockOf(998.5)};
        s.lots = {lotOf("", 1000.5)}; // rows add up to 2 m² more than the gross area
        const LotizacionAreaSummary sum = lotizacionAreaSummary(s);
        QCOMPARE(sum.rows.at(1).label, QStringLiteral("Vías"));
        QCOMPARE(sum.rows.at(1).area, 0.0);
        QVERIFY(std::abs(sum.exceso - 0.5) < 1e-6);
    }

    void rowsByUse()
    {
        LotizacionAporte rec;
        rec.id = "rec";
        rec.nombre = " Parque central ";
        rec.tipo = LotizacionAporteTipo::Recreacion;
        LotizacionAporte edu;
        edu.id = "edu";
        edu.tipo = LotizacionAporteTipo::Educacion;
        edu.color = QColor(1, 2, 3);
        LotizacionSession s;
        s.baseRing = squareOf(10000);
        s.autoLayout.aportes = {rec, edu};
        s.lots = {lotOf("", 100),
                  lotOf("Comercio", 50),
                  lotOf("COMERCIO", 70),
                  lotOf("Industria", 30),
                  lotOf("Otros usos", 20),
                  lotOf("Vivienda", 5, "", "rec"),
                  lotOf("Aporte: recreación", 40),
                  lotOf("Aporte: educación", 60),
                  lotOf("Aporte: Losa", 15),
                  lotOf("Aporte:", 5),
                  lotOf("Área verde", 25),
                  lotOf("Remanente", 10)};
        s.remainders = {lotOf("Vivienda", 7)};
        const LotizacionAreaSummary sum = lotizacionAreaSummary(s);
        QCOMPARE(labels(sum),
                 (QStringList{"Lotes de vivienda", "Comercio", "Industria", "Parque central",
                              "Educación", "Losa", "Aporte", "Otros usos", "Áreas verdes",
                              "Remanentes", "Vías", "Área bruta"}));
        QCOMPARE(sum.rows.at(1).count, 2);
        QCOMPARE(sum.rows.at(1).area, 120.0);
        QCOMPARE(sum.rows.at(1).color, QColor(127, 168, 201));
        QCOMPARE(sum.rows.at(2).color, QColor(179, 157, 181));
        QCOMPARE(sum.rows.at(7).color, QColor(159, 184, 184)); // continues after two named uses
        QCOMPARE(sum.areaVivienda, 250.0);
        QCOMPARE(sum.lotesVivienda, 4);
        const LotizacionAreaRow& park = sum.rows.at(3);
        QCOMPARE(park.aporteIndex, 0);
        QCOMPARE(park.area, 45.0);
        QCOMPARE(park.count, 2);
        QCOMPARE(park.areaPorUso, 40.0); // the lot with an aporte id is not "by use"
        QCOMPARE(park.color, QColor("#66bb6a"));
        QCOMPARE(sum.rows.at(4).color, QColor(1, 2, 3));
        QCOMPARE(sum.rows.at(5).kind, LotizacionAreaRow::Aporte);
        QCOMPARE(sum.rows.at(5).aporteIndex, -1);
        QCOMPARE(sum.rows.at(5).color, QColor("#90a4ae"));
        QCOMPARE(sum.areaAportes, 125.0);
        QCOMPARE(sum.lotesAportes, 5);
        QCOMPARE(sum.areaAportesPorUso, 120.0);
        QCOMPARE(sum.areaPorAporte, (QList<double>{40, 60}));
        QCOMPARE(sum.lotesPorAporte, (QList<int>{1, 1}));
        QCOMPARE(sum.rows.at(8).area, 25.0);
        QCOMPARE(sum.rows.at(8).count, 1);
        QCOMPARE(sum.rows.at(9).area, 17.0); // remainders and class-4 lots
        QCOMPARE(sum.rows.last().area, 10000.0);
    }
};

QTEST_GUILESS_MAIN(TestLotizacionAreaSummary)
#include "tst_lotizacionareasummary.moc"
