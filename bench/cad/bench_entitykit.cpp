// Survey point grouping of large point lists (with and without one non-finite point, which
// must leave the search of every other point unchanged) and hatch painting across zoom levels
// (cold: new caches on a fresh thread; warm: the thread's caches already hold the pattern).

#include "cad/kit/hatch/dxfhatchgeometry.h"
#include "cad/kit/hatch/dxfhatchpatterns.h"
#include "cad/kit/hatch/dxfhatchrender.h"
#include "cad/kit/survey/surveygrouping.h"
#include "cad/kit/callout/calloutpaint.h"
#include "cad/kit/labels/lotanglelabel.h"

#include <sys/resource.h>

#include <condition_variable>
#include <functional>
#include <mutex>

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

// 2,000 lots of a subdivision: a 20 x 30 m lot ring each, with a callout (owner, area and
// centroid rows), the angle labels of its four vertices and an ANSI31 fill, painted in bands by
// 8 threads into their own 1024 x 768 images.
struct AnnotatedLot
{
    QList<Corva::Vertex> ring;
    QList<QPointF> sampled;
    QJsonObject hatch;
};

const QList<AnnotatedLot>& lots()
{
    static const QList<AnnotatedLot> all = [] {
        QList<AnnotatedLot> out;
        for (int i = 0; i < 2000; ++i) {
            const double x = (i % 50) * 25.0;
            const double y = (i / 50) * 35.0;
            AnnotatedLot lot;
            for (const QPointF& p : {QPointF(x, y), QPointF(x + 20, y), QPointF(x + 20, y + 30), QPointF(x, y + 30)}) {
                Corva::Vertex v;
                v.pos = Corva::Vec3{p.x(), p.y(), 0.0};
                lot.ring.append(v);
            }
            lot.sampled = Corva::LotCentralCallout::sampleBoundary(lot.ring);
            const QJsonObject poly{{"vertices", QJsonArray{QJsonArray{x, y}, QJsonArray{x + 20, y},
                                                           QJsonArray{x + 20, y + 30}, QJsonArray{x, y + 30}}}};
            lot.hatch = Corva::DxfHatch::paperPattern(Corva::DxfHatch::fromPolyline(poly, QSizeF()), "ANSI31", 45, 1.5);
            out.append(lot);
        }
        return out;
    }();
    return all;
}

void paintBand(int band, int bands)
{
    QImage image(1024, 768, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QTransform view(0.8, 0, 0, -0.8, 0, 760);
    const QList<AnnotatedLot>& all = lots();
    for (int i = band; i < all.size(); i += bands) {
        const AnnotatedLot& lot = all.at(i);
        p.save();
        p.setTransform(view);
        Corva::DxfHatch::paint(&p, lot.hatch, Qt::gray, 0);
        p.restore();
        Corva::LotCentralCallout::Row owner;
        owner.text = QStringLiteral("Propietario:\nLote %1").arg(i + 1);
        owner.height = 1.2;
        owner.color = Qt::black;
        Corva::LotCentralCallout::Row area = owner;
        area.text = QStringLiteral("Área: 600.00 m²");
        const Corva::LotCentralCallout::Plan plan = Corva::LotCentralCallout::make(
            lot.sampled, {owner, area}, 0, QPointF(), 3, 0.7, {}, Corva::LotCentralCallout::Style::Frame, false);
        std::int64_t bytes = 0;
        Corva::PreparedCalloutPaint::from(plan, bytes).paint(p, plan, view);
        Corva::LotAngleGeometryInput in;
        in.vertices = &lot.ring;
        in.textHeight = 0.8;
        in.labelTextHeight = 0.8;
        for (int v = 0; v < 4; ++v) {
            const Corva::LotAnglePresentation a = Corva::lotAnglePresentation(v, in, {});
            const auto paths = Corva::lotAngleDimensionLocalPaths(a.vertex, a.label.radius, a.graphics, a.arrowSize, view,
                                                                  nullptr);
            p.strokePath(paths.first, QPen(Qt::black, 0));
            p.fillPath(paths.second, Qt::black);
        }
    }
}

// Eight persistent workers, so their per-thread caches stay warm between iterations.
class Pool
{
public:
    explicit Pool(int n)
    {
        for (int i = 0; i < n; ++i)
            m_threads.emplace_back([this, i, n] { run(i, n); });
    }
    ~Pool()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            ++m_round;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    void paintAll()
    {
        std::unique_lock lock(m_mutex);
        m_pending = int(m_threads.size());
        ++m_round;
        m_wake.notify_all();
        m_done.wait(lock, [this] { return m_pending == 0; });
    }

private:
    void run(int band, int bands)
    {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_round != seen; });
                seen = m_round;
                if (m_stop)
                    return;
            }
            paintBand(band, bands);
            std::lock_guard lock(m_mutex);
            if (--m_pending == 0)
                m_done.notify_one();
        }
    }
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::uint64_t m_round = 0;
    int m_pending = 0;
    bool m_stop = false;
};

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_AnnotatedLotsCold(benchmark::State& state)
{
    lots();
    for (auto _ : state) {
        // New threads: every per-thread cache starts empty.
        std::vector<std::thread> threads;
        for (int b = 0; b < 8; ++b)
            threads.emplace_back(paintBand, b, 8);
        for (std::thread& t : threads)
            t.join();
    }
    state.counters["peakMiB"] = peakMiB();
}
BENCHMARK(BM_AnnotatedLotsCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnnotatedLotsWarm(benchmark::State& state)
{
    lots();
    Pool pool(8);
    pool.paintAll();
    for (auto _ : state)
        pool.paintAll();
    state.counters["peakMiB"] = peakMiB();
}
BENCHMARK(BM_AnnotatedLotsWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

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
