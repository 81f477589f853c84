#pragma once

#include "app/menutheme.h"
#include "uikit/msgcustombutton.h"

#include <QList>
#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace Corva {

class MessageCardDialog;

enum class MsgSeverity : int { Pregunta = 0, Informacion = 1, Advertencia = 2, Peligro = 3 };
enum class MsgButtonRole : int { Secondary = 0, Primary = 1 };

// The program's message cards, with the calling shape of the standard message box.
class MsgBox
{
public:
    static QMessageBox::StandardButton
    question(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton defaultButton = QMessageBox::No);
    // Warnings, notices and errors are recorded instead of shown while a
    // ScopedMessageCapture is active on the calling thread.
    static QMessageBox::StandardButton
    warning(QWidget* parent, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::Ok);
    static QMessageBox::StandardButton
    information(QWidget* parent, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                QMessageBox::StandardButton defaultButton = QMessageBox::Ok);
    static QMessageBox::StandardButton
    critical(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
             QMessageBox::StandardButton defaultButton = QMessageBox::Ok);
};

// "informacion", "advertencia", "peligro" (trimmed, any case); anything else is a question.
MsgSeverity msgSeverityFromKey(const QString& key);

// A card with caller-defined buttons; returns the pressed button's result, -1 when the
// card was closed without one. Never captured.
int showCustomMessage(QWidget* parent, const QString& title, const QString& text,
                      const QString& severityKey, const QList<MsgCustomButton>& buttons,
                      Qt::TextFormat format = Qt::PlainText);

// Built, not shown; the caller owns the card.
QDialog* buildMessageCardDialogForTest(QWidget* parent, const QString& title, const QString& text,
                                       const QString& severityKey);
QDialog* buildCustomMessageForTest(QWidget* parent, const QString& title, const QString& text,
                                   const QString& severityKey,
                                   const QList<MsgCustomButton>& buttons);

// The one builder behind every card.
MessageCardDialog* buildMessageCardDialog(QWidget* parent, const QString& title,
                                          const QString& text, MsgSeverity severity,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton,
                                          QMessageBox::StandardButton* clickedOut,
                                          const QList<MsgCustomButton>* customButtons,
                                          int* customOut, Qt::TextFormat format);

QString msgButtonQss(MenuTheme theme, MsgButtonRole role);

} // namespace Corva
