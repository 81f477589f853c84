#include "cad/command/commandlexer.h"

#include <QTest>

#include <cmath>

using namespace Corva::CommandScript;

namespace {

const QString kNoPoint = QStringLiteral("«%1» no es un punto. Usa x,y · @dx,dy · @distancia<ángulo.");
const QString kRelative = QStringLiteral("«%1» es relativo pero aún no hay un punto anterior.");

} // namespace

class TestCommandLexer : public QObject
{
    Q_OBJECT

private slots:
    void statements_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two") << "linea 0,0 10,0; zoom" << QStringList{"linea 0,0 10,0", "zoom"};
        QTest::newRow("quotedSemicolon") << "texto \"a;b\" 0,0" << QStringList{"texto \"a;b\" 0,0"};
        QTest::newRow("quotedNewline") << "texto \"a\nb\" 0,0" << QStringList{"texto \"a\nb\" 0,0"};
        QTest::newRow("blanksAndSemicolons") << " ;; ;\n\r ; " << QStringList{};
        QTest::newRow("lines") << "deshacer\r\nrehacer\n" << QStringList{"deshacer", "rehacer"};
        QTest::newRow("trailing") << "  zoom ; " << QStringList{"zoom"};
    }
    void statements()
    {
        QFETCH(QString, script);
        QTEST(splitStatements(script), "expected");
    }

    void tokens_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<bool>>("quoted");
        QTest::addColumn<QString>("error");
        QTest::newRow("quotedText") << "texto \"MZ A\" 210,135"
                                    << QStringList{"texto", "MZ A", "210,135"}
                                    << QList<bool>{false, true, false} << "";
        QTest::newRow("openQuote") << "texto \"MZ A" << QStringList{"texto", "MZ A"}
                                   << QList<bool>{false, true} << "Falta cerrar las comillas.";
        QTest::newRow("emptyQuotes") << "a \"\" b" << QStringList{"a", "", "b"}
                                     << QList<bool>{false, true, false} << "";
        QTest::newRow("quoteInside") << "ab\"c d\"e" << QStringList{"abc de"} << QList<bool>{false}
                                     << "";
        QTest::newRow("optionQuotedValue") << "capa=\"MIS VIAS\" x"
                                           << QStringList{"capa=MIS VIAS", "x"}
                                           << QList<bool>{false, false} << "";
        QTest::newRow("unicodeBlanks") << QStringLiteral("a\u00A0b\u0085c\u2003d\te")
                                       << QStringList{"a", "b", "c", "d", "e"}
                                       << QList<bool>{false, false, false, false, false} << "";
        QTest::newRow("blankInsideQuotes") << QStringLiteral("\"a\u00A0 b\"")
                                           << QStringList{QStringLiteral("a\u00A0 b")}
                                           << QList<bool>{true} << "";
    }
    void tokens()
    {
        QFETCH(QString, statement);
        QFETCH(QList<bool>, quoted);
        QString error;
        QTEST(tokenize(statement, &error), "expected");
        QTEST(error, "error");
        const QList<LexToken> lexed = lex(statement);
        QCOMPARE(lexed.size(), quoted.size());
        for (qsizetype i = 0; i < lexed.size(); ++i)
            QCOMPARE(lexed.at(i).quoted, quoted.at(i));
    }

    void optionTokens_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("option");
        QTest::newRow("plain") << "r=5" << true;
        QTest::newRow("emptyValue") << "r=" << true;
        QTest::newRow("accentedKey") << QStringLiteral("Ángulo=30") << true;
        QTest::newRow("underscore") << "_x1=2" << true;
        QTest::newRow("digitFirst") << "1r=5" << false;
        QTest::newRow("noEquals") << "radio" << false;
        QTest::newRow("uUmlautKey") << QStringLiteral("ü=1") << false;
        QTest::newRow("dashInKey") << "a-b=1" << false;
        QTest::newRow("equalsFirst") << "=5" << false;
        QTest::newRow("valueWithEquals") << "a=b=c" << true;
    }
    void optionTokens()
    {
        QFETCH(QString, token);
        QTEST(isOptionToken(token), "option");
    }

    void quotedOptionIsPositional()
    {
        const QList<LexToken> tokens = lex("circulo 0,0 \"r=5\"");
        QCOMPARE(tokens.size(), 3);
        QVERIFY(tokens.at(2).quoted);
        QCOMPARE(tokens.at(2).text, QStringLiteral("r=5"));
    }

    void optionKeys_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("key");
        const QList<QPair<const char*, const char*>> table = {
            {"layer", "capa"},     {"colour", "color"}, {"radio", "r"},       {"radius", "r"},
            {"altura", "h"},       {"height", "h"},     {"rotacion", "rot"},  {"angulo", "rot"},
            {"inicio", "a1"},      {"start", "a1"},     {"fin", "a2"},        {"end", "a2"},
            {"zone", "zona"},      {"hemisphere", "hemisferio"}};
        for (const auto& [written, key] : table)
            QTest::newRow(written) << QString::fromUtf8(written) << QString::fromUtf8(key);
        QTest::newRow("Radius") << "Radius" << "r";
        QTest::newRow("RADIO") << "RADIO" << "r";
        QTest::newRow("zona") << "zona" << "zona";
        QTest::newRow("Foo") << "Foo" << "foo";
        QTest::newRow("Capa") << "Capa" << "capa";
        QTest::newRow("Ángulo") << QStringLiteral("Ángulo") << "rot";
        QTest::newRow("Rotación") << QStringLiteral("Rotación") << "rot";
    }
    void optionKeys()
    {
        QFETCH(QString, written);
        QTEST(optionKey(written), "key");
    }

    void points_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasPrevious");
        QTest::addColumn<QPointF>("previous");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QPointF>("expected");
        QTest::addColumn<QString>("error");
        const QPointF origin(0, 0);
        const QPointF p1020(10, 20);
        QTest::newRow("absolute") << "10,20" << false << origin << true << p1020 << "";
        QTest::newRow("absoluteWithPrevious") << "10,20" << true << QPointF(5, 5) << true << p1020 << "";
        QTest::newRow("signsAndDecimals") << " -1.5,+2.25 " << false << origin << true
                                          << QPointF(-1.5, 2.25) << "";
        QTest::newRow("relative") << "@5,-5" << true << p1020 << true << QPointF(15, 15) << "";
        QTest::newRow("polar") << "@10<90" << true << origin << true << QPointF(0, 10) << "";
        QTest::newRow("polarNegativeAngle") << "@2<-90" << true << origin << true << QPointF(0, -2) << "";
        QTest::newRow("polarSignedDistance") << "@-10<90" << true << origin << false << origin
                                             << kNoPoint.arg("@-10<90");
        QTest::newRow("relativeWithoutPrevious") << "@5,5" << false << origin << false << origin
                                                 << kRelative.arg("@5,5");
        QTest::newRow("polarWithoutPrevious") << "@5<0" << false << origin << false << origin
                                              << kRelative.arg("@5<0");
        QTest::newRow("exponent") << "1.5e3,2" << false << origin << false << origin
                                  << kNoPoint.arg("1.5e3,2");
        QTest::newRow("leadingDot") << ".5,1" << false << origin << false << origin
                                    << kNoPoint.arg(".5,1");
        QTest::newRow("spaceAroundComma") << "1, 2" << false << origin << false << origin
                                          << kNoPoint.arg("1, 2");
        QTest::newRow("word") << " c " << true << origin << false << origin << kNoPoint.arg("c");
        QTest::newRow("decimalComma") << "1,5,2" << false << origin << false << origin
                                      << kNoPoint.arg("1,5,2");
        QTest::newRow("nan") << "nan,1" << false << origin << false << origin << kNoPoint.arg("nan,1");
        // Four hundred digits convert to infinity: no point, whichever form carries them.
        const QString huge = QString(400, u'9');
        QTest::newRow("hugeAbsolute") << huge + ",1" << false << origin << false << origin
                                      << kNoPoint.arg(huge + ",1");
        QTest::newRow("hugeRelative") << "@1," + huge << true << origin << false << origin
                                      << kNoPoint.arg("@1," + huge);
        QTest::newRow("hugePolarDistance") << "@" + huge + "<0" << true << origin << false << origin
                                           << kNoPoint.arg("@" + huge + "<0");
        QTest::newRow("hugePolarAngle") << "@1<" + huge << true << origin << false << origin
                                        << kNoPoint.arg("@1<" + huge);
        // Finite offsets whose sum with the previous point overflows.
        const QString big = QStringLiteral("1") + QString(308, u'0');
        QTest::newRow("relativeOverflow") << "@" + big + ",0" << true << QPointF(1.7e308, 0) << false
                                          << origin << kNoPoint.arg("@" + big + ",0");
        QTest::newRow("polarOverflow") << "@" + big + "<180" << true << QPointF(-1.7e308, 0) << false
                                       << origin << kNoPoint.arg("@" + big + "<180");
    }
    void points()
    {
        QFETCH(QString, text);
        QFETCH(bool, hasPrevious);
        QFETCH(QPointF, previous);
        QFETCH(bool, ok);
        QFETCH(QPointF, expected);
        QFETCH(QString, error);
        QPointF point(-7, -7);
        QString message = QStringLiteral("untouched");
        QCOMPARE(parsePoint(text, hasPrevious ? &previous : nullptr, &point, &message), ok);
        if (ok) {
            QVERIFY(std::abs(point.x() - expected.x()) < 1e-12);
            QVERIFY(std::abs(point.y() - expected.y()) < 1e-12);
            QCOMPARE(message, QStringLiteral("untouched"));
        } else {
            QCOMPARE(point, QPointF(-7, -7));
            QCOMPARE(message, error);
        }
        // Without an error holder the answer is the same.
        QCOMPARE(parsePoint(text, hasPrevious ? &previous : nullptr, &point), ok);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "2.5" << true << 2.5;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("exponent") << "1e3" << true << 1000.0;
        QTest::newRow("blanks") << " 12 " << true << 12.0;
        QTest::newRow("comma") << "2,5" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("overflow") << "1e400" << false << 0.0;
        QTest::newRow("word") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        double value = 0.0;
        QCOMPARE(parseNumber(text, &value), ok);
        QTEST(value, "value");
    }

    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("error");
        const QString message = QStringLiteral("color debe ser hexadecimal, p. ej. color=#1F8A43.");
        QTest::newRow("lower") << "#1f8a43" << "#1F8A43" << "";
        QTest::newRow("noHash") << " c0392b " << "#C0392B" << "";
        QTest::newRow("short") << "1F8A4" << "" << message;
        QTest::newRow("long") << "#1F8A435" << "" << message;
        QTest::newRow("notHex") << "zz" << "" << message;
        QTest::newRow("empty") << "" << "" << "";
    }
    void colours()
    {
        QFETCH(QString, text);
        QString error;
        QTEST(cleanColor(text, &error), "colour");
        QTEST(error, "error");
    }

    void lotReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lot");
        QTest::newRow("lotePrefix") << "LOTE: 12" << "12";
        QTest::newRow("lotPrefix") << " lot:A-1 " << "A-1";
        QTest::newRow("lPrefix") << "L:7" << "7";
        QTest::newRow("plain") << "Lt-02" << "Lt-02";
    }
    void lotReferences()
    {
        QFETCH(QString, text);
        QTEST(lotReference(text), "lot");
    }

    void scriptLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("script");
        QTest::newRow("bareDrawing") << "linea" << false;
        QTest::newRow("drawingWithPoints") << "linea 0,0 10,0" << true;
        QTest::newRow("history") << "deshacer" << true;
        QTest::newRow("zoom") << "zoom" << true;
        QTest::newRow("guardar") << "guardar" << true;
        QTest::newRow("chained") << "linea;zoom" << true;
        QTest::newRow("carpeta") << "carpeta" << true;
        QTest::newRow("historial") << "historial" << true;
        QTest::newRow("bareImport") << "importar" << false;
        QTest::newRow("unknown") << "xyz 1 2" << false;
        QTest::newRow("blank") << "  ;  " << false;
        QTest::newRow("emptyQuotes") << "\"\"" << false;
    }
    void scriptLines()
    {
        QFETCH(QString, line);
        QTEST(isScriptLine(line), "script");
    }
};

QTEST_GUILESS_MAIN(TestCommandLexer)
#include "tst_commandlexer.moc"
