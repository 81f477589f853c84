#include "cad/kit/survey/surveypointstyle.h"
#include "model/entities/surveypoint.h"

#include <QTest>

using namespace Corva;

namespace {

SurveyPoint withExtra(const QMap<QString, QString>& extra)
{
    SurveyPoint p;
    p.extra = extra;
    return p;
}

SurveyLabelFields fields(const QString& name, const QString& description, bool withColumns)
{
    SurveyLabelFields f{name, description, {}};
    if (withColumns)
        f.columnValue = [](const QString& column) {
            return column == QLatin1String("Cota") ? QStringLiteral(" 12.5 ") : QStringLiteral("  ");
        };
    return f;
}

} // namespace

class TstSurveyPointStyle : public QObject
{
    Q_OBJECT

private slots:
    void explicitColour();
    void explicitShape();
    void labels_data();
    void labels();
    void needsPoint_data();
    void needsPoint();
    void placedRects();
};

void TstSurveyPointStyle::explicitColour()
{
    SurveyPoint own = withExtra({{"color", "#00ff00"}});
    own.color_r = 300;
    own.color_g = 0;
    own.color_b = 0;
    QVERIFY(!SurveyPointStyle::explicitColor(own).isValid());
    own.color_r = 1;
    QCOMPARE(SurveyPointStyle::explicitColor(own), QColor(1, 0, 0));
    QCOMPARE(SurveyPointStyle::explicitColor(withExtra({{"gnss_color", "verdoso"}, {"color", "#ff0000"}})),
             QColor(255, 0, 0));
    QCOMPARE(SurveyPointStyle::explicitColor(withExtra({{"gnss_quality_label", " float "}})), QColor(255, 193, 7));
    QCOMPARE(SurveyPointStyle::explicitColor(withExtra({{"gnss_quality_label", "Fix"}})), QColor(0, 137, 57));
    QVERIFY(!SurveyPointStyle::explicitColor(withExtra({{"gnss_quality_label", "SINGLE"}})).isValid());
}

void TstSurveyPointStyle::explicitShape()
{
    SurveyPoint p;
    p.point_shape = QStringLiteral(" Circulo ");
    QCOMPARE(SurveyPointStyle::explicitShape(p), QStringLiteral("circulo"));
    p.point_shape = QStringLiteral("hexagono");
    QCOMPARE(SurveyPointStyle::explicitShape(p), QStringLiteral("x"));
    QCOMPARE(SurveyPointStyle::explicitShape(withExtra({{"gnss_shape", "hexagono"}, {"shape", "Cruz"}})),
             QStringLiteral("cruz"));
    QCOMPARE(SurveyPointStyle::explicitShape(withExtra({{"gnss_shape", "X"}, {"shape", "Cruz"}})), QStringLiteral("x"));
    QCOMPARE(SurveyPointStyle::explicitShape(SurveyPoint()), QString());
}

void TstSurveyPointStyle::labels_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("columns");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ambos") << "AMBOS" << "P1" << "BM" << false << "P1 - BM";
    QTest::newRow("ambosNoName") << "ambos" << "" << "BM" << false << "BM";
    QTest::newRow("csv") << " CSV:Cota" << "P1" << "BM" << true << "12.5";
    QTest::newRow("csvBlankFallsToDescription") << "csv:Otra" << "P1" << "BM" << true << "BM";
    QTest::newRow("csvBlankNoDescription") << "csv:Otra" << "P1" << "" << true << "P1";
    QTest::newRow("compositeNoCallable") << "parts:numero_punto|descripcion|csv:Cota" << "P1" << "BM" << false
                                         << "P1 - BM";
    QTest::newRow("compositeWithColumn") << "parts:numero_punto| csv:Cota" << "P1" << "BM" << true << "P1 - 12.5";
    QTest::newRow("emptyComposite") << "parts:" << "" << "BM" << false << "BM";
    QTest::newRow("unknownType") << "codigo" << "" << "BM" << false << "BM";
    QTest::newRow("unknownAtom") << "parts:codigo" << "P1" << "BM" << false << "P1";
    QTest::newRow("descripcionFallback") << "descripcion" << "P1" << " " << false << "P1";
}

void TstSurveyPointStyle::labels()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, columns);
    QFETCH(QString, expected);
    QCOMPARE(resolveSurveyPointLabel(type, fields(name, description, columns)), expected);
}

void TstSurveyPointStyle::needsPoint_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("needs");
    QTest::newRow("column") << " csv:Cota" << true;
    QTest::newRow("compositeUpper") << "parts:ambos|CSV:Cota" << true;
    QTest::newRow("compositeAmbos") << "parts:ambos" << false;
    QTest::newRow("descripcion") << "descripcion" << false;
}

void TstSurveyPointStyle::needsPoint()
{
    QFETCH(QString, type);
    QFETCH(bool, needs);
    QCOMPARE(surveyLabelTypeNeedsPoint(type), needs);
}

void TstSurveyPointStyle::placedRects()
{
    PlacedRectIndex off(0);
    off.append(QRectF(0, 0, 1, 1));
    QCOMPARE(off.unindexed, (QList<int>{0}));
    QVERIFY(off.intersectsAny(QRectF(0.5, 0.5, 1, 1)));

    PlacedRectIndex grid(1);
    grid.append(QRectF(0.5, 0.5, 16.5, 15.5));
    QCOMPARE(grid.unindexed, (QList<int>{0}));
    grid.append(QRectF(100, 100, 15, 15));
    QCOMPARE(grid.unindexed.size(), 1);
    QVERIFY(!grid.cells.isEmpty());
    QVERIFY(grid.intersectsAny(QRectF(114, 114, 3, 3)));
    QVERIFY(grid.intersectsAny(QRectF(10, 10, 1, 1)));
    // Sharing only an edge is no overlap.
    QVERIFY(!grid.intersectsAny(QRectF(115, 100, 5, 5)));
    QVERIFY(!grid.intersectsAny(QRectF(50, 50, 1, 1)));
}

QTEST_GUILESS_MAIN(TstSurveyPointStyle)
#include "tst_surveypointstyle.moc"
