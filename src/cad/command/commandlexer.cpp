#include "cad/command/commandlexer.h"

#include "cad/command/commandcatalog.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace Corva::CommandScript {

namespace {

bool isKeyLetter(QChar c)
{
    static const QString spanish = QStringLiteral("ÁÉÍÓÚáéíóúÑñ");
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_'
        || spanish.contains(c);
}

QString pointError(const QString& text)
{
    return QStringLiteral("«%1» no es un punto. Usa x,y · @dx,dy · @distancia<ángulo.").arg(text);
}

// Digits are required before a decimal point; no exponent, no thousands separator.
bool decimal(const QString& text, double* value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace

QStringList splitStatements(const QString& script)
{
    QStringList statements;
    QString current;
    bool inQuotes = false;
    const auto flush = [&] {
        const QString trimmed = current.trimmed();
        if (!trimmed.isEmpty())
            statements.append(trimmed);
        current.clear();
    };
    for (const QChar c : script) {
        if (c == u'"')
            inQuotes = !inQuotes;
        if (!inQuotes && (c == u';' || c == u'\n' || c == u'\r')) {
            flush();
            continue;
        }
        current.append(c);
    }
    flush();
    return statements;
}

QList<LexToken> lex(const QString& statement, QString* error)
{
    QList<LexToken> tokens;
    LexToken current;
    bool inQuotes = false;
    bool seenQuote = false;
    const auto emitToken = [&] {
        if (!current.text.isEmpty() || seenQuote)
            tokens.append(current);
        current = LexToken{};
        inQuotes = false;
        seenQuote = false;
    };
    for (const QChar c : statement) {
        if (c == u'"') {
            if (!seenQuote && current.text.isEmpty())
                current.quoted = true;
            seenQuote = true;
            inQuotes = !inQuotes;
            continue;
        }
        // QChar::isSpace is exactly the lexer's white space: codes 9 to 13, the space, U+0085,
        // U+00A0 and every other Unicode separator.
        if (!inQuotes && c.isSpace()) {
            emitToken();
            continue;
        }
        current.text.append(c);
    }
    const bool unclosed = inQuotes;
    emitToken();
    if (unclosed && error)
        *error = QStringLiteral("Falta cerrar las comillas.");
    return tokens;
}

QStringList tokenize(const QString& statement, QString* error)
{
    QStringList texts;
    for (const LexToken& token : lex(statement, error))
        texts.append(token.text);
    return texts;
}

bool isOptionToken(const QString& token)
{
    if (token.isEmpty() || !isKeyLetter(token.front()))
        return false;
    for (qsizetype i = 1; i < token.size(); ++i) {
        const QChar c = token.at(i);
        if (c == u'=')
            return true;
        if (!isKeyLetter(c) && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return false;
}

QString optionKey(const QString& key)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("layer"), QStringLiteral("capa")},
        {QStringLiteral("colour"), QStringLiteral("color")},
        {QStringLiteral("radio"), QStringLiteral("r")},
        {QStringLiteral("radius"), QStringLiteral("r")},
        {QStringLiteral("altura"), QStringLiteral("h")},
        {QStringLiteral("height"), QStringLiteral("h")},
        {QStringLiteral("rotacion"), QStringLiteral("rot")},
        {QStringLiteral("angulo"), QStringLiteral("rot")},
        {QStringLiteral("inicio"), QStringLiteral("a1")},
        {QStringLiteral("start"), QStringLiteral("a1")},
        {QStringLiteral("fin"), QStringLiteral("a2")},
        {QStringLiteral("end"), QStringLiteral("a2")},
        {QStringLiteral("zone"), QStringLiteral("zona")},
        {QStringLiteral("hemisphere"), QStringLiteral("hemisferio")},
    };
    const QString key_ = folded(key);
    return table.value(key_, key_);
}

bool parsePoint(const QString& text, const QPointF* previous, QPointF* point, QString* error)
{
    static const QRegularExpression cartesian(QRegularExpression::anchoredPattern(
        QStringLiteral("(@)?([-+]?\\d+(?:\\.\\d+)?),([-+]?\\d+(?:\\.\\d+)?)")));
    static const QRegularExpression polar(QRegularExpression::anchoredPattern(
        QStringLiteral("@(\\d+(?:\\.\\d+)?)<([-+]?\\d+(?:\\.\\d+)?)")));
    const QString trimmed = text.trimmed();
    const auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };

    double a = 0.0;
    double b = 0.0;
    bool relative = false;
    bool isPolar = false;
    if (const QRegularExpressionMatch m = cartesian.match(trimmed); m.hasMatch()) {
        relative = m.capturedLength(1) > 0;
        // A coordinate of hundreds of digits converts to infinity: not a point.
        if (!decimal(m.captured(2), &a) || !decimal(m.captured(3), &b))
            return fail(pointError(trimmed));
    } else if (const QRegularExpressionMatch p = polar.match(trimmed); p.hasMatch()) {
        relative = true;
        isPolar = true;
        if (!decimal(p.captured(1), &a) || !decimal(p.captured(2), &b))
            return fail(pointError(trimmed));
    } else {
        return fail(pointError(trimmed));
    }

    if (!relative) {
        *point = QPointF(a, b);
        return true;
    }
    if (!previous) {
        return fail(QStringLiteral("«%1» es relativo pero aún no hay un punto anterior.")
                        .arg(trimmed));
    }
    QPointF result;
    if (isPolar) {
        const double radians = b * M_PI / 180.0;
        result = QPointF(previous->x() + a * std::cos(radians),
                         previous->y() + a * std::sin(radians));
    } else {
        result = QPointF(previous->x() + a, previous->y() + b);
    }
    // Finite offsets can still overflow when added to a huge previous point.
    if (!std::isfinite(result.x()) || !std::isfinite(result.y()))
        return fail(pointError(trimmed));
    *point = result;
    return true;
}

bool parseNumber(const QString& text, double* value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QString cleanColor(const QString& text, QString* error)
{
    static const QRegularExpression hex(
        QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
    QString colour = text.trimmed();
    if (colour.isEmpty())
        return {};
    if (!colour.startsWith(u'#'))
        colour.prepend(u'#');
    if (!hex.match(colour).hasMatch()) {
        if (error)
            *error = QStringLiteral("color debe ser hexadecimal, p. ej. color=#1F8A43.");
        return {};
    }
    return colour.toUpper();
}

QString lotReference(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const QLatin1String prefix :
         {QLatin1String("lote:"), QLatin1String("lot:"), QLatin1String("l:")}) {
        if (trimmed.startsWith(prefix, Qt::CaseInsensitive))
            return trimmed.mid(prefix.size()).trimmed();
    }
    return trimmed;
}

bool isScriptLine(const QString& line)
{
    const QStringList statements = splitStatements(line);
    if (statements.isEmpty())
        return false;
    const QStringList tokens = tokenize(statements.front());
    if (tokens.isEmpty())
        return false;
    const CommandSpec* spec = find(tokens.front());
    if (!spec)
        return false;
    if (spec->kind == u"history" || spec->kind == u"meta" || spec->verb == u"guardar"
        || spec->verb == u"zoom")
        return true;
    if (statements.size() > 1)
        return true;
    return tokens.size() >= 2;
}

} // namespace Corva::CommandScript
