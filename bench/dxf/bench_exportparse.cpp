// Reading the lots of an export payload: 10,000 lots of 40 vertices each, from the JSON
// document to export lot records (vertices, measured perimeter, label points inside the lots).
#include "dxf/write/export/exportlot.h"

#include <benchmark/benchmark.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

QByteArray payload()
{
    QJsonArray lots;
    for (int i = 0; i < 10000; ++i) {
        const double cx = 500000.0 + (i % 100) * 40.0, cy = 8600000.0 + (i / 100) * 40.0;
        QJsonArray vertices;
        for (int k = 0; k < 40; ++k) {
            const double a = 2 * M_PI * k / 40;
            const double r = (k % 2 ? 12.0 : 18.0) + (i % 5);
            vertices.append(QJsonObject{{"pos", QJsonArray{cx + r * std::cos(a), cy + r * std::sin(a), 0}},
                                        {"id", QStringLiteral("P%1").arg(k + 1)},
                                        {"bulge", 0}});
        }
        lots.append(QJsonObject{{"vertices", vertices}, {"uuid", QStringLiteral("lot-%1").arg(i)},
                                {"metricas", QJsonObject{{"area", 1234.5 + i}}}});
    }
    return QJsonDocument(lots).toJson(QJsonDocument::Compact);
}

void BM_ParseLots(benchmark::State& state)
{
    const QByteArray bytes = payload();
    for (auto _ : state) {
        const QJsonArray lots = QJsonDocument::fromJson(bytes).array();
        QList<ExportLot> records;
        records.reserve(lots.size());
        for (int i = 0; i < lots.size(); ++i)
            records.append(parseLot(lots[i].toObject(), i));
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["lots/s"] = benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB"] = bytes.size() / 1e6;
}
BENCHMARK(BM_ParseLots)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
