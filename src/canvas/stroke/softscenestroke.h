#pragma once

// Thin, solid, anti-aliased strokes of the scene image stroked on the CPU by the capsule
// rasteriser instead of QPainter. Only while the scene cache paints its image (the frame
// counter is at least 1) and only when the painter's state is one the rasteriser reproduces
// exactly: a solid pen 1.001 < w ≤ 2.25 device pixels wide, no brush, anti-aliasing on, full
// opacity, source-over, a QImage (ARGB32 premultiplied or RGB32) under a scale-and-translate
// transform, and a clip made of whole device pixels that the thread's raster clip hint names.
//
// Contract of every entry point: either the whole path is stroked (true), or nothing is drawn
// and the caller strokes it with QPainter (false). Buffers are reserved for the whole path
// before anything is drawn, so running out of memory is reported as a refusal, never as a
// stroke that silently went missing.

#include "canvas/stroke/capsulestrokeraster.h"

#include <QPointF>
#include <QRect>
#include <QTransform>
#include <QVarLengthArray>

#include <atomic>
#include <cstdint>

class QPainter;
class QPainterPath;

namespace Corva::SoftSceneStroke {

// Process-wide: raised by the scene cache while it paints a scene image.
std::atomic<int>& frameDepth();
// Per thread: while not 0, soft stroking is off on this thread.
int& threadSuppressDepth();
// Process-wide statistic: polylines handed to the rasteriser.
std::atomic<std::uint64_t>& strokeCount();

bool tryStrokePath(QPainter& painter, const QPainterPath& path);
bool tryStrokePolyline(QPainter& painter, const QPointF* points, int count, bool closed);
// Soft stroke when possible, else QPainter::drawPath.
void drawPath(QPainter& painter, const QPainterPath& path);
// Frees this thread's cell and spread buffers and list storage; the image binding stays.
void releaseThreadScratch();

// Balanced raisers of the two counters.
class FrameScope
{
public:
    explicit FrameScope(bool active = true);
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    bool m_active;
};

class SuppressScope
{
public:
    explicit SuppressScope(bool active = true);
    ~SuppressScope();
    SuppressScope(const SuppressScope&) = delete;
    SuppressScope& operator=(const SuppressScope&) = delete;

private:
    bool m_active;
};

namespace detail {

struct Context
{
    CapsuleStrokeRaster::Target* target = nullptr;
    QTransform transform;
    double width = 0.0;
    std::uint32_t colour = 0;
    QVarLengthArray<QRect, 4> clips;
};

CapsuleStrokeRaster::Target& threadTarget();
bool prepare(QPainter& painter, Context& context);
// Strokes the points in the target's input list; false when a buffer could not be allocated
// (nothing of the polyline was then drawn, in any clip rectangle, when reserve succeeded).
bool strokeInput(Context& context);

} // namespace detail

} // namespace Corva::SoftSceneStroke
