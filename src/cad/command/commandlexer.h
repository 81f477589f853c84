#pragma once

// The layer below the grammar of the single commands: splitting a script into statements and
// tokens, telling options (key=value) from positional values, and reading the small value
// syntaxes several commands share (points, numbers, colours, lot references).
//
// The language has no escape character and no comments. Double quotes group text holding
// blanks or ";"; a quote itself can never be part of a value. Nothing here throws: failures
// are a false/empty answer plus, where the caller passes one, a Spanish message in the error
// holder, which is left untouched on success.

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace Corva::CommandScript {

struct LexToken
{
    QString text;         // without the quote characters
    bool quoted = false;  // began with a double quote: always a value, never an option
};

// Statements separated by ";", line feed or carriage return outside double quotes; each
// trimmed, empty ones dropped. Quotes stay in the statements for the lexer.
QStringList splitStatements(const QString& script);

// The token texts of one statement. A statement ending inside quotes still yields its tokens
// and sets the error "Falta cerrar las comillas.".
QStringList tokenize(const QString& statement, QString* error = nullptr);
QList<LexToken> lex(const QString& statement, QString* error = nullptr);

// Reads x,y (absolute), @dx,dy (relative) or @distance<angle (polar, degrees counter-clockwise
// from East). Relative forms need `previous`. Fails, with a message in `error`, on any other
// text and on a point that is not finite (a coordinate too large for a double, or an offset
// that overflows when added to the previous point).
bool parsePoint(const QString& text, const QPointF* previous, QPointF* point,
                QString* error = nullptr);

// Whether a line typed into the command bar runs as a script, or (being a bare command word
// such as "linea") opens the interactive tool of that name.
bool isScriptLine(const QString& line);

// key=value with a key of letters (ASCII and the Spanish accented vowels and ñ), digits and
// underscores, not beginning with a digit; the value may be anything, also empty.
bool isOptionToken(const QString& token);

// The canonical short key of an option key as written ("Radius" -> "r", "LAYER" -> "capa");
// keys not in the table come back folded.
QString optionKey(const QString& key);

// A locale-independent decimal ("2.5", "-3", "1e3"; not "2,5"); finite values only.
bool parseNumber(const QString& text, double* value);

// "#RRGGBB" in upper case ("#" added when missing); empty text gives an empty colour and no
// error; anything else an empty colour and the colour message.
QString cleanColor(const QString& text, QString* error);

// The lot name or id, with a leading "lote:", "lot:" or "l:" (any case) removed.
QString lotReference(const QString& text);

} // namespace Corva::CommandScript
