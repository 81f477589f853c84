// Shared vertex numbering of a block of 100 × 100 adjacent square lots (10,000 lots, 40,000
// vertices, 10,201 distinct corners): the hash-grid form against the linear-scan reference form
// on the same input. Both start from unlabelled lots, so both do the full work every time.

#include "model/lot/lot.h"
#include "model/lot/sharedvertexnumbering.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// 20 m squares with a seeded sub-tolerance jitter on every vertex (below 1e-6 m), so shared
// corners are matched by tolerance rather than by identical coordinates.
QList<Corva::Lot> adjacentLots(int side)
{
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> jitter(-4e-7, 4e-7);
    const double size = 20.0;
    const double east0 = 500000.0;
    const double north0 = 8600000.0;
    QList<Corva::Lot> lots;
    lots.reserve(side * side);
    for (int row = 0; row < side; ++row) {
        for (int col = 0; col < side; ++col) {
            const double x = east0 + col * size;
            const double y = north0 + row * size;
            const double corners[4][2] = {
                {x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
            Corva::Lot lot;
            QList<Corva::Vertex> ring;
            for (const auto& c : corners) {
                Corva::Vertex v;
                v.pos = Corva::Vec3{c[0] + jitter(rng), c[1] + jitter(rng), 0.0};
                ring.append(v);
            }
            lot.vertices = ring;
            lots.append(lot);
        }
    }
    return lots;
}

const QList<Corva::Lot>& input()
{
    static const QList<Corva::Lot> lots = adjacentLots(100);
    return lots;
}

void BM_SharedNumberingHashGrid(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QList<Corva::Lot> lots = input();
        lots.detach();
        state.ResumeTiming();
        Corva::SharedVertexNumbering::renumberShared(lots);
        benchmark::DoNotOptimize(lots.last().vertices.last().id.size());
    }
    state.SetItemsProcessed(state.iterations() * 40000);
}

void BM_SharedNumberingReference(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QList<Corva::Lot> lots = input();
        lots.detach();
        state.ResumeTiming();
        Corva::SharedVertexNumbering::renumberSharedReference(lots);
        benchmark::DoNotOptimize(lots.last().vertices.last().id.size());
    }
    state.SetItemsProcessed(state.iterations() * 40000);
}

// The steady state after every synchronisation of the main window: labels already right.
void BM_SharedNumberingHashGridUnchanged(benchmark::State& state)
{
    QList<Corva::Lot> lots = input();
    Corva::SharedVertexNumbering::renumberShared(lots);
    for (auto _ : state) {
        Corva::SharedVertexNumbering::renumberShared(lots);
        benchmark::DoNotOptimize(lots.constData());
    }
    state.SetItemsProcessed(state.iterations() * 40000);
}

} // namespace

BENCHMARK(BM_SharedNumberingHashGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedNumberingReference)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SharedNumberingHashGridUnchanged)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
