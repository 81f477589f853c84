// Speed of the conversion and measurement kernels of src/geo, against PROJ for the same UTM
// conversion in the same run. Inputs come from one fixed-seed generator.
#include "geo/coordinatesystem.h"
#include "geo/geodeticmeasure.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <QList>

#include <cmath>
#include <random>
#include <vector>

namespace {

namespace CS = Corva::CoordinateSystem;
namespace GM = Corva::GeodeticMeasure;

constexpr int kPoints = 4096;

struct Inputs
{
    std::vector<double> lat, lon, east, north;
    Inputs()
    {
        std::mt19937 rng(20261217);
        std::uniform_real_distribution<double> dlat(-18.0, -0.5);
        std::uniform_real_distribution<double> dlon(-78.0, -72.0);
        for (int i = 0; i < kPoints; ++i) {
            lat.push_back(dlat(rng));
            lon.push_back(dlon(rng));
            double e = 0, n = 0;
            CS::latLonToUtmWGS84(lat.back(), lon.back(), 18, e, n);
            east.push_back(e);
            north.push_back(n);
        }
    }
};

const Inputs& inputs()
{
    static const Inputs in;
    return in;
}

void BM_UtmForward_Corva(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            double e = 0, n = 0;
            CS::latLonToUtmWGS84(in.lat[i], in.lon[i], 18, e, n);
            benchmark::DoNotOptimize(e);
            benchmark::DoNotOptimize(n);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_UtmInverse_Corva(benchmark::State& state)
{
    const Inputs& in = inputs();
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            double la = 0, lo = 0;
            CS::utmToLatLonWGS84(in.east[i], in.north[i], 18, 'S', la, lo);
            benchmark::DoNotOptimize(la);
            benchmark::DoNotOptimize(lo);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

struct ProjUtm
{
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = proj_create(ctx, "+proj=utm +zone=18 +south +ellps=WGS84");
    ~ProjUtm()
    {
        proj_destroy(pj);
        proj_context_destroy(ctx);
    }
};

void BM_UtmForward_Proj(benchmark::State& state)
{
    const Inputs& in = inputs();
    ProjUtm p;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            const PJ_COORD c = proj_trans(
                p.pj, PJ_FWD, proj_coord(proj_torad(in.lon[i]), proj_torad(in.lat[i]), 0, 0));
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_UtmInverse_Proj(benchmark::State& state)
{
    const Inputs& in = inputs();
    ProjUtm p;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            const PJ_COORD c = proj_trans(p.pj, PJ_INV, proj_coord(in.east[i], in.north[i], 0, 0));
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// A 1,000-vertex lot of about 1 km across: a star-shaped ring whose every fourth side is an
// arc (bulge 0.1 to 0.3).
QList<Corva::Vertex> bigLot()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> radius(400.0, 600.0);
    std::uniform_real_distribution<double> bulge(0.1, 0.3);
    QList<Corva::Vertex> ring;
    for (int i = 0; i < 1000; ++i) {
        const double t = 2.0 * M_PI * i / 1000.0;
        const double r = radius(rng);
        Corva::Vertex v;
        v.pos = Corva::Vec3{300000.0 + r * std::cos(t), 8600000.0 + r * std::sin(t), 0.0};
        v.bulge = i % 4 == 0 ? bulge(rng) : 0.0;
        ring.append(v);
    }
    return ring;
}

void BM_LotArea_Geodesic(benchmark::State& state)
{
    const QList<Corva::Vertex> ring = bigLot();
    const GM::Projection p = GM::utmProjection(CS::wgs84Ellipsoid(), 18, 'S');
    for (auto _ : state)
        benchmark::DoNotOptimize(GM::ringArea(p, ring));
    state.SetItemsProcessed(state.iterations());
}

void BM_LotPerimeter_Geodesic(benchmark::State& state)
{
    const QList<Corva::Vertex> ring = bigLot();
    const GM::Projection p = GM::utmProjection(CS::wgs84Ellipsoid(), 18, 'S');
    for (auto _ : state)
        benchmark::DoNotOptimize(GM::ringPerimeter(p, ring));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_UtmForward_Corva);
BENCHMARK(BM_UtmForward_Proj);
BENCHMARK(BM_UtmInverse_Corva);
BENCHMARK(BM_UtmInverse_Proj);
BENCHMARK(BM_LotArea_Geodesic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LotPerimeter_Geodesic)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
