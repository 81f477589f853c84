#pragma once

#include "uikit/spellcheck.h"

#include <QObject>
#include <QPointer>

class QPlainTextEdit;
class QTextEdit;

namespace Corva::Ui {

// Replaces the context menu of a writable, enabled text edit with one that starts with
// the spelling entries of the word under the pointer (or the caret). Child of the edit.
class SpellingMenuFilter : public QObject
{
    Q_OBJECT

public:
    SpellingMenuFilter(QPlainTextEdit* edit, const SpellCursorFunction& cursorFunction);
    explicit SpellingMenuFilter(QTextEdit* edit);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QPlainTextEdit> m_plain;
    QPointer<QTextEdit> m_rich;
    SpellCursorFunction m_cursorFunction;
};

} // namespace Corva::Ui
