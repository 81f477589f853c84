// Names and identifiers of copies among many entities: a copied survey point among 100,000
// points (the names sit in a hash set, so k copies cost O(n + k), not a scan per candidate),
// and base-geometry copy identifiers issued from one taken set against a set rebuilt per copy.

#include "cad/edit/entityids.h"

#include <benchmark/benchmark.h>

namespace {

QList<Corva::SurveyPoint> pointsNamed(int n)
{
    QList<Corva::SurveyPoint> points(n);
    for (int i = 0; i < n; ++i) {
        // Every point already has a copy, so each new name needs a second candidate.
        points[i].nombre = (i % 2 == 0) ? QStringLiteral("P%1").arg(i / 2)
                                        : QStringLiteral("P%1_c").arg(i / 2);
    }
    return points;
}

void BM_SurveyPointCopyNames(benchmark::State& state)
{
    const int n = int(state.range(0));
    const int copies = int(state.range(1));
    const QList<Corva::SurveyPoint> points = pointsNamed(n);
    for (auto _ : state) {
        Corva::SurveyPointCopyNamer namer(points);
        for (int k = 0; k < copies; ++k) {
            QString name = namer.next(QStringLiteral("P%1").arg(k), n + k);
            benchmark::DoNotOptimize(name);
        }
    }
    state.SetItemsProcessed(state.iterations() * copies);
}
BENCHMARK(BM_SurveyPointCopyNames)
    ->Args({100000, 1})
    ->Args({100000, 1000})
    ->Unit(benchmark::kMillisecond);

QList<Corva::LineData> linesWithIds(int n)
{
    QList<Corva::LineData> lines(n);
    for (int i = 0; i < n; ++i) {
        lines[i].id = QStringLiteral("BG_COPY_%1").arg(i + 1);
    }
    return lines;
}

void BM_LineIdBatch(benchmark::State& state)
{
    const QList<Corva::LineData> base = linesWithIds(int(state.range(0)));
    const int copies = int(state.range(1));
    for (auto _ : state) {
        QList<Corva::LineData> lines = base;
        Corva::BaseGeometryIds::LineIdBatch batch(lines, nullptr);
        for (int k = 0; k < copies; ++k) {
            Corva::LineData copy;
            copy.id = batch.next(lines, QStringLiteral("BG_COPY"));
            lines.append(copy);
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_LineIdBatch)->Args({100000, 100})->Unit(benchmark::kMillisecond);

void BM_LineIdPerCopy(benchmark::State& state)
{
    const QList<Corva::LineData> base = linesWithIds(int(state.range(0)));
    const int copies = int(state.range(1));
    for (auto _ : state) {
        QList<Corva::LineData> lines = base;
        for (int k = 0; k < copies; ++k) {
            Corva::LineData copy;
            copy.id = Corva::BaseGeometryIds::uniqueLineId(lines, nullptr,
                                                           QStringLiteral("BG_COPY"));
            lines.append(copy);
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_LineIdPerCopy)->Args({100000, 100})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
