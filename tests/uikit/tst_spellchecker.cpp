#include "uikit/dialogrunner.h"
#include "uikit/spellchecker.h"
#include "uikit/spellingchoosers.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using Corva::Ui::SpellChecker;
using Corva::Ui::SpellingError;

namespace {

QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

QAction* findAction(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu()) {
            if (QAction* inner = findAction(action->menu(), text))
                return inner;
        }
    }
    return nullptr;
}

// Letters only, so every generated word is a checkable candidate.
QString letterWord(int n)
{
    QString word = QStringLiteral("qz");
    do {
        word += QChar(u'a' + n % 26);
        n /= 26;
    } while (n > 0);
    return word;
}

} // namespace

class TestSpellChecker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void candidates_data();
    void candidates();
    void builtInWordsNeedNoDictionary_data();
    void builtInWordsNeedNoDictionary();
    void spanishVerdicts_data();
    void spanishVerdicts();
    void errorsFollowEnabledFlag();
    void suggestionsAreBounded();
    void personalWords();
    void addWordRejectsNonWords_data();
    void addWordRejectsNonWords();
    void languageFollowsApplication();
    void verdictCacheIsBounded();
    void menuForCorrectWord();
    void menuForMisspeltWord();
    void menuWithoutSuggestions();
    void menuToggleAndRemover();
    void licensesDialog();
    void licensesDialogParentDeleted();
};

void TestSpellChecker::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("CorvantisTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_spellchecker"));
    QSettings().setValue(QStringLiteral("spelling/language"), QStringLiteral("en"));
    QSettings().setValue(QStringLiteral("spelling/words/en"),
                         QStringList{QStringLiteral("Zorblax")});
    qApp->setProperty("cvqUiLanguage", QStringLiteral("es"));
    SpellChecker* checker = SpellChecker::instance();
    QVERIFY(checker);
    QCOMPARE(checker->parent(), qApp);
    QCOMPARE(SpellChecker::instance(), checker);
    QVERIFY(!QSettings().contains(QStringLiteral("spelling/language")));
    QCOMPARE(checker->language(), QStringLiteral("es"));
    QVERIFY(checker->available());
}

void TestSpellChecker::init()
{
    SpellChecker::instance()->setEnabled(true);
    qApp->setProperty("cvqUiLanguage", QStringLiteral("es"));
    Corva::Ui::dialogRunnerRef() = nullptr;
    Corva::Ui::spellingChoosersRef() = {};
}

void TestSpellChecker::candidates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QList<int>>("starts");
    QTest::newRow("twoWords") << QStringLiteral("Hola  mundo") << QStringList{"Hola", "mundo"}
                              << QList<int>{0, 6};
    QTest::newRow("digitToken") << QStringLiteral("abc123 lote") << QStringList{"lote"}
                                << QList<int>{7};
    QTest::newRow("underscore") << QStringLiteral("snake_case") << QStringList{} << QList<int>{};
    QTest::newRow("email") << QStringLiteral("juan.perez@obra.pe") << QStringList{} << QList<int>{};
    QTest::newRow("wwwAddress") << QStringLiteral("ver www.ejemplo.pe") << QStringList{"ver"}
                                << QList<int>{0};
    QTest::newRow("httpsAddress") << QStringLiteral("https://mapas.pe/capa") << QStringList{}
                                  << QList<int>{};
    QTest::newRow("placeholder") << QStringLiteral("{{nombre_lote}} fin") << QStringList{"fin"}
                                 << QList<int>{16};
    QTest::newRow("asciiApostrophe")
        << QStringLiteral("l'agua") << QStringList{"l'agua"} << QList<int>{0};
    QTest::newRow("typographicApostrophe")
        << QStringLiteral("d’Artagnan") << QStringList{"d’Artagnan"} << QList<int>{0};
    QTest::newRow("oneLetterWords") << QStringLiteral("y a o") << QStringList{} << QList<int>{};
    QTest::newRow("tooLong") << QString(97, QLatin1Char('a')) << QStringList{} << QList<int>{};
    QTest::newRow("longestAllowed") << QString(96, QLatin1Char('b'))
                                    << QStringList{QString(96, QLatin1Char('b'))} << QList<int>{0};
    QTest::newRow("nonAsciiDigit")
        << QStringLiteral("lote٣ casa") << QStringList{"casa"} << QList<int>{6};
    QTest::newRow("accentsAndSurrogatePair")
        << QStringLiteral("Área 𝔸 niño") << QStringList{"Área", "𝔸", "niño"} << QList<int>{0, 5, 8};
}

void TestSpellChecker::candidates()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QList<int>, starts);
    const QList<SpellingError> found = Corva::Ui::words(text);
    QStringList seen;
    QList<int> seenStarts;
    for (const SpellingError& e : found) {
        seen << e.word;
        seenStarts << e.start;
        QCOMPARE(text.mid(e.start, e.length), e.word);
    }
    QCOMPARE(seen, words);
    QCOMPARE(seenStarts, starts);
}

void TestSpellChecker::builtInWordsNeedNoDictionary_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("UTM") << QStringLiteral("UTM");
    QTest::newRow("Km") << QStringLiteral("Km");
    QTest::newRow("RUC") << QStringLiteral("RUC");
    QTest::newRow("gnss") << QStringLiteral("gnss");
    QTest::newRow("Corvantis") << QStringLiteral("Corvantis");
}

void TestSpellChecker::builtInWordsNeedNoDictionary()
{
    QFETCH(QString, word);
    SpellChecker* checker = SpellChecker::instance();
    const int before = checker->cachedVerdicts();
    QVERIFY(checker->isCorrect(word));
    QCOMPARE(checker->cachedVerdicts(), before);
}

void TestSpellChecker::spanishVerdicts_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("correct");
    QTest::newRow("propiedad") << QStringLiteral("propiedad") << true;
    QTest::newRow("terreno") << QStringLiteral("terreno") << true;
    QTest::newRow("colindante") << QStringLiteral("colindantes") << true;
    QTest::newRow("accented") << QStringLiteral("medición") << true;
    QTest::newRow("misspelt") << QStringLiteral("terrenno") << false;
    QTest::newRow("noise") << QStringLiteral("xqzwvk") << false;
    QTest::newRow("oneLetterAlwaysCorrect") << QStringLiteral("ñ") << true;
}

void TestSpellChecker::spanishVerdicts()
{
    QFETCH(QString, word);
    QFETCH(bool, correct);
    QCOMPARE(SpellChecker::instance()->isCorrect(word), correct);
}

void TestSpellChecker::errorsFollowEnabledFlag()
{
    SpellChecker* checker = SpellChecker::instance();
    const QString text = QStringLiteral("El terrenno del lote UTM 18S");
    const QList<SpellingError> found = checker->errors(text);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().word, QStringLiteral("terrenno"));
    QCOMPARE(found.first().start, 3);
    QCOMPARE(found.first().length, 8);

    QSignalSpy spy(checker, &SpellChecker::changed);
    checker->setEnabled(false);
    checker->setEnabled(false);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!QSettings().value(QStringLiteral("spelling/enabled")).toBool());
    QVERIFY(checker->errors(text).isEmpty());
    QVERIFY(!checker->isCorrect(QStringLiteral("terrenno")));
    QVERIFY(!checker->suggestions(QStringLiteral("terrenno")).isEmpty());
}

void TestSpellChecker::suggestionsAreBounded()
{
    SpellChecker* checker = SpellChecker::instance();
    const QStringList found = checker->suggestions(QStringLiteral("terrenno"));
    QVERIFY(found.contains(QStringLiteral("terreno")));
    QVERIFY(found.size() <= 6);
    QVERIFY(checker->suggestions(QString()).isEmpty());
    QVERIFY(checker->suggestions(QString(97, QLatin1Char('a'))).isEmpty());
}

void TestSpellChecker::personalWords()
{
    SpellChecker* checker = SpellChecker::instance();
    QVERIFY(!checker->isCorrect(QStringLiteral("Huancayoo")));
    QSignalSpy spy(checker, &SpellChecker::changed);
    checker->addWord(QStringLiteral("Huancayoo"));
    QCOMPARE(spy.count(), 1);
    QVERIFY(checker->isCorrect(QStringLiteral("HUANCAYOO")));
    QVERIFY(checker->isCorrect(QStringLiteral("huancayoo")));
    checker->addWord(QStringLiteral("Ayacuchoo"));
    QCOMPARE(checker->personalWords(),
             QStringList({QStringLiteral("ayacuchoo"), QStringLiteral("huancayoo")}));
    QCOMPARE(QSettings().value(QStringLiteral("spelling/words/es")).toStringList(),
             checker->personalWords());
    checker->removeWord(QStringLiteral("AYACUCHOO"));
    QCOMPARE(checker->personalWords(), QStringList({QStringLiteral("huancayoo")}));
    QVERIFY(!checker->isCorrect(QStringLiteral("Ayacuchoo")));
    // Removing an absent word still writes and signals.
    spy.clear();
    checker->removeWord(QStringLiteral("nada"));
    QCOMPARE(spy.count(), 1);
    checker->ignoreWord(QStringLiteral("Xqzwvk"));
    QVERIFY(checker->isCorrect(QStringLiteral("xqzwvk")));
}

void TestSpellChecker::addWordRejectsNonWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("twoWords") << QStringLiteral("dos palabras");
    QTest::newRow("letterAndDigit") << QStringLiteral("a1");
    QTest::newRow("trailingBlank") << QStringLiteral("palabra ");
    QTest::newRow("email") << QStringLiteral("a@b.pe");
}

void TestSpellChecker::addWordRejectsNonWords()
{
    QFETCH(QString, text);
    SpellChecker* checker = SpellChecker::instance();
    const QStringList before = checker->personalWords();
    QSignalSpy spy(checker, &SpellChecker::changed);
    checker->addWord(text);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(checker->personalWords(), before);
}

void TestSpellChecker::languageFollowsApplication()
{
    SpellChecker* checker = SpellChecker::instance();
    checker->ignoreWord(QStringLiteral("Qwertyx"));
    QSignalSpy spy(checker, &SpellChecker::changed);
    qApp->setProperty("cvqUiLanguage", QStringLiteral("en"));
    QCOMPARE(checker->language(), QStringLiteral("en"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(checker->personalWords(), QStringList({QStringLiteral("zorblax")}));
    QVERIFY(checker->available());
    QVERIFY(checker->isCorrect(QStringLiteral("property")));
    QVERIFY(!checker->isCorrect(QStringLiteral("propperty")));
    QVERIFY(checker->isCorrect(QStringLiteral("ZORBLAX")));
    qApp->setProperty("cvqUiLanguage", QStringLiteral("fr"));
    QCOMPARE(checker->language(), QStringLiteral("es"));
    QVERIFY(!checker->isCorrect(QStringLiteral("Qwertyx")));
    QVERIFY(!checker->personalWords().contains(QStringLiteral("zorblax")));
}

void TestSpellChecker::verdictCacheIsBounded()
{
    SpellChecker* checker = SpellChecker::instance();
    // Fill with fresh words until the cache is full; it never grows beyond 8192.
    int next = 0;
    while (checker->cachedVerdicts() < 8192 && next < 20000) {
        checker->isCorrect(letterWord(next++));
        QVERIFY(checker->cachedVerdicts() <= 8192);
    }
    QCOMPARE(checker->cachedVerdicts(), 8192);
    // A word already cached keeps the cache as it is; a new one empties it first.
    checker->isCorrect(letterWord(next - 1));
    QCOMPARE(checker->cachedVerdicts(), 8192);
    checker->isCorrect(letterWord(next));
    QCOMPARE(checker->cachedVerdicts(), 1);
}

void TestSpellChecker::menuForCorrectWord()
{
    for (const QString& word : {QStringLiteral("terreno"), QString()}) {
        QMenu menu;
        SpellChecker::instance()->addMenu(&menu, word, [](const QString&) {});
        QCOMPARE(actionTexts(&menu), QStringList({QStringLiteral("Ortografía")}));
        QCOMPARE(menu.actions().first()->menu()->objectName(), QStringLiteral("spellingOptions"));
    }
    SpellChecker::instance()->setEnabled(false);
    QMenu menu;
    SpellChecker::instance()->addMenu(&menu, QStringLiteral("terrenno"), [](const QString&) {});
    QCOMPARE(actionTexts(&menu), QStringList({QStringLiteral("Ortografía")}));
    QVERIFY(!findAction(&menu, QStringLiteral("Revisar mientras escribo"))->isChecked());
}

void TestSpellChecker::menuForMisspeltWord()
{
    QMenu menu;
    QString replaced;
    SpellChecker::instance()->addMenu(&menu, QStringLiteral("terrenno"),
                                      [&replaced](const QString& s) { replaced = s; });
    const QStringList suggestions =
        SpellChecker::instance()->suggestions(QStringLiteral("terrenno"));
    QStringList expected = suggestions;
    expected << QStringLiteral("|") << QStringLiteral("Ignorar durante esta sesión")
             << QStringLiteral("Agregar al diccionario") << QStringLiteral("Ortografía");
    QCOMPARE(actionTexts(&menu), expected);
    QAction* first = menu.actions().first();
    QCOMPARE(first->objectName(), QStringLiteral("spellingSuggestion"));
    first->trigger();
    QCOMPARE(replaced, suggestions.first());
    findAction(&menu, QStringLiteral("Agregar al diccionario"))->trigger();
    QVERIFY(SpellChecker::instance()->personalWords().contains(QStringLiteral("terrenno")));
    SpellChecker::instance()->removeWord(QStringLiteral("terrenno"));
}

void TestSpellChecker::menuWithoutSuggestions()
{
    const QString word = QStringLiteral("qxzqxzqxzqxz");
    QVERIFY(SpellChecker::instance()->suggestions(word).isEmpty());
    QMenu menu;
    SpellChecker::instance()->addMenu(&menu, word, [](const QString&) {});
    QCOMPARE(actionTexts(&menu),
             QStringList({QStringLiteral("Sin sugerencias"), QStringLiteral("|"),
                          QStringLiteral("Ignorar durante esta sesión"),
                          QStringLiteral("Agregar al diccionario"), QStringLiteral("Ortografía")}));
    QVERIFY(!menu.actions().first()->isEnabled());
    findAction(&menu, QStringLiteral("Ignorar durante esta sesión"))->trigger();
    QVERIFY(SpellChecker::instance()->isCorrect(word));
}

void TestSpellChecker::menuToggleAndRemover()
{
    SpellChecker* checker = SpellChecker::instance();
    for (const QString& w : checker->personalWords())
        checker->removeWord(w);
    {
        QMenu menu;
        checker->addMenu(&menu, QString(), [](const QString&) {});
        QVERIFY(!findAction(&menu, QStringLiteral("Quitar palabra guardada…"))->isEnabled());
        QVERIFY(!findAction(&menu, QStringLiteral("No se pudo cargar el diccionario")));
        QAction* toggle = findAction(&menu, QStringLiteral("Revisar mientras escribo"));
        QVERIFY(toggle->isChecked());
        toggle->trigger();
        QVERIFY(!checker->enabled());
        toggle->trigger();
        QVERIFY(checker->enabled());
    }
    checker->addWord(QStringLiteral("Pachacamacc"));
    checker->addWord(QStringLiteral("Chosicaa"));
    QStringList offered;
    QString offeredTitle;
    std::optional<QString> answer;
    Corva::Ui::spellingChoosersRef().chooseItem = [&](QWidget*, const QString& title,
                                                      const QString&, const QStringList& items) {
        offered = items;
        offeredTitle = title;
        return answer;
    };
    QMenu menu;
    checker->addMenu(&menu, QString(), [](const QString&) {});
    QAction* remove = findAction(&menu, QStringLiteral("Quitar palabra guardada…"));
    QVERIFY(remove->isEnabled());
    remove->trigger();
    QCOMPARE(offered, QStringList({QStringLiteral("chosicaa"), QStringLiteral("pachacamacc")}));
    QCOMPARE(offeredTitle, QStringLiteral("Diccionario personal"));
    QCOMPARE(checker->personalWords().size(), 2);
    answer = QStringLiteral("pachacamacc");
    remove->trigger();
    QCOMPARE(checker->personalWords(), QStringList({QStringLiteral("chosicaa")}));
}

void TestSpellChecker::licensesDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("fuentes.zip"));
    QString text;
    int warnings = 0;
    QString proposed;
    QString filterSeen;
    Corva::Ui::spellingChoosersRef().chooseSavePath =
        [&](QWidget*, const QString&, const QString& name, const QString& filter) {
            proposed = name;
            filterSeen = filter;
            return target;
        };
    Corva::Ui::spellingChoosersRef().warn = [&](QWidget*, const QString& title,
                                                const QString& message) {
        QCOMPARE(title, QStringLiteral("Guardar"));
        QCOMPARE(message, QStringLiteral("No se pudo guardar el archivo."));
        ++warnings;
    };
    Corva::Ui::dialogRunnerRef() = [&](QDialog& dialog) {
        text = dialog.findChild<QTextBrowser*>(QStringLiteral("spellingLicenses"))->toPlainText();
        dialog.findChild<QPushButton*>(QStringLiteral("spellingSaveSources"))->click();
        dialog.reject();
        return dialog.result();
    };
    QMenu menu;
    SpellChecker::instance()->addMenu(&menu, QString(), [](const QString&) {});
    findAction(&menu, QStringLiteral("Acerca de los diccionarios…"))->trigger();
    QVERIFY(text.startsWith(QStringLiteral("Hunspell ")));
    QVERIFY(text.contains(QStringLiteral("Motor utilizado bajo MPL 1.1")));
    QVERIFY(text.contains(QStringLiteral("MOZILLA PUBLIC LICENSE")));
    QVERIFY(proposed.startsWith(QStringLiteral("hunspell-")) &&
            proposed.endsWith(QStringLiteral("-corvantis.zip")));
    // This build carries no source archive: the save reports it and leaves nothing behind.
    QCOMPARE(filterSeen, QStringLiteral("ZIP (*.zip)"));
    QCOMPARE(warnings, 1);
    QVERIFY(!QFile::exists(target));
}

void TestSpellChecker::licensesDialogParentDeleted()
{
    // The window that opened the dictionaries dialog is deleted while the dialog waits in
    // its own event loop: Qt deletes the dialog with it, and nothing may delete it again.
    auto* parent = new QWidget;
    parent->resize(300, 200);
    parent->show();
    QPointer<QWidget> guard = parent;
    QTimer::singleShot(0, [guard]() { delete guard.data(); });
    QObject watchdog;
    QTimer::singleShot(10000, &watchdog, []() {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    Corva::Ui::showLicenses(parent);
    QVERIFY(guard.isNull());
}

QTEST_MAIN(TestSpellChecker)
#include "tst_spellchecker.moc"
