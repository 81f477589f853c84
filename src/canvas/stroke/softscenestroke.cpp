#include "canvas/stroke/softscenestroke.h"

#include "cad/text/lotlabeltextmetrics.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace Corva::SoftSceneStroke {

using CapsuleStrokeRaster::EdgeProfile;
using CapsuleStrokeRaster::Target;

namespace {

// Subpaths of the path being stroked: where each starts in the input list and in the path.
struct SubpathStart
{
    int input = 0;
    int element = 0;
};

std::vector<SubpathStart>& threadSubpaths()
{
    thread_local std::vector<SubpathStart> starts;
    return starts;
}

bool nearWhole(double v)
{
    return std::abs(v - std::round(v)) <= 1e-6;
}

// Draws the subpaths from `firstElement` on with QPainter (after the rasteriser gave up midway).
void drawRemainder(QPainter& painter, const QPainterPath& path, int firstElement)
{
    QPainterPath rest;
    const int n = path.elementCount();
    for (int i = firstElement; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            rest.moveTo(e.x, e.y);
        } else if (e.isLineTo()) {
            rest.lineTo(e.x, e.y);
        } else if (e.isCurveTo() && i + 2 < n) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            rest.cubicTo(QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y));
            i += 2;
        }
    }
    painter.drawPath(rest);
}

// Reserves everything the strokes of the input's subpaths need, before any is drawn.
bool reserveSubpaths(detail::Context& ctx, const std::vector<SubpathStart>& starts)
{
    Target& t = *ctx.target;
    const int total = static_cast<int>(t.input.size());
    CapsuleStrokeRaster::Needs most;
    int longest = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        const int begin = starts[i].input;
        const int end = i + 1 < starts.size() ? starts[i + 1].input : total;
        const CapsuleStrokeRaster::Needs n = CapsuleStrokeRaster::strokeNeeds(
            t, t.input.data() + begin, end - begin, ctx.width, EdgeProfile::Feathered);
        most.cells = std::max(most.cells, n.cells);
        most.touched = std::max(most.touched, n.touched);
        longest = std::max(longest, end - begin);
    }
    if (!t.reserveCells(most.cells) || !t.reserveSpread(most.cells))
        return false;
    try {
        t.touched.reserve(most.touched);
        t.points.reserve(static_cast<size_t>(longest) + 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool strokeRange(detail::Context& ctx, const QPointF* points, int count)
{
    if (count <= 0)
        return true;
    strokeCount().fetch_add(1, std::memory_order_relaxed);
    Target& t = *ctx.target;
    bool ok = true;
    if (ctx.clips.isEmpty()) {
        t.resetBand();
        ok = CapsuleStrokeRaster::strokePolyline(t, points, count, false, ctx.width, ctx.colour,
                                                 EdgeProfile::Feathered);
    } else {
        for (const QRect& clip : ctx.clips) {
            t.band.x0 = std::clamp(clip.left(), 0, t.width);
            t.band.y0 = std::clamp(clip.top(), 0, t.height);
            t.band.x1 = std::clamp(clip.right() + 1, 0, t.width);
            t.band.y1 = std::clamp(clip.bottom() + 1, 0, t.height);
            if (!CapsuleStrokeRaster::strokePolyline(t, points, count, false, ctx.width, ctx.colour,
                                                     EdgeProfile::Feathered)) {
                ok = false;
                break;
            }
        }
    }
    t.resetBand();
    return ok;
}

// Strokes the subpaths collected in the input list. Before anything is drawn a failure is a
// refusal (false); after the first subpath, the rest go to QPainter so the path stays whole.
bool strokeSubpaths(QPainter& painter, const QPainterPath& path, detail::Context& ctx,
                    const std::vector<SubpathStart>& starts)
{
    Target& t = *ctx.target;
    if (!reserveSubpaths(ctx, starts))
        return false;
    const int total = static_cast<int>(t.input.size());
    bool drawnAny = false;
    for (size_t i = 0; i < starts.size(); ++i) {
        const int begin = starts[i].input;
        const int end = i + 1 < starts.size() ? starts[i + 1].input : total;
        if (end - begin < 2)
            continue;  // a lone move-to draws nothing, as with QPainter
        if (!strokeRange(ctx, t.input.data() + begin, end - begin)) {
            if (!drawnAny)
                return false;
            drawRemainder(painter, path, starts[i].element);
            return true;
        }
        drawnAny = true;
    }
    return true;
}

} // namespace

std::atomic<int>& frameDepth()
{
    static std::atomic<int> depth{0};
    return depth;
}

int& threadSuppressDepth()
{
    thread_local int depth = 0;
    return depth;
}

std::atomic<std::uint64_t>& strokeCount()
{
    static std::atomic<std::uint64_t> count{0};
    return count;
}

FrameScope::FrameScope(bool active)
    : m_active(active)
{
    if (m_active)
        frameDepth().fetch_add(1);
}

FrameScope::~FrameScope()
{
    if (m_active)
        frameDepth().fetch_sub(1);
}

SuppressScope::SuppressScope(bool active)
    : m_active(active)
{
    if (m_active)
        ++threadSuppressDepth();
}

SuppressScope::~SuppressScope()
{
    if (m_active)
        --threadSuppressDepth();
}

namespace detail {

Target& threadTarget()
{
    thread_local Target target;
    return target;
}

bool prepare(QPainter& painter, Context& ctx)
{
    if (frameDepth().load(std::memory_order_relaxed) < 1 || threadSuppressDepth() != 0)
        return false;
    const QPen& pen = painter.pen();
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern)
        return false;
    if (painter.brush().style() != Qt::NoBrush || !painter.testRenderHint(QPainter::Antialiasing)
        || painter.opacity() < 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32)
        return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale)
        return false;
    const double w = pen.widthF() * (pen.isCosmetic() ? 1.0 : std::sqrt(std::abs(transform.m11() * transform.m22())));
    if (!(w > 1.001 && w <= 2.25))
        return false;

    ctx.clips.clear();
    if (painter.hasClipping()) {
        const RasterClipHint& hint = rasterClipHint();
        if (hint.device != device || hint.rects.isEmpty())
            return false;
        const QRectF clipBounds = transform.mapRect(painter.clipBoundingRect());
        for (const QRectF& rect : hint.rects) {
            const QRectF r = rect.intersected(clipBounds);
            if (r.isEmpty())
                continue;
            if (!nearWhole(r.left()) || !nearWhole(r.top()) || !nearWhole(r.right()) || !nearWhole(r.bottom()))
                return false;
            const int x0 = static_cast<int>(std::round(r.left()));
            const int y0 = static_cast<int>(std::round(r.top()));
            const int x1 = static_cast<int>(std::round(r.right()));
            const int y1 = static_cast<int>(std::round(r.bottom()));
            ctx.clips.append(QRect(x0, y0, x1 - x0, y1 - y0));
        }
        if (ctx.clips.isEmpty())
            return false;
    }

    Target& t = threadTarget();
    // constBits: reading the address must not detach the image being painted.
    auto* pixels = reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image->constBits()));
    const std::int64_t stride = image->bytesPerLine() / 4;
    if (t.pixels != pixels || t.width != image->width() || t.height != image->height() || t.stride != stride)
        t.bind(pixels, image->width(), image->height(), stride);
    if (!t.bound())
        return false;
    ctx.target = &t;
    ctx.transform = transform;
    ctx.width = w;
    ctx.colour = qPremultiply(pen.color().rgba());
    return true;
}

bool strokeInput(Context& ctx)
{
    Target& t = *ctx.target;
    if (t.input.empty())
        return true;
    std::vector<SubpathStart>& starts = threadSubpaths();
    starts.assign(1, SubpathStart{});
    if (!reserveSubpaths(ctx, starts))
        return false;
    return strokeRange(ctx, t.input.data(), static_cast<int>(t.input.size()));
}

} // namespace detail

bool tryStrokePath(QPainter& painter, const QPainterPath& path)
{
    const int n = path.elementCount();
    if (n == 0)
        return false;
    detail::Context ctx;
    if (!detail::prepare(painter, ctx))
        return false;
    Target& t = *ctx.target;
    std::vector<SubpathStart>& starts = threadSubpaths();
    try {
        t.input.clear();
        starts.clear();
        bool curves = false;
        for (int i = 0; i < n && !curves; ++i)
            curves = path.elementAt(i).isCurveTo();
        if (curves) {
            // Flattened four times finer than a device pixel, then brought back to pixels.
            const QTransform fine = ctx.transform * QTransform::fromScale(4.0, 4.0);
            const QList<QPolygonF> polygons = path.toSubpathPolygons(fine);
            // Subpath k of the polygons is the k-th move-to of the path (Qt leaves out lone
            // move-tos, which QPainter would not draw either).
            QVarLengthArray<int, 16> moves;
            for (int i = 0; i < n; ++i)
                if (path.elementAt(i).isMoveTo())
                    moves.append(i);
            int k = 0;
            for (const QPolygonF& polygon : polygons) {
                const int element = k < moves.size() ? moves[k] : n;
                ++k;
                starts.push_back({static_cast<int>(t.input.size()), element});
                for (const QPointF& p : polygon)
                    t.input.push_back(p * 0.25);
            }
        } else {
            const double m11 = ctx.transform.m11(), m22 = ctx.transform.m22();
            const double dx = ctx.transform.dx(), dy = ctx.transform.dy();
            t.input.reserve(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const QPainterPath::Element e = path.elementAt(i);
                if (e.isMoveTo() || starts.empty())
                    starts.push_back({static_cast<int>(t.input.size()), i});
                t.input.push_back(QPointF(e.x * m11 + dx, e.y * m22 + dy));
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return strokeSubpaths(painter, path, ctx, starts);
}

bool tryStrokePolyline(QPainter& painter, const QPointF* points, int count, bool closed)
{
    if (!points || count <= 0)
        return false;
    detail::Context ctx;
    if (!detail::prepare(painter, ctx))
        return false;
    Target& t = *ctx.target;
    const double m11 = ctx.transform.m11(), m22 = ctx.transform.m22();
    const double dx = ctx.transform.dx(), dy = ctx.transform.dy();
    try {
        t.input.clear();
        t.input.reserve(static_cast<size_t>(count) + 1);
        for (int i = 0; i < count; ++i)
            t.input.push_back(QPointF(points[i].x() * m11 + dx, points[i].y() * m22 + dy));
        if (closed && count >= 2)
            t.input.push_back(t.input.front());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return detail::strokeInput(ctx);
}

void drawPath(QPainter& painter, const QPainterPath& path)
{
    if (!tryStrokePath(painter, path))
        painter.drawPath(path);
}

void releaseThreadScratch()
{
    detail::threadTarget().releaseScratch();
    std::vector<SubpathStart>().swap(threadSubpaths());
}

} // namespace Corva::SoftSceneStroke
