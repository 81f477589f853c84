#include "model/project/project.h"

#include <QTest>

using namespace Corva;

namespace {

SurveyCsvSchema schemaWith(const QString& firstColumn)
{
    SurveyCsvSchema schema;
    schema.column_order = QStringList{firstColumn, QStringLiteral("E"), QStringLiteral("N")};
    schema.id_header = firstColumn;
    schema.delimiter = QLatin1Char(';');
    return schema;
}

} // namespace

class TstProjectSurveyCsv : public QObject
{
    Q_OBJECT

private slots:
    void missingLayerGivesDefault();
    void lookupIgnoresCaseAndBlanks_data();
    void lookupIgnoresCaseAndBlanks();
    void twoCasesStoredFirstKeyWins();
    void emptySchemaClearsLayer();
    void defaultLayerNamesShareOneEntry_data();
    void defaultLayerNamesShareOneEntry();
};

void TstProjectSurveyCsv::missingLayerGivesDefault()
{
    const Project project;
    const SurveyCsvSchema schema = project.surveyCsvSchemaForLayer(QStringLiteral("Nada"));
    QVERIFY(schema.column_order.isEmpty());
    QCOMPARE(schema.delimiter, QLatin1Char(','));
}

void TstProjectSurveyCsv::lookupIgnoresCaseAndBlanks_data()
{
    QTest::addColumn<QString>("lookup");
    QTest::newRow("same") << "Puntos CSV";
    QTest::newRow("lowerCase") << "puntos csv";
    QTest::newRow("blanksAround") << "  Puntos CSV  ";
}

void TstProjectSurveyCsv::lookupIgnoresCaseAndBlanks()
{
    QFETCH(QString, lookup);
    Project project;
    project.setSurveyCsvSchemaForLayer(QStringLiteral(" Puntos CSV"), schemaWith("ID"));
    QCOMPARE(project.puntos_csv_schemas_by_layer.keys(), QStringList{QStringLiteral("Puntos CSV")});
    QCOMPARE(project.surveyCsvSchemaForLayer(lookup), schemaWith("ID"));
    project.clearSurveyCsvSchemaForLayer(lookup);
    QVERIFY(project.puntos_csv_schemas_by_layer.isEmpty());
}

void TstProjectSurveyCsv::twoCasesStoredFirstKeyWins()
{
    Project project;
    project.setSurveyCsvSchemaForLayer(QStringLiteral("puntos csv"), schemaWith("lower"));
    project.setSurveyCsvSchemaForLayer(QStringLiteral("Puntos CSV"), schemaWith("Upper"));
    QCOMPARE(project.puntos_csv_schemas_by_layer.size(), 2);
    // "Puntos CSV" sorts before "puntos csv" (code units, upper case first).
    QCOMPARE(project.surveyCsvSchemaForLayer(QStringLiteral("puntos csv")), schemaWith("Upper"));
    project.clearSurveyCsvSchemaForLayer(QStringLiteral("PUNTOS csv"));
    QVERIFY(project.puntos_csv_schemas_by_layer.isEmpty());
}

void TstProjectSurveyCsv::emptySchemaClearsLayer()
{
    Project project;
    project.setSurveyCsvSchemaForLayer(QStringLiteral("GPS"), schemaWith("ID"));
    project.setSurveyCsvSchemaForLayer(QStringLiteral("gps"), schemaWith("id"));
    project.setSurveyCsvSchemaForLayer(QStringLiteral("Otra"), schemaWith("ID"));
    project.setSurveyCsvSchemaForLayer(QStringLiteral(" GPS "), SurveyCsvSchema());
    QCOMPARE(project.puntos_csv_schemas_by_layer.keys(), QStringList{QStringLiteral("Otra")});
}

void TstProjectSurveyCsv::defaultLayerNamesShareOneEntry_data()
{
    QTest::addColumn<QString>("storeAs");
    QTest::addColumn<QString>("lookup");
    QTest::newRow("emptyThenZero") << ""
                                   << "0";
    QTest::newRow("sinCapaThenEmpty") << "sin capa"
                                      << "  ";
    QTest::newRow("zeroThenSinCapa") << "0"
                                     << "Sin capa";
}

void TstProjectSurveyCsv::defaultLayerNamesShareOneEntry()
{
    QFETCH(QString, storeAs);
    QFETCH(QString, lookup);
    Project project;
    project.setSurveyCsvSchemaForLayer(storeAs, schemaWith("ID"));
    QCOMPARE(project.puntos_csv_schemas_by_layer.keys(), QStringList{QStringLiteral("0")});
    QCOMPARE(project.surveyCsvSchemaForLayer(lookup), schemaWith("ID"));
}

QTEST_APPLESS_MAIN(TstProjectSurveyCsv)
#include "tst_projectsurveycsv.moc"
