// Paragraph layout of CAD text.
//
// Units: shaped runs are in face units (y up); `xScale` = height / face cap height × width
// factor and `yScale` = height / face cap height map them to output units. Lines are measured
// on their ink, not their advance, as CAD programs measure MTEXT against its box: a line's left
// edge is its first ink (or its pen origin when it starts with white space) and its right edge
// the last ink. An oblique angle widens the needed room by the slant over the ink's height.
// Line spacing is 5/3 of the text height times the factor.
#include "cad/text/cadtextlayout.h"

#include <algorithm>
#include <cmath>

namespace Corva::CadTextLayout {

namespace {

bool hasInk(const QRectF& r)
{
    return r.width() > 0 && r.height() > 0;
}

bool startsWithSpace(const QString& text)
{
    return !text.isEmpty() && text.at(0).isSpace();
}

struct InkRows
{
    double bottom = 0.0;
    double top = 0.0;
};

InkRows inkRows(const CadFontMetrics::Run& run, int first, int end)
{
    InkRows rows;
    bool any = false;
    end = std::min<int>(end, int(run.inkRects.size()));
    for (int i = std::max(first, 0); i < end; ++i) {
        const QRectF& r = run.inkRects.at(i);
        if (!hasInk(r))
            continue;
        if (!any) {
            rows.bottom = r.y();
            rows.top = r.y() + r.height();
            any = true;
        } else {
            rows.bottom = std::min(rows.bottom, r.y());
            rows.top = std::max(rows.top, r.y() + r.height());
        }
    }
    return rows;
}

struct LinePiece
{
    QString text;
    double inkLeft = 0.0;
    double inkRight = 0.0;
    double advance = 0.0;
    double inkBottom = 0.0;
    double inkTop = 0.0;
    int paragraph = 0;
    bool lastInParagraph = false;
    bool fromRanges = false;
};

} // namespace

void finishParagraph(ShapedParagraph& p)
{
    const qsizetype n = p.run.glyphs.size();
    p.pens.resize(n + 1);
    p.pens[0] = 0.0;
    for (qsizetype i = 0; i < n; ++i)
        p.pens[i + 1] = p.pens[i] + p.run.advances.value(i);
    p.oneGlyphPerChar = n == p.text.size();
}

ShapedParagraph shapeParagraph(const CadFontMetrics::Face& face, const QString& text, double tracking)
{
    ShapedParagraph p;
    p.text = text;
    p.run = CadFontMetrics::shape(face, text);
    CadFontMetrics::applyTracking(face, p.run, tracking);
    finishParagraph(p);
    return p;
}

namespace detail {

QList<Word> words(const QString& text)
{
    QList<Word> out;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        while (i < n && text.at(i) == QLatin1Char(' '))
            ++i;
        if (i >= n)
            break;
        const int start = i;
        while (i < n && text.at(i) != QLatin1Char(' '))
            ++i;
        out.append({start, i});
    }
    return out;
}

std::pair<double, double> sliceSpan(const ShapedParagraph& p, int first, int end)
{
    const CadFontMetrics::Run& run = p.run;
    end = std::min<int>(end, int(run.inkRects.size()));
    first = std::max(first, 0);
    if (first >= end)
        return {0.0, 0.0};
    int i = -1;
    int j = -1;
    for (int k = first; k < end; ++k) {
        if (hasInk(run.inkRects.at(k))) {
            if (i < 0)
                i = k;
            j = k;
        }
    }
    if (i < 0)
        return {0.0, 0.0};
    const QList<double>& pen = p.pens;
    const QRectF ri = run.inkRects.at(i);
    const QRectF rj = run.inkRects.at(j);
    const double e = run.trackingExtra;
    const double t = run.tracking;
    double left = pen.at(i) - pen.at(first) + ri.x();
    double right = pen.at(j) - pen.at(first) + rj.x() + rj.width() + e;
    if (t < 1 && e < 0) {
        // compressed outline run: tracking may pull the last ink left of the first
        const double left1 = left;
        left = std::min(left, pen.at(i) - pen.at(first) + ri.x() + ri.width() + e);
        right = std::max(right, left1);
    }
    if (t < 1 && e >= 0 && i < j && rj.width() <= 1e-5 && std::abs(rj.x()) <= 1e-9) {
        // compressed SHX run ending in a hairline at its pen: keep the untracked room for it
        right = std::max(right, pen.at(j) - pen.at(first) + (1.0 / t - 1.0) * run.advances.at(j - 1)
                                    + rj.x() + rj.width());
    }
    return {left, right};
}

bool lineFits(const ShapedParagraph& p, int first, int end, double maxWidth, double xScale,
              double yScale, double slant)
{
    const auto [left, right] = sliceSpan(p, first, end);
    const bool s = first >= 0 && first < p.text.size() && p.text.at(first).isSpace();
    double extent = 0.0;
    if (!(yScale > 0) || slant == 0) {
        extent = xScale * (right - (s ? 0.0 : std::max(left, 0.0)));
    } else {
        const InkRows rows = inkRows(p.run, first, end);
        const double top = rows.top * yScale;
        const double bottom = rows.bottom * yScale;
        const double l = xScale * left;
        const double r = xScale * right;
        if (slant > 0)
            extent = r - (s ? 0.0 : std::max(l, 0.0)) + 2.0 * (top - bottom) * slant;
        else
            extent = (r + bottom * slant) - (s ? 0.0 : std::max(l + top * slant, 0.0));
    }
    return extent < maxWidth;
}

QList<Range> wrapRanges(const ShapedParagraph& p, double maxWidth, double xScale, double yScale,
                        double slant)
{
    if (!(maxWidth > 0))
        return {{0, int(p.text.size())}};
    const QList<Word> ws = words(p.text);
    if (ws.isEmpty())
        return {{0, 0}};
    QList<Range> out;
    int lineStart = 0;
    int lastEnd = -1;
    for (const Word& w : ws) {
        if (lastEnd >= 0 && !lineFits(p, lineStart, w.end, maxWidth, xScale, yScale, slant)) {
            out.append({lineStart, lastEnd});
            lineStart = w.start;
        }
        lastEnd = w.end;
    }
    out.append({lineStart, lastEnd});
    return out;
}

double inkWidth(const CadFontMetrics::Face& face, const QString& text, double xScale, double tracking)
{
    if (text.isEmpty())
        return 0.0;
    const ShapedParagraph p = shapeParagraph(face, text, tracking);
    const auto [left, right] = sliceSpan(p, 0, int(p.run.glyphs.size()));
    return xScale * (right - (startsWithSpace(text) ? 0.0 : std::max(left, 0.0)));
}

QStringList wrapParagraph(const CadFontMetrics::Face& face, const QString& text, double maxWidth,
                          double xScale, double tracking)
{
    if (!(maxWidth > 0))
        return {text};
    const QList<Word> ws = words(text);
    if (ws.isEmpty())
        return {QString()};
    QStringList out;
    int lineStart = 0;
    int lastEnd = -1;
    for (const Word& w : ws) {
        if (lastEnd >= 0 && !(inkWidth(face, text.mid(lineStart, w.end - lineStart), xScale, tracking) < maxWidth)) {
            out.append(text.mid(lineStart, lastEnd - lineStart));
            lineStart = w.start;
        }
        lastEnd = w.end;
    }
    out.append(text.mid(lineStart, lastEnd - lineStart));
    return out;
}

} // namespace detail

Block layout(const CadFontMetrics::Face& face, const QList<ShapedParagraph>& paragraphs,
             const Params& params)
{
    Block block;
    if (!face.usable() || !(face.capHeight > 0) || !(params.height > 0))
        return block;
    const double h = params.height;
    const double yScale = h / face.capHeight;
    const double xScale = yScale * std::clamp(params.widthFactor, 0.01, 100.0);
    const double slant = std::tan(params.obliqueDegrees * M_PI / 180.0);

    QList<LinePiece> pieces;
    for (int k = 0; k < paragraphs.size(); ++k) {
        const ShapedParagraph& p = paragraphs.at(k);
        const qsizetype before = pieces.size();
        if (p.oneGlyphPerChar) {
            for (const detail::Range& r : detail::wrapRanges(p, params.wrapWidth, xScale, yScale, slant)) {
                LinePiece piece;
                piece.text = p.text.mid(r.start, r.end - r.start);
                std::tie(piece.inkLeft, piece.inkRight) = detail::sliceSpan(p, r.start, r.end);
                piece.advance = p.pens.at(r.end) - p.pens.at(r.start);
                const InkRows rows = inkRows(p.run, r.start, r.end);
                piece.inkBottom = rows.bottom;
                piece.inkTop = rows.top;
                piece.paragraph = k;
                piece.fromRanges = true;
                pieces.append(piece);
            }
        } else {
            for (const QString& text : detail::wrapParagraph(face, p.text, params.wrapWidth, xScale, params.tracking)) {
                const ShapedParagraph line = shapeParagraph(face, text, params.tracking);
                LinePiece piece;
                piece.text = text;
                std::tie(piece.inkLeft, piece.inkRight) = detail::sliceSpan(line, 0, int(line.run.glyphs.size()));
                piece.advance = line.run.width;
                const InkRows rows = inkRows(line.run, 0, int(line.run.glyphs.size()));
                piece.inkBottom = rows.bottom;
                piece.inkTop = rows.top;
                piece.paragraph = k;
                pieces.append(piece);
            }
        }
        if (pieces.size() > before)
            pieces.last().lastInParagraph = true;
    }

    const double f = std::max(params.lineSpacingFactor, 0.0);
    block.lineSpacing = h * 1.6666666666666667 * f;

    QList<double> baselines;
    baselines.reserve(pieces.size());
    double below = 0.0;
    if (params.lineSpacingStyle == 1) {
        auto ascentOf = [&](const LinePiece& p) {
            if (p.inkRight <= p.inkLeft)
                return h;
            return std::max({h, p.inkTop * yScale, params.minAscent ? 1.2 * h : 0.0});
        };
        for (int k = 0; k < pieces.size(); ++k) {
            const double asc = ascentOf(pieces.at(k));
            if (k == 0)
                baselines.append(asc);
            else
                baselines.append(baselines.last() + asc + (f - 1.0) * ascentOf(pieces.at(k - 1))
                                 + (2.0 / 3.0) * f * h);
        }
        if (!pieces.isEmpty() && pieces.last().inkRight > pieces.last().inkLeft) {
            below = std::max(-pieces.last().inkBottom * yScale, 0.0);
            if (params.minDescent && below < 0.2 * h)
                below = 0.2 * h;
        }
    } else {
        for (int k = 0; k < pieces.size(); ++k)
            baselines.append(h + k * block.lineSpacing);
        below = params.lineSpacingStyle == 2 ? h / 3.0 : 0.0;
    }
    block.height = (baselines.isEmpty() ? h : baselines.last()) + below;

    const int a = params.attachment;
    const int m = std::clamp(a, 1, 9);
    const double y0 = a < 4 ? 0.0 : (m <= 6 ? block.height / 2.0 : block.height);

    QList<double> leftEdges;
    double widest = 0.0;
    for (int k = 0; k < pieces.size(); ++k) {
        const LinePiece& p = pieces.at(k);
        Line line;
        line.text = p.text;
        line.y = y0 - baselines.at(k);
        line.inkLeft = xScale * p.inkLeft;
        line.inkRight = xScale * p.inkRight;
        line.advance = xScale * p.advance;
        line.hasInk = p.inkRight > p.inkLeft;
        const double left = xScale * (startsWithSpace(p.text) ? 0.0 : std::max(p.inkLeft, 0.0));
        const double measured = params.advanceWidths ? line.advance : line.inkRight - left;
        widest = std::max(widest, measured);
        leftEdges.append(left);
        block.lines.append(line);
    }
    block.width = params.wrapWidth > 0 ? params.wrapWidth : widest;

    const int column = (m - 1) % 3;
    const double t = -block.width * column / 2.0;
    const double w = block.width;
    for (int k = 0; k < block.lines.size(); ++k) {
        Line& line = block.lines[k];
        const LinePiece& p = pieces.at(k);
        const double left = leftEdges.at(k);
        int v = 0;
        if (!params.paragraphAlignments.isEmpty()) {
            const int idx = std::min<int>(std::max(p.paragraph, 0), int(params.paragraphAlignments.size()) - 1);
            v = params.paragraphAlignments.at(idx);
            if (v < 1 || v > 5)
                v = 0;
        }
        const int column2 = (v >= 1 && v <= 3) ? v - 1 : column;
        const bool inkBased = !params.advanceWidths && line.hasInk;
        const double free = inkBased ? w - (line.inkRight - left) : w - line.advance;
        if (w > 0 && free > 1e-12 && line.hasInk) {
            if (v == 5 && p.fromRanges && line.text.size() >= 2) {
                line.glyphExtra = free / double(line.text.size() - 1);
            } else if (v == 4 && !p.lastInParagraph) {
                const qsizetype firstInk = [&] {
                    qsizetype i = 0;
                    while (i < line.text.size() && line.text.at(i) == QLatin1Char(' '))
                        ++i;
                    return i;
                }();
                qsizetype lastInk = line.text.size() - 1;
                while (lastInk >= 0 && line.text.at(lastInk) == QLatin1Char(' '))
                    --lastInk;
                int spaces = 0;
                for (qsizetype i = firstInk; i < lastInk; ++i)
                    spaces += line.text.at(i) == QLatin1Char(' ') ? 1 : 0;
                if (spaces > 0)
                    line.spaceExtra = free / spaces;
            }
        }
        double x = 0.0;
        if (line.glyphExtra > 0 || line.spaceExtra > 0) {
            line.inkRight += free;
            x = inkBased ? t - left : t;
        } else if (inkBased) {
            x = column2 == 0 ? t - left
                : column2 == 1 ? t + w / 2.0 - (left + line.inkRight) / 2.0
                               : t + w - line.inkRight;
        } else {
            x = column2 == 0 ? t : column2 == 1 ? t + (w - line.advance) / 2.0 : t + w - line.advance;
        }
        line.x = x;
        line.inkLeft += x;
        line.inkRight += x;
    }
    return block;
}

} // namespace Corva::CadTextLayout
