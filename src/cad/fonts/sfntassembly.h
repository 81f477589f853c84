#pragma once

// Font-file assembly shared by the variable-font instancing here and the DXF writers, which
// save the fonts their text styles name beside the drawing.

#include <QByteArray>
#include <QMap>

namespace Corva {

// The sfnt tables gathered from a QRawFont (one fontTable call per tag): 66 four-character
// tags separated by one blank; take the tag at every fifth byte, so "SVG " and "cvt " keep
// their trailing blank. "CFF " is not among them.
const QByteArray& dxfSfntTableTags();

// One TrueType font file (sfnt version 1.0) of the given tables, in ascending tag order, each
// padded to four bytes, with table checksums and the head checkSumAdjustment filled in.
QByteArray dxfAssembleSfnt(QMap<QByteArray, QByteArray> tables);

} // namespace Corva
