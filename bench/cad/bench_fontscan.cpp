// The longest stall of the GUI thread while the font manager scans a folder of 5,000 fonts.
//
// The fonts are generated once into a temporary folder: DejaVu Sans reduced by HarfBuzz to a
// few glyphs, each copy renamed to a family of its own, so every file is a distinct small
// TrueType font. The scan walks and reads the files on the thread pool and registers them on
// the GUI thread in batches; a zero-delay timer ticking on the GUI thread measures the longest
// gap between two turns of the event loop during the scan.

#include "cad/fonts/fontmanager.h"
#include "cad/fonts/sfntassembly.h"
#include "cad/fonts/sfnttables.h"
#include "cad/fonts/staticinstance.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <hb-subset.h>

namespace {

constexpr int kFonts = 5000;

QByteArray smallBaseFont()
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    hb_blob_t* blob = hb_blob_create(bytes.constData(), unsigned(bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    QByteArray out;
    if (input) {
        for (hb_codepoint_t c : {hb_codepoint_t('A'), hb_codepoint_t('B'), hb_codepoint_t('0')}) {
            hb_set_add(hb_subset_input_unicode_set(input), c);
        }
        if (hb_face_t* subset = hb_subset_or_fail(face, input)) {
            hb_blob_t* result = hb_face_reference_blob(subset);
            unsigned length = 0;
            const char* data = hb_blob_get_data(result, &length);
            out = QByteArray(data, qsizetype(length));
            hb_blob_destroy(result);
            hb_face_destroy(subset);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

// Writes kFonts distinct fonts into `folder`; false when the base font is missing.
bool generateFonts(const QString& folder)
{
    const Corva::detail::SfntTables base = Corva::detail::parseSfnt(smallBaseFont());
    if (base.isEmpty()) {
        return false;
    }
    for (int i = 0; i < kFonts; ++i) {
        Corva::detail::SfntTables tables = base;
        tables.insert("name", Corva::detail::renamedNameTable(
                                  base.value("name"), QStringLiteral("Banco %1").arg(i), false));
        QFile file(QStringLiteral("%1/banco_%2.ttf").arg(folder).arg(i, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        file.write(Corva::dxfAssembleSfnt(tables));
    }
    return true;
}

void BM_FontScanGuiStall(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString fonts = dir.filePath(QStringLiteral("fuentes"));
    QDir().mkpath(fonts);
    if (!generateFonts(fonts)) {
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    double longestMs = 0;
    double scanMs = 0;
    qsizetype registered = 0;
    for (auto _ : state) {
        Corva::FontManager manager(dir.filePath(QStringLiteral("font-manager.json")));
        manager.setAutomaticRoots({});
        QElapsedTimer sinceTick;
        QElapsedTimer scan;
        QTimer ticker;
        ticker.setInterval(0);
        qint64 longestNs = 0;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestNs = qMax(longestNs, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        QEventLoop loop;
        QObject::connect(&manager, &Corva::FontManager::scanStateChanged, &loop, [&] {
            if (!manager.isScanning()) {
                loop.quit();
            }
        });
        scan.start();
        sinceTick.start();
        ticker.start();
        // addSources saves the settings and starts the scan; both count as GUI-thread work.
        manager.addSources({fonts});
        loop.exec();
        ticker.stop();
        scanMs = double(scan.nsecsElapsed()) / 1e6;
        longestMs = double(longestNs) / 1e6;
        registered = manager.files().size();
        benchmark::DoNotOptimize(registered);
        // Leave the process's font database as it was for the next iteration.
        for (const Corva::FontManager::FontFile& file : manager.files()) {
            QFontDatabase::removeApplicationFont(file.fontId);
        }
    }
    state.counters["longest_gui_stall_ms"] = longestMs;
    state.counters["scan_ms"] = scanMs;
    state.counters["fonts"] = double(registered);
}
BENCHMARK(BM_FontScanGuiStall)->Iterations(1)->Unit(benchmark::kMillisecond);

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
