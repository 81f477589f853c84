#include "canvas/entities/caddashlayout.h"
#include "model/entities/cadlinetype.h"

#include <QTest>
#include <QThread>

#include <cmath>

using namespace Corva;

using Dashes = QList<QPair<double, double>>;
Q_DECLARE_METATYPE(Dashes)

namespace {

bool sameDashes(const Dashes& a, const Dashes& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::abs(a[i].first - b[i].first) > 1e-9 || std::abs(a[i].second - b[i].second) > 1e-9)
            return false;
    return true;
}

QList<CadDashPiece> iso02()
{
    return cadDashPieces(cadLinetypeDashPattern(CadLinetype::AcadIso02W100), 1.0, 1.0);
}

QList<CadDashPiece> dots()
{
    return cadDashPieces(cadLinetypeDashPattern(CadLinetype::AcadIso07W100), 1.0, 1.0);
}

} // namespace

class TestCadDashLayout : public QObject
{
    Q_OBJECT
private slots:
    void openLayout_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<bool>("solid");
        QTest::addColumn<Dashes>("dashes");
        QTest::newRow("hundredPixels") << 100.0 << false
                                       << Dashes{{0, 11}, {14, 26}, {29, 41}, {44, 56}, {59, 71}, {74, 86}, {89, 100}};
        QTest::newRow("onePeriodHalfDashEnds") << 15.0 << false << Dashes{{0, 6}, {9, 15}};
        QTest::newRow("threePeriods") << 45.0 << false << Dashes{{0, 6}, {9, 21}, {24, 36}, {39, 45}};
        QTest::newRow("shorterThanPeriodSolid") << 14.0 << true << Dashes{};
        QTest::newRow("zeroLengthSolid") << 0.0 << true << Dashes{};
        QTest::newRow("nanLengthSolid") << std::nan("") << true << Dashes{};
    }
    void openLayout()
    {
        QFETCH(double, length);
        QFETCH(bool, solid);
        QFETCH(Dashes, dashes);
        const QList<CadDashPiece> p = iso02();
        const CadDashSegmentLayout l = cadTypeASegmentDashLayout(p, cadDashPeriod(p), length, 0.5);
        QCOMPARE(l.solid, solid);
        QVERIFY2(sameDashes(l.dashes, dashes), qPrintable(QString::number(l.dashes.size())));
        QVERIFY(l.dots.isEmpty());
    }

    void dotLayout_data()
    {
        QTest::addColumn<double>("periods");
        QTest::addColumn<QList<double>>("expected"); // in periods
        QTest::newRow("twoAndAHalf") << 2.5 << QList<double>{0, 1.25, 2.5};
        QTest::newRow("tenAndAHalf") << 10.5 << QList<double>{0, 1.25, 2.25, 3.25, 4.25, 5.25, 6.25, 7.25, 8.25, 9.25, 10.5};
        QTest::newRow("belowTwo") << 1.5 << QList<double>{0, 1.5};
    }
    void dotLayout()
    {
        QFETCH(double, periods);
        QFETCH(QList<double>, expected);
        const QList<CadDashPiece> p = dots();
        const double P = cadDashPeriod(p);
        QCOMPARE(P, 3.0);
        const CadDashSegmentLayout l = cadTypeASegmentDashLayout(p, P, periods * P, 0.5);
        QVERIFY(!l.solid);
        QCOMPARE(l.dots.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(std::abs(l.dots[i] - expected[i] * P) < 1e-9, qPrintable(QString::number(i)));
    }

    void closedLayout()
    {
        const QList<CadDashPiece> p = iso02();
        const double P = cadDashPeriod(p);
        // 3.4 periods: three repetitions stretched by 3.4 / 3.
        const CadDashSegmentLayout l = cadClosedCurveDashLayout(p, P, 3.4 * P);
        QVERIFY(!l.solid);
        QCOMPARE(l.dashes.size(), 3);
        const double f = 3.4 / 3.0;
        QVERIFY(std::abs(l.dashes[1].first - P * f) < 1e-9);
        QVERIFY(std::abs(l.dashes[2].second - (2 * P + 12) * f) < 1e-9);
        // Shorter than one period: solid for dashes, one repetition for dots.
        QVERIFY(cadClosedCurveDashLayout(p, P, 0.8 * P).solid);
        const QList<CadDashPiece> d = dots();
        const CadDashSegmentLayout ld = cadClosedCurveDashLayout(d, 3.0, 2.0);
        QVERIFY(!ld.solid);
        QCOMPARE(ld.dots, QList<double>{0.0});
        // 2.4 periods of a dash pattern rounds to 2 (the least number of repetitions).
        QCOMPARE(cadClosedCurveDashLayout(p, P, 1.2 * P).dashes.size(), 2);
    }

    void linetypeScaleClamp_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("expected");
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("negative") << -3.0 << 1.0;
        QTest::newRow("nan") << std::nan("") << 1.0;
        QTest::newRow("huge") << 1000.0 << 100.0;
        QTest::newRow("tiny") << 0.001 << 0.05;
        QTest::newRow("normal") << 2.5 << 2.5;
    }
    void linetypeScaleClamp()
    {
        QFETCH(double, scale);
        QFETCH(double, expected);
        QCOMPARE(clampedCadLinetypeScale(scale), expected);
        const QList<CadDashPiece> p = cadDashPieces({12.0, 3.0}, scale, 1.0);
        QCOMPARE(p.first().length, 12.0 * expected);
        QVERIFY(p.first().on && !p[1].on);
    }

    void cacheIsPerThreadAndBounded()
    {
        const QList<CadDashPiece> p = iso02();
        const double P = cadDashPeriod(p);
        const CadDashSegmentLayout a = cadTypeASegmentDashLayoutCached(p, P, 100.0, 0.5);
        QVERIFY(sameDashes(a.dashes, cadTypeASegmentDashLayout(p, P, 100.0, 0.5).dashes));
        const int before = cadDashLayoutCacheSize();
        cadTypeASegmentDashLayoutCached(p, P, 100.0, 0.5);
        QCOMPARE(cadDashLayoutCacheSize(), before);
        int other = -1;
        QThread* t = QThread::create([&] { other = cadDashLayoutCacheSize(); });
        t->start();
        t->wait();
        delete t;
        QCOMPARE(other, 0);
        for (int i = 0; i < 17000; ++i)
            cadTypeASegmentDashLayoutCached(p, P, 20.0 + i * 0.5, 0.5);
        QVERIFY(cadDashLayoutCacheSize() <= 16385);
    }
};

QTEST_GUILESS_MAIN(TestCadDashLayout)
#include "tst_caddashlayout.moc"
