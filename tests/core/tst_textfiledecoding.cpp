#include "core/textfiledecoding.h"

#include <QtTest>

using namespace Corva;

class TestTextFileDecoding : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void decoding_data();
    void decoding();
};

void TestTextFileDecoding::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("noBreak") << "a" << QStringList{"a"};
    QTest::newRow("lf") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("crOnly") << "a\rb\r" << QStringList{"a", "b"};
    // CR LF is one break; LF CR is two, the second ending an empty line.
    QTest::newRow("lfCr") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("emptyLinesKept") << "a\r\r\n\nb" << QStringList{"a", "", "", "b"};
    QTest::newRow("lonelyCrAtEnd") << "a\r" << QStringList{"a"};
}

void TestTextFileDecoding::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(splitTextLines(text), expected);
}

void TestTextFileDecoding::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << QByteArray("Punto") << QStringLiteral("Punto");
    QTest::newRow("utf8") << QByteArray("N\xC3\xBAmero") << QStringLiteral("Número");
    QTest::newRow("utf8Bom") << QByteArray("\xEF\xBB\xBFN\xC3\xBAmero") << QStringLiteral("Número");
    QTest::newRow("windows1252") << QByteArray("N\xFAmero \x80\x96\x9F")
                                 << QStringLiteral("Número €–Ÿ");
    QTest::newRow("windows1252Undefined")
        << QByteArray("\x81\x8D") << QStringLiteral("\u0081\u008D");
    QTest::newRow("utf16be") << QByteArray("\xFE\xFF\x00\xD1\x00"
                                           "1",
                                           6)
                             << QStringLiteral("Ñ1");
}

void TestTextFileDecoding::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(decodeTextFile(bytes), expected);
}

QTEST_GUILESS_MAIN(TestTextFileDecoding)
#include "tst_textfiledecoding.moc"
