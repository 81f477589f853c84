#include "uikit/dialogrunner.h"
#include "uikit/dialogtitlebar.h"
#include "uikit/inputdialogs.h"
#include "uikit/propertycardtitlebar.h"
#include "uikit/spanishbuttonboxfilter.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Answers the next input dialog: `edit` may change its widgets, then it is accepted
// or rejected.
void answer(bool accept, std::function<void(QDialog&)> edit = {})
{
    Corva::Ui::dialogRunnerRef() = [accept, edit](QDialog& dialog) {
        if (edit)
            edit(dialog);
        if (accept)
            dialog.accept();
        else
            dialog.reject();
        return dialog.result();
    };
}

} // namespace

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void notClosableHidesCloseButton();
    void settingsEmbeddedPage();
    void spanishCaptionsAndPrimary();
    void captionsAppliedAgainOnNextShow();
    void rejectOnlyBoxHasNoPrimary();
    void getItem_data();
    void getItem();
    void getText_data();
    void getText();
    void getDoubleCancelledKeepsValue();
    void getIntAccepted();
    void getColor_data();
    void getColor();
    void classicBarFallsBackToText();
    void parentGoneWhileOpen_data();
    void parentGoneWhileOpen();
};

void TestDialogs::cleanup()
{
    Corva::Ui::dialogRunnerRef() = nullptr;
    Corva::settingsEmbedRequestFlag() = false;
}

void TestDialogs::notClosableHidesCloseButton()
{
    QDialog dialog;
    QWidget* content =
        Corva::applyCorvantisTitleBar(&dialog, QStringLiteral("Propiedades"), nullptr, false);
    QVERIFY(content);
    QCOMPARE(content->objectName(), QStringLiteral("cxContent"));
    dialog.show();
    auto* close = dialog.findChild<QPushButton*>(QStringLiteral("cxCardCloseButton"));
    QVERIFY(close);
    QVERIFY(!close->isVisible());
    QVERIFY(dialog.isSizeGripEnabled());
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void TestDialogs::settingsEmbeddedPage()
{
    Corva::settingsEmbedRequestFlag() = true;
    QDialog dialog;
    QWidget* content =
        Corva::applyCorvantisTitleBar(&dialog, QStringLiteral("Página"), nullptr, true);
    QVERIFY(content);
    QVERIFY(!Corva::settingsEmbedRequestFlag());
    QVERIFY(dialog.property("cvSettingsEmbedded").toBool());
    QVERIFY(!dialog.isSizeGripEnabled());
    QVERIFY(dialog.findChildren<Corva::SpanishButtonBoxFilter*>().isEmpty());
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("cxCardCloseButton")));
    QVERIFY(dialog.styleSheet().contains(QStringLiteral("cxPrimario")));
    // The next dialog is an ordinary card again.
    QDialog next;
    Corva::applyCorvantisTitleBar(&next, QStringLiteral("Otra"), nullptr, true);
    QCOMPARE(next.findChildren<Corva::SpanishButtonBoxFilter*>().size(), 1);
}

void TestDialogs::spanishCaptionsAndPrimary()
{
    QDialog dialog;
    QWidget* content =
        Corva::applyCorvantisTitleBar(&dialog, QStringLiteral("Guardar"), nullptr, true);
    auto* layout = new QVBoxLayout(content);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Discard |
                                     QDialogButtonBox::Cancel);
    layout->addWidget(box);
    dialog.show();
    QCOMPARE(box->button(QDialogButtonBox::Save)->text(), QStringLiteral("Guardar"));
    QCOMPARE(box->button(QDialogButtonBox::Discard)->text(), QStringLiteral("Descartar"));
    QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    QVERIFY(box->button(QDialogButtonBox::Save)->property("cxPrimario").toBool());
    QVERIFY(box->button(QDialogButtonBox::Save)->isDefault());
    QVERIFY(!box->button(QDialogButtonBox::Cancel)->property("cxPrimario").toBool());
}

void TestDialogs::captionsAppliedAgainOnNextShow()
{
    QDialog dialog;
    QWidget* content = Corva::applyCorvantisTitleBar(&dialog, QStringLiteral("T"), nullptr, true);
    auto* layout = new QVBoxLayout(content);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close);
    layout->addWidget(box);
    dialog.show();
    QCOMPARE(box->button(QDialogButtonBox::Close)->text(), QStringLiteral("Cerrar"));
    dialog.hide();
    box->addButton(QDialogButtonBox::Yes);
    box->addButton(QDialogButtonBox::Retry);
    dialog.show();
    QCOMPARE(box->button(QDialogButtonBox::Yes)->text(), QStringLiteral("Sí"));
    QCOMPARE(box->button(QDialogButtonBox::Retry)->text(), QStringLiteral("Reintentar"));
}

void TestDialogs::rejectOnlyBoxHasNoPrimary()
{
    QDialog dialog;
    QWidget* content = Corva::applyCorvantisTitleBar(&dialog, QStringLiteral("T"), nullptr, true);
    auto* layout = new QVBoxLayout(content);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    layout->addWidget(box);
    dialog.show();
    // The filter did visit the box (the captions are Spanish), yet marked nothing.
    QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    QCOMPARE(box->button(QDialogButtonBox::Close)->text(), QStringLiteral("Cerrar"));
    for (QAbstractButton* button : box->buttons())
        QVERIFY(!button->property("cxPrimario").toBool());
}

void TestDialogs::getItem_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("ok");
    const QStringList three = {QStringLiteral("Norte"), QStringLiteral("Este"),
                               QStringLiteral("Sur")};
    QTest::newRow("indexAboveClamped") << three << 7 << true << QStringLiteral("Sur") << true;
    QTest::newRow("negativeIndexFirst") << three << -2 << true << QStringLiteral("Norte") << true;
    QTest::newRow("cancelledGivesClampedItem")
        << three << 9 << false << QStringLiteral("Sur") << false;
    QTest::newRow("cancelledEmptyList") << QStringList{} << 0 << false << QString() << false;
}

void TestDialogs::getItem()
{
    QFETCH(QStringList, items);
    QFETCH(int, index);
    QFETCH(bool, accept);
    QFETCH(QString, expected);
    QFETCH(bool, ok);
    QString shownTitle;
    answer(accept, [&shownTitle](QDialog& dialog) { shownTitle = dialog.windowTitle(); });
    bool okFlag = !ok;
    QCOMPARE(Corva::getItem(nullptr, QStringLiteral("Orientación"), QStringLiteral("Lado:"), items,
                            index, false, &okFlag),
             expected);
    QCOMPARE(okFlag, ok);
    QCOMPARE(shownTitle, QStringLiteral("Orientación"));
}

void TestDialogs::getText_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("expected");
    QTest::newRow("acceptedEdited") << true << QStringLiteral("Lote 12");
    QTest::newRow("cancelledInitial") << false << QStringLiteral("Lote 1");
}

void TestDialogs::getText()
{
    QFETCH(bool, accept);
    QFETCH(QString, expected);
    bool selectedAll = false;
    answer(accept, [&selectedAll](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>();
        selectedAll = edit->selectedText() == edit->text();
        edit->setText(QStringLiteral("Lote 12"));
    });
    bool ok = !accept;
    QCOMPARE(Corva::getText(nullptr, QStringLiteral("Nombre"), QStringLiteral("Nombre del lote:"),
                            QLineEdit::Normal, QStringLiteral("Lote 1"), &ok),
             expected);
    QCOMPARE(ok, accept);
    QVERIFY(selectedAll);
}

void TestDialogs::getDoubleCancelledKeepsValue()
{
    answer(false, [](QDialog& dialog) { dialog.findChild<QDoubleSpinBox*>()->setValue(3.0); });
    bool ok = true;
    QCOMPARE(Corva::getDouble(nullptr, QStringLiteral("Escala"), QStringLiteral("Factor:"), 250.0,
                              0.0, 10.0, 3, &ok),
             250.0);
    QVERIFY(!ok);
    answer(true, [](QDialog& dialog) { dialog.findChild<QDoubleSpinBox*>()->setValue(3.25); });
    QCOMPARE(Corva::getDouble(nullptr, QStringLiteral("Escala"), QStringLiteral("Factor:"), 1.0,
                              0.0, 10.0, 2, &ok),
             3.25);
    QVERIFY(ok);
}

void TestDialogs::getIntAccepted()
{
    answer(true, [](QDialog& dialog) { dialog.findChild<QSpinBox*>()->setValue(500); });
    bool ok = false;
    // The spin box keeps the range: 500 is clamped to the maximum.
    QCOMPARE(Corva::getInt(nullptr, QStringLiteral("Copias"), QStringLiteral("Número:"), 2, 1, 99,
                           1, &ok),
             99);
    QVERIFY(ok);
}

void TestDialogs::getColor_data()
{
    QTest::addColumn<QColor>("initial");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("acceptedChosen") << QColor(Qt::red) << true << QColor(10, 20, 30);
    QTest::newRow("cancelledInvalidEvenAfterChange") << QColor(Qt::red) << false << QColor();
}

void TestDialogs::getColor()
{
    QFETCH(QColor, initial);
    QFETCH(bool, accept);
    QFETCH(QColor, expected);
    QColor startedWith;
    QString title;
    answer(accept, [&](QDialog& dialog) {
        auto* picker = dialog.findChild<QColorDialog*>(QStringLiteral("cxColorPicker"));
        startedWith = picker->currentColor();
        title = dialog.windowTitle();
        picker->setCurrentColor(QColor(10, 20, 30));
    });
    QCOMPARE(Corva::getColor(initial, nullptr, QString()), expected);
    QCOMPARE(startedWith, initial);
    QCOMPARE(title, QStringLiteral("Color del texto"));

    // An invalid initial colour leaves the picker at its own default.
    QColor pickerDefault;
    answer(false, [&pickerDefault](QDialog& dialog) {
        pickerDefault =
            dialog.findChild<QColorDialog*>(QStringLiteral("cxColorPicker"))->currentColor();
    });
    QVERIFY(!Corva::getColor(QColor(), nullptr, QStringLiteral("Relleno")).isValid());
    QVERIFY(pickerDefault.isValid());
}

void TestDialogs::classicBarFallsBackToText()
{
    QDialog dialog;
    QWidget* content =
        Corva::applyClassicCorvantisTitleBar(&dialog, QStringLiteral("Clásico"), nullptr, false);
    QCOMPARE(content->objectName(), QStringLiteral("cxContent"));
    auto* icon = dialog.findChild<QLabel*>(QStringLiteral("cxClassicIcon"));
    QVERIFY(icon);
    QCOMPARE(icon->text(), QStringLiteral("Cx"));
    QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("cxClassicTitleBar")));
    QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("cxClassicCloseButton")));
    QDialog closable;
    Corva::applyClassicCorvantisTitleBar(&closable, QStringLiteral("Clásico"), nullptr, true);
    closable.show();
    closable.findChild<QPushButton*>(QStringLiteral("cxClassicCloseButton"))->click();
    QCOMPARE(closable.result(), int(QDialog::Rejected));
}

void TestDialogs::parentGoneWhileOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("close");
    for (const char* kind : {"text", "item", "double", "int", "color"}) {
        QTest::addRow("%s-parentDeleted", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s-parentClosedDeleteOnClose", kind) << QString::fromLatin1(kind) << true;
    }
}

void TestDialogs::parentGoneWhileOpen()
{
    // The window that owns an open input dialog is torn down by a timer while the dialog
    // waits in its own event loop. Qt deletes the dialog with its parent; the call must
    // notice, answer as cancelled and not delete the dialog a second time.
    QFETCH(QString, kind);
    QFETCH(bool, close);
    auto* parent = new QWidget;
    parent->setAttribute(Qt::WA_DeleteOnClose);
    parent->resize(300, 200);
    parent->show();
    QPointer<QWidget> guard = parent;
    QTimer::singleShot(0, [guard, close]() {
        if (!guard)
            return;
        if (close)
            guard->close();
        else
            delete guard.data();
    });
    // Should the dialog survive, this closes it so the test fails instead of hanging.
    QObject watchdog;
    QTimer::singleShot(10000, &watchdog, []() {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });

    bool ok = true;
    if (kind == QLatin1String("text")) {
        QCOMPARE(Corva::getText(parent, QStringLiteral("Nombre"), QStringLiteral("Nombre:"),
                                QLineEdit::Normal, QStringLiteral("Lote 1"), &ok),
                 QStringLiteral("Lote 1"));
    } else if (kind == QLatin1String("item")) {
        QCOMPARE(Corva::getItem(parent, QStringLiteral("Lado"), QStringLiteral("Lado:"),
                                {QStringLiteral("Norte"), QStringLiteral("Sur")}, 1, false, &ok),
                 QStringLiteral("Sur"));
    } else if (kind == QLatin1String("double")) {
        QCOMPARE(Corva::getDouble(parent, QStringLiteral("Escala"), QStringLiteral("Factor:"), 2.5,
                                  0.0, 10.0, 2, &ok),
                 2.5);
    } else if (kind == QLatin1String("int")) {
        QCOMPARE(Corva::getInt(parent, QStringLiteral("Copias"), QStringLiteral("Número:"), 3, 1, 9,
                               1, &ok),
                 3);
    } else {
        QVERIFY(!Corva::getColor(QColor(Qt::red), parent, QStringLiteral("Relleno")).isValid());
        ok = false;
    }
    QVERIFY(!ok);
    QVERIFY(guard.isNull());
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
