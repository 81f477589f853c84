#include "uikit/macaccessibilityfix.h"

#include <QApplication>
#include <QThread>
#include <QtTest>

class TestMacAccessibilityFix : public QObject
{
    Q_OBJECT

private slots:
    void otherPlatformDoesNotApply();
    void offGuiThreadCannotInstall();
};

void TestMacAccessibilityFix::otherPlatformDoesNotApply()
{
    QVERIFY(QGuiApplication::platformName() != QLatin1String("cocoa"));
    QCOMPARE(Corva::Ui::installMacAccessibilityOwnershipFix(), 0);
    // Repeated calls keep answering the same, with nothing installed.
    QCOMPARE(Corva::Ui::installMacAccessibilityOwnershipFix(), 0);
}

void TestMacAccessibilityFix::offGuiThreadCannotInstall()
{
    int status = -1;
    std::unique_ptr<QThread> worker(QThread::create(
        [&status]() { status = Corva::Ui::installMacAccessibilityOwnershipFix(); }));
    worker->start();
    QVERIFY(worker->wait(10000));
    QCOMPARE(status, 2);
}

QTEST_MAIN(TestMacAccessibilityFix)
#include "tst_macaccessibilityfix.moc"
