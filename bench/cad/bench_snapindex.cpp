// Snap index with 100,000 entities (lots, base-geometry polylines and circles, polylines):
// latency of the snap queries asked on every mouse move (p50 and p99 over many cursor
// positions), and one entity re-indexed after an edit against a full rebuild.
#include "cad/snap/snapspatialindex.h"

#include "common/cadgeometryfixtures.h"

#include "core/vertex.h"
#include "model/entities/linedata.h"
#include "model/entities/polylinedata.h"
#include "model/lot/lot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

using namespace Corva;

using CadFixtures::vertex;

namespace {

// An urban grid in UTM magnitudes: 60,000 lots, 30,000 base geometries, 10,000 polylines.
struct Drawing
{
    QList<LineData> lines;
    QList<PolylineData> polylines;
    QList<Lot> lots;
};

const Drawing& drawing()
{
    static const Drawing d = [] {
        Drawing out;
        std::mt19937 rng(20261218);
        std::uniform_real_distribution<double> jitter(-0.5, 0.5);
        const double e0 = 500000.0;
        const double n0 = 8650000.0;
        for (int i = 0; i < 60000; ++i) {
            const double x = e0 + (i % 300) * 12.0;
            const double y = n0 + (i / 300) * 25.0;
            Lot lot;
            lot.vertices = {vertex(x, y), vertex(x + 10 + jitter(rng), y), vertex(x + 10, y + 20 + jitter(rng)),
                            vertex(x, y + 20, i % 10 == 0 ? 0.2 : 0.0)};
            out.lots.append(lot);
        }
        for (int i = 0; i < 30000; ++i) {
            const double x = e0 + jitter(rng) * 7000.0 + 1800.0;
            const double y = n0 + jitter(rng) * 10000.0 + 2500.0;
            LineData line;
            if (i % 5 == 0) {
                line.entity_type = QStringLiteral("CIRCLE");
                line.vertices = {vertex(x, y)};
                line.radius = 1.5;
            } else {
                line.vertices = {vertex(x, y), vertex(x + 8, y + 3), vertex(x + 15, y - 2)};
            }
            out.lines.append(line);
        }
        for (int i = 0; i < 10000; ++i) {
            const double x = e0 + jitter(rng) * 7000.0 + 1800.0;
            const double y = n0 + jitter(rng) * 10000.0 + 2500.0;
            PolylineData polyline;
            polyline.points = {Vec3{x, y, 0}, Vec3{x + 30, y, 0}, Vec3{x + 30, y + 12, 0}};
            out.polylines.append(polyline);
        }
        return out;
    }();
    return d;
}

void build(SnapSpatialIndex& index)
{
    const Drawing& d = drawing();
    index.rebuild({}, &d.lines, nullptr, &d.polylines, &d.lots, {}, {}, nullptr);
}

// The queries of one mouse move at a 10-pixel tolerance, 0.5 world units here.
void BM_SnapQueryLatency(benchmark::State& state)
{
    SnapSpatialIndex index;
    build(index);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> east(500000.0, 503600.0);
    std::uniform_real_distribution<double> north(8650000.0, 8655000.0);
    std::vector<double> micros;
    for (auto _ : state) {
        const QPointF p(east(rng), north(rng));
        const auto start = std::chrono::steady_clock::now();
        double sum = index.queryNearestVertex(p, 0.5, nullptr).distance;
        sum += index.queryNearestMidpoint(p, 0.5, nullptr).distance;
        sum += index.queryNearestCircleCenter(p, 0.5, nullptr).distance;
        sum += index.queryNearestSegment(p, 0.5, nullptr).distance;
        benchmark::DoNotOptimize(sum);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["p50_us"] = micros.at(micros.size() / 2);
        state.counters["p99_us"] = micros.at(std::min(micros.size() - 1, micros.size() * 99 / 100));
    }
    state.counters["entities"] = double(drawing().lines.size() + drawing().polylines.size() + drawing().lots.size());
}
BENCHMARK(BM_SnapQueryLatency)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_SnapFullRebuild(benchmark::State& state)
{
    SnapSpatialIndex index;
    for (auto _ : state) {
        build(index);
        benchmark::DoNotOptimize(index.segments.size());
    }
}
BENCHMARK(BM_SnapFullRebuild)->Unit(benchmark::kMillisecond);

// One lot edited (a vertex moved) and re-indexed in place.
void BM_SnapIncrementalUpdate(benchmark::State& state)
{
    SnapSpatialIndex index;
    build(index);
    Lot lot = drawing().lots.at(12345);
    int i = 0;
    for (auto _ : state) {
        lot.vertices[2].pos.x += (i++ % 2) ? 0.25 : -0.25;
        index.updateLot(12345, lot, true);
        benchmark::DoNotOptimize(index.staleEntryCount);
    }
}
BENCHMARK(BM_SnapIncrementalUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
