// CAD text: layout of many multi-line texts through the paper text cache (cold and warm, with
// the hit rate), and SHX stroking throughput.
#include "cad/text/cadfontservices.h"
#include "cad/text/cadpapertext.h"
#include "cad/text/shxfont.h"

#include "common/shxtestfonts.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <random>

using namespace Corva;

namespace {

// Survey-plan texts: lot names, areas, owners; three or four lines each. Fixed seed.
QStringList makeTexts(int count)
{
    std::mt19937 rng(20261217);
    std::uniform_int_distribution<int> lot(1, 999);
    std::uniform_int_distribution<int> area(100, 99999);
    const QStringList owners = {QStringLiteral("Quispe Mamani"), QStringLiteral("Huamán Torres"),
                                QStringLiteral("Flores Ccori"), QStringLiteral("Rojas Villanueva")};
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString t = QStringLiteral("Mz. %1 Lote %2\nÁrea: %3.%4 m²\nPropietario: %5")
                        .arg(QChar(u'A' + i % 26))
                        .arg(lot(rng))
                        .arg(area(rng) / 100)
                        .arg(area(rng) % 100, 2, 10, QLatin1Char('0'))
                        .arg(owners.at(i % owners.size()));
        if (i % 3 == 0)
            t += QStringLiteral("\nPerímetro: %1 m").arg(area(rng) / 10.0, 0, 'f', 2);
        out.append(t);
    }
    return out;
}

CadFont benchFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(40);
    return CadFont(f);
}

void layoutAll(const CadFont& font, const QStringList& texts)
{
    for (const QString& t : texts) {
        const CadPaperText::Metrics m =
            CadPaperText::layout(font, t, 1.0, 0.0, 1.0, QString(), 1.0, CadPaperText::MText);
        benchmark::DoNotOptimize(m.width);
    }
}

void reportHitRate(benchmark::State& state, const CadPaperText::detail::LayoutCacheStats& before)
{
    const auto& now = CadPaperText::detail::layoutCacheStats();
    const double hits = double(now.hits - before.hits);
    const double misses = double(now.misses - before.misses);
    state.counters["hit_rate"] = hits + misses > 0 ? hits / (hits + misses) : 0.0;
    state.counters["texts/s"] = benchmark::Counter(double(state.iterations()) * state.range(0),
                                                   benchmark::Counter::kIsRate);
}

// Every pass starts from empty face and layout caches (a new font generation).
void BM_LayoutCold(benchmark::State& state)
{
    const QStringList texts = makeTexts(int(state.range(0)));
    const CadFont font = benchFont();
    const auto before = CadPaperText::detail::layoutCacheStats();
    for (auto _ : state) {
        state.PauseTiming();
        CadFontServices::fontsChanged();
        state.ResumeTiming();
        layoutAll(font, texts);
    }
    reportHitRate(state, before);
}
BENCHMARK(BM_LayoutCold)->Arg(10000)->Unit(benchmark::kMillisecond);

// Repeated passes over the same texts. 10,000 texts exceed the cache's 16 MiB budget, so a
// cyclic pass evicts what the next needs; 300 texts (a sheet's worth) stay resident.
void BM_LayoutWarm(benchmark::State& state)
{
    const QStringList texts = makeTexts(int(state.range(0)));
    const CadFont font = benchFont();
    CadFontServices::fontsChanged();
    layoutAll(font, texts);
    const auto before = CadPaperText::detail::layoutCacheStats();
    for (auto _ : state)
        layoutAll(font, texts);
    reportHitRate(state, before);
}
BENCHMARK(BM_LayoutWarm)->Arg(10000)->Arg(300)->Unit(benchmark::kMillisecond);

// Interpreting shape programs (the glyph cache bypassed): glyphs per second.
void BM_ShxStroke(benchmark::State& state)
{
    auto font = std::make_shared<Shx::Font>();
    font->parse(ShxTest::latinFont());
    const QList<quint32> codes = font->shapes.keys();
    std::int64_t glyphs = 0;
    for (auto _ : state) {
        for (quint32 code : codes) {
            const Shx::Glyph g = font->render(code);
            benchmark::DoNotOptimize(g.advance);
        }
        glyphs += codes.size();
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShxStroke);

// Cached lookups: what every later use of a glyph costs.
void BM_ShxGlyphCached(benchmark::State& state)
{
    auto font = std::make_shared<Shx::Font>();
    font->parse(ShxTest::latinFont());
    const QList<quint32> codes = font->shapes.keys();
    std::int64_t glyphs = 0;
    for (auto _ : state) {
        for (quint32 code : codes)
            benchmark::DoNotOptimize(font->glyph(code));
        glyphs += codes.size();
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShxGlyphCached);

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
