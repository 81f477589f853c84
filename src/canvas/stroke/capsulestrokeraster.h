#pragma once

// Strokes thin polylines (about one to two and a half pixels wide) straight into a 32-bit
// premultiplied image with analytic anti-aliasing. Every segment is a capsule: a rectangle of
// the stroke width with round caps. Per pixel the covered area is exact for the straight sides
// (the area of the unit pixel square on the inner side of an edge) and approximated for the
// caps (a straight edge tangent to the cap circle, with the cap radius shrunk a little to
// compensate). The contributions of all segments of one polyline are merged per pixel in a
// cell grid before anything is written, so every touched pixel is blended exactly once: the
// joints of a polyline show no darker beads where anti-aliased segments overlap.
//
// Units: device pixels, pixel (c, r) covers [c, c + 1) × [r, r + 1), its centre is
// (c + 0.5, r + 0.5). Colours are premultiplied ARGB words (qPremultiply of a QRgb).
//
// Two edge profiles: Crisp blends the coverage as computed; Feathered first spreads it over a
// 3 × 3 kernel for a slightly softer line (the scene image uses it).
//
// Memory: a target owns a cell grid that spans the bounding box of the polyline being stroked,
// a spread buffer of the same size (Feathered) and three lists. Buffers only grow; allocation
// failures are reported, never thrown, and leave the target consistent with nothing drawn.

#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corva::CapsuleStrokeRaster {

enum class EdgeProfile { Crisp = 0, Feathered = 1 };

struct Band
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;  // exclusive
    int y1 = 0;  // exclusive
    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
};

namespace detail {
// 4 bytes: coverage 0..255; state 0 untouched, 1 one-sided edge with a stored direction,
// 255 solid (no further directional merging); the unit edge direction × 127.
struct Cell
{
    std::uint8_t coverage = 0;
    std::uint8_t state = 0;
    std::int8_t dirX = 0;
    std::int8_t dirY = 0;
};
static_assert(sizeof(Cell) == 4);
} // namespace detail

// One per thread or per composition job: bound to one image by its owner and reused for many
// strokes. Not copyable; one thread at a time.
class Target
{
public:
    Target() = default;
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Binds the target to image memory (stride in pixels) and resets the band to the image.
    void bind(std::uint32_t* pixels, int width, int height, std::int64_t stride);
    void resetBand() { band = {0, 0, width, height}; }
    bool bound() const { return pixels && width > 0 && height > 0 && stride >= width; }

    // Grow the buffer to at least n zero-filled entries (never shrink). False when the
    // allocation fails; the capacity is then 0.
    bool reserveCells(std::size_t n);
    bool reserveSpread(std::size_t n);
    // Frees the cell and spread buffers and the lists' storage; the image binding stays.
    void releaseScratch();

    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::int64_t stride = 0;
    detail::Cell* cells = nullptr;
    std::size_t cellCapacity = 0;
    std::vector<std::uint32_t> touched;
    std::vector<QPointF> points;
    std::vector<QPointF> input;
    std::uint32_t* spread = nullptr;
    std::size_t spreadCapacity = 0;
    Band band;
};

// Strokes one open (or closed) polyline of the given width (pixels) in a premultiplied colour
// into the target's image, writing only pixels inside its band. Non-finite points are dropped;
// a single point draws a round dot. True when the polyline was drawn (or there was nothing to
// draw); false only when a buffer could not be allocated, in which case nothing was drawn.
bool strokePolyline(Target& target, const QPointF* points, int count, bool closed, double width,
                    std::uint32_t premultipliedColor, EdgeProfile profile);

// The buffer sizes one stroke of these points at this width needs at most, whatever the
// band: cells (and spread entries) of the grid and entries of the touched list. Lets a caller
// reserve everything before it draws anything, so that a later stroke cannot fail.
struct Needs
{
    std::size_t cells = 0;
    std::size_t touched = 0;
};
Needs strokeNeeds(const Target& target, const QPointF* points, int count, double width,
                  EdgeProfile profile);

// Makes the next n buffer reservations (on any thread) fail, as if memory were exhausted.
// Tests only.
void setForcedAllocationFailuresForTests(int n);

} // namespace Corva::CapsuleStrokeRaster
