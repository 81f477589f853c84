#include "cad/command/syntaxprogress.h"

#include "cad/command/commandcatalog.h"
#include "cad/command/commandlexer.h"

#include <QRegularExpression>

namespace Corva::CommandScript {

namespace {

struct TypedStatement
{
    const CommandSpec* spec = nullptr;
    QString statement;
};

TypedStatement lastStatement(const QString& text)
{
    const QStringList statements = splitStatements(text);
    TypedStatement typed;
    typed.statement = statements.isEmpty() ? text : statements.back();
    const QStringList tokens = tokenize(typed.statement);
    if (!tokens.isEmpty())
        typed.spec = find(tokens.front());
    return typed;
}

struct TypedOption
{
    QString key;
    QString value;
};

} // namespace

QString friendlyLabel(const QString& word)
{
    QString text = word.trimmed();
    if (text.startsWith(u'"'))
        text.remove(0, 1);
    if (text.endsWith(u'"'))
        text.chop(1);
    text.remove(u'<');
    text.remove(u'>');
    if (text.contains(u'=') && !text.contains(u'|'))
        text = text.left(text.indexOf(u'='));

    if (text.size() == 2 && text.at(0) == u'p' && text.at(1) >= u'0' && text.at(1) <= u'9')
        return QStringLiteral("punto %1").arg(text.at(1));
    if (text.startsWith(QLatin1String("p3")) || text == QStringLiteral("p4…"))
        return QStringLiteral("más puntos");
    if (text == u"a1")
        return QStringLiteral("ángulo inicial");
    if (text == u"a2")
        return QStringLiteral("ángulo final");
    if (text == u"c")
        return QStringLiteral("cerrar");
    if (text == u"r")
        return QStringLiteral("radio");
    if (text.startsWith(QLatin1String("ruta")))
        return QStringLiteral("ruta");
    if (text.contains(u'|')) {
        QStringList alternatives = text.split(u'|');
        const QString& first = alternatives.front();
        if (first == u"radio" || first.contains(u' '))
            return first;
        for (QString& alternative : alternatives) {
            const qsizetype eq = alternative.indexOf(u'=');
            if (eq >= 0)
                alternative.truncate(eq);
        }
        return alternatives.join(QStringLiteral(" · "));
    }
    return text.toLower();
}

QList<StepPattern> patternFor(const QString& variant)
{
    static const QRegularExpression words(
        QStringLiteral("(\"<[^>]+>\"|<[^>]+>|\\[[^\\]]+\\]|\\S+)"));
    static const QRegularExpression optionPattern(QStringLiteral("(?:^|\\|)([^|=\\s]+)="));
    QList<StepPattern> patterns;
    bool first = true;
    for (QRegularExpressionMatchIterator it = words.globalMatch(variant); it.hasNext();) {
        const QString word = it.next().captured(1);
        if (first) {
            first = false;
            continue;
        }
        StepPattern pattern;
        if (word.startsWith(u'[')) {
            const QString inner = word.mid(1, word.size() - 2);
            pattern.label = friendlyLabel(inner);
            if (inner.contains(u'=') && !inner.contains(u'|'))
                pattern.key = folded(inner.left(inner.indexOf(u'=')));
        } else {
            pattern.required = true;
            if (word.contains(u'<')) {
                pattern.label = friendlyLabel(word);
            } else {
                pattern.label = word;
                pattern.literal = folded(word);
            }
        }
        QString stripped = word;
        for (const QChar c : {u'<', u'>', u'[', u']'})
            stripped.remove(c);
        if (const QRegularExpressionMatch m = optionPattern.match(stripped); m.hasMatch()) {
            pattern.key = optionKey(m.captured(1));
            pattern.literal.clear();
            pattern.label = friendlyLabel(stripped);
            pattern.positional = pattern.required && word.contains(u'|');
        }
        patterns.append(pattern);
    }
    return patterns;
}

QString syntaxHint(const QString& text)
{
    const TypedStatement typed = lastStatement(text);
    return typed.spec ? typed.spec->syntax : QString();
}

SyntaxProgress syntaxProgress(const QString& text)
{
    const TypedStatement typed = lastStatement(text);
    SyntaxProgress progress;
    if (!typed.spec)
        return progress;
    const CommandSpec& spec = *typed.spec;
    progress.verb = spec.verb;
    progress.description = spec.description;
    progress.example = spec.examples.isEmpty() ? QString() : spec.examples.front();

    const bool endsOpen = !text.isEmpty() && text.back().isSpace()
                       && !text.trimmed().endsWith(u';');
    const QList<LexToken> tokens = lex(typed.statement);
    QStringList positional;
    QList<TypedOption> options;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const LexToken& token = tokens.at(i);
        if (token.quoted || !isOptionToken(token.text)) {
            positional.append(token.text);
        } else {
            const qsizetype eq = token.text.indexOf(u'=');
            options.append({optionKey(token.text.left(eq)), token.text.mid(eq + 1)});
        }
    }
    const LexToken last = tokens.isEmpty() ? LexToken{} : tokens.back();
    const bool lastIsOption = !last.quoted && isOptionToken(last.text);
    const QString lastKey = last.quoted ? QString()
                                        : optionKey(last.text.left(last.text.indexOf(u'=')));

    const QStringList variants = spec.syntax.split(QStringLiteral(" | "));
    QList<StepPattern> patterns = patternFor(variants.front());
    for (const QString& variant : variants) {
        const QString full = variant.startsWith(spec.verb) ? variant : spec.verb + u' ' + variant;
        const QList<StepPattern> candidate = patternFor(full);
        if (!candidate.isEmpty() && !candidate.front().literal.isEmpty() && !positional.isEmpty()
            && folded(positional.front()) == candidate.front().literal) {
            patterns = candidate;
            break;
        }
    }

    qsizetype cursor = 0;
    bool haveCurrent = false;
    for (const StepPattern& pattern : std::as_const(patterns)) {
        SyntaxStep step;
        step.label = pattern.label;
        const TypedOption* given = nullptr;
        if (!pattern.key.isEmpty()) {
            for (const TypedOption& option : std::as_const(options)) {
                if (option.key == pattern.key) {
                    given = &option;
                    break;
                }
            }
        }
        if (given) {
            step.value = given->value;
            const bool current = !haveCurrent && pattern.required && !endsOpen && !last.quoted
                              && lastKey == pattern.key;
            step.state = current ? SyntaxStep::Current : SyntaxStep::Done;
        } else if (!pattern.key.isEmpty() && !pattern.positional) {
            if (!pattern.required)
                step.state = SyntaxStep::Skipped;
            else
                step.state = haveCurrent ? SyntaxStep::Pending : SyntaxStep::Current;
        } else if (pattern.required) {
            if (cursor < positional.size()) {
                step.value = positional.at(cursor);
                ++cursor;
                const bool lastValue = cursor == positional.size();
                step.state = lastValue && !endsOpen && !lastIsOption ? SyntaxStep::Current
                                                                     : SyntaxStep::Done;
            } else {
                step.state = haveCurrent ? SyntaxStep::Pending : SyntaxStep::Current;
            }
        } else {
            const qsizetype remaining = positional.size() - cursor;
            if (remaining > 0) {
                step.value = remaining == 1 ? positional.at(cursor) : QString::number(remaining);
                step.state = SyntaxStep::Done;
                cursor = positional.size();
            } else {
                step.state = SyntaxStep::Skipped;
            }
        }
        if (step.state == SyntaxStep::Current)
            haveCurrent = true;
        progress.steps.append(step);
    }
    return progress;
}

} // namespace Corva::CommandScript
