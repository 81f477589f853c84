#include "uikit/spellcheck.h"
#include "uikit/spellchecker.h"
#include "uikit/spellchecklineedit.h"
#include "uikit/spellinghighlighter.h"
#include "uikit/spellingmenufilter.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

#include <cmath>
#include <memory>

namespace CadPaperText = Corva::CadPaperText;
using Corva::Ui::SpellChecker;

namespace {

QMenu* openSpellingMenu()
{
    for (QWidget* w : QApplication::allWidgets()) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (menu && menu->objectName() == QLatin1String("spellingContextMenu") && menu->isVisible())
            return menu;
    }
    return nullptr;
}

void closeMenus()
{
    while (QMenu* menu = openSpellingMenu())
        menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList leadingTexts(QMenu* menu, int n)
{
    QStringList texts;
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < std::min<int>(n, int(actions.size())); ++i)
        texts << (actions[i]->isSeparator() ? QStringLiteral("|") : actions[i]->text());
    return texts;
}

// Counts pixels close to the colour of the spelling marks.
int markPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += (qRed(p) > 170 && qGreen(p) < 110 && qBlue(p) < 120) ? 1 : 0;
        }
    return count;
}

// The viewport position of a character of a plain text edit.
QPoint characterPoint(QPlainTextEdit& edit, int position)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(position);
    return edit.cursorRect(cursor).center() + QPoint(3, 0);
}

} // namespace

class TestSpellCheckWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { closeMenus(); }
    void wordAt_data();
    void wordAt();
    void attachingTwiceKeepsOneOfEach();
    void highlighterMarksMisspeltWords();
    void menuOnMisspeltWordReplacesInOneStep();
    void menuOnSpaceHasOnlyOptions();
    void staleSuggestionChangesNothing();
    void readOnlyEditKeepsStandardMenu();
    void cursorFunctionChoosesWord();
    void lineEditMarks_data();
    void lineEditMarks();
    void lineEditMenuReplaces();
    void cadMarksFollowLines();
    void keyboardMenuAtEndFindsLastWord_data();
    void keyboardMenuAtEndFindsLastWord();
};

void TestSpellCheckWidgets::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("CorvantisTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_spellcheckwidgets"));
    QVERIFY(SpellChecker::instance()->available());
}

void TestSpellCheckWidgets::init()
{
    SpellChecker::instance()->setEnabled(true);
}

void TestSpellCheckWidgets::wordAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("word");
    QTest::newRow("insideWord") << QStringLiteral("lote terrenno") << 7
                                << QStringLiteral("terrenno");
    QTest::newRow("caretAtEnd") << QStringLiteral("lote terrenno") << 13
                                << QStringLiteral("terrenno");
    QTest::newRow("spaceBetween") << QStringLiteral("lote  casa") << 5 << QString();
    QTest::newRow("wordStart") << QStringLiteral("lote casa") << 5 << QStringLiteral("casa");
    QTest::newRow("endAfterBlank") << QStringLiteral("lote ") << 5 << QString();
    QTest::newRow("emptyText") << QString() << 0 << QString();
}

void TestSpellCheckWidgets::wordAt()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, word);
    const Corva::Ui::SpellingError found = Corva::Ui::wordAt(text, position);
    QCOMPARE(found.word, word);
    if (word.isEmpty())
        QCOMPARE(found.length, 0);
    else
        QCOMPARE(text.mid(found.start, found.length), word);
}

void TestSpellCheckWidgets::attachingTwiceKeepsOneOfEach()
{
    QPlainTextEdit edit;
    Corva::Ui::attachSpellCheck(&edit);
    Corva::Ui::attachSpellCheck(&edit);
    Corva::Ui::attachSpellCheck(static_cast<QPlainTextEdit*>(nullptr));
    QVERIFY(edit.property("cvqSpellCheck").toBool());
    QCOMPARE(edit.document()->findChildren<Corva::Ui::SpellingHighlighter*>().size(), 1);
    QCOMPARE(edit.findChildren<Corva::Ui::SpellingMenuFilter*>().size(), 1);
    QTextEdit rich;
    Corva::Ui::attachSpellCheck(&rich);
    Corva::Ui::attachSpellCheck(&rich);
    QCOMPARE(rich.document()->findChildren<Corva::Ui::SpellingHighlighter*>().size(), 1);
}

void TestSpellCheckWidgets::highlighterMarksMisspeltWords()
{
    QTextEdit edit;
    edit.setReadOnly(true);
    Corva::Ui::attachSpellCheck(&edit);
    edit.setPlainText(QStringLiteral("Colindante\nel terrenno mide"));
    const QTextBlock second = edit.document()->findBlockByNumber(1);
    const QList<QTextLayout::FormatRange> formats = second.layout()->formats();
    QCOMPARE(formats.size(), 1);
    QCOMPARE(formats.first().start, 3);
    QCOMPARE(formats.first().length, 8);
    QCOMPARE(formats.first().format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
    QCOMPARE(formats.first().format.underlineColor(), QColor(220, 40, 48));
    QVERIFY(edit.document()->firstBlock().layout()->formats().isEmpty());
    // Turning checking off re-highlights every attached document.
    SpellChecker::instance()->setEnabled(false);
    QVERIFY(second.layout()->formats().isEmpty());
}

void TestSpellCheckWidgets::menuOnMisspeltWordReplacesInOneStep()
{
    QPlainTextEdit edit;
    edit.resize(400, 200);
    Corva::Ui::attachSpellCheck(&edit);
    edit.setPlainText(QStringLiteral("El terrenno mide"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QPoint at = characterPoint(edit, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.viewport()->mapToGlobal(at));
    QVERIFY(QCoreApplication::sendEvent(edit.viewport(), &event));
    QMenu* menu = openSpellingMenu();
    QVERIFY(menu);
    const QStringList suggestions =
        SpellChecker::instance()->suggestions(QStringLiteral("terrenno"));
    QVERIFY(suggestions.contains(QStringLiteral("terreno")));
    QCOMPARE(leadingTexts(menu, int(suggestions.size())), suggestions);
    // The edit's own entries follow after a separator.
    bool hasStandard = false;
    for (QAction* action : menu->actions())
        hasStandard = hasStandard ||
                      action->text().contains(QStringLiteral("Copy"), Qt::CaseInsensitive) ||
                      action->text().contains(QStringLiteral("Copiar"), Qt::CaseInsensitive);
    QVERIFY(hasStandard);
    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String("terreno"))
            action->trigger();
    }
    QCOMPARE(edit.toPlainText(), QStringLiteral("El terreno mide"));
    QCOMPARE(edit.textCursor().position(), 10);
    edit.undo();
    QCOMPARE(edit.toPlainText(), QStringLiteral("El terrenno mide"));
}

void TestSpellCheckWidgets::menuOnSpaceHasOnlyOptions()
{
    QPlainTextEdit edit;
    edit.resize(400, 200);
    Corva::Ui::attachSpellCheck(&edit);
    edit.setPlainText(QStringLiteral("terrenno      casa"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QPoint at = characterPoint(edit, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(edit.viewport(), &event);
    QMenu* menu = openSpellingMenu();
    QVERIFY(menu);
    QCOMPARE(leadingTexts(menu, 2),
             QStringList({QStringLiteral("Ortografía"), QStringLiteral("|")}));
}

void TestSpellCheckWidgets::staleSuggestionChangesNothing()
{
    QPlainTextEdit edit;
    edit.resize(400, 200);
    Corva::Ui::attachSpellCheck(&edit);
    edit.setPlainText(QStringLiteral("El terrenno mide"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QPoint at = characterPoint(edit, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(edit.viewport(), &event);
    QMenu* menu = openSpellingMenu();
    QVERIFY(menu);
    edit.setPlainText(QStringLiteral("Una terrenno mide"));
    menu->actions().first()->trigger();
    QCOMPARE(edit.toPlainText(), QStringLiteral("Una terrenno mide"));
}

void TestSpellCheckWidgets::readOnlyEditKeepsStandardMenu()
{
    QPlainTextEdit edit;
    Corva::Ui::attachSpellCheck(&edit);
    edit.setPlainText(QStringLiteral("terrenno"));
    edit.setReadOnly(true);
    auto* filter = edit.findChild<Corva::Ui::SpellingMenuFilter*>();
    QVERIFY(filter);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QVERIFY(!filter->eventFilter(edit.viewport(), &event));
    edit.setReadOnly(false);
    edit.setEnabled(false);
    QVERIFY(!filter->eventFilter(edit.viewport(), &event));
    QVERIFY(!openSpellingMenu());
}

void TestSpellCheckWidgets::cursorFunctionChoosesWord()
{
    QPlainTextEdit edit;
    int asked = 0;
    Corva::Ui::attachSpellCheck(&edit, [&edit, &asked](const QPoint&) {
        ++asked;
        QTextCursor cursor(edit.document());
        cursor.setPosition(2);
        return cursor;
    });
    edit.setPlainText(QStringLiteral("xqzwvk casa"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // The pointer is far from the word; the editor's own mapping decides.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(300, 150),
                            edit.viewport()->mapToGlobal(QPoint(300, 150)));
    QCoreApplication::sendEvent(edit.viewport(), &event);
    QCOMPARE(asked, 1);
    QMenu* menu = openSpellingMenu();
    QVERIFY(menu);
    bool offersIgnore = false;
    for (QAction* action : menu->actions())
        offersIgnore =
            offersIgnore || action->text() == QStringLiteral("Ignorar durante esta sesión");
    QVERIFY(offersIgnore);
}

void TestSpellCheckWidgets::lineEditMarks_data()
{
    QTest::addColumn<int>("echo");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("marked");
    QTest::newRow("normal") << int(QLineEdit::Normal) << false << true;
    QTest::newRow("password") << int(QLineEdit::Password) << false << false;
    QTest::newRow("readOnly") << int(QLineEdit::Normal) << true << false;
}

void TestSpellCheckWidgets::lineEditMarks()
{
    QFETCH(int, echo);
    QFETCH(bool, readOnly);
    QFETCH(bool, marked);
    Corva::Ui::SpellCheckLineEdit edit(QStringLiteral("xqzwvk terrenno"));
    QVERIFY(edit.property("cvqSpellCheck").toBool());
    edit.setEchoMode(QLineEdit::EchoMode(echo));
    edit.setReadOnly(readOnly);
    edit.resize(300, 30);
    edit.setCursorPosition(0);
    QImage image(edit.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    edit.render(&image);
    QCOMPARE(markPixels(image, image.rect()) > 0, marked);
}

void TestSpellCheckWidgets::lineEditMenuReplaces()
{
    Corva::Ui::SpellCheckLineEdit edit(QStringLiteral("Lote terrenno"));
    edit.resize(300, 30);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // A point over the misspelt word: the advance of "Lote te" from the text's left.
    const QPoint at(edit.fontMetrics().horizontalAdvance(QStringLiteral("Lote te")) + 6,
                    edit.height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.mapToGlobal(at));
    QCoreApplication::sendEvent(&edit, &event);
    QMenu* menu = openSpellingMenu();
    QVERIFY(menu);
    QAction* fix = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String("terreno"))
            fix = action;
    }
    QVERIFY(fix);
    fix->trigger();
    QCOMPARE(edit.text(), QStringLiteral("Lote terreno"));
    edit.undo();
    QCOMPARE(edit.text(), QStringLiteral("Lote terrenno"));
}

void TestSpellCheckWidgets::cadMarksFollowLines()
{
    // "casa terrenno": "casa ter" on the first line, "renno" on the second.
    const QString text = QStringLiteral("casa terrenno");
    CadPaperText::CursorLine first;
    first.sourceStart = 0;
    for (int i = 0; i <= 8; ++i)
        first.pens << 10.0 + 10.0 * i;
    first.top = 10;
    first.height = 20;
    CadPaperText::CursorLine second;
    second.sourceStart = 8;
    for (int i = 0; i <= 5; ++i)
        second.pens << 10.0 + 10.0 * i;
    second.top = 50;
    second.height = 20;
    CadPaperText::CursorLine tooShort;
    tooShort.sourceStart = 0;
    tooShort.pens << 10.0;
    tooShort.top = 90;
    tooShort.height = 20;

    QImage image(200, 130, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(1.0, 1.0);
        Corva::Ui::paintCadSpelling(painter, text, {first, second, tooShort});
    }
    const int y1 = int(10 + 1.14 * 20);
    const int y2 = int(50 + 1.14 * 20);
    // First line: marked from "terrenno"'s start (x 60) to the line's last caret (x 90).
    QVERIFY(markPixels(image, QRect(62, y1 - 2, 26, 5)) > 0);
    QCOMPARE(markPixels(image, QRect(10, y1 - 2, 45, 5)), 0);
    // Second line: the rest of the word.
    QVERIFY(markPixels(image, QRect(12, y2 - 2, 46, 5)) > 0);
    // A line with fewer than two caret positions gets nothing.
    QCOMPARE(markPixels(image, QRect(0, 110, 200, 20)), 0);
}

void TestSpellCheckWidgets::keyboardMenuAtEndFindsLastWord_data()
{
    QTest::addColumn<bool>("lineEdit");
    QTest::newRow("plainTextEdit") << false;
    QTest::newRow("lineEdit") << true;
}

void TestSpellCheckWidgets::keyboardMenuAtEndFindsLastWord()
{
    QFETCH(bool, lineEdit);
    const QString text = QStringLiteral("El terrenno");
    std::unique_ptr<QWidget> widget;
    QPoint expected;
    if (lineEdit) {
        auto* edit = new Corva::Ui::SpellCheckLineEdit(text, nullptr);
        widget.reset(edit);
        edit->resize(300, 30);
        edit->move(10, 10);
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        edit->setCursorPosition(int(text.size()));
        // The line edit answers the input-method query with its cursor rectangle.
        expected =
            edit->mapToGlobal(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft());
    } else {
        auto* edit = new QPlainTextEdit;
        widget.reset(edit);
        Corva::Ui::attachSpellCheck(edit);
        edit->setPlainText(text);
        edit->resize(300, 120);
        edit->move(10, 10);
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        edit->moveCursor(QTextCursor::End);
        const QRectF caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        expected = edit->viewport()->mapToGlobal(
            QPoint(int(std::round(caret.left())), int(std::round(caret.bottom()))));
    }
    // The menu key: the event carries no pointer position worth using.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1),
                            widget->mapToGlobal(QPoint(1, 1)));
    QVERIFY(QCoreApplication::sendEvent(widget.get(), &event));
    QMenu* menu = openSpellingMenu();
    QVERIFY(menu);
    // The caret sits right after the last word, which is the one offered.
    const QStringList suggestions =
        SpellChecker::instance()->suggestions(QStringLiteral("terrenno"));
    QVERIFY(!suggestions.isEmpty());
    QCOMPARE(leadingTexts(menu, int(suggestions.size())), suggestions);
    QCOMPARE(menu->pos(), expected);
    closeMenus();
}

QTEST_MAIN(TestSpellCheckWidgets)
#include "tst_spellcheckwidgets.moc"
