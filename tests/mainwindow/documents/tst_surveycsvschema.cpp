#include "mainwindow/documents/surveycsvschema.h"
#include "model/project/project.h"

#include <QTest>

using namespace Corva;

namespace {

SurveyPoint pointWith(const QStringList& names)
{
    SurveyPoint p;
    for (const QString& n : names) {
        p.extra.insert(n, QStringLiteral("v"));
    }
    return p;
}

} // namespace

class TestSurveyCsvSchema : public QObject
{
    Q_OBJECT

private slots:
    void completesProjectSchema();
    void emptySchemaStartsWithComma();
};

void TestSurveyCsvSchema::completesProjectSchema()
{
    Project p;
    p.puntos_csv_schema.column_order = {"PUNTO", "ESTE", "NORTE"};
    p.puntos_csv_schema.east_header = "ESTE";
    p.puntos_csv_schema.delimiter = QLatin1Char(';');
    p.puntos_topograficos = {pointWith({"CODIGO", " ESTE "})};
    const SurveyCsvSchema s = effectiveSurveyCsvSchema(p);
    QCOMPARE(s.column_order, (QStringList{"PUNTO", "ESTE", "NORTE", "CODIGO"}));
    QCOMPARE(s.east_header, QStringLiteral("ESTE"));
    QCOMPARE(s.delimiter, QLatin1Char(';'));
}

void TestSurveyCsvSchema::emptySchemaStartsWithComma()
{
    Project p;
    p.puntos_csv_schema.delimiter = QLatin1Char(';');
    p.puntos_csv_schema.east_header = "X";
    p.puntos_topograficos = {pointWith({"b", "a"}), pointWith({"c", "a"})};
    const SurveyCsvSchema s = effectiveSurveyCsvSchema(p);
    QCOMPARE(s.column_order, (QStringList{"a", "b", "c"}));
    QCOMPARE(s.delimiter, QLatin1Char(','));
    QVERIFY(s.east_header.isEmpty());
}

QTEST_MAIN(TestSurveyCsvSchema)
#include "tst_surveycsvschema.moc"
