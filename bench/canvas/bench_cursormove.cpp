// Time to handle one cursor move on the model canvas: in the selection tool (hover pick over
// every kind) and in a drawing tool (object snap: vertices, intersections, midpoints and their
// guides, segments) with 100,000 base geometries: lines, four-point polylines, circles and arcs on a
// jittered grid at UTM magnitudes, fixed seed. Each iteration is one move to a random point of
// the view; p50 and p99 of the single-move times are reported as counters (microseconds), at a
// detail zoom (10 px per unit) and at an overview zoom (0.3 px per unit: the whole drawing fills the view).

#include "canvas/drawingcanvas.h"
#include "model/entities/linedata.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

using namespace Corva;

namespace {

constexpr double kX0 = 500000.0;
constexpr double kY0 = 8600000.0;

Vertex vx(double x, double y)
{
    Vertex v;
    v.pos = Vec3{x, y, 0.0};
    return v;
}

QList<LineData> makeGeometries(int count)
{
    std::mt19937 rng(777);
    std::uniform_real_distribution<double> jitter(-1.5, 1.5);
    QList<LineData> out;
    out.reserve(count);
    const int columns = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i) {
        const double x = kX0 + (i % columns) * 8.0 + jitter(rng);
        const double y = kY0 + (i / columns) * 8.0 + jitter(rng);
        LineData l;
        l.id = QStringLiteral("G%1").arg(i);
        l.layer = QStringLiteral("0");
        switch (i % 4) {
        case 0:
            l.entity_type = QStringLiteral("LINE");
            l.vertices = {vx(x, y), vx(x + 5 + jitter(rng), y + 3)};
            break;
        case 1:
            l.entity_type = QStringLiteral("LWPOLYLINE");
            l.vertices = {vx(x, y), vx(x + 4, y), vx(x + 4, y + 4), vx(x, y + 4 + jitter(rng))};
            break;
        case 2:
            l.entity_type = QStringLiteral("CIRCLE");
            l.geometry_type = QStringLiteral("circle");
            l.vertices = {vx(x, y)};
            l.radius = 2.0;
            break;
        default:
            l.entity_type = QStringLiteral("ARC");
            l.vertices = {vx(x, y)};
            l.radius = 2.5;
            l.start_angle = 20;
            l.end_angle = 250;
            break;
        }
        out.append(l);
    }
    return out;
}

double percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

void BM_CursorMove(benchmark::State& state)
{
    static const QList<LineData> geometries = makeGeometries(100000);
    const double scale = state.range(0) == 0 ? 10.0 : 0.3;
    const bool snapTool = state.range(1) == 1;
    DrawingCanvas canvas;
    canvas.resize(1400, 900);
    canvas.setBaseGeometries(&geometries);
    canvas.setSnapToIntersections(true);
    if (snapTool)
        canvas.setToolMode(DrawingCanvas::ToolMode::BasePolyline);
    const double side = std::ceil(std::sqrt(100000.0)) * 8.0;
    canvas.setViewState(QPointF(kX0 + side / 2, kY0 + side / 2), scale);
    canvas.handleCursorMove(QPointF(700, 450), Qt::NoModifier); // builds the snap index and caches

    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> sx(0, 1400), sy(0, 900);
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const QPointF p(sx(rng), sy(rng));
        const auto t0 = std::chrono::steady_clock::now();
        canvas.handleCursorMove(p, Qt::NoModifier);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(canvas.hoverCandidate().index);
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

} // namespace

BENCHMARK(BM_CursorMove)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"overview", "snapTool"})->Iterations(3000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
