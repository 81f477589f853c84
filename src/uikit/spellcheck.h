#pragma once

#include "uikit/cadpapertext.h"
#include "uikit/spellingerror.h"

#include <QColor>
#include <QPen>
#include <QPoint>
#include <QTextCursor>

#include <functional>

class QMenu;
class QPainter;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace Corva::Ui {

// Maps a point in an edit's viewport to a text cursor, for editors that paint their own
// text over the edit.
using SpellCursorFunction = std::function<QTextCursor(const QPoint&)>;

// The colour of every spelling mark (#DC2830).
QColor spellingErrorColor();
// Dotted mark pen, 1.2 wide, round caps, bevel joins.
QPen spellingMarkPen();

// Underlines misspelt words and puts the spelling entries above the edit's own context
// menu. Attaching twice changes nothing; a null edit is ignored.
void attachSpellCheck(QPlainTextEdit* edit, const SpellCursorFunction& cursorFunction = {});
void attachSpellCheck(QTextEdit* edit);

// Marks the misspelt words of a CAD text under its laid-out lines; a word broken across
// lines is marked on each. The painter is in the lines' coordinates.
void paintCadSpelling(QPainter& painter, const QString& text,
                      const QList<CadPaperText::CursorLine>& lines);

// The candidate word holding `position`, or the one ending at the text's end when the
// caret stands there; an empty record otherwise.
SpellingError wordAt(const QString& text, int position);

// Prepares a widget's context menu: parented to the widget's real window (also through
// a graphics proxy), application menu font, object name "spellingContextMenu", deleted
// when closed.
QMenu* spellingMenu(QWidget* widget, QMenu* menu);

// Where a keyboard-invoked menu opens: the bottom-left of the widget's input-method
// cursor rectangle, mapped from the viewport to global coordinates.
QPoint spellingKeyboardPosition(QWidget* widget, QWidget* viewport);

} // namespace Corva::Ui
