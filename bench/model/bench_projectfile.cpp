// Save and open of a large project: 10,000 lots of 8 vertices with filled report data.
// Reports bytes per second, and the same bytes parsed by QJsonDocument alone as the floor
// every open pays.

#include "model/file/restorableproject.h"
#include "model/project/project.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

Corva::Project makeProject(int lotCount)
{
    Corva::Project p;
    std::mt19937 rng(20261217u);
    std::uniform_real_distribution<double> jitter(-0.4, 0.4);
    p.poligonos_data.reserve(lotCount);
    for (int i = 0; i < lotCount; ++i) {
        Corva::Lot lot;
        const double cx = 500000.0 + (i % 100) * 25.0;
        const double cy = 8600000.0 + (i / 100) * 25.0;
        QList<Corva::Vertex> ring;
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4.0;
            Corva::Vertex v;
            v.pos = Corva::Vec3{cx + 10.0 * std::cos(a) + jitter(rng),
                                cy + 10.0 * std::sin(a) + jitter(rng), 120.0 + jitter(rng)};
            v.id = QStringLiteral("P%1").arg(k + 1);
            ring.append(v);
        }
        lot.vertices = ring;
        lot.display_name = QStringLiteral("Lote %1").arg(i + 1);
        lot.nombre_capa = QStringLiteral("LOTES");
        Corva::ReportData& r = lot.report_data;
        r.codigo_plano = QStringLiteral("PL-%1").arg(i);
        r.propietario = QStringLiteral("Propietario número %1").arg(i);
        r.uso = QStringLiteral("Vivienda");
        r.manzana = QStringLiteral("M%1").arg(i / 20);
        r.calle = QStringLiteral("Jr. Los Olivos");
        r.departamento = QStringLiteral("Cusco");
        r.provincia = QStringLiteral("Urubamba");
        r.distrito = QStringLiteral("Ollantaytambo");
        r.sector = QStringLiteral("Sector 3");
        r.lote = QString::number(i % 20 + 1);
        r.estado_comercial = i % 4;
        p.poligonos_data.append(lot);
    }
    return p;
}

struct Fixture
{
    Corva::Project project = makeProject(10000);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("grande.cvx"));
    QByteArray bytes;
    Fixture()
    {
        bytes = project.serializeToJsonBytes(path);
        project.saveToJson(path);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_SaveProject(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const bool ok = f.project.saveToJson(f.path);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}

void BM_SerializeOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        QByteArray b = f.project.serializeToJsonBytes(f.path);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}

// Building the document object only, and writing an already built object as text only.
void BM_BuildDocumentObject(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const QJsonObject root = f.project.serializeToJsonObject(f.path);
        benchmark::DoNotOptimize(root.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}

void BM_QJsonDocumentWriteOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    const QJsonObject root = f.project.serializeToJsonObject(f.path);
    for (auto _ : state) {
        QByteArray b = QJsonDocument(root).toJson(QJsonDocument::Indented);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}

void BM_OpenProject(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        Corva::Project p;
        const bool ok = p.loadFromJson(f.path);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(p.poligonos_data.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}

void BM_RestorabilityCheck(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const Corva::RestorableProjectCheck c = Corva::checkRestorableProject(f.bytes);
        benchmark::DoNotOptimize(c.root.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}

// The floor: parsing the same bytes with QJsonDocument and nothing else.
void BM_QJsonDocumentParseOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const QJsonDocument d = QJsonDocument::fromJson(f.bytes);
        benchmark::DoNotOptimize(d.isObject());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes.size());
}

} // namespace

BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SerializeOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BuildDocumentObject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QJsonDocumentWriteOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RestorabilityCheck)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QJsonDocumentParseOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
