// Cost of an undo snapshot: copying a large project must not grow with the project, and
// editing one lot afterwards pays only for the lot list it detaches. The deep snapshot
// (copy + detachEntityStorage) is measured alongside as the proportional reference.

#include "model/project/project.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

Corva::Project makeProject(int lots)
{
    Corva::Project p;
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> jitter(-0.5, 0.5);
    p.poligonos_data.reserve(lots);
    for (int i = 0; i < lots; ++i) {
        Corva::Lot lot;
        const double x0 = 500000.0 + (i % 100) * 20.0;
        const double y0 = 8600000.0 + (i / 100) * 30.0;
        for (int k = 0; k < 8; ++k) {
            Corva::Vertex v;
            const double a = k * 3.14159265358979 / 4.0;
            v.pos = Corva::Vec3{x0 + 8.0 * std::cos(a) + jitter(rng),
                                y0 + 12.0 * std::sin(a) + jitter(rng), 100.0};
            v.id = QStringLiteral("P%1").arg(k + 1);
            lot.vertices.append(v);
        }
        lot.display_name = QStringLiteral("Lote %1").arg(i + 1);
        lot.nombre_capa = QStringLiteral("Lotes");
        p.poligonos_data.append(lot);
    }
    for (int i = 0; i < lots; ++i) {
        Corva::SurveyPoint sp;
        sp.pos = Corva::Vec3{500000.0 + i, 8600000.0 + i, 90.0};
        p.puntos_topograficos.append(sp);
    }
    p.addLayer(QStringLiteral("Lotes"));
    return p;
}

const Corva::Project& sharedProject(int lots)
{
    static const Corva::Project p1k = makeProject(1000);
    static const Corva::Project p10k = makeProject(10000);
    return lots == 1000 ? p1k : p10k;
}

void BM_CopyProject(benchmark::State& state)
{
    const Corva::Project& source = sharedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Corva::Project copy(source);
        benchmark::DoNotOptimize(copy.runtime_state.epoch);
    }
}

void BM_CopyProjectThenEditOneLot(benchmark::State& state)
{
    Corva::Project open = sharedProject(static_cast<int>(state.range(0)));
    int index = 0;
    for (auto _ : state) {
        Corva::Project snapshot(open);
        // The open project is edited after the snapshot: this detaches its lot list once.
        Corva::Lot& lot = open.poligonos_data[index % open.poligonos_data.size()];
        lot.vertices[0].pos.x += 0.001;
        open.markDirty(Corva::ModelChange::Geometry);
        ++index;
        benchmark::DoNotOptimize(snapshot.poligonos_data.constData());
    }
}

void BM_DeepSnapshot(benchmark::State& state)
{
    const Corva::Project& source = sharedProject(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Corva::Project copy(source);
        copy.detachEntityStorage();
        benchmark::DoNotOptimize(copy.poligonos_data.constData());
    }
}

} // namespace

BENCHMARK(BM_CopyProject)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyProjectThenEditOneLot)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeepSnapshot)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
