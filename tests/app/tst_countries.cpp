#include "app/appconfig.h"

#include <QtTest>

using Corva::AdminSystem;
using Corva::AppConfig;

class TestCountries : public QObject
{
    Q_OBJECT
private slots:
    void builtinTable_data();
    void builtinTable();
    void lookupFallsBackToPeru_data();
    void lookupFallsBackToPeru();
    void customOverridesAndRestores();
    void availableCountries();
    void removingMissingCustomChangesNothing();
};

void TestCountries::builtinTable_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("requireN3");
    QTest::newRow("Peru") << "Peru"
                          << QStringList{"Departamento", "Provincia", "Distrito", "Sector"}
                          << "Distrito de {Nivel3}, Provincia de {Nivel2}, Departamento de {Nivel1}"
                          << true;
    QTest::newRow("Argentina") << "Argentina"
                               << QStringList{"Provincia", "Departamento/Partido",
                                              "Municipio/Localidad", "Sector"}
                               << "{n3_or_n2}, Provincia de {Nivel1}" << false;
    QTest::newRow("PuertoRico") << "Puerto Rico"
                                << QStringList{"Municipio", "Barrio", "Sector", "Subsector"}
                                << "Sector {Nivel3}, Barrio {Nivel2}, Municipio {Nivel1}" << false;
    QTest::newRow("Haiti") << "Haiti"
                           << QStringList{"Departamento", "Arrondissement",
                                          QString::fromUtf8("Commune/Sección comunal"), "Sector"}
                           << QString::fromUtf8(
                                  "Commune/Sección {Nivel3}, Arrondissement {Nivel2}, "
                                  "Departamento {Nivel1}")
                           << false;
    QTest::newRow("Panama") << "Panama"
                            << QStringList{QString::fromUtf8("Provincia/Comarca indígena"),
                                           "Distrito", "Corregimiento", "Sector"}
                            << "Corregimiento {Nivel3}, Distrito {Nivel2}, {Nivel1}" << true;
}

void TestCountries::builtinTable()
{
    QFETCH(QString, country);
    QFETCH(QStringList, labels);
    QFETCH(QString, format);
    QFETCH(bool, requireN3);
    AppConfig config;
    QCOMPARE(config.builtinAdminSystems.size(), 24);
    const AdminSystem s = config.adminSystem(country);
    QCOMPARE(s.labels, labels);
    QCOMPARE(s.exportFormat, format);
    QCOMPARE(s.requireN3, requireN3);
}

void TestCountries::lookupFallsBackToPeru_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("lowerCase") << "peru";
    QTest::newRow("unknown") << "Atlantida";
    QTest::newRow("accented") << QString::fromUtf8("Perú");
}

void TestCountries::lookupFallsBackToPeru()
{
    QFETCH(QString, name);
    AppConfig config;
    QCOMPARE(config.adminSystem(name), config.builtinAdminSystems.value("Peru"));
}

void TestCountries::customOverridesAndRestores()
{
    AppConfig config;
    const AdminSystem builtin = config.adminSystem("Chile");
    config.addCustomCountry("Chile", AdminSystem{{"R"}, "{Nivel1} propio", false});
    QCOMPARE(config.adminSystem("Chile").exportFormat, QStringLiteral("{Nivel1} propio"));
    QVERIFY(config.isCustomCountry("Chile"));
    config.removeCustomCountry("Chile");
    QCOMPARE(config.adminSystem("Chile"), builtin);
}

void TestCountries::availableCountries()
{
    AppConfig config;
    config.addCustomCountry("Chile", AdminSystem{});
    QCOMPARE(config.availableCountries().size(), 24);
    config.addCustomCountry("Zeta", AdminSystem{});
    QStringList names = config.availableCountries();
    QCOMPARE(names.size(), 25);
    QCOMPARE(names.last(), QStringLiteral("Zeta"));
    config.addCustomCountry("atlantida", AdminSystem{});
    names = config.availableCountries();
    QCOMPARE(names.last(), QStringLiteral("atlantida"));
    QVERIFY(std::is_sorted(names.begin(), names.end()));
    const QStringList builtin = config.builtinCountries();
    QCOMPARE(builtin.size(), 24);
    QVERIFY(!builtin.contains("Zeta"));
    QVERIFY(std::is_sorted(builtin.begin(), builtin.end()));
}

void TestCountries::removingMissingCustomChangesNothing()
{
    AppConfig config;
    config.removeCustomCountry("Peru");
    QVERIFY(!config.isCustomCountry("Peru"));
    QCOMPARE(config.builtinAdminSystems.size(), 24);
    QCOMPARE(config.adminSystem("Peru").labels.size(), 4);
}

QTEST_GUILESS_MAIN(TestCountries)
#include "tst_countries.moc"
