#pragma once

#include "cad/text/cadfont.h"
#include "cad/text/cadpapertext.h"

#include <QList>
#include <QRectF>

class QPainter;
class QPaintDevice;

namespace Corva {

// Cap height of a render font in its own pixel units, cached per thread by font key.
double lotLabelRenderFontCapHeight(const CadFont& font);
// True when the current lot-label family is "Arial" (ignoring case) or unset.
bool currentLotLabelFontIsDefault();
// How much wider a label text is in the current family than in Arial at the same cap height.
double lotLabelWidthRatio(const QString& text);

// What the canvas repaints right now, per thread: the device and its dirty rectangles in
// device pixels. Set by the canvas around an incremental repaint.
struct RasterClipHint
{
    QPaintDevice* device = nullptr;
    QList<QRectF> rects;
};
RasterClipHint& rasterClipHint();

// True when a text whose ink rectangle (painter coordinates) lies wholly outside what is being
// repainted can be skipped. Only raster painters with clipping and an affine transform cull.
bool inkOutsideRasterClip(const QPainter& painter, const QRectF& ink);

namespace CadPaperText {
// Cached front end of lineGlyphsUncached (GUI thread, texts up to 1024 units).
LineGlyphs lineGlyphs(const CadFont& font, const QString& text);
} // namespace CadPaperText

} // namespace Corva
