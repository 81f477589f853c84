// Lot metric refresh on large rings: area, perimeter, orientation, bounding box and the
// interior centre. The arc ring densifies every arc side for the centre search, which is the
// expensive path; the straight ring shows the single pass alone.

#include "model/lot/lot.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

// A near-circular ring of `n` vertices (radius 5 km around a UTM position) with a little
// radial noise; every other side is an arc when `arcs` is set. Fixed seed: same ring each run.
Corva::Lot makeRing(int n, bool arcs)
{
    std::mt19937 rng(20261217u);
    std::uniform_real_distribution<double> jitter(-0.02, 0.02);
    QList<Corva::Vertex> ring;
    ring.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * double(i) / double(n);
        const double r = 5000.0 + jitter(rng);
        Corva::Vertex v;
        v.pos = {500000.0 + r * std::cos(a), 8500000.0 + r * std::sin(a), 0.0};
        v.id = QStringLiteral("P%1").arg(i + 1);
        if (arcs && i % 2 == 0)
            v.bulge = (i % 4 == 0) ? 0.05 : -0.05;
        ring.append(v);
    }
    Corva::Lot lot;
    lot.setVertices(ring);
    return lot;
}

void BM_RecalcMetrics(benchmark::State& state, bool arcs)
{
    const Corva::Lot lot = makeRing(int(state.range(0)), arcs);
    for (auto _ : state) {
        lot.metrics_dirty = true;
        lot.recalcMetrics();
        benchmark::DoNotOptimize(lot.area);
        benchmark::DoNotOptimize(lot.centro);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RecalcMetricsArcs(benchmark::State& state)
{
    BM_RecalcMetrics(state, true);
}

void BM_RecalcMetricsStraight(benchmark::State& state)
{
    BM_RecalcMetrics(state, false);
}

} // namespace

BENCHMARK(BM_RecalcMetricsArcs)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcMetricsStraight)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
