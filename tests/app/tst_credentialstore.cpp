#include "app/keychaincredentialstore.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QtTest>

// Without a reachable keychain (as on a test machine without a Secret Service) a secret must
// stay in memory for the session, be reported as not stored, and never reach a file.
class TestCredentialStore : public QObject
{
    Q_OBJECT
private slots:
    void sessionOnlyWithoutKeychain();
};

void TestCredentialStore::sessionOnlyWithoutKeychain()
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvantis-test-bus");
    Corva::KeychainCredentialStore store(QStringLiteral("Corvantis Pro Pruebas"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("solo durante esta sesión")));
    const bool stored = store.write(QStringLiteral("clave"), QStringLiteral("SECRETO-123"));
    if (stored) {
        QSKIP("a keychain answered on this machine");
    }
    QCOMPARE(store.read(QStringLiteral("clave")),
             std::optional<QString>(QStringLiteral("SECRETO-123")));
    store.remove(QStringLiteral("clave"));
    QCOMPARE(store.read(QStringLiteral("clave")), std::nullopt);
    // Nothing was written below the private home folder.
    QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) {
            QVERIFY2(!f.readAll().contains("SECRETO-123"), qPrintable(f.fileName()));
        }
    }
}

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credentialstore.moc"
