// Peak memory and time of embedding an 8000 x 8000 picture as an OLE2FRAME: once in a frame
// large enough to keep every pixel (the worst case) and once in a 150 mm frame, where it is
// downsampled to 300 dpi first. Peak resident memory is read from /proc/self/status (VmHWM)
// after resetting it through /proc/self/clear_refs, so each case reports its own peak.
#include "dxf/write/dxfole2frame.h"
#include "dxf/write/dxfwriterstate.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTextStream>

namespace {

double residentMb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void embed(benchmark::State& state, double frameMm)
{
    QImage image(8000, 8000, QImage::Format_ARGB32);
    image.fill(QColor(30, 120, 200, 200));
    const double imageMb = image.sizeInBytes() / 1048576.0;
    double peakOverBase = 0;
    for (auto _ : state) {
        Corva::DxfWriterState st;
        Corva::DxfWriterStateScope scope(st);
        QFile sink(QStringLiteral("/dev/null"));
        sink.open(QIODevice::WriteOnly);
        QTextStream s(&sink);
        resetPeak();
        const double base = residentMb("VmRSS:");
        const bool ok = writeDxfImageFrame(s, image, QStringLiteral("orto.png"), {0, 0},
                                           {frameMm, frameMm}, frameMm, frameMm, QStringLiteral("Img"));
        s.flush();
        benchmark::DoNotOptimize(ok);
        peakOverBase = residentMb("VmHWM:") - base;
    }
    state.counters["image_MB"] = imageMb;
    state.counters["peak_over_image_MB"] = peakOverBase;
    state.counters["peak_x_image"] = peakOverBase / imageMb;
}

void BM_Embed8000Full(benchmark::State& state) { embed(state, 700.0); }
void BM_Embed8000In150mm(benchmark::State& state) { embed(state, 150.0); }
BENCHMARK(BM_Embed8000Full)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Embed8000In150mm)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
