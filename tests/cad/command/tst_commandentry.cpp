#include "cad/command/commandentry.h"

#include <QTest>

using Corva::CommandSuggestion;
using namespace Corva::CommandEntry;

namespace {

QList<CommandSuggestion> catalogOf(const QStringList& names, const QStringList& prefixOnly = {})
{
    QList<CommandSuggestion> list;
    for (const QString& name : names)
        list.append({name, QString(), prefixOnly.contains(name)});
    return list;
}

} // namespace

class TestCommandEntry : public QObject
{
    Q_OBJECT

private slots:
    void ranking_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("prefixOnly");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("expected");
        const QStringList lines{"linea", "polilinea", "line", "l"};
        QTest::newRow("empty") << lines << QStringList{} << "" << QList<int>{};
        QTest::newRow("blank") << lines << QStringList{} << "   " << QList<int>{};
        QTest::newRow("prefixThenInner") << lines << QStringList{} << QStringLiteral("LÍN")
                                         << QList<int>{0, 2, 1};
        QTest::newRow("prefixOnlySkipped") << lines << QStringList{"polilinea"} << QStringLiteral("LÍN")
                                           << QList<int>{0, 2};
        QTest::newRow("exactFirst") << QStringList{"zoomear", "azoom", "zoom"} << QStringList{} << " Zoom "
                                    << QList<int>{2, 0, 1};
        QTest::newRow("duplicateKeys") << QStringList{QStringLiteral("Línea"), "linea"} << QStringList{}
                                       << "lin" << QList<int>{0};
        QTest::newRow("blankEntry") << QStringList{"", "  ", "a"} << QStringList{} << "a" << QList<int>{2};
        // A prefix-only entry skipped as an inner match leaves its key to a later entry.
        QTest::newRow("skippedKeepsKeyFree") << QStringList{"xlinea", "xlinea"} << QStringList{"xlinea"}
                                             << "lin" << QList<int>{};
        QTest::newRow("noMatch") << lines << QStringList{} << "zz" << QList<int>{};
    }
    void ranking()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, prefixOnly);
        QFETCH(QString, typed);
        QTEST(rankedMatches(catalogOf(names, prefixOnly), typed), "expected");
    }

    void skippedPrefixOnlyDoesNotTakeKey()
    {
        QList<CommandSuggestion> list{{"xlinea", {}, true}, {"XLinea", {}, false}};
        QCOMPARE(rankedMatches(list, "lin"), (QList<int>{1}));
    }

    void ghost_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("ghost");
        QTest::newRow("accentKept") << "lin" << QStringLiteral("Línea") << "ea";
        QTest::newRow("leadingBlanks") << "  lin" << "linea" << "ea";
        QTest::newRow("complete") << "linea" << "linea" << "";
        QTest::newRow("mismatch") << "lx" << "linea" << "";
        QTest::newRow("empty") << "" << "linea" << "";
        QTest::newRow("capitals") << "LI" << "linea" << "nea";
    }
    void ghost()
    {
        QFETCH(QString, typed);
        QFETCH(QString, candidate);
        QTEST(ghostCompletion(typed, candidate), "ghost");
    }

    void matchingKeys()
    {
        QCOMPARE(matchingKey(QStringLiteral("  ÁRBOL Ñandú ")), QStringLiteral("arbol nandu"));
    }
};

QTEST_GUILESS_MAIN(TestCommandEntry)
#include "tst_commandentry.moc"
