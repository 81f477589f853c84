#include "canvas/dimensions/aligneddimensioncanvasgeometry.h"
#include "geo/injectedmeasure.h"
#include "model/entities/dimension/dimensionmeasurementformat.h"

#include <QGuiApplication>
#include <QTest>

#include <cmath>

using namespace Corva;
using namespace Corva::CanvasDimension;

namespace {

DimensionData dimension(QPointF a, QPointF b, double offset, int vertical = 0)
{
    DimensionData d;
    d.start = Vec3{a.x(), a.y(), 0};
    d.end = Vec3{b.x(), b.y(), 0};
    d.offset = offset;
    d.text_units.text_vertical = vertical;
    return d;
}

bool near(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= 1e-9;
}

} // namespace

Q_DECLARE_METATYPE(Corva::DimensionTextUnits)

class TestAlignedDimensionCanvasGeometry : public QObject
{
    Q_OBJECT

private slots:
    void coincidentPointsInvalid()
    {
        const DimensionScreenGeometry g = alignedDimensionGeometry(dimension({3, 4}, {3, 4}, 2));
        QVERIFY(!g.valid);
        QCOMPARE(g.length, 0.0);
        QCOMPARE(g.lineStart, QPointF());
    }

    void zeroOffsetFallsBackToTextHeight()
    {
        DimensionData d = dimension({0, 0}, {10, 0}, 0);
        d.text_height = 0.25;
        const DimensionScreenGeometry g = alignedDimensionGeometry(d);
        QVERIFY(g.valid);
        QCOMPARE(g.offset, 1.0);
        QVERIFY(near(g.lineStart, {0, 1}) && near(g.lineEnd, {10, 1}));
    }

    // Text height 2.5 and gap 0.625 move the text 1.875 off the line.
    void textAnchor_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<QPointF>("anchor");
        QTest::newRow("onLine") << QPointF(0, 0) << QPointF(10, 0) << 2.0 << 0 << QPointF(5, 2);
        QTest::newRow("aboveRightwards") << QPointF(0, 0) << QPointF(10, 0) << 2.0 << 1 << QPointF(5, 3.875);
        QTest::newRow("belowRightwards") << QPointF(0, 0) << QPointF(10, 0) << 2.0 << 4 << QPointF(5, 0.125);
        // Pointing left the normal points down; "above as read" is the other way.
        QTest::newRow("aboveLeftwards") << QPointF(10, 0) << QPointF(0, 0) << 2.0 << 1 << QPointF(5, -0.125);
        QTest::newRow("outsideNegativeOffset") << QPointF(0, 0) << QPointF(10, 0) << -3.0 << 2 << QPointF(5, -4.875);
        QTest::newRow("outsidePositiveOffset") << QPointF(0, 0) << QPointF(10, 0) << 3.0 << 2 << QPointF(5, 4.875);
    }
    void textAnchor()
    {
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QFETCH(double, offset);
        QFETCH(int, vertical);
        QFETCH(QPointF, anchor);
        const DimensionScreenGeometry g = alignedDimensionGeometry(dimension(start, end, offset, vertical));
        QVERIFY2(near(g.textAnchor, anchor), qPrintable(QStringLiteral("%1 %2").arg(g.textAnchor.x()).arg(g.textAnchor.y())));
    }

    void manualTextPosition()
    {
        DimensionData d = dimension({0, 0}, {10, 0}, 2, 1);
        d.has_text_position = true;
        d.text_position = Vec3{7, 9, 0};
        QCOMPARE(alignedDimensionGeometry(d).textAnchor, QPointF(7, 9));
    }

    void displayText()
    {
        DimensionData d = dimension({0, 0}, {10, 0}, 2);
        d.text_override = QStringLiteral("   ");
        QCOMPARE(dimensionDisplayText(d), QStringLiteral("10.00"));
        d.text_override = QStringLiteral(" L1 ");
        QCOMPARE(dimensionDisplayText(d), QStringLiteral("L1"));
    }

    // The measure in force scales the shown length only within 0.9..1.1 of the plane.
    void displayTextFollowsMeasure_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("text");
        QTest::newRow("within") << 1.05 << "10.50";
        QTest::newRow("beyond") << 1.2 << "10.00";
    }
    void displayTextFollowsMeasure()
    {
        QFETCH(double, factor);
        QFETCH(QString, text);
        const auto before = InjectedMeasure::current();
        InjectedMeasure::set([factor](const Vertex& a, const Vertex& b) {
            return factor * std::hypot(b.pos.x - a.pos.x, b.pos.y - a.pos.y);
        }, {});
        const QString shown = dimensionDisplayText(dimension({0, 0}, {10, 0}, 2));
        InjectedMeasure::set(before->segmentLength, before->ringArea);
        QCOMPARE(shown, text);
    }

    void measurementFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<DimensionTextUnits>("units");
        QTest::addColumn<QString>("text");
        DimensionTextUnits u;
        QTest::newRow("defaultDecimals") << 12.3456 << u << "12.35";
        DimensionTextUnits scaled = u;
        scaled.measurement_scale = 100;
        scaled.unit_decimals = 0;
        QTest::newRow("scaled") << 1.234 << scaled << "123";
        DimensionTextUnits rounded = u;
        rounded.round_off = 0.25;
        QTest::newRow("roundOff") << 1.38 << rounded << "1.50";
        DimensionTextUnits trimmed = u;
        trimmed.unit_decimals = 4;
        trimmed.suppress_trailing_zeros = true;
        trimmed.suppress_leading_zeros = true;
        trimmed.decimal_separator = QStringLiteral(",");
        trimmed.prefix = QStringLiteral("L=");
        trimmed.suffix = QStringLiteral(" m");
        QTest::newRow("trimmedComma") << 0.5 << trimmed << "L=,5 m";
        QTest::newRow("wholeTrimmed") << 3.0 << trimmed << "L=3 m";
    }
    void measurementFormat()
    {
        QFETCH(double, value);
        QFETCH(DimensionTextUnits, units);
        QFETCH(QString, text);
        QCOMPARE(formatDimensionMeasurement(value, units, 2), text);
    }

    // A short text (narrower than its height) at height 0.1 with gap 0.05: max(0.2, 0.05 + 0.1).
    void halfGapOfShortText()
    {
        DimensionData d = dimension({0, 0}, {10, 0}, 2);
        d.text_height = 0.1;
        d.text_offset = 0.05;
        const DimensionScreenGeometry g = alignedDimensionGeometry(d);
        QCOMPARE(dimensionTextHalfGapWorld(d, g, QStringLiteral("1")), 0.2);
        const double wide = dimensionTextHalfGapWorld(d, g, QStringLiteral("123456.789"));
        QVERIFY(wide > 0.2);
    }

    void layout()
    {
        DimensionData d = dimension({0, 0}, {10, 0}, -2, 0);
        d.extension_offset = -1;
        d.lines_arrows.arrow_size = 1.5;
        const DimensionScreenGeometry g = alignedDimensionGeometry(d);
        const AlignedDimensionLayout l = canvasAlignedDimensionLayout(d, g, 0.7);
        QVERIFY(near(l.dimPoint1, {0, -2}) && near(l.dimPoint2, {10, -2}));
        QVERIFY(near(l.extensionDirection, {0, -1}));
        QVERIFY(l.breakAtText);
        QCOMPARE(l.extensionOffset, 0.0);
        QCOMPARE(l.textGapHalfWidth, 0.7);
        QCOMPARE(l.arrowSize, 1.5);
        QVERIFY(!buildAlignedDimensionPrimitives(l).isEmpty());
    }
};

QTEST_MAIN(TestAlignedDimensionCanvasGeometry)
#include "tst_aligneddimensioncanvasgeometry.moc"
