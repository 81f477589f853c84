// Survey point grouping of large point lists (with and without one non-finite point, which
// must leave the search of every other point unchanged) and hatch painting across zoom levels
// (cold: new caches on a fresh thread; warm: the thread's caches already hold the pattern).

#include "cad/kit/hatch/dxfhatchgeometry.h"
#include "cad/kit/hatch/dxfhatchpatterns.h"
#include "cad/kit/hatch/dxfhatchrender.h"
#include "cad/kit/survey/surveygrouping.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <random>
#include <thread>

namespace {

// `n` points over a 5 km square in UTM, a tenth of them re-observed within 5 cm, ten codes.
// Fixed seed: the same list on every run.
QList<Corva::SurveyPoint> makePoints(int n, bool withNonFinite)
{
    std::mt19937 rng(20261217u);
    std::uniform_real_distribution<double> pos(0.0, 5000.0);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05);
    QList<Corva::SurveyPoint> pts;
    pts.reserve(n);
    for (int i = 0; i < n; ++i) {
        Corva::SurveyPoint p;
        if (i % 10 == 9 && !pts.isEmpty()) {
            p.pos = pts.last().pos;
            p.pos.x += jitter(rng);
            p.descripcion = pts.last().descripcion;
        } else {
            p.pos = Corva::Vec3{500000.0 + pos(rng), 8500000.0 + pos(rng), 0.0};
            p.descripcion = QStringLiteral("C%1").arg(i % 10);
        }
        p.nombre = QString::number(i + 1);
        pts.append(p);
    }
    if (withNonFinite)
        pts[n / 2].pos.x = std::numeric_limits<double>::quiet_NaN();
    return pts;
}

void BM_SurveyGrouping(benchmark::State& state)
{
    const auto items = Corva::SurveyPointGrouping::itemsOf(makePoints(int(state.range(0)), state.range(1) != 0));
    qsizetype groups = 0;
    for (auto _ : state) {
        const auto g = Corva::SurveyPointGrouping::group(items);
        groups = g.size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = double(groups);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SurveyGrouping)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->ArgNames({"points", "nonFinite"})
    ->Unit(benchmark::kMillisecond);

// A 100 x 100 m lot hatched with ANSI37 at 0.5 m spacing, painted into a 1024 x 768 image at
// a zoom of `range(0)` pixels per metre.
QJsonObject lotHatch()
{
    const QJsonObject poly{{"vertices", QJsonArray{QJsonArray{0, 0}, QJsonArray{100, 0}, QJsonArray{100, 100},
                                                   QJsonArray{0, 100}}}};
    QJsonObject h = Corva::DxfHatch::fromPolyline(poly, QSizeF(100, 100));
    return Corva::DxfHatch::paperPattern(h, QStringLiteral("ANSI37"), 45, 0.5);
}

void paintOnce(const QJsonObject& hatch, double zoom, QImage& image)
{
    QPainter p(&image);
    p.scale(zoom, zoom);
    Corva::DxfHatch::paint(&p, hatch, Qt::black, 0);
}

void BM_HatchPaintWarm(benchmark::State& state)
{
    const QJsonObject hatch = lotHatch();
    QImage image(1024, 768, QImage::Format_ARGB32_Premultiplied);
    const double zoom = double(state.range(0)) / 10.0;
    paintOnce(hatch, zoom, image);
    for (auto _ : state)
        paintOnce(hatch, zoom, image);
}
BENCHMARK(BM_HatchPaintWarm)->Arg(5)->Arg(50)->Arg(500)->ArgName("zoomTenthsPxPerM")->Unit(benchmark::kMillisecond);

void BM_HatchPaintCold(benchmark::State& state)
{
    const QJsonObject hatch = lotHatch();
    const double zoom = double(state.range(0)) / 10.0;
    for (auto _ : state) {
        // A fresh thread starts with empty caches.
        std::thread t([&] {
            QImage image(1024, 768, QImage::Format_ARGB32_Premultiplied);
            paintOnce(hatch, zoom, image);
        });
        t.join();
    }
}
BENCHMARK(BM_HatchPaintCold)->Arg(5)->Arg(50)->Arg(500)->ArgName("zoomTenthsPxPerM")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
