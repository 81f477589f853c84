// Font inventory and resolution: families, resolve with its statuses, font files for DXF
// text styles, font names in JSON, and the CAD font-name table.

#include "cad/fonts/fontmanager.h"
#include "model/measure/cadfontfamily.h"
#include "common/fontbytes.h"

#include <QDir>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using Corva::FontManager;
using namespace FontBytes;

class TestFontResolution : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cadResolvedFontFamily_data();
    void cadResolvedFontFamily();
    void familiesAreSortedIgnoringCase();
    void installedFamilyIsAvailable();
    void blankNameResolvesLikeArial();
    void registeredFileNameResolves_data();
    void registeredFileNameResolves();
    void shxNameUsesFallbackOrSubstitution();
    void unknownNameFallsBack();
    void databaseChangeReachesOtherThreads();
    void sourceFileForFamilyPrefersStyle();
    void sourceFileForFamilyOfUnregisteredFamilyIsEmpty();
    void fontsInJson();
    void statusTexts();

private:
    QString firstOfChain() const;
    QTemporaryDir m_dir;
    FontManager* m_manager = nullptr;
};

void TestFontResolution::initTestCase()
{
    const QString fonts = m_dir.filePath(QStringLiteral("fuentes"));
    QVERIFY(QDir().mkpath(fonts));
    const QString dejavu = QString::fromLatin1(dejavuDir());
    QVERIFY(QFile::copy(dejavu + QStringLiteral("DejaVuSansMono.ttf"),
                        fonts + QStringLiteral("/planos_mono.ttf")));
    QVERIFY(QFile::copy(dejavu + QStringLiteral("DejaVuSerif.ttf"),
                        fonts + QStringLiteral("/zserif.ttf")));
    QVERIFY(QFile::copy(dejavu + QStringLiteral("DejaVuSerif-Bold.ttf"),
                        fonts + QStringLiteral("/aserif_negrita.ttf")));
    m_manager = new FontManager(m_dir.filePath(QStringLiteral("font-manager.json")), this);
    m_manager->setAutomaticRoots({});
    m_manager->addSources({fonts});
    QTRY_VERIFY_WITH_TIMEOUT(!m_manager->isScanning(), 20000);
    QCOMPARE(m_manager->files().size(), 3);
}

QString TestFontResolution::firstOfChain() const
{
    const QStringList all = m_manager->families();
    for (const char* name : {"Arial", "Helvetica", "Liberation Sans", "Noto Sans", "DejaVu Sans"}) {
        for (const QString& family : all) {
            if (family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                return family;
            }
        }
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

void TestFontResolution::cadResolvedFontFamily_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("family");
    QTest::newRow("windowsPathShx") << "C:\\Fuentes\\ROMANS.SHX" << false << "Arial";
    QTest::newRow("romand") << "romand.shx" << false << "Times New Roman";
    QTest::newRow("arialbd") << "arialbd.ttf" << false << "Arial";
    QTest::newRow("gothice") << "GOTHICE" << false << "Century Gothic";
    QTest::newRow("ownBaseName") << " MyFont.ttf " << false << "MyFont";
    QTest::newRow("unknownShx") << "MyFont.shx" << false << "Arial";
    QTest::newRow("strict") << "MyFont" << true << "Arial";
    QTest::newRow("leadingDotKept") << ".fuente" << false << ".fuente";
    QTest::newRow("empty") << "" << false << "Arial";
}

void TestFontResolution::cadResolvedFontFamily()
{
    QFETCH(QString, name);
    QFETCH(bool, strict);
    QFETCH(QString, family);
    QCOMPARE(Corva::cadResolvedFontFamily(name, strict), family);
}

void TestFontResolution::familiesAreSortedIgnoringCase()
{
    const QStringList families = m_manager->families();
    QVERIFY(families.contains(QStringLiteral("DejaVu Sans Mono")));
    for (int i = 1; i < families.size(); ++i) {
        QVERIFY2(families.at(i - 1).compare(families.at(i), Qt::CaseInsensitive) <= 0 ||
                     families.at(i - 1).at(0).isDigit() || families.at(i).at(0).isDigit(),
                 qPrintable(families.at(i - 1) + QLatin1String(" > ") + families.at(i)));
    }
}

void TestFontResolution::installedFamilyIsAvailable()
{
    const FontManager::Resolution first = m_manager->resolve(QStringLiteral("  dejavu sans  "));
    QCOMPARE(first.requested, QStringLiteral("dejavu sans"));
    QCOMPARE(first.family, QStringLiteral("DejaVu Sans"));
    QCOMPARE(first.status, FontManager::Available);
    const FontManager::Resolution again = m_manager->resolve(QStringLiteral("DEJAVU SANS"));
    QCOMPARE(again.family, first.family);
}

void TestFontResolution::blankNameResolvesLikeArial()
{
    const FontManager::Resolution blank = m_manager->resolve(QStringLiteral("   "));
    const FontManager::Resolution arial = m_manager->resolve(QStringLiteral("Arial"));
    QCOMPARE(blank.requested, QString());
    QCOMPARE(blank.family, arial.family);
    QCOMPARE(blank.status, arial.status);
}

void TestFontResolution::registeredFileNameResolves_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("fileName") << "planos_mono.ttf";
    QTest::newRow("withoutExtension") << "PLANOS_MONO";
    QTest::newRow("windowsPath") << "C:\\Fonts\\planos_mono.ttf";
}

void TestFontResolution::registeredFileNameResolves()
{
    QFETCH(QString, name);
    const FontManager::Resolution resolution = m_manager->resolve(name);
    QCOMPARE(resolution.family, QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(resolution.status, FontManager::AvailableByFileName);
}

void TestFontResolution::shxNameUsesFallbackOrSubstitution()
{
    FontManager::Resolution resolution = m_manager->resolve(QStringLiteral("romans.shx"));
    QCOMPARE(resolution.status, FontManager::ShxStroke);
    QCOMPARE(resolution.family, firstOfChain());
    QVERIFY(m_manager->setSubstitution(QStringLiteral("ROMANS.shx"), QStringLiteral("DejaVu Serif")));
    resolution = m_manager->resolve(QStringLiteral("romans.shx"));
    QCOMPARE(resolution.status, FontManager::ShxStroke);
    QCOMPARE(resolution.family, QStringLiteral("DejaVu Serif"));
    m_manager->clearSubstitution(QStringLiteral("romans.shx"));
    QCOMPARE(m_manager->resolve(QStringLiteral("romans.shx")).family, firstOfChain());
}

void TestFontResolution::unknownNameFallsBack()
{
    const FontManager::Resolution resolution = m_manager->resolve(QStringLiteral("Qwxz Grotesk"));
    QCOMPARE(resolution.status, FontManager::AutomaticFallback);
    QCOMPARE(resolution.family, firstOfChain());
    QVERIFY(m_manager->setSubstitution(QStringLiteral("Qwxz Grotesk"), QStringLiteral("DejaVu Sans Mono")));
    QCOMPARE(m_manager->resolve(QStringLiteral("qwxz grotesk")).status, FontManager::Substituted);
    m_manager->clearSubstitution(QStringLiteral("Qwxz Grotesk"));
}

void TestFontResolution::databaseChangeReachesOtherThreads()
{
    const auto resolveOnThread = [this](const QString& name) {
        FontManager::Resolution result;
        QThread* thread = QThread::create([&] { result = m_manager->resolve(name); });
        thread->start();
        thread->wait();
        delete thread;
        return result;
    };
    QCOMPARE(resolveOnThread(QStringLiteral("Zyx Missing")).status, FontManager::AutomaticFallback);
    // The paint thread's memo is keyed to the generation: a substitution reaches it.
    FontManager::Resolution onWorker;
    QThread* worker = QThread::create([&] {
        m_manager->resolve(QStringLiteral("Zyx Missing"));
        QMetaObject::invokeMethod(m_manager, [this] {
            m_manager->setSubstitution(QStringLiteral("Zyx Missing"), QStringLiteral("DejaVu Serif"));
        }, Qt::BlockingQueuedConnection);
        onWorker = m_manager->resolve(QStringLiteral("Zyx Missing"));
    });
    worker->start();
    QTRY_VERIFY(worker->isFinished());
    delete worker;
    QCOMPARE(onWorker.family, QStringLiteral("DejaVu Serif"));
    QCOMPARE(onWorker.status, FontManager::Substituted);
    m_manager->clearSubstitution(QStringLiteral("Zyx Missing"));
}

void TestFontResolution::sourceFileForFamilyPrefersStyle()
{
    QCOMPARE(m_manager->sourceFileForFamily(QStringLiteral("dejavu serif"), true, false),
             QStringLiteral("aserif_negrita.ttf"));
    QCOMPARE(m_manager->sourceFileForFamily(QStringLiteral("DejaVu Serif"), false, false),
             QStringLiteral("zserif.ttf"));
    // Both score the same for italic bold: the name that sorts first wins.
    QCOMPARE(m_manager->sourceFileForFamily(QStringLiteral("DejaVu Serif"), false, true),
             QStringLiteral("zserif.ttf"));
    QCOMPARE(m_manager->sourceFileForFamily(QStringLiteral("planos_mono.ttf"), false, false),
             QStringLiteral("planos_mono.ttf"));
}

void TestFontResolution::sourceFileForFamilyOfUnregisteredFamilyIsEmpty()
{
    QCOMPARE(m_manager->sourceFileForFamily(QStringLiteral("Liberation Sans"), false, false),
             QString());
    QCOMPARE(m_manager->sourceFileForFamily(QStringLiteral("No Existe"), false, false), QString());
}

void TestFontResolution::fontsInJson()
{
    const QJsonDocument doc = QJsonDocument::fromJson(R"({
        "elements": [
            {"props": {"font_family": "Arial", "nested": {"label_font_name": " romans.shx "}}},
            {"font_family": "arial", "fontFile": "isocp.shx", "FONT_FILE": "Extra.ttf"},
            {"font": "NoLeida", "font_files": "NoLeida2", "fontfamily": 12}
        ]})");
    const QStringList names = FontManager::fontsInJson(QJsonValue(doc.object()));
    QCOMPARE(names, QStringList({QStringLiteral("arial"), QStringLiteral("Extra.ttf"),
                                 QStringLiteral("isocp.shx"), QStringLiteral("romans.shx")}));
}

void TestFontResolution::statusTexts()
{
    QCOMPARE(FontManager::statusText(FontManager::Available), QStringLiteral("Disponible"));
    QCOMPARE(FontManager::statusText(FontManager::ShxStroke),
             QStringLiteral("SHX · trazos propios si el archivo está en el equipo"));
    QCOMPARE(FontManager::statusText(5), QString());
    QCOMPARE(FontManager::statusText(-1), QString());
}

QTEST_MAIN(TestFontResolution)
#include "tst_fontresolution.moc"
