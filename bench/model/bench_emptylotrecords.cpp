// Opening a project whose lot list holds 1,000,000 records that carry nothing ("{}" or "null"):
// the time, and the growth of the process's peak resident memory against the file's size.
// Run alone for a meaningful peak: bench_emptylotrecords --benchmark_filter=<one of them>.

#include "model/project/project.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

long peakResidentKb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void openEmptyRecords(benchmark::State& state, const char* record)
{
    constexpr int kRecords = 1000000;
    QByteArray json = "{\"poligonos_data\": [";
    for (int i = 0; i < kRecords; ++i) {
        if (i > 0)
            json += ',';
        json += record;
    }
    json += "]}";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vacios.cvx"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size()) {
            state.SkipWithError("no se pudo escribir el archivo");
            return;
        }
    }
    const long before = peakResidentKb();
    int skipped = 0;
    for (auto _ : state) {
        Corva::Project p;
        Corva::ProjectFileOpenResult report;
        const bool ok = p.loadFromJson(path, &report);
        benchmark::DoNotOptimize(ok);
        skipped = report.lotRecordsSkipped;
    }
    const double fileMb = double(json.size()) / (1024.0 * 1024.0);
    const double growthMb = double(peakResidentKb() - before) / 1024.0;
    state.counters["file_MB"] = fileMb;
    state.counters["peak_growth_MB"] = growthMb;
    state.counters["growth_per_file_byte"] = growthMb / fileMb;
    state.counters["skipped"] = skipped;
}

void BM_OpenMillionEmptyObjects(benchmark::State& state)
{
    openEmptyRecords(state, "{}");
}

void BM_OpenMillionNulls(benchmark::State& state)
{
    openEmptyRecords(state, "null");
}

} // namespace

BENCHMARK(BM_OpenMillionEmptyObjects)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenMillionNulls)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
