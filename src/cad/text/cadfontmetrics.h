#pragma once

#include "cad/text/cadfont.h"
#include "cad/text/shxfont.h"

#include <QFontMetricsF>
#include <QList>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>
#include <QString>

#include <memory>

namespace Corva {

// The one metrics layer every CAD text is measured through, so canvas, sheets and DXF agree.
// All values of a face are in its own design units: an outline font's units per em (its raw
// font is sized so that one pixel is one unit), or an SHX font's grid, in which the capital
// height equals the font's `above`. Callers scale to paper or model units themselves.
namespace CadFontMetrics {

struct Face
{
    QRawFont rawFont;
    Shx::FontPtr shx;
    Shx::FontPtr bigFont;
    double bigFontScale = 1.0;
    double unitsPerEm = 1000.0;
    double capHeight = 0.0;
    double descent = 0.0;
    double ascent = 0.0;
    double lineHeight = 0.0;

    // An SHX face with a loaded main font (positive `above`, or a big font), or an outline face
    // with a valid raw font. Layout also needs a positive `capHeight`.
    bool usable() const;
    bool isShx() const { return shx != nullptr; }
};

using FacePtr = std::shared_ptr<const Face>;

// Glyph ids: outline glyph index; SHX shape code of the main font; big-font shape code with
// bit 31 set. Ink boxes are pen-relative with y up (x left edge, y bottom edge).
struct Run
{
    QList<quint32> glyphs;
    QList<double> advances;
    QList<QRectF> inkRects;
    double width = 0.0;
    double trackingExtra = 0.0;
    double tracking = 1.0;
};

inline constexpr quint32 BigFontGlyphBit = 0x80000000u;

Face makeFace(const QRawFont& rawFont);
Face makeShxFace(const Shx::FontPtr& shx, const Shx::FontPtr& bigFont);
Run shape(const Face& face, const QString& text);
// Tracking is a factor on the natural spacing (1 unchanged), clamped to [0.75, 4].
void applyTracking(const Face& face, Run& run, double tracking);

// Fillable outline of one glyph in font units, y down.
QPainterPath glyphPath(const Face& face, quint32 glyph);
// Centre lines of one SHX glyph in font units, y down; empty for outline faces.
QPainterPath glyphStrokes(const Face& face, quint32 glyph);

} // namespace CadFontMetrics

namespace CadPaperText::detail {
// The calling thread's face for a font: an SHX face when the font carries SHX marks, else an
// outline face shared by every size, stretch, decoration and style mark of the family. Never
// null.
CadFontMetrics::FacePtr cadFace(const CadFont& font);
} // namespace CadPaperText::detail

// Cap height of a font in its pixel units (always positive): the memorised "CVcp" value when
// its "CVpx" matches the pixel size, else measured.
double paperFontCapHeight(const CadFont& font, const QFontMetricsF& metrics);

} // namespace Corva
