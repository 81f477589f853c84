#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Turns the bytes of a DXF file into text: a byte-order mark wins, a file that is valid UTF-8
// stays UTF-8, and otherwise every line that is not valid UTF-8 is decoded with the code page
// the drawing declares in $DWGCODEPAGE (Windows-1252 when none or unknown).
namespace Corva::DxfTextDecoding {

// False when CORVANTIS_DISABLE_DXF_CODEPAGE is set (read once per process).
bool enabled();
// `usedCodePage` (when given) receives the code page used, empty when the text was UTF-8.
QString decode(const QByteArray& bytes, QByteArray* usedCodePage = nullptr);
QByteArray declaredCodePage(const QByteArray& bytes);
QString decodeWithCodePage(QByteArrayView bytes, const QByteArray& codePage);
QByteArray encodingNameForCodePage(const QByteArray& codePage);
QString decodeWindows1252(QByteArrayView bytes);

} // namespace Corva::DxfTextDecoding
