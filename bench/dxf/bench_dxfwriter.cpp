// DXF writer throughput on a drawing of 100,000 lots (a closed six-vertex LWPOLYLINE with one
// bulge and a TEXT label each), against ezdxf writing the same entities in the same run.
// The lots come from one deterministic generator that the Python side repeats exactly.
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/dxfentitywriters.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>

#include <chrono>

namespace {

constexpr int kLots = 100000;
double g_corvaSeconds = 0;
double g_ezdxfSeconds = 0;

QList<Corva::Vertex> lotRing(int i)
{
    const double x0 = 500000.0 + (i % 316) * 20.0;
    const double y0 = 8600000.0 + (i / 316) * 20.0;
    const double d = (i % 7) * 0.25;
    const double pts[6][2] = {{0, 0}, {15 + d, 0}, {18, 8}, {15, 16 - d}, {0, 16}, {-2, 8}};
    QList<Corva::Vertex> ring;
    ring.reserve(6);
    for (int k = 0; k < 6; ++k) {
        Corva::Vertex v;
        v.pos = {x0 + pts[k][0], y0 + pts[k][1], 0};
        v.bulge = k == 2 ? 0.125 : 0.0;
        ring.append(v);
    }
    return ring;
}

void BM_CorvaWrite(benchmark::State& state)
{
    std::vector<QList<Corva::Vertex>> rings;
    rings.reserve(kLots);
    for (int i = 0; i < kLots; ++i)
        rings.push_back(lotRing(i));
    QByteArray bytes;
    double best = 1e30;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Corva::DxfDrawing drawing;
        QTextStream& s = drawing.entities();
        for (int i = 0; i < kLots; ++i) {
            writeDxfCadPolylineEntityColored(s, rings[std::size_t(i)], QStringLiteral("Lotes"), true, 3);
            const auto& p = rings[std::size_t(i)][0].pos;
            writeDxfTextEntity(s, p.x + 5, p.y + 8, 2.5, QStringLiteral("Lote %1").arg(i),
                               QStringLiteral("Textos"));
        }
        bytes = drawing.finish();
        benchmark::DoNotOptimize(bytes.data());
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = std::min(best, secs);
        state.SetIterationTime(secs);
    }
    g_corvaSeconds = best;
    state.counters["MB/s"] = bytes.size() / 1e6 / best;
    state.counters["entities/s"] = 2.0 * kLots / best;
    state.counters["MB"] = bytes.size() / 1e6;
}
BENCHMARK(BM_CorvaWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

const char* kEzdxf = R"PY(
import sys, time, ezdxf
n = int(sys.argv[2])
t0 = time.perf_counter()
doc = ezdxf.new('R2010')
msp = doc.modelspace()
doc.layers.add('Lotes', color=3)
doc.layers.add('Textos')
for i in range(n):
    x0 = 500000.0 + (i % 316) * 20.0
    y0 = 8600000.0 + (i // 316) * 20.0
    d = (i % 7) * 0.25
    pts = [(0, 0), (15 + d, 0), (18, 8), (15, 16 - d), (0, 16), (-2, 8)]
    msp.add_lwpolyline([(x0 + a, y0 + b, 0, 0, 0.125 if k == 2 else 0) for k, (a, b) in enumerate(pts)],
                       format='xyseb', close=True, dxfattribs={'layer': 'Lotes', 'color': 3})
    msp.add_text('Lote %d' % i, dxfattribs={'layer': 'Textos', 'height': 2.5, 'insert': (x0 + 5, y0 + 8)})
doc.saveas(sys.argv[1])
print(time.perf_counter() - t0)
)PY";

void BM_EzdxfWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    double best = 1e30;
    for (auto _ : state) {
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kEzdxf), dir.path() + QStringLiteral("/e.dxf"),
                  QString::number(kLots)});
        py.waitForFinished(-1);
        const double secs = QString::fromLatin1(py.readAllStandardOutput()).trimmed().toDouble();
        if (py.exitCode() != 0 || secs <= 0) {
            state.SkipWithError("ezdxf failed");
            return;
        }
        best = std::min(best, secs);
        state.SetIterationTime(secs);
    }
    g_ezdxfSeconds = best;
    state.counters["entities/s"] = 2.0 * kLots / best;
}
BENCHMARK(BM_EzdxfWrite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Speed-up over ezdxf of the two runs above (best times).
void BM_RatioOverEzdxf(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(g_corvaSeconds);
    if (g_corvaSeconds > 0 && g_ezdxfSeconds > 0)
        state.counters["x_faster"] = g_ezdxfSeconds / g_corvaSeconds;
}
BENCHMARK(BM_RatioOverEzdxf)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
