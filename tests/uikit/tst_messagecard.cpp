#include "app/menutheme.h"
#include "uikit/dialogrunner.h"
#include "uikit/messagecarddialog.h"
#include "uikit/msgbox.h"
#include "uikit/scopedmessagecapture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QtTest>

#include <memory>

using Corva::MsgBox;
using Corva::MsgCustomButton;
using Corva::ScopedMessageCapture;

namespace {

QPushButton* buttonWithText(QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The captions of the card's action buttons, left to right (the close button excluded).
QStringList actionCaptions(QDialog& dialog)
{
    QList<QPushButton*> buttons;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->objectName() != QLatin1String("cxMessageClose"))
            buttons << button;
    }
    dialog.adjustSize();
    dialog.layout()->activate();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList captions;
    for (QPushButton* button : buttons)
        captions << button->text();
    return captions;
}

// Answers every card with one gesture: click a caption, the close button, or Escape.
void answerWith(const QString& gesture, int* calls = nullptr)
{
    Corva::Ui::dialogRunnerRef() = [gesture, calls](QDialog& dialog) {
        if (calls)
            ++*calls;
        if (gesture == QLatin1String("escape")) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&dialog, &escape);
        } else if (gesture == QLatin1String("close")) {
            dialog.findChild<QPushButton*>(QStringLiteral("cxMessageClose"))->click();
        } else if (QPushButton* button = buttonWithText(dialog, gesture)) {
            button->click();
        }
        return dialog.result();
    };
}

} // namespace

class TestMessageCard : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void standardResult_data();
    void standardResult();
    void standardButtonOrderAndDefault();
    void severityFromKey_data();
    void severityFromKey();
    void badgeFollowsSeverityAndTheme();
    void customMessage_data();
    void customMessage();
    void captureRecordsInsteadOfShowing();
    void nestedCaptures();
    void themeFixedAtBuild();
    void widthStaysBounded();
    void buttonStyleSheets();
    void parentClosedWhileCardOpen_data();
    void parentClosedWhileCardOpen();
};

void TestMessageCard::cleanup()
{
    Corva::Ui::dialogRunnerRef() = nullptr;
    Corva::MenuIconDetail::menuThemeStorage = Corva::MenuTheme::Blanco;
}

void TestMessageCard::standardResult_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("expected");
    QTest::newRow("questionClosedGivesDefaultNo")
        << 0 << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No)
        << QStringLiteral("close") << int(QMessageBox::No);
    QTest::newRow("questionYesClicked")
        << 0 << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No)
        << QStringLiteral("Sí") << int(QMessageBox::Yes);
    QTest::newRow("warningEscapeGivesCancel")
        << 1 << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Ok)
        << QStringLiteral("escape") << int(QMessageBox::Cancel);
    QTest::newRow("criticalCloseGivesClose")
        << 2 << int(QMessageBox::Retry | QMessageBox::Close) << int(QMessageBox::Retry)
        << QStringLiteral("close") << int(QMessageBox::Close);
    QTest::newRow("informationOk") << 3 << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                                   << QStringLiteral("Aceptar") << int(QMessageBox::Ok);
    QTest::newRow("saveDiscardCancelDiscard")
        << 0 << int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)
        << int(QMessageBox::Save) << QStringLiteral("Descartar") << int(QMessageBox::Discard);
}

void TestMessageCard::standardResult()
{
    QFETCH(int, kind);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(QString, gesture);
    QFETCH(int, expected);
    answerWith(gesture);
    const auto flags = QMessageBox::StandardButtons(buttons);
    const auto def = QMessageBox::StandardButton(defaultButton);
    QMessageBox::StandardButton result = QMessageBox::NoButton;
    switch (kind) {
    case 0:
        result = MsgBox::question(nullptr, QStringLiteral("Guardar"),
                                  QStringLiteral("¿Guardar cambios?"), flags, def);
        break;
    case 1:
        result =
            MsgBox::warning(nullptr, QStringLiteral("Aviso"), QStringLiteral("Texto"), flags, def);
        break;
    case 2:
        result =
            MsgBox::critical(nullptr, QStringLiteral("Error"), QStringLiteral("Texto"), flags, def);
        break;
    default:
        result = MsgBox::information(nullptr, QStringLiteral("Nota"), QStringLiteral("Texto"),
                                     flags, def);
        break;
    }
    QCOMPARE(int(result), expected);
}

void TestMessageCard::standardButtonOrderAndDefault()
{
    std::unique_ptr<QDialog> card(Corva::buildMessageCardDialogForTest(
        nullptr, QStringLiteral("Cerrar proyecto"), QStringLiteral("Hay cambios."),
        QStringLiteral("advertencia")));
    QCOMPARE(actionCaptions(*card),
             QStringList({QStringLiteral("Cancelar"), QStringLiteral("Descartar"),
                          QStringLiteral("Guardar")}));
    QVERIFY(buttonWithText(*card, QStringLiteral("Guardar"))->isDefault());
    QVERIFY(!buttonWithText(*card, QStringLiteral("Cancelar"))->isDefault());
    QCOMPARE(card->findChild<QLabel*>(QStringLiteral("cxMessageTitle"))->text(),
             QStringLiteral("Cerrar proyecto"));
    QCOMPARE(card->findChild<QLabel*>(QStringLiteral("cxMessageText"))->text(),
             QStringLiteral("Hay cambios."));
    QVERIFY(card->windowFlags().testFlag(Qt::FramelessWindowHint));
}

void TestMessageCard::severityFromKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("severity");
    QTest::newRow("dangerCapitalsBlanks")
        << QStringLiteral("  PELIGRO ") << int(Corva::MsgSeverity::Peligro);
    QTest::newRow("information") << QStringLiteral("informacion")
                                 << int(Corva::MsgSeverity::Informacion);
    QTest::newRow("accentedIsQuestion")
        << QStringLiteral("información") << int(Corva::MsgSeverity::Pregunta);
    QTest::newRow("warning") << QStringLiteral("Advertencia")
                             << int(Corva::MsgSeverity::Advertencia);
    QTest::newRow("unknownWord") << QStringLiteral("error") << int(Corva::MsgSeverity::Pregunta);
    QTest::newRow("empty") << QString() << int(Corva::MsgSeverity::Pregunta);
}

void TestMessageCard::severityFromKey()
{
    QFETCH(QString, key);
    QFETCH(int, severity);
    QCOMPARE(int(Corva::msgSeverityFromKey(key)), severity);
}

void TestMessageCard::badgeFollowsSeverityAndTheme()
{
    std::unique_ptr<QDialog> danger(Corva::buildMessageCardDialogForTest(
        nullptr, QStringLiteral("t"), QStringLiteral("x"), QStringLiteral(" PELIGRO")));
    QLabel* badge = danger->findChild<QLabel*>(QStringLiteral("cxMessageBadge"));
    QVERIFY(badge);
    QCOMPARE(badge->styleSheet(), QStringLiteral("background: #FBEAE9; border-radius: 12px;"));
    QCOMPARE(badge->size(), QSize(42, 42));
    // The badge icon is drawn in the severity's red.
    const QImage icon = badge->pixmap().toImage();
    bool red = false;
    for (int y = 0; y < icon.height() && !red; ++y)
        for (int x = 0; x < icon.width() && !red; ++x)
            red = qAlpha(icon.pixel(x, y)) > 200 && qRed(icon.pixel(x, y)) > 150 &&
                  qGreen(icon.pixel(x, y)) < 80;
    QVERIFY(red);

    Corva::MenuIconDetail::menuThemeStorage = Corva::MenuTheme::Oscuro;
    std::unique_ptr<QDialog> question(Corva::buildMessageCardDialogForTest(
        nullptr, QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("otra")));
    QCOMPARE(question->findChild<QLabel*>(QStringLiteral("cxMessageBadge"))->styleSheet(),
             QStringLiteral("background: rgba(31, 138, 67, 0.30); border-radius: 12px;"));
    QVERIFY(question->findChild<QLabel*>(QStringLiteral("cxMessageTitle"))
                ->styleSheet()
                .contains(QStringLiteral("color: #FFFFFF;")));
}

void TestMessageCard::customMessage_data()
{
    QTest::addColumn<QList<MsgCustomButton>>("buttons");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("expected");
    const QList<MsgCustomButton> two = {{QStringLiteral("Reemplazar"), 7, 1, true},
                                        {QStringLiteral("Mantener ambos"), 3, 0, false}};
    QTest::newRow("primaryPressed") << two << QStringLiteral("Reemplazar") << 7;
    QTest::newRow("secondaryPressed") << two << QStringLiteral("Mantener ambos") << 3;
    QTest::newRow("closedGivesMinusOne") << two << QStringLiteral("close") << -1;
    QTest::newRow("emptyListOnlyClose")
        << QList<MsgCustomButton>{} << QStringLiteral("close") << -1;
    QTest::newRow("minusOneResultLooksClosed")
        << QList<MsgCustomButton>{{QStringLiteral("Nada"), -1, 0, false}} << QStringLiteral("Nada")
        << -1;
}

void TestMessageCard::customMessage()
{
    QFETCH(QList<MsgCustomButton>, buttons);
    QFETCH(QString, gesture);
    QFETCH(int, expected);
    QStringList seen;
    Corva::Ui::dialogRunnerRef() = [&seen, gesture](QDialog& dialog) {
        seen = actionCaptions(dialog);
        if (gesture == QLatin1String("close"))
            dialog.findChild<QPushButton*>(QStringLiteral("cxMessageClose"))->click();
        else
            buttonWithText(dialog, gesture)->click();
        return dialog.result();
    };
    const int result = Corva::showCustomMessage(
        nullptr, QStringLiteral("Archivo existe"), QStringLiteral("¿Qué hago?"),
        QStringLiteral("advertencia"), buttons, Qt::PlainText);
    QCOMPARE(result, expected);
    QCOMPARE(seen.size(), buttons.size());
}

void TestMessageCard::captureRecordsInsteadOfShowing()
{
    int shown = 0;
    answerWith(QStringLiteral("Sí"), &shown);
    ScopedMessageCapture capture;
    QCOMPARE(ScopedMessageCapture::active(), &capture);
    QCOMPARE(MsgBox::information(nullptr, QStringLiteral("   "), QStringLiteral("Listo.")),
             QMessageBox::Ok);
    QCOMPARE(MsgBox::warning(nullptr, QStringLiteral("Atención"), QStringLiteral("Sin capas."),
                             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel),
             QMessageBox::Cancel);
    QCOMPARE(MsgBox::critical(nullptr, QStringLiteral("Error"), QStringLiteral("Falló.")),
             QMessageBox::Ok);
    QCOMPARE(shown, 0);
    QCOMPARE(capture.messages(),
             QStringList({QStringLiteral("Listo."), QStringLiteral("Atención: Sin capas."),
                          QStringLiteral("Error: Falló.")}));
    // Questions are still asked.
    QCOMPARE(MsgBox::question(nullptr, QStringLiteral("¿Seguir?"), QStringLiteral("x")),
             QMessageBox::Yes);
    QCOMPARE(shown, 1);
    QCOMPARE(capture.messages().size(), 3);
}

void TestMessageCard::nestedCaptures()
{
    ScopedMessageCapture outer;
    MsgBox::warning(nullptr, QString(), QStringLiteral("uno"));
    {
        ScopedMessageCapture inner;
        MsgBox::warning(nullptr, QString(), QStringLiteral("dos"));
        QCOMPARE(inner.messages(), QStringList({QStringLiteral("dos")}));
    }
    MsgBox::warning(nullptr, QString(), QStringLiteral("tres"));
    QCOMPARE(outer.messages(), QStringList({QStringLiteral("uno"), QStringLiteral("tres")}));
    QCOMPARE(ScopedMessageCapture::active(), &outer);
}

void TestMessageCard::themeFixedAtBuild()
{
    Corva::MenuIconDetail::menuThemeStorage = Corva::MenuTheme::Verde;
    std::unique_ptr<QDialog> card(Corva::buildMessageCardDialogForTest(
        nullptr, QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("peligro")));
    Corva::MenuIconDetail::menuThemeStorage = Corva::MenuTheme::Blanco;
    auto* message = qobject_cast<Corva::MessageCardDialog*>(card.get());
    QVERIFY(message);
    QCOMPARE(message->theme(), Corva::MenuTheme::Verde);
    card->resize(480, 160);
    QImage image(card->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    card->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QRgb inside = image.pixel(card->width() / 2, card->height() - 6);
    QVERIFY(qGreen(inside) > qRed(inside) + 40);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
}

void TestMessageCard::widthStaysBounded()
{
    for (const QString& text : {QStringLiteral("Corto."), QString(3000, QLatin1Char('a')),
                                QStringLiteral("palabra ").repeated(400)}) {
        std::unique_ptr<QDialog> card(Corva::buildMessageCardDialogForTest(
            nullptr, QStringLiteral("Título"), text, QStringLiteral("informacion")));
        card->adjustSize();
        QVERIFY2(card->width() >= 430 && card->width() <= 640,
                 qPrintable(QString::number(card->width())));
    }
}

void TestMessageCard::buttonStyleSheets()
{
    QCOMPARE(
        Corva::msgButtonQss(Corva::MenuTheme::Blanco, Corva::MsgButtonRole::Secondary),
        QStringLiteral(
            "QPushButton { background: #FFFFFF; color: #1D2B23; border: 1px solid #D5DED7; "
            "border-radius: 8px; padding: 8px 18px; font-size: 13px; font-weight: 600; }"
            "QPushButton:hover { background: #F2F6F3; color: #1D2B23; border-color: #D5DED7; }"));
    QVERIFY(Corva::msgButtonQss(Corva::MenuTheme::Oscuro, Corva::MsgButtonRole::Primary)
                .startsWith(QStringLiteral("QPushButton { background: #1F8A43; color: #FFFFFF;")));
    QVERIFY(Corva::msgButtonQss(Corva::MenuTheme::Verde, Corva::MsgButtonRole::Primary)
                .startsWith(QStringLiteral("QPushButton { background: #FFFFFF; color: #1B5420;")));
}

void TestMessageCard::parentClosedWhileCardOpen_data()
{
    QTest::addColumn<bool>("custom");
    QTest::newRow("standard card") << false;
    QTest::newRow("custom card") << true;
}

void TestMessageCard::parentClosedWhileCardOpen()
{
    // A window can be torn down while its card waits (a timer or the control endpoint closes
    // it). Qt deletes the card with its parent; the caller must not delete it a second time.
    QFETCH(bool, custom);
    auto* parent = new QWidget;
    QPointer<QDialog> seen;
    Corva::Ui::dialogRunnerRef() = [parent, &seen](QDialog& dialog) {
        seen = &dialog;
        delete parent;
        return int(QDialog::Rejected);
    };
    if (custom) {
        const int result = Corva::showCustomMessage(
            parent, QStringLiteral("Aviso"), QStringLiteral("Texto"), QStringLiteral("advertencia"),
            {MsgCustomButton{QStringLiteral("Aceptar"), 7, 1, true}});
        QCOMPARE(result, -1);
    } else {
        const auto result =
            MsgBox::question(parent, QStringLiteral("Pregunta"), QStringLiteral("¿Seguir?"));
        QCOMPARE(result, QMessageBox::No);
    }
    QVERIFY(seen.isNull());
}

QTEST_MAIN(TestMessageCard)
#include "tst_messagecard.moc"
