// Drawable geometry of a prepared paper text, built lazily once per layout.
//
// Placement: a glyph path in font units (y down) is mapped to paper units by
//   x' = xs·X − ys·t·Y + dx,   y' = ys·Y + dy,
// with xs, ys the layout's scales, t the slant (tangent of the oblique angle, leaning tops to
// the right when positive), dx = line x + xs·(glyph pen in font units) + the line's extra
// spacing before the glyph (paper units), dy = the line's baseline.
#include "cad/text/cadpapertext.h"

#include <QFontMetricsF>
#include <QTransform>

#include <cmath>

namespace Corva::CadPaperText {

namespace detail {

namespace {

bool visible(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0;
}

// One glyph of a line as the paths need it.
struct PlacedGlyph
{
    quint32 glyph = 0;
    double x = 0.0;     // font units from the line start
    double extra = 0.0; // paper units
    const FallbackGlyph* fallback = nullptr;
};

// Calls `visit` for every inked glyph of the line (spaces and control characters skipped).
template <typename Visit>
void forEachGlyph(const PreparedLayout& layout, const PreparedLine& line, bool useFallbacks, Visit visit)
{
    if (line.paragraph < 0 || line.paragraph >= int(layout.paragraphs.size()) || !layout.face)
        return;
    const PreparedParagraph& p = layout.paragraphs.at(line.paragraph);
    const CadTextLayout::ShapedParagraph& s = p.shaped;
    if (s.oneGlyphPerChar) {
        const int end = std::min<int>(line.rangeEnd, int(s.run.glyphs.size()));
        int spaces = 0;
        for (int k = std::max(line.rangeStart, 0); k < end; ++k) {
            const int before = k - line.rangeStart;
            if (visible(s.run.inkRects.at(k))) {
                PlacedGlyph g;
                g.glyph = s.run.glyphs.at(k);
                g.x = s.pens.at(k) - s.pens.at(line.rangeStart);
                g.extra = line.glyphExtra * before + line.spaceExtra * spaces;
                if (useFallbacks) {
                    if (const auto it = p.fallbacks.constFind(k); it != p.fallbacks.cend())
                        g.fallback = &it.value();
                }
                visit(g);
            }
            if (s.text.at(k) == QLatin1Char(' '))
                ++spaces;
        }
        return;
    }
    const QString text = s.text.mid(line.rangeStart, line.rangeEnd - line.rangeStart);
    CadFontMetrics::Run run = CadFontMetrics::shape(*layout.face, text);
    CadFontMetrics::applyTracking(*layout.face, run, layout.tracking);
    double pen = 0.0;
    for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
        if (visible(run.inkRects.at(i))) {
            PlacedGlyph g;
            g.glyph = run.glyphs.at(i);
            g.x = pen;
            visit(g);
        }
        pen += run.advances.at(i);
    }
}

QTransform placement(const PreparedLayout& layout, const PreparedLine& line, const PlacedGlyph& g, double shift)
{
    const double dx = line.x + layout.xScale * (g.x + shift) + g.extra;
    return QTransform(layout.xScale, 0, -layout.yScale * layout.slant, layout.yScale, dx, line.y);
}

bool drawable(const PreparedLayout& layout)
{
    return layout.face && layout.face->usable() && layout.face->capHeight > 0 && layout.xScale > 0
           && layout.yScale > 0;
}

} // namespace

const QPainterPath& inkPath(const PreparedLayout& layout)
{
    if (layout.inkPathReady)
        return layout.inkPath;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (drawable(layout)) {
        const CadFontMetrics::Face& face = *layout.face;
        for (const PreparedLine& line : layout.lines) {
            forEachGlyph(layout, line, true, [&](const PlacedGlyph& g) {
                if (g.fallback) {
                    const QPainterPath glyph = g.fallback->rawFont.pathForGlyph(g.fallback->glyphIndex);
                    path.addPath(placement(layout, line, g, g.fallback->xOffset).map(glyph));
                } else {
                    path.addPath(placement(layout, line, g, 0.0).map(CadFontMetrics::glyphPath(face, g.glyph)));
                }
            });
        }
    }
    layout.inkPath = path;
    layout.inkPathReady = true;
    return layout.inkPath;
}

const QPainterPath& shxStrokePath(const PreparedLayout& layout)
{
    if (layout.strokePathReady)
        return layout.strokePath;
    QPainterPath path;
    if (drawable(layout) && layout.face->isShx()) {
        const CadFontMetrics::Face& face = *layout.face;
        for (const PreparedLine& line : layout.lines) {
            forEachGlyph(layout, line, false, [&](const PlacedGlyph& g) {
                path.addPath(placement(layout, line, g, 0.0).map(CadFontMetrics::glyphStrokes(face, g.glyph)));
            });
        }
    }
    layout.strokePath = path;
    layout.strokePathReady = true;
    return layout.strokePath;
}

QList<double> linePens(const PreparedLayout& layout, const PreparedLine& line)
{
    const int n = std::max(line.sourceEnd - line.sourceStart, 0);
    QList<double> pens(n + 1, 0.0);
    if (!layout.face || line.paragraph < 0 || line.paragraph >= int(layout.paragraphs.size()))
        return pens;
    const CadTextLayout::ShapedParagraph& s = layout.paragraphs.at(line.paragraph).shaped;
    const int start = line.rangeStart;
    const int end = line.rangeEnd;
    if (s.oneGlyphPerChar) {
        const int last = int(s.pens.size()) - 1;
        int spaces = 0;
        for (int i = 0; i <= n; ++i) {
            const int at = std::min({start + i, end, last});
            const int passed = std::min(i, end - start);
            pens[i] = (s.pens.at(at) - s.pens.at(std::min(start, last))) * layout.xScale
                      + line.glyphExtra * passed + line.spaceExtra * spaces;
            if (i < end - start && start + i < s.text.size() && s.text.at(start + i) == QLatin1Char(' '))
                ++spaces;
        }
        return pens;
    }
    const QString text = s.text.mid(start, end - start);
    CadFontMetrics::Run run = CadFontMetrics::shape(*layout.face, text);
    CadFontMetrics::applyTracking(*layout.face, run, layout.tracking);
    // Glyphs need not map onto characters here: measure each prefix on its own.
    double last = 0.0;
    for (int i = 0; i <= n; ++i) {
        if (i <= text.size()) {
            CadFontMetrics::Run prefix = CadFontMetrics::shape(*layout.face, text.left(i));
            CadFontMetrics::applyTracking(*layout.face, prefix, layout.tracking);
            last = layout.xScale * prefix.width;
        }
        pens[i] = last;
    }
    return pens;
}

const QList<PreparedLayout::CursorOffsets>& cursorOffsets(const PreparedLayout& layout, double scale)
{
    Q_UNUSED(scale);
    if (layout.cursorOffsetsReady)
        return layout.cursorOffsets;
    QList<PreparedLayout::CursorOffsets> out;
    out.reserve(qsizetype(layout.lines.size()));
    for (const PreparedLine& line : layout.lines) {
        QList<double> pens = linePens(layout, line);
        for (double& x : pens)
            x += line.x;
        out.append({line.sourceStart, pens, line.y});
    }
    layout.cursorOffsets = out;
    layout.cursorOffsetsReady = true;
    return layout.cursorOffsets;
}

} // namespace detail

LineGlyphs lineGlyphsUncached(const CadFont& font, const QString& text)
{
    LineGlyphs out;
    out.path.setFillRule(Qt::WindingFill);
    const QFontMetricsF metrics(font.font());
    const double c = paperFontCapHeight(font, metrics);
    const CadFontMetrics::FacePtr face = detail::cadFace(font);
    if (face->usable() && face->capHeight > 0 && c > 0) {
        const double a = c / face->capHeight;
        const double t = std::tan(cadTextObliqueDegrees(font) * M_PI / 180.0);
        const QTransform base(a, 0, -a * t, a, 0, 0);
        const detail::PreparedParagraph p = detail::shapeParagraph(font, *face, text, 0);
        const CadFontMetrics::Run& run = p.shaped.run;
        if (p.shaped.oneGlyphPerChar) {
            for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
                if (!detail::visible(run.inkRects.at(i)))
                    continue;
                const auto fb = p.fallbacks.constFind(int(i));
                const bool borrowed = fb != p.fallbacks.cend();
                const double x = p.shaped.pens.at(i) + (borrowed ? fb->xOffset : 0.0);
                const QPainterPath glyph = borrowed ? fb->rawFont.pathForGlyph(fb->glyphIndex)
                                                    : CadFontMetrics::glyphPath(*face, run.glyphs.at(i));
                out.path.addPath((base * QTransform::fromTranslate(a * x, 0)).map(glyph));
            }
            out.advance = a * run.width;
        } else {
            double pen = 0.0;
            for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
                if (detail::visible(run.inkRects.at(i)))
                    out.path.addPath((base * QTransform::fromTranslate(a * pen, 0))
                                         .map(CadFontMetrics::glyphPath(*face, run.glyphs.at(i))));
                pen += run.advances.at(i);
            }
            out.advance = a * pen;
        }
        return out;
    }
    out.path.addText(0, 0, font.font(), text);
    out.advance = metrics.horizontalAdvance(text);
    return out;
}

} // namespace Corva::CadPaperText
