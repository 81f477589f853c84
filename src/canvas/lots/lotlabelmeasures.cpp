#include "canvas/lots/lotlabelmeasures.h"

#include "cad/kit/callout/basegeometrycalloutplan.h"
#include "canvas/canvasdisplaysettings.h"
#include "model/format/formatconfig.h"
#include "model/lot/lot.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Corva {

QString formatAreaValue(double squareMetres, const FormatConfig& format)
{
    // The base-geometry callouts word their areas the same way; one wording for both.
    return BaseGeometryCallout::formatArea(squareMetres, format);
}

double planarSideLength(const Vertex& a, const Vertex& b)
{
    const double c = std::hypot(b.pos.x - a.pos.x, b.pos.y - a.pos.y);
    if (std::abs(a.bulge) < 1e-10)
        return c;
    const double theta = 4.0 * std::atan(a.bulge);
    const double s = std::sin(theta / 2.0);
    if (c < 1e-10 || std::abs(s) < 1e-15)
        return c;
    return std::abs(theta) * c / std::abs(2.0 * s);
}

double roundedSideLength(double length, int decimals)
{
    const double f = std::pow(10.0, std::max(decimals, 0));
    if (!std::isfinite(f) || !(f > 0.0) || !std::isfinite(length))
        return length;
    return std::rint(length * f) / f;
}

double roundedPerimeter(const QList<Vertex>& ring, int decimals, const SegmentLengthFunction& sideLength)
{
    const qsizetype n = ring.size();
    if (n < 2)
        return 0.0;
    double sum = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        const Vertex& a = ring[i];
        const Vertex& b = ring[(i + 1) % n];
        const double len = sideLength ? sideLength(a, b) : planarSideLength(a, b);
        sum += roundedSideLength(len, decimals);
    }
    return sum;
}

QString formatPerimeterValue(double perimeter, int decimals)
{
    return QStringLiteral("%1 m").arg(perimeter, 0, 'f', std::max(decimals, 0));
}

std::uint64_t lotRingHash(const QList<Vertex>& ring)
{
    std::uint64_t h = 0xcbf29ce484222325ULL ^ static_cast<std::uint64_t>(ring.size());
    auto mix = [&h](double d) {
        const std::uint64_t v = std::bit_cast<std::uint64_t>(d);
        h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    };
    for (const Vertex& v : ring) {
        mix(v.pos.x);
        mix(v.pos.y);
        mix(v.bulge);
    }
    return h;
}

double angleTextHeightRule(double angleTextHeight, double distanceTextHeight)
{
    if (angleTextHeight > 1e-6)
        return angleTextHeight;
    return std::max(0.6 * std::max(distanceTextHeight, 1e-6), 0.1);
}

LotLabelOverrideExtents lotLabelOverrideExtents(const QList<Lot>* lots)
{
    LotLabelOverrideExtents e;
    if (!lots)
        return e;
    auto widen = [](double& v, const std::optional<double>& w) {
        if (w && std::isfinite(*w))
            v = std::max(v, *w);
    };
    for (const Lot& lot : *lots) {
        for (const auto& h : {lot.vertex_label_text_height, lot.segment_distance_text_height, lot.bearing_text_height,
                              lot.angle_text_height, lot.central_label_owner_text_height,
                              lot.central_label_name_text_height, lot.central_label_area_perimeter_text_height,
                              lot.centroid_text_height})
            widen(e.textHeight, h);
        for (const auto& d : {lot.vertex_label_distance, lot.segment_distance_label_distance, lot.bearing_label_distance})
            widen(e.labelDistance, d);
        widen(e.angleReach, lot.angle_arc_radius.value_or(0.0) + lot.angle_arrow_size.value_or(0.0)
                                + lot.angle_leader_length.value_or(0.0));
        widen(e.directrixLength, lot.directrix_length);
    }
    return e;
}

double lotLabelReachWorld(const CanvasLotLabelSettings& s, const LotLabelOverrideExtents& lots, double viewScale)
{
    const double H = std::max({s.vertexTextHeight, s.segmentTextHeight, s.bearingTextHeight,
                               angleTextHeightRule(s.angleTextHeight, s.segmentTextHeight), s.ownerTextHeight,
                               s.nameTextHeight, s.areaPerimeterTextHeight, s.centroidTextHeight, lots.textHeight});
    const double D = std::max({s.vertexLabelDistance, s.segmentLabelDistance, s.bearingLabelDistance, lots.labelDistance});
    const double A = std::max(s.angleArcRadius + s.angleArrowSize + s.angleLeaderLength, lots.angleReach);
    const double R = std::max(s.directrixLength, lots.directrixLength);
    return 16.0 * H + A + R + D + 64.0 / std::max(viewScale, 1e-9);
}

double lotLabelReachWorld(const CanvasLotLabelSettings& s, const QList<Lot>* lots, double viewScale)
{
    return lotLabelReachWorld(s, lotLabelOverrideExtents(lots), viewScale);
}

} // namespace Corva
