#include "app/fontmanager.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

class TestFontManager : public QObject
{
    Q_OBJECT
private slots:
    void registersSourcesOnce();
};

void TestFontManager::registersSourcesOnce()
{
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    if (!QFile::exists(font)) {
        QSKIP("fonts-dejavu-core is not installed");
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("fuentes"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(font, folder + QStringLiteral("/Mono.TTF")));
    QFile notFont(folder + QStringLiteral("/leeme.txt"));
    QVERIFY(notFont.open(QIODevice::WriteOnly));
    notFont.write("no es una fuente");
    notFont.close();

    QFile settings(Corva::FontManager::settingsFilePath());
    QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral(R"({"automatic": false, "sources": ["%1", "/no/existe", 7]})")
                       .arg(folder)
                       .toUtf8());
    settings.close();

    Corva::FontManager* manager = Corva::FontManager::instance();
    manager->initialize();
    QVERIFY(manager->isInitialized());
    QCOMPARE(manager->automatic(), false);
    QCOMPARE(manager->sources(), QStringList({folder, QStringLiteral("/no/existe")}));
    QCOMPARE(manager->registeredFamilies(), QStringList({QStringLiteral("DejaVu Sans Mono")}));

    // Later calls return at once, whatever the file says now.
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(R"({"automatic": true, "sources": []})");
    settings.close();
    manager->initialize();
    QCOMPARE(manager->automatic(), false);
    QCOMPARE(manager->sources().size(), 2);
}

QTEST_MAIN(TestFontManager)
#include "tst_fontmanager.moc"
