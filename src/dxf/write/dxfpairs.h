#pragma once

#include "dxf/acicolortable.h"
#include "model/entities/cadlinetype.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QTextStream;

// Group pairs of the DXF files the exporters write: one line with the group code
// right-justified to three characters, one line with the value, each ended by a single LF.
// Every value of every entity, table and section goes through writeDxfPair, so that no text
// from a project can ever carry a line break (and with it group codes of its own) into a file.

// Text value. Control characters (CR, LF, tab, ...) become blanks; callers that want a line
// break in MTEXT content turn it into "\P" before. In AC1018 files (see DxfWriterState) every
// UTF-16 unit of 128 or more is written as "\U+XXXX"; AC1024 files are UTF-8 and carry the
// text as is. The value line is cut at 2,049 characters without splitting an escape or a
// surrogate pair.
QTextStream& writeDxfPair(QTextStream& stream, int code, const QString& value);
QTextStream& writeDxfPair(QTextStream& stream, int code, const char* value);
QTextStream& writeDxfPair(QTextStream& stream, int code, int value);
QTextStream& writeDxfPair(QTextStream& stream, int code, qint64 value);
// Double in the C locale, fixed notation, shortest digits that read back as the same value
// (0.5, 1, 0.00000025, never an exponent). A value that is not finite is never written: it
// becomes 0 and is counted in the writer state (entity writers skip such entities before).
QTextStream& writeDxfPair(QTextStream& stream, int code, double value);

namespace Corva {

// The longest value line a DXF reader is guaranteed to accept.
inline constexpr int kDxfMaxValueLength = 2049;

// Writes the double as the pair writer does into buf (at least 400 bytes); returns the length.
int formatDxfDouble(double value, char* buf);

// Every unit of 128 or more as "\U+XXXX" (upper-case, four digits; a surrogate pair gives two
// escapes). Pure ASCII input is handed back shared, without a copy.
QString escapedDxfTextValue(const QString& text);

// The text with every control character (below 32, and 127) replaced by a blank.
QString dxfTextWithoutControls(const QString& text);

// MTEXT content cut into chunks of at most chunkLength units (all but the last go to group 3,
// the last to group 1); never cuts an escape or a surrogate pair; never empty.
QStringList mtextDxfChunks(const QString& text, int chunkLength, bool escape);

// The 24 standard lineweights (hundredths of a millimetre), ascending.
inline constexpr const std::array<int, 24>& kDxfStandardLineweights = kStandardDxfLineweights;

// The nearest standard lineweight code; ties go to the smaller code; clamped to 0..211.
int layoutDxfLineweightCode(int lineweight);

// Nearest ACI 1..255 by squared RGB distance (ties to the lower index); black or invalid is 7.
int rgbToNearestAci(const QColor& color);

// Valid and red, green and blue all 0, whatever the alpha.
bool isPaperBlackColor(const QColor& color);

} // namespace Corva
