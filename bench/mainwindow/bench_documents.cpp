// Opening, autosaving and switching documents of 10,000 lots: the time from "open" to a
// rebuilt window against the bare read of the same file, the part of an autosave that runs on
// the GUI thread (the write itself runs on the pool), and switching between two such
// documents in tabs.

#include "mainwindow/documents/documentcore.h"
#include "mainwindow/mainwindow.h"
#include "model/project/project.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* g_dir = nullptr;

// A project of n square lots in a grid; written once per size and reused.
QString projectFile(int lots, const QString& name)
{
    const QString path = g_dir->filePath(QStringLiteral("%1-%2.cvx").arg(name).arg(lots));
    if (QFile::exists(path)) {
        return path;
    }
    Corva::Project p;
    p.poligonos_data.reserve(lots);
    for (int i = 0; i < lots; ++i) {
        Corva::Lot lot;
        lot.display_name = QStringLiteral("Lote %1").arg(i + 1);
        const double x = 500000.0 + (i % 100) * 25.0;
        const double y = 8650000.0 + (i / 100) * 30.0;
        const double corners[4][2] = {{0, 0}, {20, 0}, {20, 25}, {0, 25}};
        for (int k = 0; k < 4; ++k) {
            Corva::Vertex v;
            v.pos = Corva::Vec3{x + corners[k][0], y + corners[k][1], 0.0};
            v.id = QStringLiteral("P%1").arg(k + 1);
            lot.vertices.append(v);
        }
        p.poligonos_data.append(lot);
    }
    p.saveToJson(path);
    return path;
}

void BM_BareOpen(benchmark::State& state)
{
    const QString path = projectFile(int(state.range(0)), QStringLiteral("plan"));
    for (auto _ : state) {
        Corva::Project p;
        benchmark::DoNotOptimize(p.loadFromJson(path));
    }
}
BENCHMARK(BM_BareOpen)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenToInteractive(benchmark::State& state)
{
    const QString path = projectFile(int(state.range(0)), QStringLiteral("plan"));
    MainWindow window;
    window.revealAfterStartup();
    window.hide(); // no progress sheet: the read and the rebuild alone
    for (auto _ : state) {
        if (!window.loadProjectIntoMainCanvas(path, false, true)) {
            state.SkipWithError("open failed");
            break;
        }
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OpenToInteractive)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AutosaveGuiStall(benchmark::State& state)
{
    const QString path = projectFile(int(state.range(0)), QStringLiteral("plan"));
    MainWindow window;
    window.revealAfterStartup();
    window.hide();
    window.loadProjectIntoMainCanvas(path, false, false);
    Corva::DocumentCore& core = window.documents();
    for (auto _ : state) {
        core.project().markDirty(Corva::ModelChange::All);
        core.performAutoSave(); // returns once the write is handed to the pool
        state.PauseTiming();
        if (!core.autosaveInProgress) {
            state.SkipWithError("autosave did not start");
            break;
        }
        while (core.autosaveInProgress) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        state.ResumeTiming();
    }
}
// The write after each timed call takes far longer than the call: a fixed count keeps the run
// short.
BENCHMARK(BM_AutosaveGuiStall)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TabSwitch(benchmark::State& state)
{
    const int lots = int(state.range(0));
    MainWindow window;
    window.revealAfterStartup();
    window.hide();
    Corva::DocumentCore& core = window.documents();
    window.openProjectPathInTab(projectFile(lots, QStringLiteral("a")), false);
    const QString first = core.activeDocumentId();
    window.openProjectPathInTab(projectFile(lots, QStringLiteral("b")), false);
    const QString second = core.activeDocumentId();
    bool toFirst = true;
    for (auto _ : state) {
        if (!window.switchToDocument(toFirst ? first : second)) {
            state.SkipWithError("switch refused");
            break;
        }
        toFirst = !toFirst;
    }
}
BENCHMARK(BM_TabSwitch)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    // The window keeps its recent list in the configuration folder: not the user's one.
    qputenv("CORVANTIS_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
