#pragma once

#include <QList>
#include <QString>

namespace Corva {

// Inline codes of CAD texts read from drawings (MTEXT groups, paragraph breaks, stacked
// fractions, "%%" symbols, \U+XXXX escapes, caret-encoded control characters) turned into the
// plain text the program stores and draws. Malformed codes stay in the text as characters.

// `caretCodes` also decodes "^J" (line feed), "^I" (tab), "^M" (nothing) and "^ " ("^").
QString cadPlainTextFromCadCodes(QString text, bool caretCodes);

// "%%c", "%%d", "%%p", "%%%", "%%nnn" and the "%%k/o/u" switches, then \U+XXXX escapes.
QString cadDecodeTextSymbols(const QString& text);

// The other way, for texts written into MTEXT content: "\\", "{", "}" and "^" escaped so that
// a user's text can never open a code of its own, tabs as "^I" and every line break (CR LF,
// LF, CR) as "\P".
QString cadTextAsMTextContent(const QString& text);
// Only the line breaks as "\P".
QString cadTextLineBreaksAsMTextParagraphs(QString text);
// A font family usable inside a "\f...;" code: without the characters that end or open codes
// ("\\", "{", "}", "|", ";") and without control characters.
QString cadMTextFontCodeFamily(const QString& family);

struct ImportedParagraphAlignment
{
    QString alignment;
    QString paragraphAlignments;
};

// Paragraph alignment codes (0 not set, 1 left, 2 center, 3 right, 4 justified, 5 distributed)
// as a string: "-", "l", "c", "r", "j", "d" joined by ",", trailing repetitions of the last
// value dropped; empty when no code is above 0.
QString paragraphAlignmentString(const QList<int>& codes);

ImportedParagraphAlignment importedParagraphAlignment(const QList<int>& codes, double width,
                                                      const QString& alignment);

} // namespace Corva
