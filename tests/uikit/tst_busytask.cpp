#include "uikit/busytask.h"
#include "uikit/progresssheet.h"

#include <QApplication>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <stdexcept>

using Corva::ProgressSheet;

namespace {

// Counts how often any progress sheet becomes visible.
class SheetShowCounter : public QObject
{
public:
    int shows = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<ProgressSheet*>(watched))
            ++shows;
        return false;
    }
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TestBusyTask : public QObject
{
    Q_OBJECT

private slots:
    void sheetAction_data();
    void sheetAction();
    void nestedDetailAddsFileName();
    void compactSheetIcon_data();
    void compactSheetIcon();
    void compactSheetTexts();
    void resultReflectsExceptions_data();
    void resultReflectsExceptions();
    void shortTaskShowsNoSheet();
    void workerThreadRunsInline();
    void nestsIntoRunningSheet();
    void emptyTitleShowsProcessing();
    void noSheetWhenNotRequested();
};

void TestBusyTask::sheetAction_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pleaseWaitWithDots")
        << QStringLiteral("Leyendo archivo DXF, por favor espere...")
        << QStringLiteral("Leyendo archivo DXF");
    QTest::newRow("pleaseWaitCapitals") << QStringLiteral("Importando capas, POR FAVOR ESPERE")
                                        << QStringLiteral("Importando capas");
    QTest::newRow("pleaseWaitNoComma")
        << QStringLiteral("Calculando por favor espere…") << QStringLiteral("Calculando");
    QTest::newRow("ellipsis") << QStringLiteral("Generando curvas…")
                              << QStringLiteral("Generando curvas");
    QTest::newRow("trailingComma") << QStringLiteral("Leyendo, ...") << QStringLiteral("Leyendo");
    QTest::newRow("onlyDotsAndBlanks") << QStringLiteral(" . . . ") << QStringLiteral("Procesando");
    QTest::newRow("empty") << QString() << QStringLiteral("Procesando");
    QTest::newRow("plain") << QStringLiteral("Exportando DXF") << QStringLiteral("Exportando DXF");
}

void TestBusyTask::sheetAction()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QCOMPARE(Corva::sheetAction(title), expected);
}

void TestBusyTask::nestedDetailAddsFileName()
{
    QCOMPARE(Corva::nestedDetail(QStringLiteral("Leyendo archivo DXF..."),
                                 QStringLiteral("/datos/obra/plano.dxf")),
             QStringLiteral("Leyendo archivo DXF · plano.dxf"));
    QCOMPARE(Corva::nestedDetail(QStringLiteral("Leyendo"), QString()), QStringLiteral("Leyendo"));
}

void TestBusyTask::compactSheetIcon_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("icon");
    QTest::newRow("lazIsRaster") << QStringLiteral("Leyendo") << QStringLiteral("/d/nube.laz")
                                 << int(ProgressSheet::Raster);
    QTest::newRow("cvxIsProject") << QStringLiteral("Abriendo") << QStringLiteral("/d/obra.cvx")
                                  << int(ProgressSheet::ProjectFile);
    QTest::newRow("dwgIsCad") << QStringLiteral("Leyendo") << QStringLiteral("/d/plano.DWG")
                              << int(ProgressSheet::Cad);
    QTest::newRow("csvWithDownloadTitle")
        << QStringLiteral("Descargando puntos") << QStringLiteral("/d/p.csv")
        << int(ProgressSheet::Download);
    QTest::newRow("searchWithoutFile")
        << QStringLiteral("Buscando predios") << QString() << int(ProgressSheet::Search);
    QTest::newRow("pdfBeatsDownload")
        << QStringLiteral("Descargando PDF") << QString() << int(ProgressSheet::Pdf);
    QTest::newRow("contoursAreRaster")
        << QStringLiteral("Generando curvas de nivel") << QString() << int(ProgressSheet::Raster);
    QTest::newRow("cadWord") << QStringLiteral("Leyendo portapapeles CAD") << QString()
                             << int(ProgressSheet::Cad);
    QTest::newRow("otherwiseDocument")
        << QStringLiteral("Guardando") << QStringLiteral("/d/informe.docx")
        << int(ProgressSheet::Document);
}

void TestBusyTask::compactSheetIcon()
{
    QFETCH(QString, title);
    QFETCH(QString, file);
    QFETCH(int, icon);
    QPointer<ProgressSheet> sheet = Corva::createCompactSheet(nullptr, title, file, false);
    QCOMPARE(int(sheet->icon()), icon);
    delete sheet;
}

void TestBusyTask::compactSheetTexts()
{
    QPointer<ProgressSheet> sheet = Corva::createCompactSheet(
        nullptr, QStringLiteral("Leyendo archivo DXF..."), QStringLiteral("/d/plano.dxf"), true);
    QCOMPARE(sheet->density(), ProgressSheet::Compact);
    QCOMPARE(sheet->action(), QStringLiteral("Leyendo archivo DXF"));
    QCOMPARE(sheet->title(), QStringLiteral("plano.dxf"));
    QCOMPARE(sheet->subtitle(), QStringLiteral("/d/plano.dxf"));
    QCOMPARE(sheet->steps().size(), 1);
    QVERIFY(sheet->isCancellable());
    QCOMPARE(sheet->showDelay(), 350);
    QVERIFY(sheet->veil());
    QVERIFY(!sheet->isBegun());
    delete sheet;
}

void TestBusyTask::resultReflectsExceptions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("showSheet");
    QTest::addColumn<bool>("expected");
    QTest::newRow("normalWithSheet") << 0 << true << true;
    QTest::newRow("stdExceptionWithSheet") << 1 << true << false;
    QTest::newRow("foreignExceptionWithSheet") << 2 << true << false;
    QTest::newRow("normalWithoutSheet") << 0 << false << true;
    QTest::newRow("exceptionWithoutSheet") << 1 << false << false;
}

void TestBusyTask::resultReflectsExceptions()
{
    QFETCH(int, kind);
    QFETCH(bool, showSheet);
    QFETCH(bool, expected);
    std::atomic<int> ran{0};
    const bool result = Corva::runTaskWithBusyDialog(
        nullptr, QStringLiteral("Leyendo"),
        [&ran, kind]() {
            ran.fetch_add(1);
            if (kind == 1)
                throw std::runtime_error("archivo dañado");
            if (kind == 2)
                throw 42;
        },
        showSheet);
    QCOMPARE(result, expected);
    QCOMPARE(ran.load(), 1);
    flushDeletes();
    QCOMPARE(ProgressSheet::active(), nullptr);
    QVERIFY(Corva::runTaskWithBusyDialog(
        nullptr, Corva::BusyTaskInfo{QStringLiteral("Nada"), QString()}, {}));
}

void TestBusyTask::shortTaskShowsNoSheet()
{
    SheetShowCounter counter;
    qApp->installEventFilter(&counter);
    int value = 0;
    QVERIFY(Corva::runTaskWithBusyDialog(nullptr,
                                         Corva::BusyTaskInfo{QStringLiteral("Sumando"), QString()},
                                         [&value]() { value = 7; }));
    qApp->removeEventFilter(&counter);
    QCOMPARE(value, 7);
    QCOMPARE(counter.shows, 0);
    flushDeletes();
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<ProgressSheet*>(top));
}

void TestBusyTask::workerThreadRunsInline()
{
    // A thread of its own: a pool task could be taken over by the waiting GUI thread.
    bool ok = false;
    bool sameThread = false;
    bool failed = true;
    std::unique_ptr<QThread> worker(QThread::create([&]() {
        QThread* caller = QThread::currentThread();
        QThread* ranOn = nullptr;
        ok = Corva::runTaskWithBusyDialog(nullptr,
                                          Corva::BusyTaskInfo{QStringLiteral("Leyendo"), {}},
                                          [&ranOn]() { ranOn = QThread::currentThread(); });
        sameThread = ranOn == caller;
        failed = Corva::runTaskWithBusyDialog(nullptr,
                                              Corva::BusyTaskInfo{QStringLiteral("Leyendo"), {}},
                                              []() { throw std::runtime_error("x"); });
    }));
    worker->start();
    QVERIFY(worker->wait(30000));
    QVERIFY(ok);
    QVERIFY(sameThread);
    QVERIFY(!failed);
    QCOMPARE(ProgressSheet::active(), nullptr);
}

void TestBusyTask::nestsIntoRunningSheet()
{
    QPointer<ProgressSheet> outer = new ProgressSheet(nullptr, ProgressSheet::Regular);
    outer->setShowDelay(100000);
    outer->setSteps({{QStringLiteral("Abrir"), QStringLiteral("leyendo cabecera"), 1.0}});
    outer->begin();
    outer->setStepProgress(0.3);

    QSemaphore release;
    QString detailDuring;
    double progressDuring = 0.0;
    ProgressSheet* activeDuring = nullptr;
    int topLevelsDuring = 0;
    QTimer::singleShot(0, [&]() {
        activeDuring = ProgressSheet::active();
        detailDuring = outer->currentDetail();
        progressDuring = outer->stepProgress();
        for (QWidget* top : QApplication::topLevelWidgets())
            topLevelsDuring += qobject_cast<ProgressSheet*>(top) ? 1 : 0;
        release.release();
    });
    const bool ok = Corva::runTaskWithBusyDialog(
        nullptr,
        Corva::BusyTaskInfo{QStringLiteral("Leyendo archivo DXF, por favor espere..."),
                            QStringLiteral("/d/plano.dxf")},
        [&release]() { release.acquire(); });
    QVERIFY(ok);
    QCOMPARE(activeDuring, outer.data());
    QCOMPARE(topLevelsDuring, 1);
    QCOMPARE(detailDuring, QStringLiteral("Leyendo archivo DXF · plano.dxf"));
    QCOMPARE(progressDuring, -1.0);
    QCOMPARE(outer->currentDetail(), QStringLiteral("leyendo cabecera"));
    QCOMPARE(outer->stepProgress(), 0.3);
    outer->finishCancelled();
    flushDeletes();
}

void TestBusyTask::emptyTitleShowsProcessing()
{
    QSemaphore release;
    QString actionDuring;
    ProgressSheet::Density densityDuring = ProgressSheet::Regular;
    QTimer::singleShot(0, [&]() {
        if (ProgressSheet* sheet = ProgressSheet::active()) {
            actionDuring = sheet->action();
            densityDuring = sheet->density();
        }
        release.release();
    });
    QVERIFY(Corva::runTaskWithBusyDialog(
        nullptr, QString(), [&release]() { release.acquire(); }, true));
    QCOMPARE(actionDuring, QStringLiteral("Procesando"));
    QCOMPARE(densityDuring, ProgressSheet::Compact);
    flushDeletes();
    QCOMPARE(ProgressSheet::active(), nullptr);
}

void TestBusyTask::noSheetWhenNotRequested()
{
    QSemaphore release;
    bool sawSheet = true;
    QTimer::singleShot(0, [&]() {
        sawSheet = ProgressSheet::active() != nullptr;
        release.release();
    });
    QVERIFY(Corva::runTaskWithBusyDialog(
        nullptr, QStringLiteral("Leyendo"), [&release]() { release.acquire(); }, false));
    QVERIFY(!sawSheet);
}

QTEST_MAIN(TestBusyTask)
#include "tst_busytask.moc"
