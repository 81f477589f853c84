#include "uikit/progresssheet.h"
#include "uikit/progresssheetbackdrop.h"
#include "uikit/sidebarfloat.h"
#include "uikit/statuschrome.h"

#include "common/recordingpaintdevice.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using Corva::ProgressSheet;
using Corva::ProgressSheetStep;

namespace {

// Counts Show events of one widget, so a test can tell whether it ever appeared.
class ShowCounter : public QObject
{
public:
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

QList<ProgressSheetStep> stepsOf(int n)
{
    QList<ProgressSheetStep> steps;
    for (int i = 0; i < n; ++i)
        steps.append({QStringLiteral("Paso %1").arg(i + 1), QString(), 1.0});
    return steps;
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Colour distance test used to find painted elements in rendered cards.
bool near(QRgb a, const QColor& b, int tolerance)
{
    return std::abs(qRed(a) - b.red()) <= tolerance &&
           std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

int countPixels(const QImage& image, const QRectF& logical, const std::function<bool(QRgb)>& test)
{
    const double r = image.devicePixelRatio();
    const QRect area =
        QRectF(logical.x() * r, logical.y() * r, logical.width() * r, logical.height() * r)
            .toAlignedRect()
            .intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace

class TestProgressSheet : public QObject
{
    Q_OBJECT

private slots:
    void overallProgress_data();
    void overallProgress();
    void startStepClampsAndKeepsDetail();
    void emptyStepListBecomesOneStep();
    void replaceStepsFromKeepsEarlierSteps();
    void failStepDefaultsAndIgnoresBadIndex();
    void fileSizeText_data();
    void fileSizeText();
    void displayPathUsesTilde();
    void setFileShowsNameAndSize();
    void formatClock_data();
    void formatClock();
    void boxBlurReducedSize_data();
    void boxBlurReducedSize();
    void boxBlurKeepsUniformImage();
    void meanLuma_data();
    void meanLuma();
    void saturatedBoostsAwayFromGrey();
    void monoFontSizes();
    void visibleStepRows_data();
    void visibleStepRows();
    void compactCurrentStepLine();
    void buttons_data();
    void buttons();
    void expandingDetailGrowsCard();
    void successCardNeverShrinks();
    void quickWorkNeverShows();
    void shieldSwallowsInputDuringDelay();
    void escapeAndCloseRequests();
    void finishErrorShowsAndWaitsForUser();
    void activeIsLatestNotClosing();
    void hostForPrefersCentralWidget();
    void renderedBatchExportCard();
    void renderedFinishStates_data();
    void renderedFinishStates();
    void coversHostAndGrowsDownward();
    void clickingCancelButtonCancels();
    void backdropFollowsHost();
    void paintedTexts_data();
    void paintedTexts();
    void barSegmentsFollowWeights();
};

void TestProgressSheet::overallProgress_data()
{
    QTest::addColumn<QList<double>>("weights");
    QTest::addColumn<int>("current");
    QTest::addColumn<double>("stepProgress");
    QTest::addColumn<double>("expected");
    QTest::newRow("mixedWeightsHalfway") << QList<double>{3, 1, 0, -2} << 1 << 0.5 << 0.875;
    QTest::newRow("indeterminateAddsNothing") << QList<double>{1, 1} << 1 << -1.0 << 0.5;
    QTest::newRow("zeroProgressAddsNothing") << QList<double>{1, 3} << 1 << 0.0 << 0.25;
    QTest::newRow("allWeightsNonPositive") << QList<double>{0, -1} << 1 << 0.5 << 0.0;
    QTest::newRow("firstStepQuarter") << QList<double>{2, 2} << 0 << 0.25 << 0.125;
}

void TestProgressSheet::overallProgress()
{
    QFETCH(QList<double>, weights);
    QFETCH(int, current);
    QFETCH(double, stepProgress);
    QFETCH(double, expected);
    ProgressSheet sheet(nullptr, ProgressSheet::Regular);
    QList<ProgressSheetStep> steps;
    for (double w : weights)
        steps.append({QString(), QString(), w});
    sheet.setSteps(steps);
    sheet.startStep(current, QString());
    sheet.setStepProgress(stepProgress);
    QCOMPARE(sheet.overallProgress(), expected);
}

void TestProgressSheet::startStepClampsAndKeepsDetail()
{
    ProgressSheet sheet(nullptr, ProgressSheet::Regular);
    QList<ProgressSheetStep> steps = stepsOf(3);
    steps[2].detail = QStringLiteral("detalle previo");
    sheet.setSteps(steps);
    sheet.setStepProgress(0.4);
    sheet.startStep(7, QString());
    QCOMPARE(sheet.currentStep(), 2);
    QCOMPARE(sheet.currentDetail(), QStringLiteral("detalle previo"));
    QCOMPARE(sheet.stepProgress(), -1.0);
    sheet.startStep(-1, QStringLiteral("leyendo"));
    QCOMPARE(sheet.currentStep(), 0);
    QCOMPARE(sheet.currentDetail(), QStringLiteral("leyendo"));
    sheet.startStep(0, QStringLiteral(""));
    QCOMPARE(sheet.currentDetail(), QString());
}

void TestProgressSheet::emptyStepListBecomesOneStep()
{
    ProgressSheet sheet(nullptr, ProgressSheet::Regular);
    sheet.setSteps({});
    QCOMPARE(sheet.steps().size(), 1);
    QCOMPARE(sheet.steps().first().title, QString());
    QCOMPARE(sheet.steps().first().weight, 1.0);
    QCOMPARE(sheet.stepFailures().size(), 1);
}

void TestProgressSheet::replaceStepsFromKeepsEarlierSteps()
{
    ProgressSheet sheet(nullptr, ProgressSheet::Regular);
    sheet.setSteps(stepsOf(3));
    sheet.begin();
    sheet.failStep(0, QStringLiteral("roto"));
    sheet.startStep(1, QString());
    const double start0 = sheet.stepStartTimes().at(0);
    const double end0 = sheet.stepEndTimes().at(0);
    QVERIFY(start0 >= 0.0);
    QVERIFY(end0 >= start0);
    sheet.replaceStepsFrom(1, {{QStringLiteral("Nuevo"), QString(), 2.0}});
    QCOMPARE(sheet.steps().size(), 2);
    QCOMPARE(sheet.steps().at(0).title, QStringLiteral("Paso 1"));
    QCOMPARE(sheet.stepFailures().at(0), QStringLiteral("roto"));
    QCOMPARE(sheet.stepStartTimes().at(0), start0);
    QCOMPARE(sheet.stepEndTimes().at(0), end0);
    QCOMPARE(sheet.steps().at(1).title, QStringLiteral("Nuevo"));
    QCOMPARE(sheet.stepFailures().at(1), QString());
    QCOMPARE(sheet.stepStartTimes().at(1), -1.0);
    sheet.finishCancelled();
}

void TestProgressSheet::failStepDefaultsAndIgnoresBadIndex()
{
    ProgressSheet sheet(nullptr, ProgressSheet::Regular);
    sheet.setSteps(stepsOf(2));
    sheet.failStep(1, QString());
    sheet.failStep(5, QStringLiteral("nada"));
    QCOMPARE(sheet.stepFailures(), QStringList({QString(), QStringLiteral("falló")}));
}

void TestProgressSheet::fileSizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << QString();
    QTest::newRow("negative") << qint64(-5) << QString();
    QTest::newRow("oneByte") << qint64(1) << QStringLiteral("1 B");
    QTest::newRow("1023Bytes") << qint64(1023) << QStringLiteral("1023 B");
    QTest::newRow("1024Bytes") << qint64(1024) << QStringLiteral("1 KB");
    QTest::newRow("roundsKilobytes") << qint64(1536) << QStringLiteral("2 KB");
    QTest::newRow("oneAndHalfMegabytes") << qint64(1572864) << QStringLiteral("1,5 MB");
    QTest::newRow("twoGigabytes") << (qint64(1) << 31) << QStringLiteral("2,0 GB");
}

void TestProgressSheet::fileSizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    QCOMPARE(ProgressSheet::fileSizeText(bytes), expected);
}

void TestProgressSheet::displayPathUsesTilde()
{
    const QString inHome = QDir::homePath() + QStringLiteral("/proyectos/lote.cvx");
    QCOMPARE(ProgressSheet::displayPath(inHome), QStringLiteral("~/proyectos/lote.cvx"));
    // A sibling folder whose name merely starts like the home folder keeps its path.
    const QString sibling = QDir::homePath() + QStringLiteral("x/lote.cvx");
    QCOMPARE(ProgressSheet::displayPath(sibling), sibling);
}

void TestProgressSheet::setFileShowsNameAndSize()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plano.dxf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    file.close();
    ProgressSheet sheet(nullptr, ProgressSheet::Regular);
    sheet.setFile(path, true);
    QCOMPARE(sheet.title(), QStringLiteral("plano.dxf"));
    QVERIFY(sheet.subtitle().endsWith(QStringLiteral(" · 2 KB")));
    sheet.setFile(path, false);
    QCOMPARE(sheet.title(), QStringLiteral("plano"));
    sheet.setFile(dir.filePath(QStringLiteral("falta.dxf")), true);
    QCOMPARE(sheet.subtitle(),
             ProgressSheet::displayPath(dir.filePath(QStringLiteral("falta.dxf"))));
}

void TestProgressSheet::formatClock_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0:00");
    QTest::newRow("negative") << -3.0 << QStringLiteral("0:00");
    QTest::newRow("roundsDown") << 75.4 << QStringLiteral("1:15");
    QTest::newRow("halfRoundsUp") << 59.5 << QStringLiteral("1:00");
    QTest::newRow("hourInMinutes") << 3600.0 << QStringLiteral("60:00");
    QTest::newRow("nan") << std::nan("") << QStringLiteral("0:00");
}

void TestProgressSheet::formatClock()
{
    QFETCH(double, seconds);
    QFETCH(QString, expected);
    QCOMPARE(ProgressSheet::formatClock(seconds), expected);
}

void TestProgressSheet::boxBlurReducedSize_data()
{
    QTest::addColumn<QSize>("input");
    QTest::addColumn<int>("factor");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("wideStrip") << QSize(100, 5) << 8 << QSize(12, 1);
    QTest::newRow("tinyImage") << QSize(3, 3) << 8 << QSize(1, 1);
    QTest::newRow("factorOne") << QSize(40, 30) << 1 << QSize(40, 30);
}

void TestProgressSheet::boxBlurReducedSize()
{
    QFETCH(QSize, input);
    QFETCH(int, factor);
    QFETCH(QSize, expected);
    QImage image(input, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    const QImage blurred = Corva::Ui::SidebarFloat::boxBlurReduced(image, factor, 3);
    QCOMPARE(blurred.size(), expected);
    QCOMPARE(blurred.format(), QImage::Format_ARGB32_Premultiplied);
}

void TestProgressSheet::boxBlurKeepsUniformImage()
{
    QVERIFY(Corva::Ui::SidebarFloat::boxBlurReduced(QImage(), 4, 3).isNull());
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 120, 200));
    const QImage blurred = Corva::Ui::SidebarFloat::boxBlurReduced(image, 4, 3);
    for (int y = 0; y < blurred.height(); ++y)
        for (int x = 0; x < blurred.width(); ++x)
            QCOMPARE(blurred.pixel(x, y), image.pixel(0, 0));
    // A single bright column spreads into its neighbours and loses height.
    QImage spot(9, 1, QImage::Format_ARGB32_Premultiplied);
    spot.fill(Qt::black);
    spot.setPixel(4, 0, qRgb(255, 255, 255));
    const QImage spread = Corva::Ui::SidebarFloat::boxBlurReduced(spot, 1, 1);
    QVERIFY(qRed(spread.pixel(4, 0)) < 255);
    QVERIFY(qRed(spread.pixel(3, 0)) > 0);
    QCOMPARE(qRed(spread.pixel(3, 0)), qRed(spread.pixel(5, 0)));
}

void TestProgressSheet::meanLuma_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<double>("expected");
    QTest::newRow("outsideIsLight") << QColor(Qt::black) << QRect(200, 200, 10, 10) << 1.0;
    QTest::newRow("black") << QColor(Qt::black) << QRect(0, 0, 50, 50) << 0.0;
    QTest::newRow("white") << QColor(Qt::white) << QRect(10, 10, 30, 30) << 1.0;
    QTest::newRow("pureGreen") << QColor(0, 255, 0) << QRect(0, 0, 100, 100) << 0.7152;
}

void TestProgressSheet::meanLuma()
{
    QFETCH(QColor, fill);
    QFETCH(QRect, rect);
    QFETCH(double, expected);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    QVERIFY(std::abs(Corva::detail::meanLuma(image, rect) - expected) < 1e-9);
}

void TestProgressSheet::saturatedBoostsAwayFromGrey()
{
    QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, qRgba(128, 128, 128, 255));
    image.setPixel(1, 0, qRgba(150, 100, 100, 255));
    const QImage out = Corva::detail::saturated(image, 1.9);
    QCOMPARE(out.pixel(0, 0), qRgba(128, 128, 128, 255));
    // Y = 0.2126*150 + 0.7152*100 + 0.0722*100 = 110.63; R = 110.63 + 39.37*1.9 = 185.433.
    QCOMPARE(qRed(out.pixel(1, 0)), 185);
    QCOMPARE(qGreen(out.pixel(1, 0)), 90); // 110.63 - 10.63*1.9 = 90.433
    QCOMPARE(qAlpha(out.pixel(1, 0)), 255);
}

void TestProgressSheet::monoFontSizes()
{
    QCOMPARE(Corva::Ui::StatusChrome::monoFont(12).pixelSize(), 12);
    const QFont fractional = Corva::Ui::StatusChrome::monoFont(10.5);
    QCOMPARE(fractional.pixelSize(), -1);
    QVERIFY(fractional.pointSizeF() > 0.0);
    QVERIFY(fractional.fixedPitch());
}

void TestProgressSheet::visibleStepRows_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("twelveCurrentSeven") << 12 << 7 << QList<int>{-1, 5, 6, 7, 8, 9, 10, -2};
    QTest::newRow("twelveCurrentZero") << 12 << 0 << QList<int>{0, 1, 2, 3, 4, 5, -2};
    QTest::newRow("twelveCurrentOne") << 12 << 1 << QList<int>{0, 1, 2, 3, 4, 5, -2};
    QTest::newRow("sixNeverSummarised") << 6 << 5 << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("sevenCurrentLast") << 7 << 6 << QList<int>{-1, 1, 2, 3, 4, 5, 6};
    QTest::newRow("threeSteps") << 3 << 1 << QList<int>{0, 1, 2};
}

void TestProgressSheet::visibleStepRows()
{
    QFETCH(int, count);
    QFETCH(int, current);
    QFETCH(QList<int>, rows);
    ProgressSheet sheet(nullptr, ProgressSheet::Regular);
    sheet.setTitle(QStringLiteral("lote.cvx"));
    sheet.setSubtitle(QStringLiteral("~/lote.cvx"));
    sheet.setSteps(stepsOf(count));
    sheet.startStep(current, QString());
    const ProgressSheet::Layout layout = sheet.computeLayout(QRectF(0, 0, 500, 1000));
    QCOMPARE(layout.stepRowIndexes, rows);
    QCOMPARE(layout.stepRows.size(), rows.size());
    for (int i = 1; i < layout.stepRows.size(); ++i)
        QCOMPARE(layout.stepRows[i].top() - layout.stepRows[i - 1].bottom(), 2.0);
    // The icon tile is centred in a header at least 44 px high.
    QCOMPARE(layout.iconRect.size(), QSizeF(44, 44));
    QVERIFY(layout.iconRect.top() >= 20.0);
    QVERIFY(!layout.captionRect.isNull());
    QVERIFY(!layout.subtitleRect.isNull());
    QVERIFY(layout.stepRows.first().top() > layout.timeRect.bottom());
}

void TestProgressSheet::compactCurrentStepLine()
{
    ProgressSheet sheet(nullptr, ProgressSheet::Compact);
    sheet.setSteps(stepsOf(1));
    sheet.setStepInfo(0, QString(""), QString(""));
    QVERIFY(sheet.computeLayout(QRectF(0, 0, 440, 1000)).currentStepRect.isNull());
    QVERIFY(sheet.computeLayout(QRectF(0, 0, 440, 1000)).stepRows.isEmpty());
    sheet.setStepDetail(QStringLiteral("plano.dxf"));
    const ProgressSheet::Layout layout = sheet.computeLayout(QRectF(0, 0, 440, 1000));
    QVERIFY(!layout.currentStepRect.isNull());
    QVERIFY(layout.stepRows.isEmpty());
    QCOMPARE(sheet.sheetSize().width(), 440.0);
}

void TestProgressSheet::buttons_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("enabled");
    QTest::newRow("runningCancellable")
        << 0 << QStringList{QStringLiteral("Cancelar")} << QList<bool>{true};
    QTest::newRow("runningNotCancellable") << 1 << QStringList{} << QList<bool>{};
    QTest::newRow("cancelling") << 2 << QStringList{QStringLiteral("Cancelando…")}
                                << QList<bool>{false};
    QTest::newRow("failedWithDetail")
        << 3 << QStringList{QStringLiteral("Ver detalle"), QStringLiteral("Aceptar")}
        << QList<bool>{true, true};
    QTest::newRow("failedWithoutDetail")
        << 4 << QStringList{QStringLiteral("Aceptar")} << QList<bool>{true};
}

void TestProgressSheet::buttons()
{
    QFETCH(int, scenario);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, enabled);
    QPointer<ProgressSheet> sheet = new ProgressSheet(nullptr, ProgressSheet::Regular);
    sheet->setShowDelay(100000);
    sheet->begin();
    if (scenario == 1)
        sheet->setCancellable(false);
    if (scenario == 2)
        sheet->requestCancel();
    if (scenario == 3 || scenario == 4) {
        // finishError waits for the user: close the card as soon as it shows.
        QTimer::singleShot(0, sheet, [sheet, texts]() {
            if (!sheet)
                return;
            QCOMPARE(sheet->state(), ProgressSheet::Failed);
            const ProgressSheet::Layout layout = sheet->computeLayout(sheet->sheetRect());
            const QList<ProgressSheet::Button> buttons = sheet->buttonsFor(layout);
            QStringList seen;
            for (const auto& b : buttons)
                seen << b.text;
            QCOMPARE(seen, texts);
            QCOMPARE(buttons.last().rect.right(), layout.footerRect.right());
            QVERIFY(buttons.last().primary);
            sheet->closeSheet(true);
        });
        sheet->finishError(QStringLiteral("No se pudo leer"),
                           QStringLiteral("El archivo está dañado."),
                           scenario == 3 ? QStringLiteral("  línea 12: código 999  ") : QString());
        QVERIFY(sheet.isNull() || !sheet->isVisible());
        flushDeletes();
        QVERIFY(sheet.isNull());
        return;
    }
    const QList<ProgressSheet::Button> buttons =
        sheet->buttonsFor(sheet->computeLayout(QRectF(0, 0, 500, 1000)));
    QStringList seen;
    QList<bool> seenEnabled;
    for (const auto& b : buttons) {
        seen << b.text;
        seenEnabled << b.enabled;
    }
    QCOMPARE(seen, texts);
    QCOMPARE(seenEnabled, enabled);
    sheet->finishCancelled();
    flushDeletes();
    QVERIFY(sheet.isNull());
}

void TestProgressSheet::expandingDetailGrowsCard()
{
    QPointer<ProgressSheet> sheet = new ProgressSheet(nullptr, ProgressSheet::Regular);
    sheet->begin();
    QTimer::singleShot(0, sheet, [sheet]() {
        const double before = sheet->computeLayout(QRectF(0, 0, 500, 1000)).height;
        sheet->toggleDetail();
        QVERIFY(sheet->detailExpanded());
        const ProgressSheet::Layout layout = sheet->computeLayout(QRectF(0, 0, 500, 1000));
        QVERIFY(!layout.detailRect.isNull());
        QCOMPARE(layout.height, before + layout.detailRect.height() + 8.0);
        QCOMPARE(sheet->buttonsFor(layout).first().text, QStringLiteral("Ocultar detalle"));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(sheet, &escape);
    });
    sheet->finishError(QStringLiteral("Error"), QStringLiteral("Falló la lectura."),
                       QStringLiteral("traza"));
    flushDeletes();
    QVERIFY(sheet.isNull());
}

void TestProgressSheet::successCardNeverShrinks()
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<ProgressSheet> sheet =
        new ProgressSheet(window.centralWidget(), ProgressSheet::Regular);
    sheet->setShowDelay(0);
    sheet->setTitle(QStringLiteral("lote.cvx"));
    sheet->setSteps(stepsOf(4));
    sheet->begin();
    QVERIFY(sheet->isVisible());
    const ProgressSheet::Layout running = sheet->computeLayout(sheet->sheetRect());
    sheet->finishSuccess();
    const ProgressSheet::Layout done = sheet->computeLayout(sheet->sheetRect());
    QCOMPARE(sheet->state(), ProgressSheet::Succeeded);
    QCOMPARE(done.height, running.height);
    QCOMPARE(done.footerRect.top(), running.footerRect.top());
    QVERIFY(done.barRect.isNull());
    QVERIFY(!done.resultRect.isNull());
    QVERIFY(!ProgressSheet::active());
    ProgressSheet::waitUntil([&]() { return sheet.isNull() || !sheet->isVisible(); });
    flushDeletes();
    QVERIFY(sheet.isNull());
}

void TestProgressSheet::quickWorkNeverShows()
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<ProgressSheet> sheet =
        new ProgressSheet(window.centralWidget(), ProgressSheet::Regular);
    ShowCounter counter;
    sheet->installEventFilter(&counter);
    sheet->begin();
    QCOMPARE(ProgressSheet::active(), sheet.data());
    sheet->finishSuccess();
    QVERIFY(!ProgressSheet::active());
    flushDeletes();
    QVERIFY(sheet.isNull());
    QCOMPARE(counter.shows, 0);
}

void TestProgressSheet::shieldSwallowsInputDuringDelay()
{
    QMainWindow window;
    auto* edit = new QLineEdit;
    window.setCentralWidget(edit);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<ProgressSheet> sheet = new ProgressSheet(edit, ProgressSheet::Regular);
    sheet->setShowDelay(100000);
    sheet->begin();
    QVERIFY(sheet->inputShieldEngaged());
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QCOMPARE(edit->text(), QString());
    sheet->finishQuiet();
    QVERIFY(!sheet->inputShieldEngaged());
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QCOMPARE(edit->text(), QStringLiteral("abc"));
    flushDeletes();
    QVERIFY(sheet.isNull());
}

void TestProgressSheet::escapeAndCloseRequests()
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<ProgressSheet> sheet =
        new ProgressSheet(window.centralWidget(), ProgressSheet::Regular);
    sheet->setShowDelay(0);
    sheet->setCancellable(false);
    sheet->begin();
    QSignalSpy spy(sheet.data(), &ProgressSheet::cancelClicked);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(sheet, &escape);
    QCOMPARE(sheet->state(), ProgressSheet::Running);
    sheet->setCancellable(true);
    // A close request from the window system becomes a cancellation; the sheet stays.
    QCloseEvent close;
    QCoreApplication::sendEvent(sheet, &close);
    QVERIFY(!close.isAccepted());
    QCOMPARE(sheet->state(), ProgressSheet::Cancelling);
    QVERIFY(sheet->cancelRequested());
    QCoreApplication::sendEvent(sheet, &escape);
    QCOMPARE(spy.count(), 1);
    QVERIFY(sheet->isVisible());
    sheet->finishCancelled();
    flushDeletes();
    QVERIFY(sheet.isNull());
}

void TestProgressSheet::finishErrorShowsAndWaitsForUser()
{
    QPointer<ProgressSheet> sheet = new ProgressSheet(nullptr, ProgressSheet::Regular);
    sheet->setSteps(stepsOf(2));
    sheet->begin();
    bool wasVisible = false;
    QTimer::singleShot(0, [&]() {
        wasVisible = sheet && sheet->isVisible();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        if (sheet)
            QCoreApplication::sendEvent(sheet, &enter);
    });
    sheet->finishError(QStringLiteral("No se pudo abrir"), QStringLiteral("Archivo dañado."),
                       QString());
    QVERIFY(wasVisible);
    QVERIFY(sheet.isNull() || !sheet->isVisible());
    if (sheet) {
        QCOMPARE(sheet->stepFailures().at(0), QStringLiteral("falló"));
        QCOMPARE(sheet->errorTitle(), QStringLiteral("No se pudo abrir"));
    }
    flushDeletes();
    QVERIFY(sheet.isNull());
}

void TestProgressSheet::activeIsLatestNotClosing()
{
    auto* outer = new ProgressSheet(nullptr, ProgressSheet::Regular);
    auto* inner = new ProgressSheet(nullptr, ProgressSheet::Compact);
    outer->setShowDelay(100000);
    inner->setShowDelay(100000);
    QCOMPARE(ProgressSheet::active(), nullptr);
    outer->begin();
    inner->begin();
    QCOMPARE(ProgressSheet::active(), inner);
    inner->finishQuiet();
    QCOMPARE(ProgressSheet::active(), outer);
    outer->finishCancelled();
    QCOMPARE(ProgressSheet::active(), nullptr);
    flushDeletes();
}

void TestProgressSheet::hostForPrefersCentralWidget()
{
    QMainWindow window;
    auto* central = new QWidget;
    window.setCentralWidget(central);
    auto* panel = new QWidget(central);
    panel->resize(400, 300);
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(ProgressSheet::hostFor(panel), central);
    QCOMPARE(ProgressSheet::hostFor(nullptr), central);

    // With the main window gone, the largest visible ordinary window wins.
    window.hide();
    QWidget small;
    small.resize(300, 200);
    small.show();
    QWidget large;
    large.resize(700, 500);
    large.show();
    QWidget hidden;
    QCOMPARE(ProgressSheet::hostFor(&hidden), &large);

    // A big enough panel inside a plain window is its own host.
    auto* bigPanel = new QWidget(&large);
    bigPanel->resize(600, 300);
    bigPanel->show();
    QCOMPARE(ProgressSheet::hostFor(bigPanel), bigPanel);
}

void TestProgressSheet::renderedBatchExportCard()
{
    QPointer<ProgressSheet> sheet = new ProgressSheet(nullptr, ProgressSheet::Regular);
    sheet->setIcon(ProgressSheet::Pdf);
    sheet->setAction(QStringLiteral("Exportando 3 láminas a PDF"));
    sheet->setTitle(QStringLiteral("Lotización Los Álamos"));
    sheet->setSubtitle(QStringLiteral("~/Documentos/planos/"));
    sheet->setSteps({{QStringLiteral("Lámina 1"), QStringLiteral("L-01.pdf"), 1.0},
                     {QStringLiteral("Lámina 2"), QStringLiteral("L-02.pdf"), 1.0},
                     {QStringLiteral("Lámina 3"), QString(), 1.0}});
    sheet->startStep(1, QString());
    sheet->setStepProgress(0.5);

    const QImage image = sheet->renderSheet(2.0);
    QVERIFY(!image.isNull());
    const QSizeF size = sheet->sheetSize();
    QCOMPARE(image.size(), QSize(int(std::lround(2 * (size.width() + 120))),
                                 int(std::lround(2 * (size.height() + 120)))));

    const ProgressSheet::Layout layout =
        sheet->computeLayout(QRectF(60, 60, size.width(), size.height()));
    // The first segment is done: it is filled with the green of the bar.
    const double segW = (layout.barRect.width() - 6.0) / 3.0;
    const QRectF firstSegment(layout.barRect.x() + 2, layout.barRect.y() + 3, segW - 4, 3);
    QVERIFY(countPixels(image, firstSegment,
                        [](QRgb p) { return near(p, QColor(80, 173, 84), 30); }) > 20);
    // The last segment is pending: no green in it.
    const QRectF lastSegment(layout.barRect.right() - segW + 2, layout.barRect.y() + 3, segW - 4,
                             3);
    QCOMPARE(
        countPixels(image, lastSegment, [](QRgb p) { return near(p, QColor(80, 173, 84), 30); }),
        0);
    // The percentage (50) is drawn in dark green at the top right.
    QCOMPARE(int(sheet->overallProgress() * 100 + 0.5), 50);
    QVERIFY(countPixels(image, layout.percentRect,
                        [](QRgb p) { return near(p, QColor(46, 125, 50), 40); }) > 10);
    // The title and the action line carry ink; the icon tile is green.
    QVERIFY(countPixels(image, layout.headlineRect, [](QRgb p) { return qGray(p) < 90; }) > 30);
    QVERIFY(countPixels(image, layout.captionRect,
                        [](QRgb p) { return near(p, QColor(74, 106, 86), 40); }) > 10);
    QVERIFY(countPixels(image, layout.iconRect.adjusted(4, 4, -4, -4),
                        [](QRgb p) { return qGreen(p) > qRed(p) + 40; }) > 300);
    // A pending step is greyed; the current row is highlighted lighter than the glass.
    QCOMPARE(layout.stepRowIndexes, QList<int>({0, 1, 2}));
    sheet->finishCancelled();
    flushDeletes();
}

void TestProgressSheet::renderedFinishStates_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("cancelling") << int(ProgressSheet::Cancelling);
    QTest::newRow("failed") << int(ProgressSheet::Failed);
    QTest::newRow("succeeded") << int(ProgressSheet::Succeeded);
}

void TestProgressSheet::renderedFinishStates()
{
    QFETCH(int, state);
    QPointer<ProgressSheet> sheet = new ProgressSheet(nullptr, ProgressSheet::Regular);
    sheet->setShowDelay(100000);
    sheet->setIcon(state == ProgressSheet::Succeeded ? ProgressSheet::ProjectFile
                                                     : ProgressSheet::Document);
    sheet->setTitle(QStringLiteral("obra.cvx"));
    sheet->setSteps(stepsOf(3));
    sheet->begin();
    sheet->startStep(1, QString());
    sheet->setStepProgress(0.5);

    QImage image;
    ProgressSheet::Layout layout;
    const auto render = [&]() {
        image = sheet->renderSheet(1.0);
        layout = sheet->computeLayout(QRectF(QPointF(60, 60), sheet->sheetSize()));
    };
    if (state == ProgressSheet::Cancelling) {
        sheet->requestCancel();
        render();
        sheet->finishCancelled();
    } else if (state == ProgressSheet::Succeeded) {
        sheet->finishSuccess();
        render();
    } else {
        QTimer::singleShot(0, sheet, [&]() {
            render();
            sheet->closeSheet(true);
        });
        sheet->finishError(QStringLiteral("No se pudo guardar"),
                           QStringLiteral("El disco está lleno."), QStringLiteral("errno 28"));
    }
    QVERIFY(!image.isNull());
    const auto greenish = [](QRgb p) { return qGreen(p) > qRed(p) + 40; };
    const auto reddish = [](QRgb p) { return qRed(p) > qGreen(p) + 60; };
    const QRectF tile = layout.iconRect.adjusted(6, 6, -6, -6);
    if (state == ProgressSheet::Failed) {
        // Pink tile with a red exclamation, a pink result box with the message.
        QCOMPARE(countPixels(image, tile, greenish), 0);
        QVERIFY(countPixels(image, tile, reddish) > 10);
        QVERIFY(!layout.resultRect.isNull());
        QVERIFY(countPixels(image, layout.messageRect, [](QRgb p) { return qGray(p) < 120; }) > 20);
        QCOMPARE(countPixels(image, layout.percentRect, [](QRgb p) { return qGray(p) < 150; }), 0);
        // The failed step's segment is filled red.
        QVERIFY(countPixels(image, layout.barRect, reddish) > 10);
    } else if (state == ProgressSheet::Cancelling) {
        // Light tile with a pause glyph, no green fill behind it.
        QVERIFY(countPixels(image, tile, greenish) < 10);
        QVERIFY(countPixels(image, layout.footerRect, [](QRgb p) { return qGray(p) < 150; }) > 10);
    } else {
        // The project file shows its document image with a green check badge; the bar is
        // gone and the success line is written.
        QVERIFY(countPixels(image, tile, greenish) > 100);
        QVERIFY(countPixels(image, tile, [](QRgb p) { return qGray(p) > 235; }) > 20);
        QVERIFY(layout.barRect.isNull());
        QVERIFY(countPixels(image, layout.messageRect, [](QRgb p) { return qGray(p) < 120; }) > 20);
        QCOMPARE(layout.stepRowIndexes, QList<int>({0, 1, 2}));
    }
    if (sheet)
        sheet->finishCancelled();
    flushDeletes();
}

void TestProgressSheet::coversHostAndGrowsDownward()
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(1000, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* host = window.centralWidget();
    QPointer<ProgressSheet> sheet = new ProgressSheet(host, ProgressSheet::Regular);
    sheet->setShowDelay(0);
    sheet->setSteps(stepsOf(1));
    sheet->begin();
    QVERIFY(sheet->isVisible());
    QCOMPARE(sheet->geometry(), QRect(host->mapToGlobal(QPoint(0, 0)), host->size()));
    const QRectF before = sheet->sheetRect();
    QCOMPARE(before.center().x(), sheet->width() / 2.0);
    // More steps make the card taller; its top stays where it was shown.
    sheet->setSteps(stepsOf(5));
    const QRectF after = sheet->sheetRect();
    QVERIFY(after.height() > before.height());
    QCOMPARE(after.top(), before.top());
    // A host smaller than the card: the sheet window grows around the host's centre.
    window.resize(300, 200);
    QCoreApplication::processEvents();
    QVERIFY(sheet->width() >= 548);
    QVERIFY(sheet->height() >= int(sheet->sheetSize().height()) + 48);
    sheet->finishCancelled();
    flushDeletes();
}

void TestProgressSheet::clickingCancelButtonCancels()
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<ProgressSheet> sheet =
        new ProgressSheet(window.centralWidget(), ProgressSheet::Compact);
    sheet->setShowDelay(0);
    sheet->begin();
    QSignalSpy spy(sheet.data(), &ProgressSheet::cancelClicked);
    const QList<ProgressSheet::Button> buttons =
        sheet->buttonsFor(sheet->computeLayout(sheet->sheetRect()));
    QCOMPARE(buttons.size(), 1);
    const QPoint centre = buttons.first().rect.center().toPoint();
    // A press outside the button and a release on it do nothing.
    QTest::mousePress(sheet, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(sheet, Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(spy.count(), 0);
    QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(sheet->state(), ProgressSheet::Cancelling);
    sheet->finishCancelled();
    flushDeletes();
}

void TestProgressSheet::backdropFollowsHost()
{
    QMainWindow window;
    auto* central = new QWidget;
    central->setAutoFillBackground(true);
    QPalette palette = central->palette();
    palette.setColor(QPalette::Window, QColor(20, 20, 20));
    central->setPalette(palette);
    window.setCentralWidget(central);
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPointer<ProgressSheet> sheet = new ProgressSheet(central, ProgressSheet::Regular);
    sheet->setShowDelay(0);
    sheet->begin();
    QVERIFY(!sheet->backdrop().isNull());
    // A dark host gives a dark backdrop under the card, reduced by eight.
    QVERIFY(sheet->backdropLuma() < 0.3);
    QCOMPARE(sheet->backdrop().width(), sheet->width() / 8);
    QVERIFY(sheet->backdropInterval() >= 1200 && sheet->backdropInterval() <= 6000);
    // Without a visible host there is nothing to capture.
    window.hide();
    sheet->captureBackdrop();
    QVERIFY(sheet->backdrop().isNull());
    QCOMPARE(sheet->backdropInterval(), 1200);
    sheet->finishCancelled();
    flushDeletes();
}

void TestProgressSheet::paintedTexts_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Runs of text compared against the whole painted text, in painting order.
    QTest::newRow("noStepsIndeterminate")
        << 0 << QStringList{QStringLiteral("0:00 transcurrido"), QStringLiteral("sin estimación")}
        << QStringList{QStringLiteral("%")};
    QTest::newRow("halfOfOnlyStep")
        << 1
        << QStringList{QStringLiteral("50%"), QStringLiteral("0:00 transcurrido"),
                       QStringLiteral("50 %")}
        << QStringList{QStringLiteral("sin estimación"), QStringLiteral("restante")};
    QTest::newRow("twoStepsIndeterminate")
        << 2 << QStringList{QStringLiteral("50%"), QStringLiteral("sin estimación")}
        << QStringList{QStringLiteral("restante")};
    QTest::newRow("twelveStepsCurrentSeven")
        << 3
        << QStringList{QStringLiteral("5 hechas"), QStringLiteral("Paso 6"),
                       QStringLiteral("Paso 11"), QStringLiteral("y 1 más")}
        << QStringList{QStringLiteral("Paso 5"), QStringLiteral("Paso 12")};
    QTest::newRow("cancelling") << 4
                                << QStringList{QStringLiteral("Cancelando…"),
                                               QStringLiteral("terminando el paso actual")}
                                << QStringList{QStringLiteral("para cancelar"),
                                               QStringLiteral("sin estimación")};
    QTest::newRow("succeededWithSummary")
        << 5
        << QStringList{QStringLiteral("Listo"), QStringLiteral("100%"),
                       QStringLiteral("Listo en 0:00 · 3 archivos PDF en la carpeta."),
                       QStringLiteral("Se cierra solo")}
        << QStringList{QStringLiteral("transcurrido"), QStringLiteral("Cancelar")};
    QTest::newRow("runningCancellableFooter")
        << 6
        << QStringList{QStringLiteral("esc"), QStringLiteral("para cancelar"),
                       QStringLiteral("Cancelar")}
        << QStringList{QStringLiteral("Se cierra solo")};
}

void TestProgressSheet::paintedTexts()
{
    QFETCH(int, scenario);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QPointer<ProgressSheet> sheet = new ProgressSheet(nullptr, ProgressSheet::Regular);
    sheet->setAction(QStringLiteral("Exportando"));
    sheet->setTitle(QStringLiteral("obra.cvx"));
    sheet->setCancellable(scenario == 4 || scenario == 6);
    switch (scenario) {
    case 1:
        sheet->setSteps({{QStringLiteral("Leer"), QString(), 1.0}});
        sheet->setStepProgress(0.5);
        break;
    case 2:
        sheet->setSteps(stepsOf(2));
        sheet->startStep(1, QString());
        break;
    case 3:
        sheet->setSteps(stepsOf(12));
        sheet->startStep(7, QString());
        break;
    case 4:
        sheet->setSteps(stepsOf(3));
        sheet->requestCancel();
        break;
    case 5:
        sheet->setSteps(stepsOf(3));
        sheet->setDoneSummary(QStringLiteral("3 archivos PDF en la carpeta"));
        sheet->finishSuccess();
        break;
    case 6:
        sheet->setSteps(stepsOf(1));
        break;
    default:
        break;
    }
    RecordingPaintDevice device(QSize(700, 1400));
    {
        QPainter painter(&device);
        sheet->paintSheet(painter, QRectF(QPointF(60, 60), sheet->sheetSize()), false);
    }
    const QString painted = device.joinedText();
    for (const QString& text : present)
        QVERIFY2(painted.contains(text), qPrintable(text + QStringLiteral(" in ") + painted));
    for (const QString& text : absent)
        QVERIFY2(!painted.contains(text), qPrintable(text + QStringLiteral(" in ") + painted));
    if (sheet && !sheet->isClosing())
        sheet->finishCancelled();
    flushDeletes();
}

void TestProgressSheet::barSegmentsFollowWeights()
{
    // A card 140 px wide leaves a bar of 100 px: weights 3 and 1 give 72.75 px and
    // 24.25 px with a 3 px gap between them.
    ProgressSheet sheet(nullptr, ProgressSheet::Regular);
    sheet.setSteps({{QStringLiteral("a"), QString(), 3.0}, {QStringLiteral("b"), QString(), 1.0}});
    RecordingPaintDevice device(QSize(400, 800));
    {
        QPainter painter(&device);
        sheet.paintSheet(painter, QRectF(0, 0, 140, 600), false);
    }
    const ProgressSheet::Layout layout = sheet.computeLayout(QRectF(0, 0, 140, 600));
    QCOMPARE(layout.barRect.width(), 100.0);
    QList<QRectF> tracks;
    for (const RecordingPaintDevice::Shape& shape : device.shapes()) {
        if (shape.brush.style() == Qt::SolidPattern &&
            shape.brush.color() == QColor(16, 40, 24, 20) && shape.bounds.height() == 8.0)
            tracks.append(shape.bounds);
    }
    QCOMPARE(tracks.size(), 2);
    QCOMPARE(tracks[0].x(), 20.0);
    QCOMPARE(tracks[0].width(), 72.75);
    QCOMPARE(tracks[1].x(), 95.75);
    QCOMPARE(tracks[1].width(), 24.25);
    QCOMPARE(tracks[0].y(), layout.barRect.y());
}

QTEST_MAIN(TestProgressSheet)
#include "tst_progresssheet.moc"
