#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace Corva {

// Dresses a dialog with the application's card look, the form style sheet, a size grip
// and Spanish button captions, and returns the content widget for the caller's layout.
// A dialog built as a settings page (settings-embed flag set) gets only the style sheet.
QWidget* applyCorvantisTitleBar(QDialog* dialog, const QString& title, QWidget* extra = nullptr,
                                bool closable = true);

// A dark green draggable bar with the program icon above a white content area.
QWidget* applyClassicCorvantisTitleBar(QDialog* dialog, const QString& title,
                                       QWidget* extra = nullptr, bool closable = true);

// The form style sheet appended by applyCorvantisTitleBar.
QString corvantisFormStyleSheet();

} // namespace Corva
