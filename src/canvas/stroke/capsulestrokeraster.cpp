#include "canvas/stroke/capsulestrokeraster.h"

// Notation: p0, p1 the segment's ends, d = p1 − p0, n = (−dy, dx) / |d| its unit normal; r the
// half width, c the cap radius, R = r + √2/2 the farthest a pixel centre can be from the centre
// line and still be touched. cov(D, n) is the exact area of the unit pixel square on the inner
// side of a straight edge with unit normal n, D the signed distance of the pixel centre outside
// the edge; with p = |nx|, q = |ny|, hi = max, lo = min, half = (p + q) / 2 the area is
// piecewise: 0 / a triangle u² / (2 lo hi) / a trapezoid (u − lo/2) / hi / 1 − triangle, u =
// half − D (a pure step u / hi for an axis-aligned edge).

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace Corva::CapsuleStrokeRaster {

namespace {

constexpr double kHalfDiagonal = 0.70710678118654752440;
// No grid beyond this many cells (1 GiB of cells): an image never needs more.
constexpr std::size_t kMaxCells = std::size_t(1) << 28;

std::atomic<int>& forcedAllocationFailures()
{
    static std::atomic<int> n{0};
    return n;
}

bool consumeForcedFailure()
{
    std::atomic<int>& n = forcedAllocationFailures();
    int current = n.load();
    while (current > 0) {
        if (n.compare_exchange_weak(current, current - 1))
            return true;
    }
    return false;
}

template <class T>
bool growZeroed(T*& buffer, std::size_t& capacity, std::size_t n)
{
    if (n <= capacity && buffer)
        return true;
    std::free(buffer);
    buffer = nullptr;
    capacity = 0;
    if (n > kMaxCells || consumeForcedFailure())
        return false;
    buffer = static_cast<T*>(std::calloc(std::max<std::size_t>(n, 1), sizeof(T)));
    if (!buffer)
        return false;
    capacity = n;
    return true;
}

struct Segment
{
    QPointF p0;
    QPointF p1;
    QPointF d;
    double invLen2 = 0.0;
    QPointF n{1.0, 0.0};
    double hi = 1.0;
    double lo = 0.0;
    double half = 0.5;
    double invHi = 1.0;
    double inv2LoHi = 0.0;
    bool axisAligned = true;

    Segment(const QPointF& a, const QPointF& b)
        : p0(a)
        , p1(b)
        , d(b - a)
    {
        const double len2 = d.x() * d.x() + d.y() * d.y();
        if (len2 > 0.0) {
            invLen2 = 1.0 / len2;
            const double len = std::sqrt(len2);
            n = QPointF(-d.y() / len, d.x() / len);
        }
        const double p = std::abs(n.x()), q = std::abs(n.y());
        hi = std::max(p, q);
        lo = std::min(p, q);
        half = (p + q) / 2.0;
        invHi = 1.0 / hi;
        axisAligned = lo < 1e-9;
        inv2LoHi = axisAligned ? 0.0 : 1.0 / (2.0 * lo * hi);
    }
};

struct Contribution
{
    double gx = 0.0;
    double gy = 0.0;
    double coverage = 0.0;
    bool twoSided = false;
};

double coverageOf(double D, double hi, double lo, double half, double invHi, double inv2LoHi)
{
    if (D >= half)
        return 0.0;
    if (D <= -half)
        return 1.0;
    const double u = half - D;
    if (lo < 1e-9)
        return u * invHi;
    if (u <= lo)
        return u * u * inv2LoHi;
    if (u <= hi)
        return (u - lo / 2.0) * invHi;
    const double w = lo + hi - u;
    return 1.0 - w * w * inv2LoHi;
}

double coverageAlong(double D, double gx, double gy)
{
    const double p = std::abs(gx), q = std::abs(gy);
    const double hi = std::max(p, q), lo = std::min(p, q);
    if (hi <= 0.0)
        return 0.0;
    return coverageOf(D, hi, lo, (p + q) / 2.0, 1.0 / hi, lo < 1e-9 ? 0.0 : 1.0 / (2.0 * lo * hi));
}

bool capsuleContribution(const Segment& s, double r, double c, int col, int row, Contribution& out)
{
    const QPointF m(col + 0.5, row + 0.5);
    const QPointF e0 = m - s.p0;
    const double t = (e0.x() * s.d.x() + e0.y() * s.d.y()) * s.invLen2;
    double coverage = 0.0;
    bool twoSided = false;
    double gx = 0.0, gy = 0.0;
    if (t > 0.0 && t < 1.0) {
        double v = e0.x() * s.n.x() + e0.y() * s.n.y();
        gx = s.n.x();
        gy = s.n.y();
        if (v < 0.0) {
            v = -v;
            gx = -gx;
            gy = -gy;
        }
        const double D = v - r;
        if (D >= kHalfDiagonal)
            return false;
        coverage = coverageOf(D, s.hi, s.lo, s.half, s.invHi, s.inv2LoHi);
        if (r + v < kHalfDiagonal) {
            coverage += coverageOf(-v - r, s.hi, s.lo, s.half, s.invHi, s.inv2LoHi) - 1.0;
            twoSided = true;
        }
    } else {
        const QPointF e = m - (t <= 0.0 ? s.p0 : s.p1);
        const double dist2 = e.x() * e.x() + e.y() * e.y();
        const double reach = c + kHalfDiagonal;
        if (dist2 >= reach * reach)
            return false;
        const double dist = std::sqrt(dist2);
        if (dist <= 1e-9) {
            gx = s.n.x();
            gy = s.n.y();
        } else {
            gx = e.x() / dist;
            gy = e.y() / dist;
        }
        coverage = coverageAlong(dist - c, gx, gy);
        if (c + dist < kHalfDiagonal) {
            coverage += coverageAlong(-dist - c, gx, gy) - 1.0;
            twoSided = true;
        }
    }
    if (coverage <= 0.0)
        return false;
    out.gx = gx;
    out.gy = gy;
    out.coverage = std::min(coverage, 1.0);
    out.twoSided = twoSided;
    return true;
}

struct Grid
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;  // exclusive
    int y1 = 0;  // exclusive
    int cols() const { return x1 - x0; }
    int rows() const { return y1 - y0; }
};

// Visits every cell of the grid that a capsule of reach R around the segment can touch: along
// the major axis every integer position within R of the ends, across it the positions within
// R' = R·√(1 + u²) + |u|/2 of the centre line at that position's middle (u the slope).
template <class Visit>
void forEachBandPixel(const Segment& s, double R, const Grid& g, Visit&& visit)
{
    const bool xMajor = std::abs(s.d.x()) >= std::abs(s.d.y());
    const double a0 = xMajor ? s.p0.x() : s.p0.y();
    const double a1 = xMajor ? s.p1.x() : s.p1.y();
    const double b0 = xMajor ? s.p0.y() : s.p0.x();
    const double da = xMajor ? s.d.x() : s.d.y();
    const double db = xMajor ? s.d.y() : s.d.x();
    const int majorBegin = xMajor ? g.x0 : g.y0;
    const int majorEnd = xMajor ? g.x1 : g.y1;
    const int minorBegin = xMajor ? g.y0 : g.x0;
    const int minorEnd = xMajor ? g.y1 : g.x1;
    const double lo = std::min(a0, a1) - R;
    const double hi = std::max(a0, a1) + R;
    if (hi < majorBegin || lo >= majorEnd)
        return;
    const int first = std::max(static_cast<int>(std::floor(lo)), majorBegin);
    const int last = std::min(static_cast<int>(std::floor(hi)), majorEnd - 1);
    const double u = std::abs(da) <= 1e-9 ? 0.0 : db / da;
    const double cross = R * std::sqrt(1.0 + u * u) + std::abs(u) / 2.0;
    for (int i = first; i <= last; ++i) {
        const double m = b0 + (i + 0.5 - a0) * u;
        if (m + cross < minorBegin || m - cross >= minorEnd)
            continue;
        const int from = std::max(static_cast<int>(std::floor(m - cross)), minorBegin);
        const int to = std::min(static_cast<int>(std::floor(m + cross)), minorEnd - 1);
        for (int j = from; j <= to; ++j) {
            if (xMajor)
                visit(i, j);
            else
                visit(j, i);
        }
    }
}

std::int8_t directionByte(double v)
{
    // × 127, rounded half away from zero, clamped to −127..127.
    const double x = std::round(v * 127.0);
    return static_cast<std::int8_t>(std::clamp(x, -127.0, 127.0));
}

int coverageByte(double coverage)
{
    return coverage >= 1.0 ? 255 : static_cast<int>(coverage * 255.0 + 0.5);
}

void combine(detail::Cell& cell, const Contribution& f, int k)
{
    if (k == 255) {
        cell.coverage = 255;
        cell.state = 255;
        return;
    }
    if (cell.state == 255 || f.twoSided) {
        cell.coverage = static_cast<std::uint8_t>(std::max<int>(cell.coverage, k));
        cell.state = 255;
        return;
    }
    const double cosine = (cell.dirX * f.gx + cell.dirY * f.gy) / 127.0;
    const int C = cell.coverage;
    if (cosine > 0.995) {
        // The same edge seen again from the next segment: keep the larger coverage.
        if (C < k) {
            cell.coverage = static_cast<std::uint8_t>(k);
            cell.dirX = directionByte(f.gx);
            cell.dirY = directionByte(f.gy);
        }
        return;
    }
    if (C < k) {
        cell.dirX = directionByte(f.gx);
        cell.dirY = directionByte(f.gy);
    }
    // Union of two independent coverages, pulled towards the larger one for parallel edges
    // (they overlap) and towards the sum for opposite edges (they do not).
    const double a = C / 255.0;
    const double h = a + f.coverage - a * f.coverage;
    const double e = cosine >= 0.0 ? h + cosine * (std::max(a, f.coverage) - h)
                                   : h + std::abs(cosine) * (std::min(a + f.coverage, 1.0) - h);
    const int l = e >= 1.0 ? 255 : static_cast<int>(e * 255.0 + 0.5);
    const int merged = std::max({C, l, k});
    cell.coverage = static_cast<std::uint8_t>(merged);
    if (merged == 255)
        cell.state = 255;
}

inline std::uint32_t mul255(std::uint32_t channel, std::uint32_t k)
{
    const std::uint32_t x = channel * k;
    return (x + (x >> 8) + 0x80) >> 8;
}

// Source-over of the colour at coverage k on a premultiplied pixel.
inline void blend(std::uint32_t& pixel, std::uint32_t colour, int k)
{
    std::uint32_t src = colour;
    if (k != 255) {
        const auto kk = static_cast<std::uint32_t>(k);
        src = (mul255(colour >> 24, kk) << 24) | (mul255((colour >> 16) & 0xff, kk) << 16)
              | (mul255((colour >> 8) & 0xff, kk) << 8) | mul255(colour & 0xff, kk);
    }
    const std::uint32_t sa = src >> 24;
    if (sa == 255) {
        pixel = src;
        return;
    }
    const std::uint32_t inv = 255 - sa;
    const std::uint32_t dst = pixel;
    pixel = ((((src >> 24)) + mul255(dst >> 24, inv)) << 24)
            | ((((src >> 16) & 0xff) + mul255((dst >> 16) & 0xff, inv)) << 16)
            | ((((src >> 8) & 0xff) + mul255((dst >> 8) & 0xff, inv)) << 8)
            | ((src & 0xff) + mul255(dst & 0xff, inv));
}

// Feathered kernel in 1/65536, summing to 65536.
constexpr std::uint32_t kKernel[3][3] = {{419, 4404, 419}, {4404, 46244, 4404}, {419, 4404, 419}};

double capRadius(double r)
{
    return r - 0.042 / std::max(r, 0.25);
}

// The grid for points whose bounding box is given, or an empty grid.
Grid gridFor(double minX, double minY, double maxX, double maxY, double grow, const Band& band,
             bool feathered)
{
    Grid g;
    const int margin = feathered ? 1 : 0;
    g.x0 = std::max(static_cast<int>(std::floor(std::max(minX - grow, -1e9))), band.x0 - margin);
    g.y0 = std::max(static_cast<int>(std::floor(std::max(minY - grow, -1e9))), band.y0 - margin);
    g.x1 = std::min(static_cast<int>(std::floor(std::min(maxX + grow, 1e9))) + 1, band.x1 + margin);
    g.y1 = std::min(static_cast<int>(std::floor(std::min(maxY + grow, 1e9))) + 1, band.y1 + margin);
    if (g.x1 <= g.x0 || g.y1 <= g.y0)
        return Grid{};
    return g;
}

template <bool Feathered>
bool strokePolylineImpl(Target& t, const QPointF* input, int count, bool closed, double width,
                        std::uint32_t colour)
{
    if (!t.bound() || (colour >> 24) == 0 || !(width > 0.0) || !std::isfinite(width) || count <= 0
        || !input)
        return true;
    const double r = width / 2.0;
    const double c = capRadius(r);

    // Clean: finite points only, and no point within 0.05 px of the last kept one (except the
    // last input point, so that a polyline always reaches its end).
    try {
        t.points.clear();
        for (int i = 0; i < count; ++i) {
            const QPointF& p = input[i];
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                continue;
            if (!t.points.empty() && i != count - 1) {
                const QPointF dp = p - t.points.back();
                if (dp.x() * dp.x() + dp.y() * dp.y() < 0.05 * 0.05)
                    continue;
            }
            t.points.push_back(p);
        }
        if (t.points.empty())
            return true;
        if (closed && t.points.size() >= 2)
            t.points.push_back(t.points.front());
        else if (t.points.size() == 1)
            t.points.push_back(t.points.front());
    } catch (const std::bad_alloc&) {
        return false;
    }

    if (t.band.isEmpty())
        return true;
    const double R = r + kHalfDiagonal;
    double minX = t.points.front().x(), maxX = minX, minY = t.points.front().y(), maxY = minY;
    for (const QPointF& p : t.points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const Grid g = gridFor(minX, minY, maxX, maxY, Feathered ? R + 1.0 : R, t.band, Feathered);
    if (g.cols() <= 0 || g.rows() <= 0)
        return true;
    const std::size_t cellCount = std::size_t(g.cols()) * std::size_t(g.rows());
    if (!t.reserveCells(cellCount))
        return false;
    if (Feathered && !t.reserveSpread(cellCount))
        return false;

    detail::Cell* cells = t.cells;
    const int cols = g.cols();
    t.touched.clear();
    try {
        for (std::size_t i = 0; i + 1 < t.points.size(); ++i) {
            const Segment s(t.points[i], t.points[i + 1]);
            forEachBandPixel(s, R, g, [&](int col, int row) {
                const std::uint32_t index = std::uint32_t(row - g.y0) * std::uint32_t(cols)
                                            + std::uint32_t(col - g.x0);
                detail::Cell& cell = cells[index];
                if (cell.coverage == 255)
                    return;
                Contribution f;
                if (!capsuleContribution(s, r, c, col, row, f))
                    return;
                const int k = coverageByte(f.coverage);
                if (k == 0)
                    return;
                if (cell.coverage == 0) {
                    t.touched.push_back(index);
                    cell.coverage = static_cast<std::uint8_t>(k);
                    cell.dirX = directionByte(f.gx);
                    cell.dirY = directionByte(f.gy);
                    cell.state = (k < 255 && !f.twoSided) ? 1 : 255;
                    return;
                }
                combine(cell, f, k);
            });
        }
    } catch (const std::bad_alloc&) {
        for (std::uint32_t index : t.touched)
            cells[index] = detail::Cell{};
        t.touched.clear();
        return false;
    }

    auto pixelAt = [&](int col, int row) -> std::uint32_t& {
        return t.pixels[std::int64_t(row) * t.stride + col];
    };

    if constexpr (!Feathered) {
        for (std::uint32_t index : t.touched) {
            const int k = cells[index].coverage;
            cells[index] = detail::Cell{};
            const int col = g.x0 + int(index % std::uint32_t(cols));
            const int row = g.y0 + int(index / std::uint32_t(cols));
            blend(pixelAt(col, row), colour, k);
        }
    } else {
        std::uint32_t* spread = t.spread;
        const int rows = g.rows();
        // Visits the grid cells of the 3 × 3 neighbourhood of a touched cell.
        const auto neighbourhood = [cols, rows](std::uint32_t index, auto&& visit) {
            const int cx = int(index % std::uint32_t(cols));
            const int cy = int(index / std::uint32_t(cols));
            for (int dy = -1; dy <= 1; ++dy) {
                const int y = cy + dy;
                if (y < 0 || y >= rows)
                    continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = cx + dx;
                    if (x >= 0 && x < cols)
                        visit(x, y, kKernel[dy + 1][dx + 1]);
                }
            }
        };
        for (std::uint32_t index : t.touched) {
            const std::uint32_t k = cells[index].coverage;
            neighbourhood(index, [&](int x, int y, std::uint32_t weight) {
                spread[std::size_t(y) * std::size_t(cols) + std::size_t(x)] += k * weight;
            });
        }
        for (std::uint32_t index : t.touched) {
            cells[index] = detail::Cell{};
            neighbourhood(index, [&](int x, int y, std::uint32_t) {
                std::uint32_t& acc = spread[std::size_t(y) * std::size_t(cols) + std::size_t(x)];
                const std::uint32_t v = acc;
                if (v == 0)
                    return;
                acc = 0;
                if (v < 32768)
                    return;
                const int col = g.x0 + x, row = g.y0 + y;
                if (col < t.band.x0 || col >= t.band.x1 || row < t.band.y0 || row >= t.band.y1)
                    return;
                const int k = v >= 255u * 65536u ? 255 : std::min<int>(int((v + 32768) >> 16), 255);
                blend(pixelAt(col, row), colour, k);
            });
        }
    }
    t.touched.clear();
    return true;
}

} // namespace

Target::~Target()
{
    std::free(cells);
    std::free(spread);
}

void Target::bind(std::uint32_t* p, int w, int h, std::int64_t s)
{
    pixels = p;
    width = w;
    height = h;
    stride = s;
    resetBand();
}

bool Target::reserveCells(std::size_t n)
{
    return growZeroed(cells, cellCapacity, n);
}

bool Target::reserveSpread(std::size_t n)
{
    return growZeroed(spread, spreadCapacity, n);
}

void Target::releaseScratch()
{
    std::free(cells);
    cells = nullptr;
    cellCapacity = 0;
    std::free(spread);
    spread = nullptr;
    spreadCapacity = 0;
    std::vector<std::uint32_t>().swap(touched);
    std::vector<QPointF>().swap(points);
    std::vector<QPointF>().swap(input);
}

bool strokePolyline(Target& target, const QPointF* points, int count, bool closed, double width,
                    std::uint32_t premultipliedColor, EdgeProfile profile)
{
    if (profile == EdgeProfile::Feathered)
        return strokePolylineImpl<true>(target, points, count, closed, width, premultipliedColor);
    return strokePolylineImpl<false>(target, points, count, closed, width, premultipliedColor);
}

Needs strokeNeeds(const Target& target, const QPointF* points, int count, double width,
                  EdgeProfile profile)
{
    Needs needs;
    if (!target.bound() || !points || count <= 0 || !(width > 0.0) || !std::isfinite(width))
        return needs;
    const bool feathered = profile == EdgeProfile::Feathered;
    const double R = width / 2.0 + kHalfDiagonal;
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < count; ++i) {
        const QPointF& p = points[i];
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        if (!any) {
            minX = maxX = p.x();
            minY = maxY = p.y();
            any = true;
        }
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    if (!any)
        return needs;
    // Any band lies within the image; the grid of any sub-polyline lies within this one.
    const Band image{0, 0, target.width, target.height};
    const Grid g = gridFor(minX, minY, maxX, maxY, feathered ? R + 1.0 : R, image, feathered);
    needs.cells = std::size_t(std::max(g.cols(), 0)) * std::size_t(std::max(g.rows(), 0));
    // A cell enters the touched list at most once, and only when a segment visits it; the
    // visits are counted with one pixel more reach, which covers the small shifts that
    // cleaning the points makes.
    std::size_t visits = 0;
    const auto count2 = [&](const QPointF& a, const QPointF& b) {
        if (visits < needs.cells)
            forEachBandPixel(Segment(a, b), R + 1.0, g, [&](int, int) { ++visits; });
    };
    const QPointF* first = nullptr;
    const QPointF* last = nullptr;
    for (int i = 0; i < count; ++i) {
        const QPointF& p = points[i];
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            continue;
        if (last)
            count2(*last, p);
        else
            first = &p;
        last = &p;
    }
    count2(*first, *first);    // a lone point's dot
    count2(*last, *first);     // the closing segment, when asked for
    needs.touched = std::min(needs.cells, visits);
    return needs;
}

void setForcedAllocationFailuresForTests(int n)
{
    forcedAllocationFailures().store(std::max(n, 0));
}

} // namespace Corva::CapsuleStrokeRaster
