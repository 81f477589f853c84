#include "app/uiprofile.h"

#include <QGuiApplication>
#include <QtTest>

using namespace Corva::Ui;

class TestUiProfile : public QObject
{
    Q_OBJECT
private slots:
    void workedExamples_data();
    void workedExamples();
    void implausibleValues_data();
    void implausibleValues();
    void noScreenKeepsDefaults();
    void realScreenGivesAutomaticRange();
};

void TestUiProfile::workedExamples_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("logical");
    QTest::addColumn<double>("physical");
    QTest::addColumn<double>("mmW");
    QTest::addColumn<double>("mmH");
    QTest::addColumn<int>("surface");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("tight");
    QTest::addColumn<bool>("dense");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("rows");
    QTest::newRow("laptop13") << 1440 << 875 << 72.0 << 127.0 << 286.0 << 179.0 << 0 << true
                              << false << false << 95 << -1;
    QTest::newRow("desktop24") << 1920 << 1055 << 72.0 << 92.0 << 531.0 << 299.0 << 0 << false
                               << false << false << 100 << 0;
    QTest::newRow("desktop27") << 2560 << 1415 << 72.0 << 109.0 << 597.0 << 336.0 << 0 << false
                               << false << false << 105 << 2;
    QTest::newRow("hd1366NoSize") << 1366 << 768 << 96.0 << 96.0 << 0.0 << 0.0 << 0 << true << false
                                  << false << 95 << -1;
    QTest::newRow("tight1280") << 1280 << 800 << 96.0 << 96.0 << 300.0 << 190.0 << 0 << true << true
                               << false << 90 << -2;
    QTest::newRow("small1024Main")
        << 1024 << 700 << 96.0 << 96.0 << 0.0 << 0.0 << 0 << true << true << false << 90 << -3;
    QTest::newRow("small1024Designer")
        << 1024 << 700 << 96.0 << 96.0 << 0.0 << 0.0 << 1 << true << true << false << 85 << -3;
    QTest::newRow("densePanelCapped") << 2560 << 1400 << 144.0 << 188.0 << 344.0 << 194.0 << 0
                                      << false << false << true << 130 << 5;
}

void TestUiProfile::workedExamples()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, logical);
    QFETCH(double, physical);
    QFETCH(double, mmW);
    QFETCH(double, mmH);
    QFETCH(int, surface);
    QFETCH(bool, compact);
    QFETCH(bool, tight);
    QFETCH(bool, dense);
    QFETCH(int, scale);
    QFETCH(int, rows);
    ScreenValues v;
    v.availableGeometry = QRect(0, 0, w, h);
    v.logicalDpi = logical;
    v.physicalDpi = physical;
    v.physicalSizeMm = QSizeF(mmW, mmH);
    const ScreenInspection s = inspectScreenValues(v);
    QCOMPARE(s.compact, compact);
    QCOMPARE(s.tight, tight);
    QCOMPARE(s.denseLaptopPanel, dense);
    const UiProfile p = autoProfileFromInspection(s, UiSurface(surface));
    QCOMPARE(p.scalePercent, scale);
    QCOMPARE(p.rowExtraPixels, rows);
    QCOMPARE(p.compact, compact);
    QCOMPARE(p.leftPanelWidth, 448);
    QCOMPARE(p.minLeftPanelWidth, 300);
    QCOMPARE(p.maxLeftPanelWidth, 680);
}

void TestUiProfile::implausibleValues_data()
{
    QTest::addColumn<double>("logical");
    QTest::addColumn<double>("physical");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("expectedLogical");
    QTest::addColumn<double>("expectedPhysical");
    QTest::addColumn<double>("expectedRatio");
    QTest::newRow("logical400") << 400.0 << 100.0 << 2.0 << 96.0 << 100.0 << 2.0;
    QTest::newRow("physical30") << 110.0 << 30.0 << 1.0 << 110.0 << 110.0 << 1.0;
    QTest::newRow("nanBoth") << qQNaN() << qQNaN() << qQNaN() << 96.0 << 96.0 << 1.0;
    QTest::newRow("ratioHuge") << 96.0 << 96.0 << 9.0 << 96.0 << 96.0 << 4.0;
    QTest::newRow("ratioSmall") << 96.0 << 96.0 << 0.5 << 96.0 << 96.0 << 1.0;
}

void TestUiProfile::implausibleValues()
{
    QFETCH(double, logical);
    QFETCH(double, physical);
    QFETCH(double, ratio);
    QFETCH(double, expectedLogical);
    QFETCH(double, expectedPhysical);
    QFETCH(double, expectedRatio);
    ScreenValues v;
    v.availableGeometry = QRect(0, 0, 1920, 1080);
    v.logicalDpi = logical;
    v.physicalDpi = physical;
    v.devicePixelRatio = ratio;
    const ScreenInspection s = inspectScreenValues(v);
    QCOMPARE(s.logicalDpi, expectedLogical);
    QCOMPARE(s.physicalDpi, expectedPhysical);
    QCOMPARE(s.devicePixelRatio, expectedRatio);
}

void TestUiProfile::noScreenKeepsDefaults()
{
    const ScreenInspection s = inspectScreenValues(ScreenValues());
    QVERIFY(s.availableGeometry.isNull());
    QCOMPARE(s.compact, true); // 0 × 0 is "small" when measured...
    // ...but without any screen the measurement keeps its defaults.
    const UiProfile p = autoProfileFromInspection(ScreenInspection(), UiSurface::MainWindow);
    QCOMPARE(p.scalePercent, 90);
    QCOMPARE(p.rowExtraPixels, -3);
    QCOMPARE(p.compact, false);
}

void TestUiProfile::realScreenGivesAutomaticRange()
{
    const UiProfile p = autoProfileForScreen(nullptr, UiSurface::MainWindow);
    QVERIFY(p.scalePercent >= 85 && p.scalePercent <= 130);
    QCOMPARE(p.scalePercent % 5, 0);
    QCOMPARE(p.screen.availableGeometry, QGuiApplication::primaryScreen()->availableGeometry());
}

QTEST_MAIN(TestUiProfile)
#include "tst_uiprofile.moc"
