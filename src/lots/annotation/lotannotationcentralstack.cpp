// The central label stack of a lot: text blocks (owner, name, area, perimeter ...) of one or
// more lines, stacked along the up direction (-sin r, cos r) of the label rotation r and
// centred on the lot's central anchor.
//
// With spacing 1 the blocks tile the interval -total/2 .. total/2, first block on top; near a
// vertical text (85..95 or 265..275 degrees) block centres are spread by the request's
// vertical spacing factor instead. The matcher re-derives the layout from its request and
// compares within the integrity tolerance (relative 2^-46, floor 1), which absorbs nothing but
// last-bit differences of a re-derivation.

#include "lots/annotation/lotannotationlayoutengine.h"

#include "lots/annotation/annotationnumerics.h"

#include <algorithm>
#include <cmath>

namespace Corva {

using AnnotationLayoutDetail::finite;
using AnnotationLayoutDetail::finitePoint;
using AnnotationLayoutDetail::kPi;

namespace {

constexpr int kMaxBlocks = 256;
constexpr qsizetype kMaxBlockText = 65536;
constexpr qsizetype kMaxStackText = 262144;
constexpr qsizetype kMaxLines = 4096;

double reducedRotation(double r)
{
    const double reduced = std::fmod(r, 360.0);
    return std::fabs(reduced) <= 1e-9 ? 0.0 : reduced;
}

double spacingFor(double r, double verticalSpacingFactor)
{
    const double a = std::fmod(std::fabs(r), 360.0);
    return (a >= 85.0 && a <= 95.0) || (a >= 265.0 && a <= 275.0) ? verticalSpacingFactor : 1.0;
}

bool requestUsable(const QPointF& anchor, const CentralLabelStackLayoutRequest& r)
{
    if (!finitePoint(anchor) || r.blocks.isEmpty() || r.blocks.size() > kMaxBlocks ||
        !finite(r.rotationDegrees) || !finite(r.lineHeight) || !(r.lineHeight > 1e-9) ||
        !finite(r.verticalSpacingFactor) || !(r.verticalSpacingFactor > 1e-9))
        return false;
    if (r.hasOffset) {
        const auto mode = static_cast<std::int32_t>(r.offsetMode);
        if (!finite(r.offsetDistance) || r.offsetDistance < 0.0 || !finite(r.offsetExtra) ||
            r.offsetExtra < 0.0 || (mode != 1 && mode != 2))
            return false;
    }
    return true;
}

// Steps 3 to 5 of the layout: block heights and line counts, offsets, extents and centre.
struct StackFrame
{
    QList<double> heights;
    QList<int> lineCounts;
    QList<double> offsets;
    double total = 0.0;
    double low = 0.0;
    double high = 0.0;
    double extent = 0.0;
    QPointF up;
    QPointF center;
};

std::optional<StackFrame> stackFrame(const QPointF& anchor, const CentralLabelStackLayoutRequest& r,
                                     double rotation, double spacing)
{
    StackFrame f;
    qsizetype textTotal = 0;
    qsizetype linesTotal = 0;
    for (const CentralLabelBlockLayoutRequest& block : r.blocks) {
        if (!finite(block.scale) || !(block.scale > 1e-9) || block.text.size() > kMaxBlockText)
            return std::nullopt;
        textTotal += block.text.size();
        if (textTotal > kMaxStackText)
            return std::nullopt;
        const qsizetype feeds = block.text.count(QLatin1Char('\n'));
        if (feeds > kMaxLines - 1)
            return std::nullopt;
        linesTotal += feeds + 1;
        if (linesTotal > kMaxLines)
            return std::nullopt;
        const double h = r.lineHeight * block.scale * double(feeds + 1);
        if (!finite(h) || !(h > 1e-9))
            return std::nullopt;
        f.total += h;
        if (!finite(f.total))
            return std::nullopt;
        f.heights.append(h);
        f.lineCounts.append(int(feeds + 1));
    }
    double o = f.total / 2.0 - f.heights.at(0) / 2.0;
    f.low = o - f.heights.at(0) / 2.0;
    f.high = o + f.heights.at(0) / 2.0;
    f.offsets.append(o);
    for (qsizetype i = 1; i < f.heights.size(); ++i) {
        o = o - (f.heights.at(i - 1) + f.heights.at(i)) / 2.0 * spacing;
        f.offsets.append(o);
        f.low = std::min(f.low, o - f.heights.at(i) / 2.0);
        f.high = std::max(f.high, o + f.heights.at(i) / 2.0);
    }
    f.extent = f.high - f.low;
    if (!finite(f.low) || !finite(f.high) || !finite(f.extent) || !(f.extent > 1e-9))
        return std::nullopt;
    const double radians = rotation * kPi / 180.0;
    f.up = QPointF(-std::sin(radians), std::cos(radians));
    f.center = anchor;
    if (r.hasOffset) {
        const double shift = std::max(r.offsetDistance, 0.0) + 0.3 * std::max(r.offsetExtra, 0.0) +
                             (r.offsetMode == CentralStackOffsetMode::HalfTotalHeight ? f.total / 2.0
                                                                                      : -f.low);
        if (!finite(shift))
            return std::nullopt;
        f.center = anchor + shift * f.up;
    }
    if (!finitePoint(f.center))
        return std::nullopt;
    return f;
}

double lineOffset(double lineHeight, double scale, int lines, int k)
{
    // N0 = h s (lines - 1) / 2, N(k+1) = Nk - h s: stepped, as the layout steps it.
    double n = lineHeight * scale * double(lines - 1) / 2.0;
    for (int j = 0; j < k; ++j)
        n = n - lineHeight * scale;
    return n;
}

} // namespace

CentralLabelStackPlacement LotAnnotationLayoutEngine::resolveCentralStack(
    const CentralLabelStackLayoutRequest& r)
{
    const CentralLabelStackPlacement invalid;
    if (!requestUsable(r.anchor, r))
        return invalid;
    const double rotation = reducedRotation(r.rotationDegrees);
    const double spacing = spacingFor(rotation, r.verticalSpacingFactor);
    const auto frame = stackFrame(r.anchor, r, rotation, spacing);
    if (!frame)
        return invalid;

    CentralLabelStackPlacement p;
    p.blocks.reserve(r.blocks.size());
    for (qsizetype j = 0; j < r.blocks.size(); ++j) {
        const CentralLabelBlockLayoutRequest& block = r.blocks.at(j);
        CentralLabelBlockPlacement b;
        b.key = block.key;
        b.text = block.text;
        b.blockIndex = std::int32_t(j);
        b.center = frame->center + frame->offsets.at(j) * frame->up;
        b.height = frame->heights.at(j);
        b.scale = block.scale;
        const QStringList lines = block.text.split(QLatin1Char('\n'));
        const int count = frame->lineCounts.at(j);
        if (lines.size() != count || !finitePoint(b.center))
            return invalid;
        double n = r.lineHeight * block.scale * double(count - 1) / 2.0;
        b.lines.reserve(count);
        for (int k = 0; k < count; ++k) {
            CentralLabelLinePlacement line;
            line.key = block.key;
            line.blockIndex = std::int32_t(j);
            line.lineIndex = k;
            line.text = lines.at(k);
            line.position = b.center + n * frame->up;
            line.scale = block.scale;
            line.rotationDegrees = rotation;
            if (!finitePoint(line.position))
                return invalid;
            b.lines.append(line);
            n = n - r.lineHeight * block.scale;
        }
        p.blocks.append(b);
    }
    p.valid = true;
    p.anchor = r.anchor;
    p.center = frame->center;
    p.rotationDegrees = rotation;
    p.totalHeight = frame->total;
    p.spacingFactor = spacing;
    p.lowExtent = frame->low;
    p.highExtent = frame->high;
    p.extent = frame->extent;
    return p;
}

namespace AnnotationLayoutDetail {

bool integrityNear(double a, double b)
{
    if (!finite(a) || !finite(b))
        return false;
    const double scale = std::max({std::fabs(a), 1.0, std::fabs(b)});
    return std::fabs(a - b) <= scale * 1.4210854715202004e-14;
}

bool integrityPointNear(const QPointF& a, const QPointF& b)
{
    return integrityNear(a.x(), b.x()) && integrityNear(a.y(), b.y());
}

bool centralPlacementMatchesRequest(const QPointF& anchor,
                                    const CentralLabelStackLayoutRequest& r,
                                    const CentralLabelStackPlacement& p)
{
    if (!p.valid || !requestUsable(anchor, r))
        return false;
    if (!(p.anchor == anchor) || !finitePoint(p.center))
        return false;
    if (!finite(p.rotationDegrees) ||
        !integrityNear(p.rotationDegrees, reducedRotation(r.rotationDegrees)))
        return false;
    if (p.blocks.size() != r.blocks.size())
        return false;
    const double spacing = spacingFor(p.rotationDegrees, r.verticalSpacingFactor);
    const auto f = stackFrame(anchor, r, p.rotationDegrees, spacing);
    if (!f || !integrityNear(f->total, p.totalHeight) || !integrityNear(spacing, p.spacingFactor) ||
        !integrityNear(f->low, p.lowExtent) || !integrityNear(f->high, p.highExtent) ||
        !integrityNear(f->extent, p.extent) || !integrityPointNear(f->center, p.center))
        return false;
    for (qsizetype j = 0; j < r.blocks.size(); ++j) {
        const CentralLabelBlockLayoutRequest& want = r.blocks.at(j);
        const CentralLabelBlockPlacement& got = p.blocks.at(j);
        const QStringList lines = want.text.split(QLatin1Char('\n'));
        const QPointF center = f->center + f->offsets.at(j) * f->up;
        if (got.blockIndex != j || got.key != want.key || got.text != want.text ||
            got.scale != want.scale || !integrityNear(got.height, f->heights.at(j)) ||
            !integrityPointNear(got.center, center) || got.lines.size() != lines.size() ||
            got.lines.size() != f->lineCounts.at(j))
            return false;
        for (qsizetype k = 0; k < got.lines.size(); ++k) {
            const CentralLabelLinePlacement& line = got.lines.at(k);
            const QPointF expected =
                center + lineOffset(r.lineHeight, want.scale, int(lines.size()), int(k)) * f->up;
            if (line.key != want.key || line.blockIndex != j || line.lineIndex != k ||
                line.text != lines.at(k) || line.scale != got.scale ||
                !integrityNear(line.rotationDegrees, p.rotationDegrees) ||
                !integrityPointNear(line.position, expected))
                return false;
        }
    }
    return true;
}

} // namespace AnnotationLayoutDetail

} // namespace Corva
