#include "cad/text/cadtextcodes.h"

#include <QTest>

using Corva::cadDecodeTextSymbols;
using Corva::cadPlainTextFromCadCodes;
using Corva::importedParagraphAlignment;

using IntList = QList<int>;

class TestCadTextCodes : public QObject
{
    Q_OBJECT

private slots:
    void plainText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("caret");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mtextGroups")
            << QStringLiteral("{\\fArial|b1|i1|c0|p34;\\C1;\\pxqc;\\H2.5;Lote 1}\\P\u00C1rea: 120 m\\U+00B2")
            << false << QStringLiteral("Lote 1\n\u00C1rea: 120 m\u00B2");
        QTest::newRow("escapedBackslash") << QStringLiteral("\\\\P") << false << QStringLiteral("\\P");
        QTest::newRow("escapedBraces") << QStringLiteral("\\{x\\}") << false << QStringLiteral("{x}");
        QTest::newRow("hardSpace") << QStringLiteral("a\\~b") << false << QStringLiteral("a b");
        QTest::newRow("stackSlash") << QStringLiteral("\\S3/4;") << false << QStringLiteral("3/4");
        QTest::newRow("stackCaret") << QStringLiteral("\\Sx^y;") << false << QStringLiteral("x/y");
        QTest::newRow("stackHash") << QStringLiteral("\\S1#2; m") << false << QStringLiteral("1/2 m");
        QTest::newRow("switches") << QStringLiteral("\\LX\\l\\O\\o") << false << QStringLiteral("X");
        QTest::newRow("unclosedGroup") << QStringLiteral("\\H2.5 x") << false << QStringLiteral("\\H2.5 x");
        QTest::newRow("otherEscapeKept") << QStringLiteral("\\N1") << false << QStringLiteral("\\N1");
        QTest::newRow("crRemoved") << QStringLiteral("a\r\nb") << false << QStringLiteral("a\nb");
        QTest::newRow("caretJ") << QStringLiteral("A^JB") << true << QStringLiteral("A\nB");
        QTest::newRow("caretI") << QStringLiteral("A^IB") << true << QStringLiteral("A\tB");
        QTest::newRow("caretSpace") << QStringLiteral("A^ B") << true << QStringLiteral("A^B");
        QTest::newRow("caretM") << QStringLiteral("A^MB") << true << QStringLiteral("AB");
        QTest::newRow("caretOther") << QStringLiteral("A^Q") << true << QStringLiteral("A^Q");
        QTest::newRow("caretAtEnd") << QStringLiteral("A^") << true << QStringLiteral("A^");
        QTest::newRow("caretJOff") << QStringLiteral("A^JB") << false << QStringLiteral("A^JB");
        QTest::newRow("caretSpaceOff") << QStringLiteral("A^ B") << false << QStringLiteral("A^ B");
        QTest::newRow("caretMOff") << QStringLiteral("A^MB") << false << QStringLiteral("A^MB");
    }
    void plainText()
    {
        QFETCH(QString, input);
        QFETCH(bool, caret);
        QTEST(cadPlainTextFromCadCodes(input, caret), "expected");
    }

    void symbols_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("diameter") << "%%c25" << QStringLiteral("\u00D825");
        QTest::newRow("degree") << "45%%d" << QStringLiteral("45\u00B0");
        QTest::newRow("plusMinus") << "%%p0.05" << QStringLiteral("\u00B10.05");
        QTest::newRow("upperCase") << "%%C1" << QStringLiteral("\u00D81");
        QTest::newRow("percent") << "100%%%" << "100%";
        QTest::newRow("switches") << "%%u%%oX" << "X";
        QTest::newRow("number") << "%%065" << "A";
        QTest::newRow("zeroNumber") << "%%0000" << "%%0000";
        QTest::newRow("tooLarge") << "%%256" << "%%256";
        QTest::newRow("otherLetter") << "%%z" << "%%z";
        QTest::newRow("atEnd") << "a%%" << "a%%";
        QTest::newRow("escapeZero") << "\\U+0000" << "\\U+0000";
        QTest::newRow("escapeLower") << "\\u+00e9" << QStringLiteral("\u00E9");
        QTest::newRow("escapeShort") << "\\U+00e" << "\\U+00e";
        QTest::newRow("twoEscapes") << "\\U+0041\\U+0042" << "AB";
    }
    void symbols()
    {
        QFETCH(QString, input);
        QTEST(cadDecodeTextSymbols(input), "expected");
    }

    void paragraphAlignment_data()
    {
        QTest::addColumn<IntList>("codes");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("alignment");
        QTest::addColumn<QString>("paragraphs");
        QTest::newRow("boxKeepsMixed") << IntList{1, 3} << 50.0 << "left" << "left" << "l,r";
        QTest::newRow("boxPlain") << IntList{1, 0, 1} << 50.0 << "left" << "left" << "";
        QTest::newRow("freeCentred") << IntList{2, 2} << 0.0 << "left" << "center" << "";
        QTest::newRow("freeMixed") << IntList{3, 1} << 0.0 << "left" << "right" << "r,l";
        QTest::newRow("freeJustified") << IntList{4} << 0.0 << "center" << "center" << "";
        QTest::newRow("none") << IntList{} << 10.0 << "right" << "right" << "";
        QTest::newRow("trailingRepeatsDropped") << IntList{1, 3, 3, 3} << 50.0 << "left" << "left" << "l,r";
    }
    void paragraphAlignment()
    {
        QFETCH(IntList, codes);
        QFETCH(double, width);
        QFETCH(QString, given);
        const Corva::ImportedParagraphAlignment r = importedParagraphAlignment(codes, width, given);
        QTEST(r.alignment, "alignment");
        QTEST(r.paragraphAlignments, "paragraphs");
    }
};

QTEST_GUILESS_MAIN(TestCadTextCodes)
#include "tst_cadtextcodes.moc"
