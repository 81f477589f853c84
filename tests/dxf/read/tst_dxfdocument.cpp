#include "common/dxftestfile.h"
#include "dxf/read/dxfdocument.h"
#include "dxf/read/dxfnumbers.h"
#include "dxf/read/dxftextdecoding.h"
#include "dxf/read/nativedxfreader.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <type_traits>

using namespace Corva;
using namespace Corva::NativeDxfReader;

class TestDxfDocument : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void tokenizer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("trimmed") << "  8\n  Layer 1  \n" << QList<int>{8} << QStringList{"Layer 1"};
        QTest::newRow("code 1 kept") << "1\n  Layer 1  \n" << QList<int>{1}
                                     << QStringList{"  Layer 1  "};
        QTest::newRow("crlf") << "0\r\nLINE\r\n8\r\nA\r\n" << QList<int>{0, 8}
                              << QStringList{"LINE", "A"};
        QTest::newRow("cr only") << "0\rLINE\r8\rA\r" << QList<int>{0, 8}
                                 << QStringList{"LINE", "A"};
        QTest::newRow("blank lines and empty value") << "\n\n0\nLINE\n\n\n8\n\n"
                                                    << QList<int>{0, 8} << QStringList{"LINE", ""};
        QTest::newRow("bad code dropped") << "abc\n0\nLINE\n" << QList<int>{0}
                                          << QStringList{"LINE"};
        QTest::newRow("too big code") << "99999999999\n0\nLINE\n" << QList<int>{0}
                                      << QStringList{"LINE"};
        QTest::newRow("trailing code dropped") << "0\nLINE\n8" << QList<int>{0}
                                               << QStringList{"LINE"};
        QTest::newRow("negative code") << "-1\nx\n" << QList<int>{-1} << QStringList{"x"};
    }
    void tokenizer()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, codes);
        QFETCH(QStringList, values);
        const QList<GroupPair> pairs = tokenize(text);
        QList<int> gotCodes;
        QStringList gotValues;
        for (const GroupPair& p : pairs) {
            gotCodes.append(p.code);
            gotValues.append(p.value);
        }
        QCOMPARE(gotCodes, codes);
        QCOMPARE(gotValues, values);
    }

    // Values point into the decoded text: no allocation per pair.
    void valuesShareTheText()
    {
        const QString text = dxfEntities({{0, "LINE"}, {8, "Capa"}, {10, "1.5"}});
        const QList<GroupPair> pairs = tokenize(text);
        QVERIFY(pairs.size() >= 5);
        const QChar* begin = text.constData();
        const QChar* end = begin + text.size();
        for (const GroupPair& p : pairs)
            if (!p.value.isEmpty())
                QVERIFY(p.value.constData() >= begin && p.value.constData() < end);
        const QString owned = ownedDxfString(pairs.at(3).value);
        QCOMPARE(owned, QStringLiteral("Capa"));
        QVERIFY(!(owned.constData() >= begin && owned.constData() < end));
    }

    void readDocumentErrors()
    {
        const QString empty = m_dir.filePath("empty.dxf");
        QVERIFY(writeFile(empty, QByteArray()));
        Document d = readDocument(empty);
        QVERIFY(!d.ok);
        QCOMPARE(d.error, QStringLiteral("File is empty"));
        QCOMPARE(readDxf(empty).error, QStringLiteral("File is empty: %1").arg(empty));

        const QString words = m_dir.filePath("words.dxf");
        QVERIFY(writeFile(words, "abc\ndef\n"));
        QCOMPARE(readDocument(words).error, QStringLiteral("No valid DXF group pairs"));
        QCOMPARE(readDxf(words).error,
                 QStringLiteral("No valid DXF group pairs found in: %1").arg(words));

        const QString missing = m_dir.filePath("missing.dxf");
        QCOMPARE(readDocument(missing).error, QStringLiteral("Cannot open file: %1").arg(missing));
        QCOMPARE(readDxf(missing).error, QStringLiteral("Cannot open file: %1").arg(missing));
        QVERIFY(!readDxf(missing).ok);
        QString error;
        QVERIFY(listDxfLayouts(missing, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("Cannot open file: %1").arg(missing));
    }

    void readDocumentProgress()
    {
        const QString path = m_dir.filePath("one.dxf");
        QVERIFY(writeFile(path, dxfEntities({{0, "LINE"}}).toUtf8()));
        ReadControl control;
        const Document d = readDocument(path, &control);
        QVERIFY(d.ok);
        QCOMPARE(control.progress.load(), 100);
        QVERIFY(activeReadControl() == nullptr);
    }

    void cancelledBeforeOpening()
    {
        ReadControl outer;
        ReadScope scope(&outer);
        ReadControl control;
        control.cancelled = true;
        QVERIFY_THROWS_EXCEPTION(ReadCancelled, readDocument(m_dir.filePath("x.dxf"), &control));
        QCOMPARE(activeReadControl(), &outer);
    }

    void nestedNullScopeRunsToCompletion()
    {
        ReadControl cancelled;
        cancelled.cancelled = true;
        ReadScope outer(&cancelled);
        QVERIFY_THROWS_EXCEPTION(ReadCancelled, checkReadCancellation());
        {
            ReadScope inner(nullptr);
            const ReadResult r = readDxfFromPairs(tokenize(dxfEntities(
                {{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}})), ReadOptions());
            QVERIFY(r.ok);
            QCOMPARE(r.openGeometries.size(), 1);
        }
        QCOMPARE(activeReadControl(), &cancelled);
    }

    // The flag and the percentage cross threads: they are atomics, and a cancel set on
    // another thread stops a long tokenize.
    void cancelFromAnotherThread()
    {
        static_assert(std::is_same_v<decltype(ReadControl::cancelled), std::atomic<bool>>);
        static_assert(std::is_same_v<decltype(ReadControl::progress), std::atomic<int>>);
        QString text;
        for (int i = 0; i < 200000; ++i)
            text += QStringLiteral("0\nPOINT\n10\n1.0\n");
        ReadControl control;
        bool threw = false;
        QThread* reader = QThread::create([&] {
            ReadScope scope(&control);
            try {
                for (int round = 0; round < 1000; ++round)
                    tokenize(text);
            } catch (const ReadCancelled&) {
                threw = true;
            }
        });
        reader->start();
        while (control.progress.load() == 0)
            QThread::msleep(1);
        control.cancelled = true;
        QVERIFY(reader->wait(60000));
        delete reader;
        QVERIFY(threw);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("sane");
        QTest::newRow("plain") << " 1.5 " << true << 1.5 << true;
        QTest::newRow("plus") << "+2" << true << 2.0 << true;
        QTest::newRow("exp") << "1e3" << true << 1000.0 << true;
        QTest::newRow("text") << "abc" << false << 0.0 << true;
        QTest::newRow("nan") << "nan" << true << qQNaN() << false;
        QTest::newRow("inf") << "-inf" << true << -qInf() << false;
        QTest::newRow("overflow") << "1e400" << true << qInf() << false;
        QTest::newRow("underflow") << "1e-400" << true << 0.0 << true;
        QTest::newRow("absurd") << "1e300" << true << 1e300 << false;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        QFETCH(bool, sane);
        bool parsed = !ok;
        const double v = dxfDouble(text, &parsed);
        QCOMPARE(parsed, ok);
        if (std::isnan(value))
            QVERIFY(std::isnan(v));
        else
            QCOMPARE(v, value);
        QCOMPARE(dxfSane(v), sane);
        QCOMPARE(dxfInt(QStringLiteral("nan")), 0);
        QCOMPARE(dxfInt(QStringLiteral("3000000000")), 0);
        QCOMPARE(dxfInt(QStringLiteral(" -12 ")), -12);
    }

    void decoding()
    {
        using namespace DxfTextDecoding;
        // Valid UTF-8 wins whatever the header says.
        QByteArray utf8 = "9\n$DWGCODEPAGE\n3\nANSI_1251\n1\nÑandú\n";
        QByteArray used = "x";
        QCOMPARE(decode(utf8, &used), QString::fromUtf8(utf8));
        QVERIFY(used.isEmpty());
        // Byte-order mark.
        QCOMPARE(decode(QByteArray("\xEF\xBB\xBF") + "0\nA\n"), QStringLiteral("0\nA\n"));
        // A 1251 file with one UTF-8 line.
        QByteArray mixed = "9\n$DWGCODEPAGE\n3\nansi_1251\n1\n\xCF\xF0\xE8\n1\nÑ\n";
        const QString text = decode(mixed, &used);
        QCOMPARE(used, QByteArray("ANSI_1251"));
        QVERIFY(text.contains(QStringLiteral("При")));
        QVERIFY(text.contains(QStringLiteral("\nÑ\n")));
        // No declaration: Windows-1252, undefined bytes keep their value.
        QCOMPARE(decode(QByteArray("1\n\x80\x81\n"), &used), QStringLiteral("1\n\u20AC\u0081\n"));
        QCOMPARE(used, QByteArray("ANSI_1252"));
        QCOMPARE(encodingNameForCodePage("ANSI_932"), QByteArray("Shift_JIS"));
        QCOMPARE(encodingNameForCodePage("ANSI_936"), QByteArray("GBK"));
        QCOMPARE(encodingNameForCodePage("ANSI_949"), QByteArray("EUC-KR"));
        QCOMPARE(encodingNameForCodePage("ANSI_950"), QByteArray("Big5"));
        QCOMPARE(encodingNameForCodePage("ANSI_1251"), QByteArray("windows-1251"));
        QVERIFY(encodingNameForCodePage("UTF8").isEmpty());
        QCOMPARE(decodeWithCodePage("\x80", "DOS850"), QStringLiteral("\u20AC"));
        QVERIFY(declaredCodePage("9\n$DWGCODEPAGE\n3\n").isEmpty());
        QVERIFY(declaredCodePage("9\n$DWGCODEPAGE").isEmpty());
        QCOMPARE(declaredCodePage("9\n$DWGCODEPAGE\n  3\n ansi_932 \r\n"), QByteArray("ANSI_932"));
    }
};

QTEST_GUILESS_MAIN(TestDxfDocument)
#include "tst_dxfdocument.moc"
