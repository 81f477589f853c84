// Front detection over an urban layout: 20 blocks (4 × 5) of 100 lots each (2 rows of 50 lots of
// 10 × 20 m, back to back), 12 m streets between blocks, a street-name text along every block
// side and a projection line along every street. Measures building the analysis alone, front
// normalisation of every lot and street assignment on the normalised lots. The argument is the
// number of blocks, to show how the work grows.

#include "model/lot/front/frontdetectioncontext.h"
#include "model/lot/lot.h"
#include "model/lot/front/lotfrontnormalizer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLotsPerRow = 50;
constexpr double kLotWidth = 10.0;
constexpr double kLotDepth = 20.0;
constexpr double kStreet = 12.0;
constexpr double kEast0 = 500000.0;
constexpr double kNorth0 = 8600000.0;

struct Layout
{
    QList<Corva::Lot> lots;
    QList<Corva::LotFrontStreetText> texts;
    Corva::LotFrontStreetAssignmentOptions options;
};

Corva::Lot lotAt(double x, double y, const QString& block, int number)
{
    // Counter-clockwise and labelled 1 … 4, as lots come from a drawing.
    const double c[4][2] = {
        {x, y}, {x + kLotWidth, y}, {x + kLotWidth, y + kLotDepth}, {x, y + kLotDepth}};
    Corva::Lot lot;
    for (int i = 0; i < 4; ++i) {
        Corva::Vertex v;
        v.pos = Corva::Vec3{c[i][0], c[i][1], 0.0};
        v.id = QString::number(i + 1);
        lot.vertices.append(v);
    }
    lot.report_data.manzana = block;
    lot.display_name = QStringLiteral("Lote %1").arg(number);
    return lot;
}

Layout layout(int blocks)
{
    Layout out;
    const double blockWidth = kLotsPerRow * kLotWidth;
    const double blockDepth = 2 * kLotDepth;
    for (int b = 0; b < blocks; ++b) {
        const int col = b % 4;
        const int row = b / 4;
        const double x0 = kEast0 + col * (blockWidth + kStreet);
        const double y0 = kNorth0 + row * (blockDepth + kStreet);
        const QString block = QString(QChar('A' + b));
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < kLotsPerRow; ++k)
                out.lots.append(
                    lotAt(x0 + k * kLotWidth, y0 + r * kLotDepth, block, r * kLotsPerRow + k + 1));
        for (int k = 0; k < kLotsPerRow; k += 5) {
            Corva::LotFrontStreetText north;
            north.text = QStringLiteral("Calle %1").arg(row + 1);
            north.layer = QStringLiteral("CALLES_COLINDANTES");
            north.position = Corva::Vec3{x0 + k * kLotWidth + 2, y0 + blockDepth + 4, 0};
            out.texts.append(north);
            Corva::LotFrontStreetText south = north;
            south.text = QStringLiteral("Calle %1").arg(row);
            south.position = Corva::Vec3{x0 + k * kLotWidth + 2, y0 - 6, 0};
            out.texts.append(south);
        }
        Corva::LotFrontStreetProjection west;
        west.name = QStringLiteral("Av. %1").arg(col);
        west.start = Corva::Vec3{x0 - kStreet / 2, y0, 0};
        west.end = Corva::Vec3{x0 - kStreet / 2, y0 + blockDepth, 0};
        west.firstCategory = col == 0;
        out.options.streetProjections.append(west);
    }
    return out;
}

const Layout& input(int blocks)
{
    static QHash<int, Layout> cache;
    if (!cache.contains(blocks))
        cache.insert(blocks, layout(blocks));
    return cache[blocks];
}

void BM_FrontDetectionContext(benchmark::State& state)
{
    const Layout& in = input(int(state.range(0)));
    const Corva::LotFrontNormalizationOptions options =
        Corva::FrontDetection::clampedOptions(in.options);
    for (auto _ : state) {
        const auto ctx = Corva::FrontDetection::buildFrontDetectionContext(
            in.lots, {}, in.texts, options, Corva::FrontDetection::AnalysisVertexOrder::Clockwise);
        benchmark::DoNotOptimize(ctx.freeEdgeIds.size());
    }
    state.counters["lots"] = double(in.lots.size());
}

void BM_NormalizeFronts(benchmark::State& state)
{
    const Layout& in = input(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QList<Corva::Lot> lots = in.lots;
        lots.detach();
        state.ResumeTiming();
        const auto result = Corva::LotFrontNormalizer::normalize(lots, {}, in.texts, in.options);
        benchmark::DoNotOptimize(result.lotsNormalized);
    }
    state.counters["lots"] = double(in.lots.size());
}

void BM_AssignStreets(benchmark::State& state)
{
    const Layout& in = input(int(state.range(0)));
    QList<Corva::Lot> normalised = in.lots;
    Corva::LotFrontNormalizer::normalize(normalised, {}, in.texts, in.options);
    Corva::LotFrontStreetAssignmentOptions options = in.options;
    options.overwriteExisting = true;
    for (auto _ : state) {
        state.PauseTiming();
        QList<Corva::Lot> lots = normalised;
        lots.detach();
        state.ResumeTiming();
        const auto result =
            Corva::LotFrontNormalizer::assignStreetsToNormalizedFronts(lots, {}, in.texts, options);
        benchmark::DoNotOptimize(result.pathsAssigned);
    }
    state.counters["lots"] = double(in.lots.size());
}

} // namespace

BENCHMARK(BM_FrontDetectionContext)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalizeFronts)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignStreets)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
