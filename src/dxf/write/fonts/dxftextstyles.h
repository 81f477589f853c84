#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>

// Text styles of exported drawings, one per font family with its bold and italic variant, and
// the TrueType face of each written beside the drawing so that it shows the same glyphs on
// another machine.

namespace Corva {

// The face as one stand-alone TrueType file: the listed tables of the face (or of its static
// instance when the font is variable), one long horizontal metric per glyph. Empty with a
// Spanish message when the face has no TrueType outlines or usable metrics.
QByteArray dxfFontFaceData(const QRawFont& rawFont, QString* error);

// Rewrites hmtx to one full metric per glyph (the last advance repeated with each trailing left
// side bearing) and sets numberOfHMetrics to numGlyphs; false when the counts or sizes are unusable.
bool dxfExpandHorizontalMetrics(QByteArray& hhea, QByteArray& hmtx, const QByteArray& maxp);

// Writes the face of rawFont into the folder of the DXF file as "CV_" + the first 16
// hexadecimal digits of the SHA-256 of the face bytes + ".ttf". A file of that name with the
// same bytes is reused; one with other bytes is never replaced. A folder holding another font
// file with a face of the same names but other glyph data refuses the face. Returns the file's path, or
// empty with a Spanish message.
QString writeDxfFontFace(const QRawFont& rawFont, const QString& dxfPath, QString* error);

namespace DxfTextStyleExport {

// Trimmed and stripped to A-Z, a-z, 0-9 and underscore.
QString styleToken(QString text);
// True for the families drawn as plain Arial (not SHX files).
bool isPlainArial(const QString& family);
// "ArialCorvantis", "TimesNewRomanCorvantisBoldItalic", "SHX_romansCorvantis", ...
QString styleName(const QString& family, bool bold, bool italic);

struct FaceBeside
{
    QString fontFile; // relative to the DXF's folder; empty when nothing was written
    QString family;
    QString substituteFamily;
    QString error;
};
// Writes the face of the family beside the DXF (nothing for SHX fonts or an empty path).
FaceBeside writeFaceBeside(const QString& family, bool bold, bool italic, const QString& dxfPath);

// The family a requested family is in the DXF file: the family the font manager draws it with
// when it had to substitute or fall back, else the request itself. One answer per family and
// export.
class EffectiveFamilies
{
public:
    QString resolve(const QString& family);
    void clear() { m_cache.clear(); }

private:
    QHash<QString, QString> m_cache;
};

} // namespace DxfTextStyleExport
} // namespace Corva

// The style name of a CAD text: its family's style, plus "_CAD_" and the token of the CAD font
// key it came with (texts of one family from different CAD fonts get different styles).
QString cadTextStyleName(Corva::DxfTextStyleExport::EffectiveFamilies& families, const QString& family,
                         bool bold, bool italic, const QString& cadFontKey);
