#include "model/format/angleformat.h"
#include "model/format/arcparams.h"
#include "model/format/bearingformat.h"
#include "model/lot/internalangle.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Corva::Vec3;
using Corva::Vertex;

namespace {

Vec3 bearingTarget(double azimuthDeg)
{
    const double a = azimuthDeg * M_PI / 180.0;
    return Vec3{100.0 * std::sin(a), 100.0 * std::cos(a), 0.0};
}

bool near(const Vec3& a, const Vec3& b)
{
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9 && std::abs(a.z - b.z) < 1e-9;
}

Vertex vtx(double x, double y, double bulge = 0.0)
{
    Vertex v;
    v.pos = {x, y, 0.0};
    v.bulge = bulge;
    return v;
}

} // namespace

class TestLotFormatting : public QObject
{
    Q_OBJECT
private slots:
    void roundedFixed_data();
    void roundedFixed();
    void angle_data();
    void angle();
    void bearing_data();
    void bearing();
    void arcParams_data();
    void arcParams();
    void straightSidesHaveNoArc_data();
    void straightSidesHaveNoArc();
    void effectiveNeighbours();
};

void TestLotFormatting::roundedFixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("tieDownToEven") << 0.125 << 2 << "0.12";
    QTest::newRow("tieUpToEven") << 0.375 << 2 << "0.38";
    QTest::newRow("integerTieEven") << 2.5 << 0 << "2";
    QTest::newRow("integerTieOdd") << 3.5 << 0 << "4";
    QTest::newRow("negativeDecimalsAreZero") << 7.6 << -3 << "8";
    QTest::newRow("padsDecimals") << 3.0 << 3 << "3.000";
    QTest::newRow("utmNorth") << 8500000.375 << 2 << "8500000.38";
    QTest::newRow("notANumber") << std::nan("") << 2 << "nan";
}

void TestLotFormatting::roundedFixed()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(Corva::formatRoundedFixed(value, decimals), text);
}

void TestLotFormatting::angle_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("rightAngle") << 90.0 << 0 << "90°0'0\"";
    QTest::newRow("triangleSmall") << std::atan2(3.0, 4.0) * 180.0 / M_PI << 0 << "36°52'12\"";
    QTest::newRow("triangleLarge") << std::atan2(4.0, 3.0) * 180.0 / M_PI << 0 << "53°7'48\"";
    QTest::newRow("twoDecimals") << std::atan2(3.0, 4.0) * 180.0 / M_PI << 2 << "36°52'11.63\"";
    QTest::newRow("halfDegree") << 10.5 << 1 << "10°30'0.0\"";
    QTest::newRow("secondsCarryIntoDegrees") << 29.99999999 << 0 << "30°0'0\"";
    QTest::newRow("secondsCarryIntoMinutes")
        << 10.0 + 5.0 / 60.0 + 59.9996 / 3600.0 << 2 << "10°6'0.00\"";
    QTest::newRow("negativeDecimals") << 45.25 << -1 << "45°15'0\"";
    QTest::newRow("reflex") << 270.0 << 0 << "270°0'0\"";
    QTest::newRow("carryFromNearSixty") << 59.9999999 << 2 << "60°0'0.00\"";
    QTest::newRow("notANumber") << std::numeric_limits<double>::quiet_NaN() << 2 << "";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0 << "";
}

void TestLotFormatting::angle()
{
    QFETCH(double, degrees);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(Corva::formatAngleLikePython(degrees, decimals), text);
}

void TestLotFormatting::bearing_data()
{
    QTest::addColumn<Vec3>("to");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("northEast") << Vec3{1, 1, 0} << "es"
                               << "N 45°00'00.00\" E";
    QTest::newRow("southEast") << Vec3{1, -1, 0} << "es"
                               << "S 45°00'00.00\" E";
    QTest::newRow("southWest") << Vec3{-1, -1, 0} << "es"
                               << "S 45°00'00.00\" O";
    QTest::newRow("northWest") << Vec3{-1, 1, 0} << "es"
                               << "N 45°00'00.00\" O";
    QTest::newRow("westInEnglish") << Vec3{-1, 1, 0} << "en"
                                   << "N 45°00'00.00\" W";
    QTest::newRow("onlyExactEnIsEnglish") << Vec3{-1, 1, 0} << "EN"
                                          << "N 45°00'00.00\" O";
    QTest::newRow("dueNorth") << Vec3{0, 5, 0} << "es"
                              << "N 0°00'00.00\" E";
    QTest::newRow("dueEast") << Vec3{5, 0, 0} << "es"
                             << "S 90°00'00.00\" E";
    QTest::newRow("dueWest") << Vec3{-5, 0, 0} << "es"
                             << "N 90°00'00.00\" O";
    QTest::newRow("padding") << bearingTarget(5.0 + 3.0 / 60.0 + 7.25 / 3600.0) << "es"
                             << "N 5°03'07.25\" E";
    QTest::newRow("carry") << bearingTarget(10.0 + 59.0 / 60.0 + 59.999 / 3600.0) << "es"
                           << "N 11°00'00.00\" E";
    QTest::newRow("coincident") << Vec3{5e-11, -5e-11, 3} << "es"
                                << "-";
}

void TestLotFormatting::bearing()
{
    QFETCH(Vec3, to);
    QFETCH(QString, language);
    QFETCH(QString, text);
    QCOMPARE(Corva::formatBearingLikePython(Vec3{}, to, language), text);
}

void TestLotFormatting::arcParams_data()
{
    QTest::addColumn<double>("bulge");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("sweepDeg");
    QTest::addColumn<bool>("ccw");
    const double r45 = 10.0 / std::sqrt(2.0);
    QTest::newRow("halfCircleCcw") << 1.0 << QPointF(5, 0) << 5.0 << 180.0 << true;
    QTest::newRow("halfCircleCw") << -1.0 << QPointF(5, 0) << 5.0 << -180.0 << false;
    QTest::newRow("quarterCcw") << std::tan(M_PI / 8) << QPointF(5, 5) << r45 << 90.0 << true;
    QTest::newRow("quarterCw") << -std::tan(M_PI / 8) << QPointF(5, -5) << r45 << -90.0 << false;
    QTest::newRow("threeQuarterCcw")
        << std::tan(3 * M_PI / 8) << QPointF(5, -5) << r45 << 270.0 << true;
    QTest::newRow("threeQuarterCw")
        << -std::tan(3 * M_PI / 8) << QPointF(5, 5) << r45 << -270.0 << false;
}

void TestLotFormatting::arcParams()
{
    QFETCH(double, bulge);
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    QFETCH(double, sweepDeg);
    QFETCH(bool, ccw);
    const auto arc = Corva::bulgeToArcParams(Vec3{0, 0, 2}, Vec3{10, 0, 4}, bulge);
    QVERIFY(arc.has_value());
    QVERIFY(std::abs(arc->center.x - centre.x()) < 1e-9);
    QVERIFY(std::abs(arc->center.y - centre.y()) < 1e-9);
    QCOMPARE(arc->center.z, 3.0);
    QVERIFY(std::abs(arc->radius - radius) < 1e-9);
    QVERIFY(std::abs(arc->sweep * 180.0 / M_PI - sweepDeg) < 1e-9);
    QVERIFY(std::abs(arc->arcLength - std::abs(sweepDeg) * M_PI / 180.0 * radius) < 1e-9);
    QCOMPARE(arc->ccw, ccw);
    QVERIFY(std::abs(arc->startAngle - std::atan2(0.0 - centre.y(), 0.0 - centre.x())) < 1e-9);
    QVERIFY(std::abs(arc->endAngle - std::atan2(0.0 - centre.y(), 10.0 - centre.x())) < 1e-9);
}

void TestLotFormatting::straightSidesHaveNoArc_data()
{
    QTest::addColumn<Vec3>("end");
    QTest::addColumn<double>("bulge");
    QTest::newRow("zeroBulge") << Vec3{10, 0, 0} << 0.0;
    QTest::newRow("tinyBulge") << Vec3{10, 0, 0} << 1e-11;
    QTest::newRow("nullChord") << Vec3{5e-11, 0, 0} << 1.0;
}

void TestLotFormatting::straightSidesHaveNoArc()
{
    QFETCH(Vec3, end);
    QFETCH(double, bulge);
    QVERIFY(!Corva::bulgeToArcParams(Vec3{}, end, bulge).has_value());
}

void TestLotFormatting::effectiveNeighbours()
{
    // Square whose first side is a half circle bulging below the square.
    const QList<Vertex> ring{vtx(0, 0, 1.0), vtx(10, 0), vtx(10, 10), vtx(0, 10)};
    // Leaving vertex 0 the arc heads straight down; arriving at vertex 1 it heads up.
    QVERIFY(near(Corva::effectiveNextForInternalAngle(ring, 0), Vec3{0, -10, 0}));
    QVERIFY(near(Corva::effectivePrevForInternalAngle(ring, 1), Vec3{10, -10, 0}));
    // Straight sides give the neighbours themselves.
    QVERIFY(near(Corva::effectivePrevForInternalAngle(ring, 0), Vec3{0, 10, 0}));
    QVERIFY(near(Corva::effectiveNextForInternalAngle(ring, 1), Vec3{10, 10, 0}));
    QVERIFY(near(Corva::effectiveNextForInternalAngle(ring, 3), Vec3{0, 0, 0}));
    // Out of range or too short.
    QCOMPARE(Corva::effectivePrevForInternalAngle(ring, 4), Vec3{});
    QCOMPARE(Corva::effectiveNextForInternalAngle(ring, -1), Vec3{});
    QCOMPARE(Corva::effectiveNextForInternalAngle({vtx(3, 3)}, 0), Vec3{});
    // With tangents the corner between the half circle and the right side is a straight line.
    QVERIFY(std::abs(Corva::internalAngleDegrees(ring, 1, true) - 180.0) < 1e-9);
}

QTEST_GUILESS_MAIN(TestLotFormatting)
#include "tst_lotformatting.moc"
