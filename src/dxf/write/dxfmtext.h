#pragma once

#include "dxf/write/dxfwriterstate.h"

#include <QList>
#include <QPair>
#include <QString>

class QTextStream;

// MTEXT: content escaping, inline codes of decorations and paragraph alignments, and the
// entity writer. Line breaks always become "\P": a raw CR or LF never reaches the file.

// With escape: "\" -> "\\", "{" -> "\{", "}" -> "\}", "^" -> "^ ", tabs -> "^I"; without it
// tabs become blanks. CR LF, LF and CR become "\P". Trimmed unless escape and keepWhitespace.
QString safeDxfMText(const QString& text, bool escape, bool keepWhitespace);

// Writes one MTEXT (attachment 1..9). exact: the text is literal and lineSpacing is already
// an MTEXT factor; verbatim: the text is finished MTEXT content. With subclass markers off a
// TEXT is written instead. The model-space variant of the writer state centres the text
// (attachment 5), writes no width factor, decoration, oblique or line spacing and turns line
// breaks into "\P" without other escaping.
void writeDxfMTextEntity(QTextStream& stream, double x, double y, double height, double width,
                         const QString& text, const QString& layer, int attachment = 7,
                         double rotationDeg = 0.0, int color = -1, double widthFactor = 1.0,
                         double lineSpacing = 1.0, bool exact = true, bool verbatim = false,
                         double obliqueDeg = 0.0);

namespace Corva {

using DxfGroupPairs = QList<QPair<int, QString>>;

// "\T..;" (tracking limited to 0.75..4), "\L", "\O", "\K".
QString cadTextMTextCodes(const CadTextDecoration& decoration);
// 90, 63, 421, 45, 441 of a background mask or text frame; empty when neither is on.
DxfGroupPairs cadTextMaskPairs(const CadTextDecoration& decoration);
// "\pxq?;" where a paragraph's alignment changes (1 l, 2 c, 3 r, 4 j, 5 d).
QString mtextWithParagraphAlignmentCodes(const QString& text, const QList<int>& alignments,
                                         int defaultAlignment);
// The family MTEXT formatting names for a face. Faces are not yet exported beside the drawing,
// so the family is written as given.
QString effectiveDxfFontFamily(const QString& family);

} // namespace Corva
