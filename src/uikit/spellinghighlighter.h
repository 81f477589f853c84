#pragma once

#include <QSyntaxHighlighter>

namespace Corva::Ui {

// Underlines misspelt words of every block with the spell-check underline; redoes the
// whole document when the checker changes.
class SpellingHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit SpellingHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace Corva::Ui
