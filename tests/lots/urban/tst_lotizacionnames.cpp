#include "lots/urban/lotizacionaportes.h"
#include "lots/urban/lotizacionnames.h"
#include "lots/urban/lotizacionroadcatalogue.h"
#include "lots/urban/lotizacionstreetkey.h"

#include <QCoreApplication>
#include <QtTest>

using namespace Corva;

class TestLotizacionNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName("CorvaTest");
        QCoreApplication::setApplicationName("tst_lotizacionnames");
    }

    void proportionsFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("colons") << "1:2:1" << QList<double>{1, 2, 1};
        QTest::newRow("percent") << "50%, 50%" << QList<double>{50, 50};
        QTest::newRow("badParts") << "1; -2 / 0 / abc / 3" << QList<double>{1, 3};
        QTest::newRow("decimalPoint") << "0.5 1.5" << QList<double>{0.5, 1.5};
        QTest::newRow("empty") << "" << QList<double>{};
        QTest::newRow("notFinite") << "inf:nan:2" << QList<double>{2};
    }
    void proportionsFromText()
    {
        QFETCH(QString, text);
        QFETCH(QList<double>, values);
        QCOMPARE(lotizacionProportionsFromText(text), values);
    }

    void proportionsAreCapped()
    {
        QStringList parts;
        for (int i = 1; i <= 600; ++i)
            parts.append(QString::number(i));
        const QList<double> v = lotizacionProportionsFromText(parts.join(':'));
        QCOMPARE(v.size(), 500);
        QCOMPARE(v.last(), 500.0);
    }

    void proportionsToText()
    {
        QCOMPARE(lotizacionProportionsToText({1, 2.5}), QStringLiteral("1:2.5"));
        QCOMPARE(lotizacionProportionsToText({0.5, 1.0 / 3.0}), QStringLiteral("0.5:0.333333"));
        QCOMPARE(lotizacionProportionsToText({}), QString());
    }

    void blockIdentifier_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::newRow("manzana") << "Manzana A" << "A";
        QTest::newRow("mzPoint") << "MZ. 12" << "12";
        QTest::newRow("noSpace") << "mz.B" << "B";
        QTest::newRow("mzna") << "Mzna  C" << "C";
        QTest::newRow("lone") << "Mz" << "Mz";
        QTest::newRow("wordPrefix") << "Manzanares" << "Manzanares";
        QTest::newRow("plain") << "  B " << "B";
    }
    void blockIdentifier()
    {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QCOMPARE(lotizacionBlockIdentifier(name), id);
    }

    void blockDisplayName()
    {
        QCOMPARE(lotizacionBlockDisplayName("Manzana B", "Mz."), QStringLiteral("Mz. B"));
        QCOMPARE(lotizacionBlockDisplayName("Mz. 5", "Manzana"), QStringLiteral("Manzana 5"));
        QCOMPARE(lotizacionBlockDisplayName("   ", "Mz."), QString());
        QCOMPARE(lotizacionBlockDisplayName("C", "  "), QStringLiteral("C"));
    }

    void aporteTipoDeUso_data()
    {
        QTest::addColumn<QString>("uso");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("tipo");
        QTest::newRow("zonalPark") << "aporte: Parque Zonal norte" << true << 1;
        QTest::newRow("education") << "Aporte - zona de educación" << true << 2;
        QTest::newRow("green") << "Aporte: Recreación pública / Área verde" << true << 0;
        QTest::newRow("otherPurposes") << " APORTE otros fines" << true << 3;
        QTest::newRow("commerce") << "Aporte: comercio" << true << 4;
        QTest::newRow("housing") << "Vivienda" << false << -1;
    }
    void aporteTipoDeUso()
    {
        QFETCH(QString, uso);
        QFETCH(bool, accepted);
        QFETCH(int, tipo);
        LotizacionAporteTipo t = LotizacionAporteTipo(-1);
        QCOMPARE(lotizacionAporteTipoDeUso(uso, &t), accepted);
        QCOMPARE(int(t), tipo);
    }

    void aporteColorPorUso()
    {
        QVERIFY(!lotizacionAporteColorPorUso("Vivienda", {}).isValid());
        QCOMPARE(lotizacionAporteColorPorUso("Aporte: Educación", {}), QColor("#f2b35b"));
        LotizacionAporte losa;
        losa.nombre = "Losa";
        losa.color = QColor(1, 2, 3);
        LotizacionAporte plain;
        plain.nombre = "Posta";
        plain.tipo = LotizacionAporteTipo::OtrosFines;
        QCOMPARE(lotizacionAporteColorPorUso(" aporte: LOSA ", {plain, losa}), QColor(1, 2, 3));
        QCOMPARE(lotizacionAporteColorPorUso("Aporte: Posta", {plain, losa}), QColor("#b39ddb"));
    }

    void aportesDePlantilla()
    {
        QList<LotizacionAporte> a = lotizacionAportesDePlantilla("tipo9", 160);
        QCOMPARE(a.size(), 4);
        QCOMPARE(a.at(0).id, QStringLiteral("rec"));
        QCOMPARE(a.at(0).porcentaje, 8.0); // tipo1's
        QCOMPARE(a.at(0).areaMinima, 800.0);
        QCOMPARE(a.at(0).anchoMinimo, 25.0);
        QCOMPARE(a.at(3).id, QStringLiteral("pz"));
        QCOMPARE(a.at(3).porcentaje, 2.0);
        QCOMPARE(a.at(1).areaMinima, 160.0);

        a = lotizacionAportesDePlantilla("club", 0);
        QVERIFY(!a.at(0).activo);
        QVERIFY(a.at(1).activo);
        QVERIFY(a.at(2).activo);
        QVERIFY(!a.at(3).activo);
        QCOMPARE(a.at(1).porcentaje, 1.0);
        for (int i = 1; i < 4; ++i)
            QCOMPARE(a.at(i).areaMinima, 1.0);
        QCOMPARE(a.at(1).tipo, LotizacionAporteTipo::Educacion);
        QCOMPARE(a.at(2).nombre, QStringLiteral("Otros fines"));

        LotizacionNormativa none;
        a = lotizacionAportesDePlantilla(none, "tipo1", 100);
        QCOMPARE(a.size(), 4);
        for (const LotizacionAporte& x : a)
            QVERIFY(!x.activo && x.porcentaje == 0.0);
        QCOMPARE(lotizacionAportePlantillas().size(), 9);
    }

    void streetKey_data()
    {
        QTest::addColumn<QString>("autoKey");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("key");
        QTest::newRow("gridPiece") << "L3g2.1" << "x" << "auto:L3";
        QTest::newRow("transversal") << "T12g0" << "" << "auto:T12";
        QTest::newRow("border") << "B1.0" << "" << "auto:B1";
        QTest::newRow("notAPiece") << "L3gx" << "" << "auto:L3gx";
        QTest::newRow("manual") << "" << "eje_7_u2" << "eje:eje_7";
        QTest::newRow("manualLeadingCut") << "" << "_u5" << "eje:_u5";
        QTest::newRow("manualPlain") << "" << "a1b2" << "eje:a1b2";
    }
    void streetKey()
    {
        QFETCH(QString, autoKey);
        QFETCH(QString, id);
        QFETCH(QString, key);
        LotizacionRoadAxis axis;
        axis.autoKey = autoKey;
        axis.id = id;
        QCOMPARE(lotizacionStreetKey(axis), key);
    }

    void roadCatalogue()
    {
        const QList<LotizacionSeccionCatalogo> c = lotizacionCatalogoSeccionesViales();
        QCOMPARE(c.size(), 41);
        QCOMPARE(c.at(0).nombre, QStringLiteral("Local principal · vivienda"));
        QCOMPARE(c.at(0).nota, QStringLiteral("GH.020 Art. 8 (DS 006-2011-VIVIENDA). V 1,80 + E "
                                              "2,40 + C 2 × 3,60 + E 2,40 + V 1,80."));
        QVERIFY(c.at(14).nota.startsWith("GH.020 Art. 8 (DS 006-2011-VIVIENDA). "));
        QVERIFY(c.at(15).nota.startsWith("GH.020 Art. 11"));
        QCOMPARE(c.at(16).grupo, c.at(0).grupo);
        QCOMPARE(c.at(17).grupo,
                 QStringLiteral("Lima Metropolitana · Ord. 341-MML (sección normativa, ±10 %)"));
        QCOMPARE(c.at(27).ancho, 120.0);
        QCOMPARE(c.at(29).vereda, 2.4);
        QCOMPARE(c.at(34).grupo, QStringLiteral("Carreteras · MTC DG-2018 (derecho de vía mínimo)"));
        QCOMPARE(c.at(40).grupo, QStringLiteral("Otros"));
        QCOMPARE(c.at(40).ancho, 2.0);
    }
};

QTEST_GUILESS_MAIN(TestLotizacionNames)
#include "tst_lotizacionnames.moc"
