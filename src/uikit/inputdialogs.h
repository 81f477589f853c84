#pragma once

#include <QColor>
#include <QColorDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>

class QWidget;

namespace Corva {

// The program's own input dialogs, with the calling shape of QColorDialog::getColor and
// the QInputDialog statics. `ok` (when given) is false unless the user accepts; the
// window flags are accepted for compatibility and not used.
QColor getColor(const QColor& initial, QWidget* parent, const QString& title = QString(),
                QColorDialog::ColorDialogOptions options = {});
QString getText(QWidget* parent, const QString& title, const QString& label,
                QLineEdit::EchoMode echo = QLineEdit::Normal, const QString& text = QString(),
                bool* ok = nullptr, Qt::WindowFlags flags = {},
                Qt::InputMethodHints hints = Qt::ImhNone);
QString getItem(QWidget* parent, const QString& title, const QString& label,
                const QStringList& items, int current = 0, bool editable = true, bool* ok = nullptr,
                Qt::WindowFlags flags = {}, Qt::InputMethodHints hints = Qt::ImhNone);
double getDouble(QWidget* parent, const QString& title, const QString& label, double value = 0,
                 double minimum = -2147483647, double maximum = 2147483647, int decimals = 1,
                 bool* ok = nullptr, Qt::WindowFlags flags = {}, double step = 1);
int getInt(QWidget* parent, const QString& title, const QString& label, int value = 0,
           int minimum = -2147483647, int maximum = 2147483647, int step = 1, bool* ok = nullptr,
           Qt::WindowFlags flags = {});

} // namespace Corva
