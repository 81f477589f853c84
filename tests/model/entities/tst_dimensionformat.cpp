#include "model/entities/dimension/dimensionmeasurementformat.h"

#include <QTest>

#include <limits>

using namespace Corva;

class TestDimensionFormat : public QObject
{
    Q_OBJECT

private slots:
    void formatting_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("unitDecimals");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<double>("roundOff");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("zeros"); // 1 leading, 2 trailing
        QTest::addColumn<QString>("expected");
        QTest::newRow("caller decimals") << 12.3456 << -1 << 2 << "." << 0.0 << 1.0 << 0 << "12.35";
        QTest::newRow("own decimals win") << 12.3456 << 3 << 2 << "." << 0.0 << 1.0 << 0 << "12.346";
        QTest::newRow("comma") << 12.5 << -1 << 2 << "," << 0.0 << 1.0 << 0 << "12,50";
        QTest::newRow("rounding step") << 12.34 << -1 << 2 << "." << 0.25 << 1.0 << 0 << "12.25";
        QTest::newRow("scale") << 2.0 << -1 << 0 << "." << 0.0 << 100.0 << 0 << "200";
        QTest::newRow("bad scale is 1") << 2.0 << -1 << 0 << "." << 0.0 << -3.0 << 0 << "2";
        QTest::newRow("trailing zeros") << 12.5 << -1 << 3 << "." << 0.0 << 1.0 << 2 << "12.5";
        QTest::newRow("whole after trailing") << 12.0 << -1 << 3 << "," << 0.0 << 1.0 << 2 << "12";
        QTest::newRow("leading zero") << 0.5 << -1 << 2 << "." << 0.0 << 1.0 << 1 << ".50";
        QTest::newRow("negative zero") << -0.001 << -1 << 2 << "." << 0.0 << 1.0 << 0 << "0.00";
        QTest::newRow("decimals clamped") << 1.0 << -1 << 20 << "." << 0.0 << 1.0 << 0 << "1.000000000000";
    }
    void formatting()
    {
        QFETCH(double, value);
        QFETCH(int, unitDecimals);
        QFETCH(int, decimals);
        QFETCH(QString, separator);
        QFETCH(double, roundOff);
        QFETCH(double, scale);
        QFETCH(int, zeros);
        QFETCH(QString, expected);
        DimensionTextUnits u;
        u.unit_decimals = unitDecimals;
        u.decimal_separator = separator;
        u.round_off = roundOff;
        u.measurement_scale = scale;
        u.suppress_leading_zeros = zeros & 1;
        u.suppress_trailing_zeros = zeros & 2;
        QCOMPARE(formatDimensionMeasurement(value, u, decimals), expected);
    }

    void prefixSuffixAndNonFinite()
    {
        DimensionTextUnits u;
        u.prefix = QStringLiteral("L=");
        u.suffix = QStringLiteral(" m");
        QCOMPARE(formatDimensionMeasurement(3, u, 1), QStringLiteral("L=3.0 m"));
        QVERIFY(formatDimensionMeasurement(std::numeric_limits<double>::infinity(), u, 1).isEmpty());
        DimensionTextUnits huge;
        huge.measurement_scale = 1e300;
        QVERIFY(formatDimensionMeasurement(1e300, huge, 1).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDimensionFormat)
#include "tst_dimensionformat.moc"
