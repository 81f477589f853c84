#include "cad/commandui/cadnumericinputeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

using namespace Corva;

namespace {

struct Fixture
{
    QWidget window;
    QWidget* canvas = nullptr;
    CadNumericInputEditor* editor = nullptr;
    QStringList edits;
    QList<int> keys;

    Fixture()
    {
        window.resize(400, 300);
        canvas = new QWidget(&window);
        canvas->resize(400, 300);
        editor = new CadNumericInputEditor(
            canvas, canvas, [this](const QString& t) { edits.append(t); },
            [this](QKeyEvent* e) { keys.append(e->key()); });
        window.show();
    }
};

} // namespace

class TestCadNumericInputEditor : public QObject
{
    Q_OBJECT

private slots:
    void tabOrder_data();
    void tabOrder();
    void commitChecks_data();
    void commitChecks();
    void coordinatePaste_data();
    void coordinatePaste();
    void presentShowsLaterAndHides();
    void synchronizeKeepsTheSelection();
    void mousePressOnThePanel();
    void canvasKeys();
    void keysGoBackToTheCanvas();
};

void TestCadNumericInputEditor::tabOrder_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<int>("next");
    QTest::newRow("wraps forwards") << 3 << 4 << false << 0;
    QTest::newRow("no second field, backwards") << 0 << 3 << true << 3;
    QTest::newRow("first point, X/Y as 2/3") << 2 << 2 << false << 1;
    QTest::newRow("none yet, backwards") << -1 << 4 << true << 3;
    QTest::newRow("unknown counts as first") << 7 << 4 << false << 1;
}

void TestCadNumericInputEditor::tabOrder()
{
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(bool, backwards);
    QFETCH(int, next);
    QCOMPARE(CadNumericInputEditor::nextField(current, count, backwards), next);
}

void TestCadNumericInputEditor::commitChecks_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("zero on a coordinate") << 0 << "0" << true << "";
    QTest::newRow("zero where positive") << 100 << "0" << false << "Introduzca un valor mayor que cero.";
    QTest::newRow("comma decimal") << 102 << "2,5" << true << "";
    QTest::newRow("overflow") << 0 << "1e999" << false << "Complete un valor numérico antes de continuar.";
    QTest::newRow("sign only") << 1 << "-" << false << "Complete un valor numérico antes de continuar.";
    QTest::newRow("empty") << 100 << "" << true << "";
}

void TestCadNumericInputEditor::commitChecks()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, tooltip);
    Fixture f;
    f.editor->synchronize(field, text);
    QCOMPARE(f.editor->validForCommit(), valid);
    QCOMPARE(f.editor->toolTip(), tooltip);
}

void TestCadNumericInputEditor::coordinatePaste_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("coordinates");
    QTest::newRow("decimal comma") << "12,5" << false;
    QTest::newRow("blank") << "512345.1 8654321.2" << true;
    QTest::newRow("semicolon") << "1;2" << true;
    QTest::newRow("letter and number") << "E 100" << true;
    QTest::newRow("two integers with a comma") << "3,4" << false;
    QTest::newRow("one number") << " 42 " << false;
}

void TestCadNumericInputEditor::coordinatePaste()
{
    QFETCH(QString, clipboard);
    QFETCH(bool, coordinates);
    QGuiApplication::clipboard()->setText(clipboard);
    if (QGuiApplication::clipboard()->text() != clipboard)
        QSKIP("this platform keeps no clipboard");
    QCOMPARE(CadNumericInputEditor::isCoordinatePaste(), coordinates);
}

void TestCadNumericInputEditor::presentShowsLaterAndHides()
{
    Fixture f;
    f.editor->present(0, QStringLiteral("12"), QRectF(10.5, 20.2, 96, 22), QStringLiteral("X (m)"));
    // Shown on the next event-loop turn, never inside the paint that laid it out.
    QVERIFY(f.editor->isHidden());
    QTRY_VERIFY(!f.editor->isHidden());
    QCOMPARE(f.editor->geometry(), QRectF(10.5, 20.2, 96, 22).toAlignedRect());
    QCOMPARE(f.editor->text(), QStringLiteral("12"));
    QCOMPARE(f.editor->accessibleName(), QStringLiteral("X (m)"));

    // A hide before the deferred show wins.
    f.editor->present(1, QStringLiteral("3"), QRectF(10, 20, 96, 22), QString());
    f.editor->present(-1, QString(), QRectF(), QString());
    QVERIFY(f.editor->isHidden());
    QCoreApplication::processEvents();
    QVERIFY(f.editor->isHidden());
    QCOMPARE(f.editor->activeField, -1);
}

void TestCadNumericInputEditor::synchronizeKeepsTheSelection()
{
    Fixture f;
    f.editor->synchronize(0, QStringLiteral("12.5"));
    f.editor->selectAll();
    f.editor->setText(QStringLiteral("12,5"));
    f.editor->selectAll();
    f.editor->synchronize(0, QStringLiteral("12.5"));
    QCOMPARE(f.editor->selectedText(), QStringLiteral("12,5"));
    f.editor->synchronize(0, QStringLiteral("13"));
    QCOMPARE(f.editor->text(), QStringLiteral("13"));
    QVERIFY(!f.editor->hasSelectedText());
    QCOMPARE(f.editor->cursorPosition(), 2);
}

void TestCadNumericInputEditor::mousePressOnThePanel()
{
    Fixture f;
    CadCommandUi::DrawingInputLayout layout;
    layout.panel = QRectF(100, 100, 200, 60);
    layout.fieldRects = {{0, QRectF(160, 106, 96, 22)}, {1, QRectF(160, 131, 96, 22)}};
    layout.fieldValues = {{0, QStringLiteral("5.0000")}, {1, QStringLiteral("30.00")}};
    layout.activeRect = layout.fieldRects.value(0);
    CadCommandUi::presentInput(*f.editor, layout, 0, QStringLiteral("5"));
    QCOMPARE(f.editor->placeholderText(), QStringLiteral("Valor"));

    QList<int> activated;
    const auto activate = [&activated](int field, const QString&) { activated.append(field); };
    QVERIFY(!f.editor->handleMousePress(QPointF(10, 10), nullptr, activate));
    // Inside the panel, off the boxes: swallowed, nothing changes.
    QVERIFY(f.editor->handleMousePress(QPointF(110, 150), nullptr, activate));
    QVERIFY(activated.isEmpty());
    QCOMPARE(f.editor->activeField, 0);
    // The host may refuse to leave the field.
    QVERIFY(f.editor->handleMousePress(QPointF(200, 140), [] { return false; }, activate));
    QVERIFY(activated.isEmpty());
    QVERIFY(f.editor->handleMousePress(QPointF(200, 140), [] { return true; }, activate));
    QCOMPARE(activated, QList<int>{1});
    QCOMPARE(f.editor->activeField, 1);
    QCOMPARE(f.editor->text(), QStringLiteral("30.00"));
    QCOMPARE(f.editor->selectedText(), QStringLiteral("30.00"));

    // An invalid typed value keeps the user in the field.
    f.editor->synchronize(1, QStringLiteral("-"));
    activated.clear();
    QVERIFY(f.editor->handleMousePress(QPointF(200, 115), [] { return true; }, activate));
    QVERIFY(activated.isEmpty());
}

void TestCadNumericInputEditor::canvasKeys()
{
    Fixture f;
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QVERIFY(f.editor->handleCanvasKey(&digit, 0, QStringLiteral("1")));
    QCOMPARE(f.editor->text(), QStringLiteral("17"));
    QCOMPARE(f.edits, QStringList{QStringLiteral("17")});

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QVERIFY(!f.editor->handleCanvasKey(&enter, 0, QStringLiteral("17")));
    QVERIFY(f.editor->handleCanvasKey(&enter, 100, QStringLiteral("0")));  // invalid: kept
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QVERIFY(f.editor->handleCanvasKey(&tab, 101, QStringLiteral("30")));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QVERIFY(!f.editor->handleCanvasKey(&escape, 0, QStringLiteral("-")));
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(!f.editor->handleCanvasKey(&shift, 0, QStringLiteral("1")));
    QVERIFY(!f.editor->handleCanvasKey(&digit, -1, QString()));
    // The validator refuses letters even when the line edit applies the key.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QVERIFY(f.editor->handleCanvasKey(&letter, 0, QStringLiteral("1")));
    QCOMPARE(f.editor->text(), QStringLiteral("1"));
}

void TestCadNumericInputEditor::keysGoBackToTheCanvas()
{
    Fixture f;
    f.editor->present(0, QStringLiteral("1"), QRectF(10, 10, 96, 22), QString());
    QTRY_VERIFY(!f.editor->isHidden());
    QTest::keyClick(f.editor, Qt::Key_5);
    QTest::keyClick(f.editor, Qt::Key_Tab);
    QCOMPARE(f.keys, (QList<int>{Qt::Key_5, Qt::Key_Tab}));
    // The widget never edits by itself on a key press.
    QCOMPARE(f.editor->text(), QStringLiteral("1"));
    f.editor->resetSession(true);
    QVERIFY(f.editor->isHidden());
    QVERIFY(f.editor->fieldRects.isEmpty());
    QCOMPARE(f.editor->activeField, -1);
}

QTEST_MAIN(TestCadNumericInputEditor)
#include "tst_cadnumericinputeditor.moc"
