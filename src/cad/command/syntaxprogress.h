#pragma once

// What the command bar shows while a command is typed: its syntax line, and step by step which
// arguments are filled, which one is being typed, which are still to come and which optional
// ones were left out. Both look only at the last statement, so in a chained script the hint
// follows the statement being typed. Pure functions of the text.

#include <QList>
#include <QString>

namespace Corva::CommandScript {

struct SyntaxStep
{
    enum State { Done = 0, Current = 1, Pending = 2, Skipped = 3 };

    QString label;
    QString value;  // what was typed for it; empty if nothing
    State state = Pending;
};

struct SyntaxProgress
{
    QString verb;  // empty when the text names no catalogue command
    QString description;
    QList<SyntaxStep> steps;
    QString example;
};

// One step of a syntax variant, derived from the catalogue's notation.
struct StepPattern
{
    QString label;
    QString literal;  // folded keyword for literal words such as "activa", else empty
    QString key;      // canonical option key for option steps, else empty
    bool required = false;
    bool positional = true;  // may be filled by a positional value
};

QString syntaxHint(const QString& text);
SyntaxProgress syntaxProgress(const QString& text);

QList<StepPattern> patternFor(const QString& variant);
QString friendlyLabel(const QString& word);

} // namespace Corva::CommandScript
