// Scene rebuild, pan frame and selection-change rebuild of the model canvas for 1,000 / 10,000 /
// 100,000 lots, painted serially (1 paint thread) and in bands (8 paint threads). Peak resident
// memory is reported as a counter (VmHWM, kB).

#include "canvas/canvaspaintpool.h"
#include "canvas/drawingcanvas.h"
#include "model/lot/lot.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QThreadPool>

#include <cmath>
#include <random>

using namespace Corva;

namespace {

// Lots on a jittered grid around a UTM position, 5 to 9 vertices each; fixed seed.
QList<Lot> makeLots(int count)
{
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> jitter(-0.8, 0.8);
    QList<Lot> lots;
    lots.reserve(count);
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        const double x0 = 500000.0 + (i % columns) * 12.0;
        const double y0 = 8600000.0 + (i / columns) * 20.0;
        const int n = 5 + static_cast<int>(rng() % 5);
        Lot lot;
        for (int k = 0; k < n; ++k) {
            const double a = 2.0 * M_PI * k / n;
            Vertex v;
            v.pos = Vec3{x0 + 5.0 * std::cos(a) + jitter(rng), y0 + 9.0 * std::sin(a) + jitter(rng), 0.0};
            lot.vertices.append(v);
        }
        lot.solid_fill = i % 5 == 0;
        lots.append(lot);
    }
    return lots;
}

double peakRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    return 0;
}

struct Scene
{
    QList<Lot> lots;
    DrawingCanvas canvas;
    Scene(int count, int threads)
        : lots(makeLots(count))
    {
        canvasPaintPool()->setMaxThreadCount(std::max(threads, 1));
        canvas.setLotBandsEnabled(threads > 1);
        canvas.resize(1600, 1000);
        canvas.setLots(&lots, 0);
        canvas.zoomToFit();
        canvas.prepareSceneCacheForPaint(); // warm caches
    }
};

void BM_FullRebuild(benchmark::State& state)
{
    Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Alternate between two views a pixel apart: a view change is a full rebuild without
    // reusable label sprites (a rebuild of an unchanged view is measured by BM_SelectionChange).
    const QPointF centre = s.canvas.viewCenterWorld();
    const double scale = s.canvas.viewScale();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        s.canvas.setViewState(centre + QPointF(flip ? 1.0 / scale : 0.0, 0), scale);
        s.canvas.prepareSceneCacheForPaint();
        benchmark::DoNotOptimize(s.canvas.sceneRebuildCount());
    }
    state.counters["peak_kB"] = peakRssKb();
    state.counters["banded"] = s.canvas.lotBandPaintCount();
}

void BM_PanFrame(benchmark::State& state)
{
    Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double dx = 3;
    for (auto _ : state) {
        s.canvas.panBy(QPointF(dx, 0));
        dx = -dx;
        s.canvas.prepareSceneCacheForPaint();
        benchmark::DoNotOptimize(s.canvas.sceneIncrementalCount());
    }
    state.counters["peak_kB"] = peakRssKb();
}

void BM_SelectionChange(benchmark::State& state)
{
    Scene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int active = 0;
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        active = (active + 7) % count;
        s.canvas.setActiveLotIndex(active);
        s.canvas.prepareSceneCacheForPaint();
        benchmark::DoNotOptimize(s.canvas.sceneRebuildCount());
    }
    state.counters["peak_kB"] = peakRssKb();
}

void lotArgs(benchmark::internal::Benchmark* b)
{
    for (int n : {1000, 10000, 100000})
        for (int t : {1, 8})
            b->Args({n, t});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_FullRebuild)->Apply(lotArgs);
BENCHMARK(BM_PanFrame)->Apply(lotArgs);
BENCHMARK(BM_SelectionChange)->Apply(lotArgs);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
