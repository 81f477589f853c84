#include "cad/text/cadfontservices.h"
#include "cad/text/shxregistry.h"

#include "common/shxtestfonts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Corva;
using ShxTest::bytes;

namespace {

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

class TestShxRegistry : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString dir(const QString& sub) const { return m_dir.filePath(sub); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        writeFile(dir(QStringLiteral("a/MyFont.SHX")), ShxTest::latinFont());
        writeFile(dir(QStringLiteral("a/noabove.shx")), ShxTest::shapeFont({{65, "A", bytes({0x10, 0})}}, bytes({0, 0, 0})));
        writeFile(dir(QStringLiteral("a/broken.shx")), QByteArray(10, '\0'));
        writeFile(dir(QStringLiteral("b/other.shx")), ShxTest::latinFont());
        writeFile(dir(QStringLiteral("b/deep/hidden.shx")), ShxTest::latinFont());
        writeFile(dir(QStringLiteral("b/gbcjk.shx")),
                  ShxTest::bigfont({{0xD6D0, "k", bytes({0x10, 0})}}, {{0xA1, 0xFE}}, bytes({0, 0, 0, 0})));
        writeFile(dir(QStringLiteral("acad/Fonts/sub/program.shx")), ShxTest::latinFont());
        qputenv("CORVANTIS_SHX_DIRS", (dir(QStringLiteral("a")) + QStringLiteral("::") + dir(QStringLiteral("b"))).toLocal8Bit());
    }

    void strokeFontNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stroke");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("isShx");
        QTest::newRow("windowsPath") << "C:\\Fonts\\MyFont.SHX" << true << "myfont" << true;
        QTest::newRow("bare") << "plain" << true << "plain" << false;
        QTest::newRow("empty") << "" << true << "" << false;
        QTest::newRow("ttf") << "arial.ttf" << false << "arial" << false;
        QTest::newRow("leadingDot") << ".shx" << true << ".shx" << true;
        QTest::newRow("blanks") << "  romans.shx  " << true << "romans" << true;
    }
    void strokeFontNames()
    {
        QFETCH(QString, name);
        bool shx = false;
        QTEST(cadFontFileIsStrokeFont(name), "stroke");
        QTEST(cadFontToken(name, &shx), "token");
        QTEST(shx, "isShx");
    }

    void namesShareOneFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("upper") << "MYFONT.SHX";
        QTest::newRow("bare") << "myfont";
        QTest::newRow("windows") << "C:\\CAD\\Fonts\\myfont.shx";
        QTest::newRow("blanks") << "  myfont.shx ";
    }
    void namesShareOneFile()
    {
        QFETCH(QString, name);
        const QString resolved = Shx::resolveFontFile(name);
        QVERIFY(!resolved.isEmpty());
        QCOMPARE(QFileInfo(resolved).canonicalFilePath(),
                 QFileInfo(dir(QStringLiteral("a/MyFont.SHX"))).canonicalFilePath());
    }

    void rejectsAndSearchOrder()
    {
        QVERIFY(Shx::resolveFontFile(QStringLiteral("arial.ttf")).isEmpty());
        QVERIFY(Shx::resolveFontFile(QStringLiteral("missing")).isEmpty());
        QVERIFY(Shx::resolveFontFile(QStringLiteral("noabove")).isEmpty()); // above 0
        QVERIFY(Shx::resolveFontFile(QStringLiteral("broken")).isEmpty());
        QVERIFY(!Shx::resolveFontFile(QStringLiteral("other")).isEmpty());
        // CORVANTIS_SHX_DIRS folders are not searched below their top level
        QVERIFY(Shx::resolveFontFile(QStringLiteral("hidden")).isEmpty());
        // an absolute path in capitals is taken directly
        const QString abs = dir(QStringLiteral("a/MyFont.SHX"));
        QCOMPARE(Shx::resolveFontFile(abs), QFileInfo(abs).absoluteFilePath());
        // a missing absolute path falls back to the search by token
        QVERIFY(!Shx::resolveFontFile(dir(QStringLiteral("nowhere/other.shx"))).isEmpty());
    }

    void cadProgramFoldersAreSearchedRecursively()
    {
        QVERIFY(Shx::resolveFontFile(QStringLiteral("program")).isEmpty());
        CadFontServices::setCadProgramFontFolders({dir(QStringLiteral("acad/Fonts")), QStringLiteral("/does/not/exist")});
        QCOMPARE(Shx::autocadFontDirectories(), QStringList{QFileInfo(dir(QStringLiteral("acad/Fonts"))).absoluteFilePath()});
        // the setting moved the generation, so the negative memo is gone
        QVERIFY(Shx::resolveFontFile(QStringLiteral("program")).endsWith(QStringLiteral("sub/program.shx")));
        CadFontServices::setCadProgramFontFolders({});
        qputenv("CORVANTIS_AUTOCAD_FONT_DIRS", dir(QStringLiteral("acad")).toLocal8Bit());
        QVERIFY(!Shx::resolveFontFile(QStringLiteral("program")).isEmpty());
        qunsetenv("CORVANTIS_AUTOCAD_FONT_DIRS");
    }

    void negativeResultsAreMemorisedUntilGenerationChanges()
    {
        QVERIFY(Shx::resolveFontFile(QStringLiteral("later")).isEmpty());
        writeFile(dir(QStringLiteral("a/later.shx")), ShxTest::latinFont());
        QVERIFY(Shx::resolveFontFile(QStringLiteral("later")).isEmpty());
        CadFontServices::fontsChanged();
        QVERIFY(!Shx::resolveFontFile(QStringLiteral("later")).isEmpty());
    }

    void registry()
    {
        const quint32 a = Shx::registryId(QStringLiteral("/reg/one.shx"));
        QVERIFY(a >= 1);
        QCOMPARE(Shx::registryId(QStringLiteral("/reg/one.shx")), a);
        const quint32 b = Shx::registryId(QStringLiteral("/reg/two.shx"));
        QCOMPARE(b, a + 1);
        QCOMPARE(Shx::registryPath(a), QStringLiteral("/reg/one.shx"));
        QVERIFY(Shx::registryPath(0).isEmpty());
        QVERIFY(Shx::registryPath(b + 1000).isEmpty());
    }

    void marksOnFonts()
    {
        CadFont font(QFont(QStringLiteral("DejaVu Sans")));
        QVERIFY(Shx::applyStyleFontFile(font, QStringLiteral("myfont.shx"), QStringLiteral("gbcjk.shx")));
        QVERIFY(font.isFeatureSet(Shx::MainFontTag));
        QVERIFY(font.isFeatureSet(Shx::BigFontTag));
        const Shx::FontPtr main = Shx::taggedFont(font);
        QVERIFY(main && main->kind == Shx::Font::ShapeFont);
        const Shx::FontPtr big = Shx::taggedBigFont(font);
        QVERIFY(big && big->kind == Shx::Font::BigFont);
        // a big font is resolvable but never a main font
        QVERIFY(!Shx::resolveFontFile(QStringLiteral("gbcjk")).isEmpty());
        CadFont bigAsMain;
        Shx::tagFont(bigAsMain, Shx::resolveFontFile(QStringLiteral("gbcjk")), {});
        QVERIFY(!Shx::taggedFont(bigAsMain));

        Shx::tagFont(font, QString(), QStringLiteral("/x/big.shx"));
        QVERIFY(!font.isFeatureSet(Shx::MainFontTag));
        QVERIFY(!font.isFeatureSet(Shx::BigFontTag));

        CadFont unresolved;
        unresolved.setFeature(Shx::MainFontTag, 1);
        QVERIFY(!Shx::applyStyleFontFile(unresolved, QStringLiteral("nothere.shx"), QString()));
        QVERIFY(!unresolved.hasMarks());
    }
};

QTEST_GUILESS_MAIN(TestShxRegistry)
#include "tst_shxregistry.moc"
