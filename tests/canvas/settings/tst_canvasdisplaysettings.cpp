#include "canvas/canvasdisplaysettings.h"
#include "canvas/drawingcanvas.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
} // namespace

class TestCanvasDisplaySettings : public QObject
{
    Q_OBJECT

private slots:
    void centralTextHeights_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        QTest::newRow("small") << 0.05 << 0.1;
        QTest::newRow("nan") << kNaN << 0.1;
        QTest::newRow("inf") << kInf << 0.1;
        QTest::newRow("normal") << 1.5 << 1.5;
    }
    void centralTextHeights()
    {
        QFETCH(double, in);
        QFETCH(double, out);
        QCOMPARE(normalizeCentralTextHeight(in), out);
    }

    void calloutFactors_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("fallback");
        QTest::addColumn<double>("out");
        QTest::newRow("gapZero") << 0.0 << 0.2 << 50.0 << 3.0 << 3.0;
        QTest::newRow("gapHuge") << 100.0 << 0.2 << 50.0 << 3.0 << 50.0;
        QTest::newRow("gapSmall") << 0.1 << 0.2 << 50.0 << 3.0 << 0.2;
        QTest::newRow("gapNegative") << -1.0 << 0.2 << 50.0 << 3.0 << 3.0;
        QTest::newRow("gapSubnormal") << 4.9e-324 << 0.2 << 50.0 << 3.0 << 0.2;
        QTest::newRow("arrowHuge") << 20.0 << 0.05 << 10.0 << 0.7 << 10.0;
        QTest::newRow("arrowNaN") << kNaN << 0.05 << 10.0 << 0.7 << 0.7;
    }
    void calloutFactors()
    {
        QFETCH(double, in);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, fallback);
        QFETCH(double, out);
        QCOMPARE(normalizeCalloutFactor(in, lo, hi, fallback), out);
    }

    void calloutStyle_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("style");
        QTest::newRow("leaderCaps") << QStringLiteral("  LEADER ") << 1;
        QTest::newRow("directriz") << QStringLiteral("directriz") << 1;
        QTest::newRow("other") << QStringLiteral("caja") << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void calloutStyle()
    {
        QFETCH(QString, id);
        QFETCH(int, style);
        QCOMPARE(centralCalloutStyleFromId(id), style);
    }

    void rotation_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        QTest::newRow("minus90") << -90.0 << 270.0;
        QTest::newRow("full") << 360.0 << 360.0;
        QTest::newRow("725") << 725.0 << 5.0;
        QTest::newRow("720") << 720.0 << 0.0;
        QTest::newRow("inf") << kInf << 0.0;
    }
    void rotation()
    {
        QFETCH(double, in);
        QFETCH(double, out);
        QCOMPARE(normalizeLotLabelRotation(in), out);
    }

    void labelType_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("csvUpper") << QStringLiteral("CSV:Codigo") << QStringLiteral("csv:Codigo");
        QTest::newRow("bareCsv") << QStringLiteral("csv:") << QStringLiteral("numero_punto");
        QTest::newRow("parts") << QStringLiteral(" Parts:nombre ") << QStringLiteral("Parts:nombre");
        QTest::newRow("ambos") << QStringLiteral(" AMBOS") << QStringLiteral("ambos");
        QTest::newRow("other") << QStringLiteral("cota") << QStringLiteral("numero_punto");
    }
    void labelType()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(normalizeSurveyPointLabelType(in), out);
    }

    void canvasSettersNormalise()
    {
        DrawingCanvas canvas;
        canvas.setOwnerTextHeight(kNaN);
        QCOMPARE(canvas.lotLabelSettings().ownerTextHeight, 0.1);
        canvas.setCentroidSize(0.05);
        QCOMPARE(canvas.lotLabelSettings().centroidSize, 0.1);
        canvas.setSegmentLabelDistance(kNaN);
        QCOMPARE(canvas.lotLabelSettings().segmentLabelDistance, 0.0);
        canvas.setManzanaPrefix(QStringLiteral("   "));
        QCOMPARE(canvas.lotLabelSettings().manzanaPrefix, QString());
        canvas.setSurveyPointShape(QStringLiteral("Cruz "));
        QCOMPARE(canvas.surveyPointSettings().shape, QStringLiteral("cruz"));
        canvas.setSurveyPointShape(QStringLiteral("hexagono"));
        QCOMPARE(canvas.surveyPointSettings().shape, QStringLiteral("x"));
        canvas.setSurveyPointBaseColor(QColor(255, 0, 0, 128));
        QCOMPARE(canvas.surveyPointBaseColor(), QColor(255, 0, 0, 255));
        canvas.setSurveyPointBaseColor(QColor());
        QCOMPARE(canvas.surveyPointBaseColor(), QColor(0, 0, 0));
        canvas.setCanvasTheme(DrawingCanvas::Dark);
        QCOMPARE(canvas.surveyPointBaseColor(), QColor(255, 255, 255));
        QCOMPARE(canvas.lotColors().manzana, QColor(170, 0, 127));
        QVERIFY(!canvas.lotColors().angulos.isValid());
    }

    void angleTextHeightDerivedFromSegmentHeight()
    {
        DrawingCanvas canvas;
        QCOMPARE(canvas.angleTextHeight(), 0.7 * 0.6);
        canvas.setSegmentTextHeight(0.01);
        QCOMPARE(canvas.angleTextHeight(), 0.1);
        canvas.setAngleTextHeight(0.5);
        QCOMPARE(canvas.angleTextHeight(), 0.5);
    }

    void orthoMode()
    {
        DrawingCanvas canvas;
        QVERIFY(!canvas.orthoModeActive(Qt::NoModifier));
        QVERIFY(canvas.orthoModeActive(Qt::ShiftModifier));
        canvas.setOrthoModeEnabled(true);
        QVERIFY(canvas.orthoModeActive(Qt::NoModifier));
    }
};

QTEST_MAIN(TestCanvasDisplaySettings)
#include "tst_canvasdisplaysettings.moc"
