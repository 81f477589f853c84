#include "common/dxfoutsidechecks.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/fonts/dxftextstyles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Corva;
using namespace Corva::DxfTextStyleExport;

namespace {

// Faces pinned by file, never whatever the machine resolves a family name to.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

} // namespace

class TestDxfTextStyles : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::newRow("times") << "Times New Roman" << "TimesNewRoman";
        QTest::newRow("ms sans") << " Microsoft Sans Serif " << "MicrosoftSansSerif";
        QTest::newRow("punctuation") << "-.,;" << "";
    }
    void tokens()
    {
        QFETCH(QString, text);
        QFETCH(QString, token);
        QCOMPARE(styleToken(text), token);
    }

    void styleNames_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("name");
        QTest::newRow("arial") << " Arial " << false << false << "ArialCorvantis";
        QTest::newRow("ARIAL") << "ARIAL" << false << false << "ArialCorvantis";
        QTest::newRow("times bold italic") << "Times New Roman" << true << true << "TimesNewRomanCorvantisBoldItalic";
        QTest::newRow("calibri italic") << "Calibri" << false << true << "CalibriCorvantisItalic";
        QTest::newRow("arial narrow") << "Arial Narrow" << false << false << "ArialNarrowCorvantis";
        QTest::newRow("shx") << "C:/fonts/RomanS.shx" << false << false << "SHX_romansCorvantis";
        QTest::newRow("shx bold caps") << "TXT.SHX" << true << false << "SHX_txtCorvantisBold";
        QTest::newRow("punctuation") << "..." << false << false << "ArialCorvantis";
    }
    void styleNames()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, name);
        QCOMPARE(styleName(family, bold, italic), name);
    }

    void cadTextStyles()
    {
        EffectiveFamilies families;
        QCOMPARE(cadTextStyleName(families, "romans.shx", false, false, "   "), QStringLiteral("SHX_romansCorvantis_CAD_ArialCorvantis"));
        QCOMPARE(cadTextStyleName(families, "romans.shx", false, false, ""), QStringLiteral("SHX_romansCorvantis"));
        QCOMPARE(cadTextStyleName(families, "isocp.shx", false, false, "romans.shx"), QStringLiteral("SHX_isocpCorvantis_CAD_romansshx"));
        QCOMPARE(families.resolve("C:/x/romans.shx"), QStringLiteral("C:/x/romans.shx"));
    }

    // The face file is named after its bytes, reused when identical and never replaces a file
    // the export did not write.
    void facesBesideTheDrawing()
    {
        QTemporaryDir dir;
        const QString dxf = dir.path() + "/plano.dxf";
        const QRawFont dejavu(QString::fromLatin1(kDejaVu), 100);
        const QRawFont liberation(QString::fromLatin1(kLiberation), 100);
        QVERIFY(dejavu.isValid() && liberation.isValid());
        QString error;
        const QString a = writeDxfFontFace(dejavu, dxf, &error);
        QVERIFY2(!a.isEmpty(), qPrintable(error));
        QVERIFY(QRegularExpression("^CV_[0-9a-f]{16}\\.ttf$").match(QFileInfo(a).fileName()).hasMatch());
        QCOMPARE(writeDxfFontFace(dejavu, dxf, &error), a);
        const QString b = writeDxfFontFace(liberation, dxf, &error);
        QVERIFY(!b.isEmpty() && b != a);
        // the written face is a font of the same family
        const QRawFont back(a, 100);
        QVERIFY(back.isValid());
        QCOMPARE(back.familyName(), dejavu.familyName());
        QCOMPARE(back.glyphIndexesForString("Año").size(), 3);
        QVERIFY(back.glyphIndexesForString("Año").value(1) != 0);

        // a foreign file under the name stays as it was
        QFile f(b);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("otro");
        f.close();
        QVERIFY(writeDxfFontFace(liberation, dxf, &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("otro"));
    }

    void faceBesideRules()
    {
        const FaceBeside none = writeFaceBeside("  ", false, false, {});
        QCOMPARE(none.family, QStringLiteral("Arial"));
        QVERIFY(none.fontFile.isEmpty() && none.error.isEmpty());
        QTemporaryDir dir;
        QVERIFY(writeFaceBeside("romans.shx", false, false, dir.path() + "/a.dxf").fontFile.isEmpty());
    }

    void styleRecordNamesTheFace()
    {
        QTemporaryDir dir;
        const QString dxf = dir.path() + "/plano.dxf";
        QString error;
        const QString face = writeDxfFontFace(QRawFont(QString::fromLatin1(kDejaVu), 100), dxf, &error);
        QVERIFY(!face.isEmpty());
        DxfDrawing d;
        const QString style = styleName("DejaVu Sans", false, false);
        d.defineTextStyle(style, QFileInfo(face).fileName());
        d.state().textStyleName = style;
        writeDxfTextEntity(d.entities(), 0, 0, 2.5, QString::fromUtf8("Año"), "Textos");
        const QByteArray bytes = d.finish();
        QVERIFY(bytes.contains(("  3\n" + QFileInfo(face).fileName() + "\n").toLatin1()));
        const DxfOutsideCheck check = checkDxfBytes(bytes, dir.path(), "plano.dxf");
        QVERIFY2(check.ok, qPrintable(check.message));
    }
};

QTEST_MAIN(TestDxfTextStyles)
#include "tst_dxftextstyles.moc"
