#include "common/dxfoutsidechecks.h"
#include "common/dxfpairtext.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/dxfmtext.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Corva;

namespace {

QString content(const QString& text)
{
    return dxfValues(text, 3).join(QString()) + dxfValues(text, 1).join(QString());
}

} // namespace

class TestDxfMText : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
    }

    void escaping()
    {
        QCOMPARE(safeDxfMText("a{b}\\c", true, true), QStringLiteral("a\\{b\\}\\\\c"));
        QCOMPARE(safeDxfMText(" a\tb ", true, true), QStringLiteral(" a^Ib "));
        QCOMPARE(safeDxfMText("  x\t{y}  ", false, false), QStringLiteral("x {y}"));
        QCOMPARE(safeDxfMText("a\r\nb\nc\rd", true, false), QStringLiteral("a\\Pb\\Pc\\Pd"));
        QCOMPARE(safeDxfMText("2^3", true, false), QStringLiteral("2^ 3"));
    }

    // A user's text can neither break the pair structure nor open MTEXT formatting.
    void userTextCannotInjectCodes()
    {
        const QString t = writtenDxf([](QTextStream& s) {
            writeDxfMTextEntity(s, 0, 0, 2.5, 0, "Lote\r\n  0\nLINE {\\fArial;x}", "L");
        });
        QCOMPARE(dxfValues(t, 0), QStringList{"MTEXT"});
        QCOMPARE(content(t), QStringLiteral("Lote\\P  0\\PLINE \\{\\\\fArial;x\\}"));
    }

    void legacyFallback()
    {
        layoutDxfWriterState().subclassMarkers = false;
        QString t = writtenDxf([](QTextStream& s) { writeDxfMTextEntity(s, 0, 0, 1, 0, "a", "L", 4); });
        QCOMPARE(dxfValues(t, 0), QStringList{"TEXT"});
        QCOMPARE(dxfValues(t, 72), QStringList{"0"});
        QCOMPARE(dxfValues(t, 73), QStringList{"2"});
        t = writtenDxf([](QTextStream& s) { writeDxfMTextEntity(s, 0, 0, 1, 0, "a", "L", 7); });
        QCOMPARE(dxfValues(t, 72), QStringList{"1"});
    }

    void wrappers()
    {
        QString t = writtenDxf([](QTextStream& s) { writeDxfMTextEntity(s, 0, 0, 1, 0, "a", "L", 7, 0, -1, 0.8); });
        QCOMPARE(content(t), QStringLiteral("{\\W0.800;a}"));
        t = writtenDxf([](QTextStream& s) { writeDxfMTextEntity(s, 0, 0, 1, 0, "a", "L", 7, 0, -1, 1.0000000001); });
        QCOMPARE(content(t), QStringLiteral("a"));
        layoutDxfWriterState().textFace = {QString(), true, false};
        t = writtenDxf([](QTextStream& s) { writeDxfMTextEntity(s, 0, 0, 1, 0, "a", "L"); });
        QCOMPARE(content(t), QStringLiteral("{\\fArial|b1|i0|c0|p34;a}"));
    }

    void decorationCodes_data()
    {
        QTest::addColumn<double>("tracking");
        QTest::addColumn<QString>("codes");
        QTest::newRow("5") << 5.0 << "\\T4;";
        QTest::newRow("0.5") << 0.5 << "\\T0.75;";
        QTest::newRow("1.0000001") << 1.0000001 << "";
    }
    void decorationCodes()
    {
        QFETCH(double, tracking);
        QFETCH(QString, codes);
        CadTextDecoration d;
        d.tracking = tracking;
        QCOMPARE(cadTextMTextCodes(d), codes);
        d.underline = d.overline = d.strikeThrough = true;
        QCOMPARE(cadTextMTextCodes(d), codes + QStringLiteral("\\L\\O\\K"));
    }

    void maskPairs()
    {
        CadTextDecoration d;
        QVERIFY(cadTextMaskPairs(d).isEmpty());
        d.backgroundMask = d.maskUsesBackground = d.textFrame = true;
        DxfGroupPairs p = cadTextMaskPairs(d);
        QCOMPARE(p, (DxfGroupPairs{{90, "19"}, {63, "256"}, {45, "1.5"}, {441, "0"}}));
        d.backgroundMask = false;
        p = cadTextMaskPairs(d);
        QCOMPARE(p, (DxfGroupPairs{{90, "16"}, {45, "1.5"}}));
        d = {};
        d.backgroundMask = true;
        d.maskColor = QColor(255, 0, 0);
        d.maskScale = 9;
        QCOMPARE(cadTextMaskPairs(d), (DxfGroupPairs{{90, "1"}, {63, "1"}, {421, "16711680"}, {45, "5"}, {441, "0"}}));
    }

    void paragraphAlignments()
    {
        QCOMPARE(mtextWithParagraphAlignmentCodes("a\nb\nc\nd", {0, 2, 2, 3}, 0),
                 QStringLiteral("a\n\\pxqc;b\nc\n\\pxqr;d"));
        QCOMPARE(mtextWithParagraphAlignmentCodes("a\nb\nc\nd", {0, 2, 2, 3}, 1),
                 QStringLiteral("a\nb\nc\n\\pxqr;d"));
        QCOMPARE(mtextWithParagraphAlignmentCodes("a\nb\nc", {2}, 0), QStringLiteral("\\pxqc;a\nb\nc"));
        QCOMPARE(mtextWithParagraphAlignmentCodes("a", {}, 0), QStringLiteral("a"));
        layoutDxfWriterState().paragraphAlignments = {0, 3};
        const QString t = writtenDxf([](QTextStream& s) { writeDxfMTextEntity(s, 0, 0, 1, 0, "a\nb\\c", "L"); });
        QCOMPARE(content(t), QStringLiteral("a\\P\\pxqr;b\\\\c"));
    }

    void lineSpacing()
    {
        QString t = writtenDxf([](QTextStream& s) { writeDxfMTextEntity(s, 0, 0, 1, 0, "a", "L", 7, 0, -1, 1, 10); });
        QCOMPARE(dxfValues(t, 44), QStringList{"4"});
        QCOMPARE(dxfValues(t, 73), QStringList{"2"});
        t = writtenDxf([](QTextStream& s) { writeDxfMTextEntity(s, 0, 0, 1, 0, "a", "L", 7, 0, -1, 1, 0.1); });
        QCOMPARE(dxfValues(t, 44), QStringList{"0.25"});
    }

    void longContentIsChunked()
    {
        const QString t = writtenDxf([](QTextStream& s) { writeDxfMTextEntity(s, 0, 0, 1, 0, QString(600, u'x'), "L"); });
        QCOMPARE(dxfValues(t, 3).size(), 2);
        QCOMPARE(dxfValues(t, 1).value(0).size(), 100);
        QVERIFY(t.indexOf(QStringLiteral("  3\n")) < t.indexOf(QStringLiteral("  1\n")));
    }

    // The model-space forms: small arcs keep their radius, TEXT has no width factor, MTEXT is
    // centred with the face's formatting.
    void modelSpaceVariants()
    {
        DxfWriterState model;
        model.subclassMarkers = true;
        model.modelSpaceVariant = true;
        DxfWriterStateScope scope(model);
        QString t = writtenDxf([](QTextStream& s) { writeDxfArcEntity(s, 0, 0, 0.01, 0, 90, "L", 1); });
        QCOMPARE(dxfValues(t, 40), QStringList{"0.01"});
        t = writtenDxf([](QTextStream& s) {
            writeDxfArcEntity(s, 0, 0, 0, 0, 90, "L", 1);
            writeDxfArcEntity(s, 0, 0, -2, 0, 90, "L", 1);
            writeDxfArcEntity(s, 0, 0, qInf(), 0, 90, "L", 1);
        });
        QVERIFY(t.isEmpty());
        t = writtenDxf([](QTextStream& s) { writeDxfTextEntity(s, 0, 0, 1, "A\nB", "L", 0, 0, 0, -1, 0.5, true, 10); });
        QCOMPARE(dxfValues(t, 1), QStringList{"A B"});
        QVERIFY(dxfValues(t, 41).isEmpty() && dxfValues(t, 51).isEmpty());
        model.textFace = {QStringLiteral("Arial Narrow"), true, false};
        t = writtenDxf([](QTextStream& s) { writeDxfMTextEntity(s, 0, 0, 1, 0, "uno\r\ndos", "L", 1); });
        QCOMPARE(dxfValues(t, 71), QStringList{"5"});
        QCOMPARE(content(t), QStringLiteral("{\\fArial Narrow|b1|i0|c0|p34;uno\\Pdos}"));
        model.subclassMarkers = false;
        t = writtenDxf([](QTextStream& s) { writeDxfMTextEntity(s, 0, 0, 1, 0, "uno", "L", 1); });
        QCOMPARE(dxfValues(t, 72), QStringList{"1"});
        QCOMPARE(dxfValues(t, 73), QStringList{"2"});
    }

    void readsBack()
    {
        QTemporaryDir dir;
        DxfDrawing d;
        d.state().textStyleName = QStringLiteral("CV_Etiquetas");
        d.state().textDecoration.backgroundMask = true;
        d.state().textDecoration.maskUsesBackground = true;
        writeDxfMTextEntity(d.entities(), 1, 2, 2.5, 40, QString::fromUtf8("Área: 1234 m²\nPropietario: {Pérez}\\ ") + QString(500, u'ñ'),
                            "Textos", 5);
        writeDxfTextEntity(d.entities(), 1, 2, 2.5, "x", "Textos");
        const DxfOutsideCheck check = checkDxfBytes(d.finish(), dir.path());
        QVERIFY2(check.ok, qPrintable(check.message));
        QCOMPARE(check.entityCounts.value("MTEXT"), 1);
        QCOMPARE(check.ogrFeatureCount, 2);
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, ezdxf\nm = ezdxf.readfile(sys.argv[1]).modelspace().query('MTEXT')[0]\n"
                                 "print(m.plain_text().split('\\n')[1][:21], m.dxf.style)"),
                  dir.path() + QStringLiteral("/check.dxf")});
        QVERIFY(py.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(py.readAllStandardOutput()).trimmed(),
                 QString::fromUtf8("Propietario: {Pérez}\\ CV_Etiquetas"));
    }
};

QTEST_MAIN(TestDxfMText)
#include "tst_dxfmtext.moc"
