// Reading the 100,000-lot R2010 drawing written by make_lots_drawing.py (path in
// CORVA_BENCH_DXF, default build/lots_r2010.dxf). Reports the wall time of a whole read and the
// peak resident memory of the process as a multiple of the file size. compare_readers.sh runs
// GDAL's ogrinfo and ezdxf on the same file for comparison.
#include "dxf/read/nativedxfreader.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

QString drawingPath()
{
    const QByteArray env = qgetenv("CORVA_BENCH_DXF");
    return env.isEmpty() ? QStringLiteral("build/lots_r2010.dxf") : QString::fromLocal8Bit(env);
}

double peakRssBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0;
}

void BM_ReadLotDrawing(benchmark::State& state)
{
    const QString path = drawingPath();
    const qint64 size = QFileInfo(path).size();
    if (size <= 0) {
        state.SkipWithError("drawing missing: run bench/dxf/make_lots_drawing.py first");
        return;
    }
    qsizetype geometries = 0;
    for (auto _ : state) {
        const Corva::DxfBridge::ReadResult r = Corva::NativeDxfReader::readDxf(path);
        geometries = r.openGeometries.size() + r.texts.size();
        for (const auto& list : r.polygonsByLayer)
            geometries += list.size();
        benchmark::DoNotOptimize(geometries);
    }
    state.counters["entities"] = double(geometries);
    state.counters["file_MB"] = double(size) / 1e6;
    state.counters["peak_rss_x_file"] = peakRssBytes() / double(size);
}
BENCHMARK(BM_ReadLotDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
// One read only: compare_readers.sh measures this whole process's wall time and peak memory.
BENCHMARK(BM_ReadLotDrawing)->Name("BM_ReadLotDrawingOnce")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TokenizeLotDrawing(benchmark::State& state)
{
    const QString path = drawingPath();
    if (QFileInfo(path).size() <= 0) {
        state.SkipWithError("drawing missing");
        return;
    }
    for (auto _ : state) {
        const Corva::NativeDxfReader::Document doc = Corva::NativeDxfReader::readDocument(path);
        benchmark::DoNotOptimize(doc.pairs.size());
    }
}
BENCHMARK(BM_TokenizeLotDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
