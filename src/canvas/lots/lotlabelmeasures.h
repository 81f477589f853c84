#pragma once

// What lot labels report and how far they reach: the area text with its units and hectares,
// the perimeter of rounded sides, the ring hash that keys the geodesic area memo, and the
// largest world distance a lot label may lie from its lot (which widens the set of lots a
// frame visits). Pure functions and one thread-safe memo.

#include "core/vertex.h"
#include "model/lot/segmentlengthfunction.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace Corva {

class Lot;
struct FormatConfig;
struct CanvasLotLabelSettings;

// "%1 m²" with the area decimals, in hectares only ("ha"), or both ("ambas": mixed
// "(n Ha + r m²)" or decimal "(x ha)").
QString formatAreaValue(double squareMetres, const FormatConfig& format);

// Planar length of the side from a to b: the chord, or the arc length for a bulged side.
double planarSideLength(const Vertex& a, const Vertex& b);
// A length rounded to `decimals` (half to even), unrounded when 10^decimals is not finite.
double roundedSideLength(double length, int decimals);
// Sum over the closed ring of each side's length rounded to `decimals` (negative counts as 0);
// the side-length function when given, else the planar length. 0 below 2 vertices.
double roundedPerimeter(const QList<Vertex>& ring, int decimals, const SegmentLengthFunction& sideLength);
// "%1 m" of the rounded perimeter in fixed notation.
QString formatPerimeterValue(double perimeter, int decimals);

// FNV-style hash of a vertex list over the raw bit patterns of x, y and bulge.
std::uint64_t lotRingHash(const QList<Vertex>& ring);

// Geodesic areas by ring hash. Threads: a lookup and an insert each take the mutex, which is
// not held while an area is computed; two threads may compute the same area, the first
// insert wins. Emptied whole past 400000 entries.
class ReportedAreaCache
{
public:
    template <class Compute>
    double areaFor(const QList<Vertex>& ring, Compute&& compute)
    {
        const std::uint64_t h = lotRingHash(ring);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto it = m_areas.find(h);
            if (it != m_areas.end())
                return it->second;
        }
        const double area = compute(ring);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_areas.size() > 400000)
            m_areas.clear();
        return m_areas.emplace(h, area).first->second;
    }
    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_areas.size();
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::uint64_t, double> m_areas;
};

// The angle text height rule: the angle height when above 1e-6, else 0.6 × max(distance
// height, 1e-6), at least 0.1.
double angleTextHeightRule(double angleTextHeight, double distanceTextHeight);

// The largest label overrides the lots carry (−infinity where none sets one): text heights,
// label distances, angle reach (arc radius + arrow + leader, unset counting 0) and directrix
// length. Gathered once per lot list so a frame does not walk every lot.
struct LotLabelOverrideExtents
{
    double textHeight = -std::numeric_limits<double>::infinity();
    double labelDistance = -std::numeric_limits<double>::infinity();
    double angleReach = -std::numeric_limits<double>::infinity();
    double directrixLength = -std::numeric_limits<double>::infinity();
};
LotLabelOverrideExtents lotLabelOverrideExtents(const QList<Lot>* lots);

// Reach in world units: 16 × largest text height + angle reach + directrix length + largest
// label distance + 64 px, each widened by every lot's overrides.
double lotLabelReachWorld(const CanvasLotLabelSettings& settings, const LotLabelOverrideExtents& lots, double viewScale);
double lotLabelReachWorld(const CanvasLotLabelSettings& settings, const QList<Lot>* lots, double viewScale);

} // namespace Corva
