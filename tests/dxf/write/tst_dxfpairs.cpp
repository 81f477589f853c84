#include "dxf/write/dxflayername.h"
#include "dxf/write/dxfpairs.h"
#include "dxf/write/dxfwriterstate.h"

#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <cmath>
#include <limits>

using namespace Corva;

namespace {

QString pairText(int code, const QString& value)
{
    QString out;
    QTextStream s(&out);
    writeDxfPair(s, code, value);
    s.flush();
    return out;
}

template <typename T>
QString pairOf(int code, T value)
{
    QString out;
    QTextStream s(&out);
    writeDxfPair(s, code, value);
    s.flush();
    return out;
}

} // namespace

class TestDxfPairs : public QObject
{
    Q_OBJECT

private slots:
    void init() { layoutDxfWriterState() = DxfWriterState(); }

    void codeLines_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("section") << 0 << "SECTION" << "  0\nSECTION\n";
        QTest::newRow("two digits") << 10 << "x" << " 10\nx\n";
        QTest::newRow("xdata app") << 1001 << "ACAD" << "1001\nACAD\n";
        QTest::newRow("empty value") << 1 << "" << "  1\n\n";
    }
    void codeLines()
    {
        QFETCH(int, code);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(pairText(code, value), expected);
    }

    void integers() { QCOMPARE(pairOf(70, -3), QStringLiteral(" 70\n-3\n")); }

    void doubles_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("one") << 1.0 << "1";
        QTest::newRow("hundred") << 100.0 << "100";
        QTest::newRow("negative") << -12.25 << "-12.25";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("small") << 2.5e-7 << "0.00000025";
        QTest::newRow("tiny") << 1e-10 << "0.0000000001";
        QTest::newRow("huge") << 1e20 << "100000000000000000000";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("utm northing") << 8654321.123 << "8654321.123";
    }
    void doubles()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(pairOf(40, value), QStringLiteral(" 40\n") + expected + u'\n');
    }

    // A NaN or infinity in a file makes readers refuse it: it never reaches the text.
    void nonFiniteDoubleNeverWritten()
    {
        QCOMPARE(pairOf(40, std::numeric_limits<double>::quiet_NaN()), QStringLiteral(" 40\n0\n"));
        QCOMPARE(pairOf(40, std::numeric_limits<double>::infinity()), QStringLiteral(" 40\n0\n"));
        QCOMPARE(layoutDxfWriterState().nonFiniteValues, 2);
    }

    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascii") << "Lote 12" << "Lote 12";
        QTest::newRow("enye") << QString::fromUtf8("Año") << "A\\U+00F1o";
        QTest::newRow("euro") << QString::fromUtf8("€") << "\\U+20AC";
        QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x98\x80") << "\\U+D83D\\U+DE00";
        QTest::newRow("backslash kept") << "a\\b" << "a\\b";
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(escapedDxfTextValue(text), expected);
        QCOMPARE(escapedDxfTextValue(expected), expected); // escaping is idempotent
    }

    // AC1024 files are UTF-8: the text goes out as is; AC1018 files escape.
    void encodingFollowsVersion()
    {
        QCOMPARE(pairText(1, QString::fromUtf8("Año")), QString::fromUtf8("  1\nAño\n"));
        layoutDxfWriterState().escapeNonAscii = true;
        QCOMPARE(pairText(1, QString::fromUtf8("Año")), QStringLiteral("  1\nA\\U+00F1o\n"));
    }

    // A user's text must never start a group pair of its own.
    void controlCharactersBecomeBlanks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("LF") << "Lote\n  0\nLINE";
        QTest::newRow("CR") << "Lote\r  0\rLINE";
        QTest::newRow("CR LF") << "Lote\r\n  0\r\nLINE";
        QTest::newRow("tab and bell") << "Lote\t\a";
    }
    void controlCharactersBecomeBlanks()
    {
        QFETCH(QString, text);
        const QString out = pairText(1, text);
        QCOMPARE(out.count(u'\n'), 2);
        QVERIFY(!out.contains(u'\r'));
        QVERIFY(!out.contains(u'\t'));
        QCOMPARE(out.size(), 4 + text.size() + 1);
    }

    void longValuesAreCut_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << false << QString(5000, u'x');
        QTest::newRow("surrogate at the cut") << false
            << QString(2048, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("escape at the cut") << true << QString(2046, u'x') + QString::fromUtf8("ñ");
    }
    void longValuesAreCut()
    {
        QFETCH(bool, escape);
        QFETCH(QString, text);
        layoutDxfWriterState().escapeNonAscii = escape;
        const QString out = pairText(1, text);
        const QString value = out.mid(4, out.size() - 5);
        QVERIFY(value.size() <= kDxfMaxValueLength);
        QVERIFY(!value.isEmpty() && !value.back().isHighSurrogate());
        QVERIFY(!value.contains(QLatin1StringView("\\U+")) || value.endsWith(QLatin1StringView("00F1")));
        QCOMPARE(value.left(2000), text.left(2000));
    }

    void chunks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("empty") << QString() << QList<int>{0};
        QTest::newRow("250") << QString(250, u'a') << QList<int>{250};
        QTest::newRow("251") << QString(251, u'a') << QList<int>{250, 1};
        // the escape of ñ would straddle unit 250: the chunk ends before it
        QTest::newRow("escape straddles") << QString(247, u'a') + QString::fromUtf8("ñb")
                                          << QList<int>{247, 8};
        QTest::newRow("surrogate at the end") << QString(249, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80")
                                              << QList<int>{249, 2};
    }
    void chunks()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, sizes);
        const bool surrogate = QTest::currentDataTag() == QByteArray("surrogate at the end");
        const QStringList c = mtextDxfChunks(text, 250, !surrogate);
        QList<int> got;
        for (const QString& part : c)
            got.append(int(part.size()));
        QCOMPARE(got, sizes);
    }

    void lineweights_data()
    {
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        for (auto [a, b] : {std::pair{-1, 0}, {2, 0}, {3, 5}, {7, 5}, {14, 13}, {19, 18}, {45, 40},
                            {103, 100}, {149, 140}, {179, 158}, {205, 200}, {206, 211}, {212, 211},
                            {500, 211}})
            QTest::addRow("%d", a) << a << b;
    }
    void lineweights()
    {
        QFETCH(int, in);
        QFETCH(int, out);
        QCOMPARE(layoutDxfLineweightCode(in), out);
    }

    void nearestAci_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("aci");
        QTest::newRow("invalid") << QColor() << 7;
        QTest::newRow("transparent black") << QColor(0, 0, 0, 0) << 7;
        QTest::newRow("red") << QColor(255, 0, 0) << 1;
        QTest::newRow("blue") << QColor(0, 0, 255) << 5;
        QTest::newRow("grey") << QColor(128, 128, 128) << 8;
        QTest::newRow("light grey") << QColor(200, 200, 200) << 254;
        QTest::newRow("dark green") << QColor(0, 128, 0) << 94;
        QTest::newRow("orange") << QColor(255, 128, 0) << 30;
        QTest::newRow("white") << QColor(255, 255, 255) << 7;
        QTest::newRow("near black") << QColor(1, 1, 1) << 250;
    }
    void nearestAci()
    {
        QFETCH(QColor, color);
        QFETCH(int, aci);
        QCOMPARE(rgbToNearestAci(color), aci);
    }

    // Every other program reads ACIs with the same palette as ezdxf's default colours.
    void paletteEqualsEzdxf()
    {
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("from ezdxf.colors import DXF_DEFAULT_COLORS as D\n"
                                 "print(' '.join('%06X' % c for c in D))")});
        QVERIFY(py.waitForFinished(60000));
        QCOMPARE(py.exitCode(), 0);
        const QStringList theirs = QString::fromLatin1(py.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(theirs.size(), 256);
        for (int i = 0; i < 256; ++i)
            QCOMPARE(theirs[i].trimmed().toUInt(nullptr, 16), kAciColorTable[std::size_t(i)]);
    }

    void lineweightsAreEzdxfValid()
    {
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("from ezdxf.lldxf.const import VALID_DXF_LINEWEIGHTS as V\n"
                                 "print(' '.join(str(v) for v in sorted(V)))")});
        QVERIFY(py.waitForFinished(60000));
        QCOMPARE(py.exitCode(), 0);
        QList<int> theirs;
        for (const QString& v : QString::fromLatin1(py.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts))
            theirs.append(v.trimmed().toInt());
        QList<int> ours(kDxfStandardLineweights.begin(), kDxfStandardLineweights.end());
        QCOMPARE(ours, theirs);
        for (int w = -10; w < 260; ++w)
            QVERIFY(theirs.contains(layoutDxfLineweightCode(w)));
    }

    void paperBlack()
    {
        QVERIFY(isPaperBlackColor(QColor(0, 0, 0, 10)));
        QVERIFY(!isPaperBlackColor(QColor()));
        QVERIFY(!isPaperBlackColor(QColor(0, 0, 1)));
    }

    void layerNames_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("trimmed") << "  Lotes " << "Lotes";
        QTest::newRow("inner run") << "Lotes   \tA" << "Lotes A";
        QTest::newRow("bound xref") << "plano$0$muros" << "plano - muros";
        QTest::newRow("slash") << "a/b" << "a b";
        QTest::newRow("spaced colon") << "a : b" << "a b";
        QTest::newRow("line breaks") << "a\r\nb" << "a b";
        QTest::newRow("empty") << "" << "Default";
        QTest::newRow("only forbidden") << " <>*? " << "Default";
        QTest::newRow("case kept") << "MzA" << "MzA";
        QTest::newRow("no-break space inside") << QString::fromUtf8("a\u00A0b") << QString::fromUtf8("a\u00A0b");
        QTest::newRow("accents") << QString::fromUtf8("Área_1.(x)$") << QString::fromUtf8("Área_1.(x)$");
    }
    void layerNames()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(normalizedDxfLayerName(in), out);
        QCOMPARE(normalizedLayerName(in), out);
    }

    // AutoCAD compares layer names ignoring case; a drawing holds one spelling per name and
    // none longer than 255 characters.
    void layerNamesDeduplicatedIgnoringCase()
    {
        DxfWriterState st;
        QCOMPARE(st.layerName(QStringLiteral("Lotes")), QStringLiteral("Lotes"));
        QCOMPARE(st.layerName(QStringLiteral("LOTES")), QStringLiteral("Lotes"));
        QCOMPARE(st.layersUsed.size(), 1);
        const QString longName = st.layerName(QString(300, u'L'));
        QCOMPARE(longName.size(), 255);
        QCOMPARE(st.layerName(QString(300, u'l')), longName);
    }
};

QTEST_GUILESS_MAIN(TestDxfPairs)
#include "tst_dxfpairs.moc"
