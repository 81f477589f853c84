// Paper text: the one cached entry that lays out a CAD text given as a font plus a string.
//
// A text is split into paragraphs at line feeds; each is shaped in the font's CAD face (outline
// or SHX), characters the face lacks borrow a glyph from a font Qt's own font merging picks,
// tabs stop every four cap heights, and the paragraphs are wrapped and placed by the paragraph
// layout. Heights are cap heights: a text of height h has capitals h tall; lines are 5/3 h
// apart times the spacing factor. The prepared result is cached per thread, and only the GUI
// thread fills its cache, so the lazily built paths of a cached layout are never written by two
// threads.
#include "cad/text/cadpapertext.h"

#include "core/guithread.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

constexpr double kLineSpacingRatio = 1.6666666666666667;

bool isWhite(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || c.isSpace();
}

} // namespace

double cadTextTracking(const CadFont& font)
{
    if (!font.isFeatureSet("CVtk"))
        return 1.0;
    return std::clamp(font.featureValue("CVtk") / 10000.0, 0.75, 4.0);
}

double cadTextObliqueDegrees(const CadFont& font)
{
    if (!font.isFeatureSet("CVob"))
        return 0.0;
    return (double(font.featureValue("CVob")) - 2147483648.0) / 1000.0;
}

int cadTextLineSpacingStyle(const CadFont& font)
{
    const quint32 v = font.featureValue("CVls");
    return font.isFeatureSet("CVls") && (v == 1 || v == 2) ? int(v) : 0;
}

CadTextDecoration cadTextDecoration(const CadFont& font)
{
    CadTextDecoration d;
    d.underline = font.font().underline();
    d.overline = font.font().overline();
    d.strikeout = font.font().strikeOut();
    d.tracking = cadTextTracking(font);
    quint32 flags = 0;
    if (font.isFeatureSet("CVbf")) {
        flags = font.featureValue("CVbf") & 7u;
        if (font.isFeatureSet("CVbm")) {
            const quint32 rgb = font.featureValue("CVbm");
            d.maskColor = QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
        }
        if (font.isFeatureSet("CVbs"))
            d.maskScale = std::clamp(font.featureValue("CVbs") / 10000.0, 1.0, 5.0);
    }
    d.mask = flags & 1u;
    d.maskUsesBackground = flags & 2u;
    d.frame = flags & 4u;
    return d;
}

QList<int> cadParagraphAlignments(const CadFont& font)
{
    QList<int> out;
    if (!font.isFeatureSet("CVpa"))
        return out;
    const quint32 value = font.featureValue("CVpa");
    for (int k = 0; k < 10; ++k) {
        const int f = int((value >> (3 * k)) & 7u);
        if (f == 0)
            break;
        out.append(std::min(f - 1, 5));
    }
    return out;
}

namespace CadPaperText {

namespace detail {

size_t qHash(const LayoutKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.font, key.text, key.height, key.width, key.widthFactor,
                      key.alignment, key.lineSpacing, key.dpi, int(key.kind));
}

LayoutCacheStats& layoutCacheStats()
{
    thread_local LayoutCacheStats stats;
    return stats;
}

LayoutCache& layoutCache()
{
    thread_local LayoutCache cache;
    return cache;
}

bool fallbackGlyph(const CadFont& font, const CadFontMetrics::Face& face, QChar c,
                   FallbackGlyph& glyph, double& advance, QRectF& ink)
{
    QTextLayout text(QString(c), font.font());
    text.beginLayout();
    QTextLine line = text.createLine();
    if (line.isValid())
        line.setLineWidth(1e9);
    text.endLayout();
    const QList<QGlyphRun> runs = text.glyphRuns();
    if (runs.isEmpty() || runs.first().glyphIndexes().isEmpty())
        return false;
    QRawFont raw = runs.first().rawFont();
    const quint32 index = runs.first().glyphIndexes().first();
    if (!raw.isValid() || index == 0)
        return false;
    raw.setPixelSize(face.unitsPerEm);
    const QList<QPointF> adv = raw.advancesForGlyphIndexes(QList<quint32>{index}, QRawFont::UseDesignMetrics);
    advance = adv.isEmpty() ? 0.0 : adv.first().x();
    const QRectF r = raw.boundingRect(index);
    ink = (r.width() > 0 && r.height() > 0) ? QRectF(r.left(), -(r.top() + r.height()), r.width(), r.height())
                                            : QRectF();
    glyph.rawFont = raw;
    glyph.glyphIndex = index;
    glyph.xOffset = 0.0;
    return true;
}

PreparedParagraph shapeParagraph(const CadFont& font, const CadFontMetrics::Face& face,
                                 const QString& text, int sourceOffset)
{
    PreparedParagraph p;
    const double t = cadTextTracking(font);
    p.shaped = CadTextLayout::shapeParagraph(face, text, t);
    p.sourceOffset = sourceOffset;
    CadFontMetrics::Run& run = p.shaped.run;
    if (!p.shaped.oneGlyphPerChar || run.glyphs.isEmpty())
        return p;
    bool recompute = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\t')) {
            recompute = true;
        } else if (c.unicode() == 0x2028 || c.unicode() == 0x2029 || c.category() == QChar::Other_Control) {
            run.advances[i] = 0.0;
            run.inkRects[i] = QRectF();
            recompute = true;
        } else if (run.glyphs.at(i) == 0 && !isWhite(c)) {
            FallbackGlyph fb;
            double fbAdvance = 0.0;
            QRectF fbInk;
            if (!fallbackGlyph(font, face, c, fb, fbAdvance, fbInk))
                continue;
            if (!face.isShx() && run.advances.at(i) > 0) {
                // keep the cell of the missing glyph and centre the borrowed one in it
                fb.xOffset = (run.advances.at(i) - fbAdvance) / 2.0;
                const QRectF& own = run.inkRects.at(i);
                if (!(own.width() > 0 && own.height() > 0))
                    run.inkRects[i] = fbInk.isNull() ? QRectF() : fbInk.translated(fb.xOffset, 0);
            } else {
                double a = fbAdvance;
                if (std::abs(t - 1.0) > 1e-9)
                    a = face.isShx() ? t * fbAdvance : fbAdvance + (t - 1.0) * face.unitsPerEm * 0.5;
                run.advances[i] = a;
                run.inkRects[i] = fbInk;
                recompute = true;
            }
            p.fallbacks.insert(i, fb);
        }
    }
    if (recompute) {
        const double stop = 4.0 * face.capHeight;
        double pen = 0.0;
        for (int i = 0; i < text.size(); ++i) {
            p.shaped.pens[i] = pen;
            if (text.at(i) == QLatin1Char('\t')) {
                const double next = stop > 0 ? stop * (std::floor(pen / stop + 1e-9) + 1.0) : 0.0;
                run.advances[i] = stop > 0 ? next - pen : 0.0;
                run.inkRects[i] = QRectF();
            }
            pen += run.advances.at(i);
        }
        p.shaped.pens[text.size()] = pen;
        run.width = pen;
    }
    return p;
}

int layoutCost(const LayoutKey& key, const PreparedLayout& layout)
{
    const qint64 bytes = 784 * qint64(key.text.size()) + 320 * qint64(layout.lineCount)
                         + 384 * qint64(layout.paragraphs.size());
    return int(std::min<qint64>((bytes + 1535) / 1024, std::numeric_limits<int>::max()));
}

PreparedLayoutPtr prepare(const LayoutKey& key, const QFontMetricsF& metrics)
{
    const bool cacheable = isGuiThread() && key.text.size() <= 16384 && std::isfinite(key.height)
                           && key.height > 0 && std::isfinite(key.width)
                           && std::isfinite(key.widthFactor) && std::isfinite(key.lineSpacing);
    if (!cacheable)
        return prepareUncached(key, metrics);
    LayoutCache& cache = layoutCache();
    refreshFontCache(cache, cache.generation);
    if (const PreparedLayoutPtr* hit = cache.cache.object(key)) {
        ++layoutCacheStats().hits;
        return *hit;
    }
    ++layoutCacheStats().misses;
    PreparedLayoutPtr prepared = prepareUncached(key, metrics);
    const int cost = layoutCost(key, *prepared);
    if (cost <= 2048)
        cache.cache.insert(key, new PreparedLayoutPtr(prepared), cost);
    return prepared;
}

PreparedLayoutPtr prepareUncached(const LayoutKey& key, const QFontMetricsF& metrics)
{
    auto out = std::make_shared<PreparedLayout>();
    PreparedLayout& l = *out;
    const double h = paperFontCapHeight(key.font, metrics) * key.height;
    const double spacing = std::clamp(key.lineSpacing, 0.5, 4.0);
    l.capHeight = h;
    l.lineSpacing = h * kLineSpacingRatio * spacing;
    l.face = CadPaperText::detail::cadFace(key.font);
    const CadFontMetrics::Face& face = *l.face;
    l.slant = std::tan(cadTextObliqueDegrees(key.font) * M_PI / 180.0);
    l.tracking = cadTextTracking(key.font);
    l.decoration = cadTextDecoration(key.font);
    l.lineSpacingStyle = cadTextLineSpacingStyle(key.font);
    const int a = key.alignment == QLatin1String("center") ? 1 : key.alignment == QLatin1String("right") ? 2 : 0;

    const QStringList parts = key.text.split(QLatin1Char('\n'));
    int offset = 0;
    l.paragraphs.reserve(parts.size());
    for (const QString& part : parts) {
        l.paragraphs.push_back(shapeParagraph(key.font, face, part, offset));
        offset += int(part.size()) + 1;
    }

    if (!face.usable() || !(face.capHeight > 0) || !(h > 0)) {
        l.lineCount = int(parts.size());
        l.width = std::max(key.width, 0.01);
        l.height = h + std::max<int>(int(parts.size()) - 1, 0) * l.lineSpacing;
        return out;
    }
    l.yScale = h / face.capHeight;
    const double widthFactor = std::clamp(key.widthFactor, 0.1, 5.0);
    l.xScale = widthFactor * l.yScale;

    struct LineRange
    {
        int paragraph;
        int start;
        int end;
    };
    QList<LineRange> ranges;
    for (int pi = 0; pi < int(l.paragraphs.size()); ++pi) {
        const PreparedParagraph& p = l.paragraphs.at(pi);
        if (p.shaped.oneGlyphPerChar) {
            for (const CadTextLayout::detail::Range& r :
                 CadTextLayout::detail::wrapRanges(p.shaped, key.width, l.xScale, l.yScale, l.slant))
                ranges.append({pi, r.start, r.end});
        } else {
            int cursor = 0;
            for (const QString& line :
                 CadTextLayout::detail::wrapParagraph(face, p.shaped.text, key.width, l.xScale, l.tracking)) {
                int start = cursor;
                if (!line.isEmpty())
                    start = std::max<int>(cursor, int(p.shaped.text.indexOf(line, cursor)));
                const int end = std::min<int>(start + int(line.size()), int(p.shaped.text.size()));
                ranges.append({pi, start, end});
                cursor = end;
            }
        }
    }

    if (key.kind == Text && ranges.size() == 1 && !(key.width > 0)) {
        const PreparedParagraph& p = l.paragraphs.front();
        auto [left, right] = CadTextLayout::detail::sliceSpan(p.shaped, 0, int(p.shaped.run.glyphs.size()));
        const double advance = p.shaped.run.width;
        const bool ink = right > left;
        if (!ink) {
            left = 0.0;
            right = advance;
        } else if (!face.isShx()) {
            left = std::min(left, 0.0);
            right = std::max(right, advance);
        }
        double x = 0.0;
        if (a == 0) {
            l.inkWidth = l.xScale * right;
        } else {
            x = -l.xScale * left;
            l.inkWidth = l.xScale * (right - left);
        }
        const int len = int(key.text.size());
        l.lines.push_back(PreparedLine{0, 0, 0, len, len, x, h, 0.0, 0.0});
        l.singleLine = true;
        l.lineCount = 1;
        l.height = h;
        l.width = std::max(l.inkWidth, 0.01);
        l.firstLineX = x;
        return out;
    }

    CadTextLayout::Params params;
    params.height = h;
    params.wrapWidth = std::max(key.width, 0.0);
    params.lineSpacingFactor = spacing;
    params.attachment = a + 1;
    params.widthFactor = widthFactor;
    params.advanceWidths = false;
    params.obliqueDegrees = cadTextObliqueDegrees(key.font);
    params.lineSpacingStyle = l.lineSpacingStyle;
    params.paragraphAlignments = cadParagraphAlignments(key.font);
    params.tracking = l.tracking;
    params.minDescent = key.font.font().underline();
    params.minAscent = key.font.font().overline();
    QList<CadTextLayout::ShapedParagraph> shaped;
    shaped.reserve(qsizetype(l.paragraphs.size()));
    for (const PreparedParagraph& p : l.paragraphs)
        shaped.append(p.shaped);
    const CadTextLayout::Block block = CadTextLayout::layout(face, shaped, params);

    const int n = std::min<int>(int(ranges.size()), int(block.lines.size()));
    l.lines.reserve(n);
    double inkWidth = 0.0;
    for (int k = 0; k < n; ++k) {
        const LineRange& r = ranges.at(k);
        const CadTextLayout::Line& line = block.lines.at(k);
        const PreparedParagraph& p = l.paragraphs.at(r.paragraph);
        const bool nextInSame = k + 1 < ranges.size() && ranges.at(k + 1).paragraph == r.paragraph;
        const int sourceEnd = p.sourceOffset + (nextInSame ? ranges.at(k + 1).start : int(p.shaped.text.size()));
        l.lines.push_back(PreparedLine{r.paragraph, p.sourceOffset + r.start, r.start, r.end, sourceEnd,
                                       line.x + block.width * a / 2.0, -line.y, line.spaceExtra,
                                       line.glyphExtra});
        if (line.hasInk)
            inkWidth = std::max(inkWidth, line.inkRight - std::max(line.inkLeft, line.x));
    }
    l.inkWidth = inkWidth;
    l.lineCount = n;
    l.firstLineX = l.lines.empty() ? 0.0 : l.lines.front().x;
    l.width = std::max(key.width > 0 ? key.width : block.width, 0.01);
    l.height = block.height;
    return out;
}

} // namespace detail

Metrics layout(const CadFont& font, const QString& text, double height, double width,
               double widthFactor, const QString& alignment, double lineSpacing, Kind kind,
               QPainter* painter, const QPointF& origin, QList<CursorLine>* cursorLines,
               int selectionStart, int selectionEnd)
{
    const QFontMetricsF metrics(font.font());
    detail::LayoutKey key{font, text, height, width, widthFactor, alignment, lineSpacing,
                          metrics.fontDpi(), kind};
    const detail::PreparedLayoutPtr prepared = detail::prepare(key, metrics);
    return detail::render(*prepared, painter, origin, cursorLines, selectionStart, selectionEnd);
}

LineMetrics lineMetrics(const CadFont& font, const QString& text, double height, double widthFactor)
{
    LineMetrics m;
    const double c = paperFontCapHeight(font, QFontMetricsF(font.font())) * height;
    m.capHeight = c;
    const CadFontMetrics::FacePtr face = detail::cadFace(font);
    if (!face->usable() || !(face->capHeight > 0) || !(c > 0))
        return m;
    const detail::PreparedParagraph p = detail::shapeParagraph(font, *face, text, 0);
    const double yScale = c / face->capHeight;
    const double xScale = std::clamp(widthFactor, 0.1, 5.0) * yScale;
    const CadFontMetrics::Run& run = p.shaped.run;
    double pen = 0.0;
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    bool ink = false;
    for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
        const QRectF& r = run.inkRects.at(i);
        if (r.width() > 0 && r.height() > 0) {
            if (!ink) {
                left = pen + r.x();
                bottom = r.y();
                top = r.y() + r.height();
                ink = true;
            }
            right = pen + r.x() + r.width();
            bottom = std::min(bottom, r.y());
            top = std::max(top, r.y() + r.height());
        }
        pen += run.advances.at(i);
    }
    m.advance = xScale * run.width;
    m.descent = yScale * face->descent;
    m.hasInk = ink;
    if (ink) {
        m.inkRect = QRectF(xScale * left, -top * yScale, xScale * (right - left), (top - bottom) * yScale);
        if (face->isShx()) {
            m.left = xScale * left;
            m.right = xScale * right;
        } else {
            m.left = std::min(xScale * left, 0.0);
            m.right = std::max(m.advance, xScale * right);
        }
        m.inkCentreY = m.inkRect.top() + m.inkRect.height() / 2.0;
    } else {
        m.left = 0.0;
        m.right = m.advance;
        m.inkCentreY = -c / 2.0;
    }
    return m;
}

double textToMTextPenShift(const CadFont& font, const QString& text, double height,
                           double widthFactor, const QString& alignment, double lineSpacing)
{
    if (text.isEmpty() || text.contains(QLatin1Char('\n')))
        return 0.0;
    const double h = alignment == QLatin1String("center") ? 0.5 : alignment == QLatin1String("right") ? 1.0 : 0.0;
    const Metrics single = layout(font, text, height, 0, widthFactor, alignment, lineSpacing, Text);
    const Metrics multi = layout(font, text, height, 0, widthFactor, alignment, lineSpacing, MText);
    const double shift = (single.firstLineX - h * single.width) - (multi.firstLineX - h * multi.width);
    return std::isfinite(shift) ? shift : 0.0;
}

} // namespace CadPaperText
} // namespace Corva
