#include "app/startup.h"

#include <QApplication>
#include <QMainWindow>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void identityIsSet();
    void mainWindowShowsNameAndVersion();
};

void TestStartup::identityIsSet()
{
    Corva::applyApplicationIdentity();
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Corvantis Pro"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.4.4"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Corvantis"));
}

void TestStartup::mainWindowShowsNameAndVersion()
{
    auto window = Corva::createMainWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->windowTitle(), QStringLiteral("Corvantis Pro 1.4.4"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
