#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace Corva {

// Text files written by other programs (total stations, GNSS office software, spreadsheets)
// arrive in whatever encoding and line ends their platform uses.
//
// decodeTextFile: a byte-order mark (UTF-8, UTF-16 or UTF-32) decides the encoding and is
// dropped; without one the bytes are UTF-8 when they are valid UTF-8, else Windows-1252, the
// code page spreadsheet programs on Windows write in Spanish (so "Número" may arrive as the
// single byte 0xFA). The five bytes Windows-1252 leaves undefined map to the C1 control of the
// same value, as browsers do; nothing is ever refused.
QString decodeTextFile(const QByteArray& bytes);

// Windows-1252 bytes as text, with the undefined bytes mapped as above.
QString decodeWindows1252(QByteArrayView bytes);

// The lines of a text, each ended by CR LF, LF or a lone CR (old Mac and some instrument
// exports); the terminators are not kept. A text ending in a terminator has no empty last line.
QStringList splitTextLines(const QString& text);

} // namespace Corva
