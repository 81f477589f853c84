#pragma once

#include "cad/text/cadfont.h"
#include "cad/text/cadfontmetrics.h"
#include "cad/text/cadfontservices.h"
#include "cad/text/cadtextlayout.h"
#include "uikit/cadpapertext.h"

#include <QCache>
#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QRectF>

#include <memory>
#include <vector>

class QPainter;

namespace Corva {

// CAD style values a CadFont carries as marks, as the text engine reads them.
struct CadTextDecoration
{
    bool underline = false;
    bool overline = false;
    bool strikeout = false;
    double tracking = 1.0;
    bool mask = false;
    bool maskUsesBackground = false;
    QColor maskColor = QColor(Qt::white);
    double maskScale = 1.5;
    bool frame = false;
};

CadTextDecoration cadTextDecoration(const CadFont& font);
// Paragraph alignment codes from "CVpa" (3 bits per paragraph, 0 ends the list).
QList<int> cadParagraphAlignments(const CadFont& font);
// "CVtk" ÷ 10000 clamped to [0.75, 4], else 1.
double cadTextTracking(const CadFont& font);
// ("CVob" − 2^31) ÷ 1000, else 0.
double cadTextObliqueDegrees(const CadFont& font);
// "CVls" when 1 (at least) or 2 (exact), else 0.
int cadTextLineSpacingStyle(const CadFont& font);

// Empties a font-dependent cache when the font manager's generation moved.
template <typename Cache>
void refreshFontCache(Cache& cache, quint64& generation)
{
    const quint64 current = CadFontServices::generation();
    if (current != generation) {
        cache.clear();
        generation = current;
    }
}

// The one entry through which canvas, sheets, inline editors and DXF writers lay out, measure
// and paint a CAD text given as a font plus a string. Coordinates of a laid-out text: output
// units (whatever the caller's height is in), origin at the top-left of the text box, y down.
namespace CadPaperText {

enum Kind { MText = 0, Text = 1 };

struct Metrics
{
    double width = -1.0;
    double height = -1.0;
    double inkWidth = 0.0;
    double capHeight = 0.0;
    double lineSpacing = 0.0;
    int lineCount = 0;
    double firstLineX = 0.0;
};

struct LineMetrics
{
    QRectF inkRect;
    double advance = 0.0;
    double left = 0.0;
    double right = 0.0;
    double capHeight = 0.0;
    double descent = 0.0;
    double inkCentreY = 0.0;
    bool hasInk = false;
};

// One line's glyphs: winding-filled path, baseline at y 0, pen start at x 0, y down, in the
// units of paperFontCapHeight of the font; and its advance.
struct LineGlyphs
{
    QPainterPath path;
    double advance = 0.0;
};

// `height` multiplies the font's paper cap height; `width` is the box width (0 or less: no
// wrapping); alignment "center", "right", anything else left. With a null painter and a null
// cursor list it only measures. A selection is drawn when 0 <= start < end.
Metrics layout(const CadFont& font, const QString& text, double height, double width,
               double widthFactor, const QString& alignment, double lineSpacing, Kind kind,
               QPainter* painter = nullptr, const QPointF& origin = QPointF(),
               QList<CursorLine>* cursorLines = nullptr, int selectionStart = -1,
               int selectionEnd = -1);

LineMetrics lineMetrics(const CadFont& font, const QString& text, double height, double widthFactor);

// Horizontal offset that puts a single-line text written as DXF TEXT where the same text lands
// as MTEXT; 0 for empty or multi-line texts.
double textToMTextPenShift(const CadFont& font, const QString& text, double height,
                           double widthFactor, const QString& alignment, double lineSpacing);

LineGlyphs lineGlyphsUncached(const CadFont& font, const QString& text);

namespace detail {

struct FallbackGlyph
{
    QRawFont rawFont;
    quint32 glyphIndex = 0;
    double xOffset = 0.0;
};

struct PreparedParagraph
{
    CadTextLayout::ShapedParagraph shaped;
    QHash<int, FallbackGlyph> fallbacks;
    int sourceOffset = 0;
};

struct LayoutKey
{
    CadFont font;
    QString text;
    double height = 0.0;
    double width = 0.0;
    double widthFactor = 1.0;
    QString alignment;
    double lineSpacing = 1.0;
    double dpi = 0.0;
    Kind kind = MText;

    friend bool operator==(const LayoutKey& a, const LayoutKey& b)
    {
        return a.height == b.height && a.width == b.width && a.widthFactor == b.widthFactor
               && a.lineSpacing == b.lineSpacing && a.dpi == b.dpi && a.kind == b.kind
               && a.text == b.text && a.alignment == b.alignment && a.font == b.font;
    }
};

size_t qHash(const LayoutKey& key, size_t seed = 0) noexcept;

struct PreparedLine
{
    int paragraph = 0;
    int sourceStart = 0;
    int rangeStart = 0;
    int rangeEnd = 0;
    int sourceEnd = 0;
    double x = 0.0;
    double y = 0.0;
    double spaceExtra = 0.0;
    double glyphExtra = 0.0;
};

// Shared read-only once prepared; only the three lazily built members change afterwards, and a
// layout is only ever used on one thread (the GUI thread for cached layouts).
// Its first fields are the Metrics that `layout` returns.
struct PreparedLayout : Metrics
{
    CadFontMetrics::FacePtr face;
    std::vector<PreparedParagraph> paragraphs;
    std::vector<PreparedLine> lines;
    double xScale = 0.0;
    double yScale = 0.0;
    double slant = 0.0;
    double tracking = 1.0;
    CadTextDecoration decoration;
    bool singleLine = false;
    int lineSpacingStyle = 0;

    struct CursorOffsets
    {
        int sourceStart = 0;
        QList<double> pens;
        double y = 0.0;
    };
    mutable QList<CursorOffsets> cursorOffsets;
    mutable bool cursorOffsetsReady = false;
    mutable QPainterPath inkPath;
    mutable bool inkPathReady = false;
    mutable QPainterPath strokePath;
    mutable bool strokePathReady = false;

    Metrics metrics() const { return *this; }
};

using PreparedLayoutPtr = std::shared_ptr<const PreparedLayout>;

struct LayoutCache
{
    static constexpr int MaxCost = 16384;
    LayoutCache() { cache.setMaxCost(MaxCost); }
    ~LayoutCache() { cache.clear(); }
    void clear() { cache.clear(); }
    QCache<LayoutKey, PreparedLayoutPtr> cache;
    quint64 generation = 0;
};

// Cache statistics of the calling thread (benchmarks and tests).
struct LayoutCacheStats
{
    quint64 hits = 0;
    quint64 misses = 0;
};
LayoutCacheStats& layoutCacheStats();

PreparedLayoutPtr prepare(const LayoutKey& key, const QFontMetricsF& metrics);
PreparedLayoutPtr prepareUncached(const LayoutKey& key, const QFontMetricsF& metrics);
LayoutCache& layoutCache();
// Cost of a prepared layout in units of about 1 KiB; layouts above 2048 are not cached.
int layoutCost(const LayoutKey& key, const PreparedLayout& layout);

PreparedParagraph shapeParagraph(const CadFont& font, const CadFontMetrics::Face& face,
                                 const QString& text, int sourceOffset);
bool fallbackGlyph(const CadFont& font, const CadFontMetrics::Face& face, QChar c,
                   FallbackGlyph& glyph, double& advance, QRectF& ink);

Metrics render(const PreparedLayout& layout, QPainter* painter, const QPointF& origin,
               QList<CursorLine>* cursorLines, int selectionStart, int selectionEnd);

const QPainterPath& inkPath(const PreparedLayout& layout);
const QPainterPath& shxStrokePath(const PreparedLayout& layout);
const QList<PreparedLayout::CursorOffsets>& cursorOffsets(const PreparedLayout& layout, double scale = 1.0);
QList<double> linePens(const PreparedLayout& layout, const PreparedLine& line);

} // namespace detail
} // namespace CadPaperText
} // namespace Corva
