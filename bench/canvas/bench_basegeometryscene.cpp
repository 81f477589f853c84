// Base-geometry scene paint against geometry count and paint threads: the base pass over 1,000 /
// 10,000 / 100,000 polylines (5 to 12 vertices, every tenth dashed, every seventh a circle) into
// a 1600×1000 scene image, serially (1 thread) and in chunks on the paint pool (2, 4, 8 threads).
// The render cache is warm; each iteration prepares, paints and composes. Peak resident memory
// is reported as a counter (VmHWM, kB).

#include "canvas/base/basegeometryrendercache.h"
#include "canvas/canvaspaintpool.h"
#include "canvas/entities/basegeometrypass.h"
#include "model/entities/linedata.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <random>

using namespace Corva;

namespace {

QList<LineData> makeGeometries(int count)
{
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> pos(0.0, 1000.0);
    std::uniform_real_distribution<double> step(-6.0, 6.0);
    QList<LineData> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        LineData l;
        double x = 500000.0 + pos(rng), y = 8600000.0 + pos(rng) * 0.625;
        if (i % 7 == 0) {
            l.entity_type = QStringLiteral("CIRCLE");
            l.radius = 1.0 + std::abs(step(rng));
            Vertex v;
            v.pos = Vec3{x, y, 0};
            l.vertices.append(v);
        } else {
            const int n = 5 + static_cast<int>(rng() % 8);
            for (int k = 0; k < n; ++k) {
                Vertex v;
                v.pos = Vec3{x, y, 0};
                l.vertices.append(v);
                x += step(rng);
                y += step(rng);
            }
        }
        if (i % 10 == 0)
            l.linetype_override = int(CadLinetype::Dashed);
        l.color_aci = 1 + static_cast<int>(rng() % 7);
        lines.append(l);
    }
    return lines;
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

void BM_BaseScenePaint(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const QList<LineData> lines = makeGeometries(count);
    BaseGeometryRenderCache cache;
    cache.rebuildIfNeeded(&lines, 0.4);

    BasePassInputs in;
    in.ctx.lines = &lines;
    in.ctx.view.resize(QSizeF(1600, 1000));
    in.ctx.view.fitExtent(500000.0, 8600000.0, 501000.0, 8600625.0);
    in.ctx.dpr = 1.0;
    in.cache = &cache;
    in.widgetSize = QSizeF(1600, 1000);
    const double margin = baseCullMargin(in.ctx.view.scale(), 0.4);
    in.query = in.ctx.view.visibleWorldRect().adjusted(-margin, -margin, margin, margin);
    in.candidates = cache.query(in.query);
    std::sort(in.candidates.begin(), in.candidates.end());
    in.threads = threads;
    in.forceSerial = threads == 1;
    in.forceParallel = threads > 1;
    canvasPaintPool()->setMaxThreadCount(std::max(threads, 2));

    QImage scene(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    int chunks = 0;
    for (auto _ : state) {
        scene.fill(Qt::white);
        QPainter p(&scene);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const BasePassReport r = paintBaseGeometryPass(p, in);
        chunks = r.chunks;
        benchmark::DoNotOptimize(r.prepared);
    }
    state.counters["candidates"] = double(in.candidates.size());
    state.counters["chunks"] = chunks;
    state.counters["peak_kB"] = peakRssKb();
}

void BM_BaseCacheRebuild(benchmark::State& state)
{
    const QList<LineData> lines = makeGeometries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BaseGeometryRenderCache cache;
        cache.rebuildIfNeeded(&lines, 0.4);
        benchmark::DoNotOptimize(cache.entries().size());
    }
}

void sceneArgs(benchmark::internal::Benchmark* b)
{
    for (int n : {1000, 10000, 100000})
        for (int t : {1, 2, 4, 8})
            b->Args({n, t});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_BaseScenePaint)->Apply(sceneArgs);
BENCHMARK(BM_BaseCacheRebuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
