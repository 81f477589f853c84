#include "uikit/batchexportprogress.h"
#include "uikit/sheetprogress.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using Corva::BatchExportProgress;
using Corva::ProgressSheet;
using Corva::SheetProgress;

namespace {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// What the error card of a finished export showed before the user closed it.
struct ErrorCard
{
    QString title;
    QString message;
    QStringList failures;
};

// Closes the next error card as soon as it shows, recording its texts.
void closeErrorCardSoon(ErrorCard& card)
{
    QTimer::singleShot(0, [&card]() {
        ProgressSheet* sheet = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* candidate = qobject_cast<ProgressSheet*>(top);
            if (candidate && candidate->state() == ProgressSheet::Failed && candidate->isVisible())
                sheet = candidate;
        }
        if (!sheet)
            return;
        card.title = sheet->errorTitle();
        card.message = sheet->errorMessage();
        card.failures = sheet->stepFailures();
        sheet->closeSheet(true);
    });
}

} // namespace

class TestSheetProgress : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { flushDeletes(); }
    void rangeMode_data();
    void rangeMode();
    void itemMode_data();
    void itemMode();
    void labelBecomesDetail();
    void finishesOnlyOnce();
    void goneSheetMeansCancelled();
    void cancelSignalForwarded();
    void batchActionAndIcon_data();
    void batchActionAndIcon();
    void batchSuccessSummary_data();
    void batchSuccessSummary();
    void batchFailureMessage_data();
    void batchFailureMessage();
    void batchCancelledDuringLastFile();
    void batchOutlivesItsWidget();
    void widgetDeletedDuringLoop();
};

void TestSheetProgress::rangeMode_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("emptyRange") << 0 << 0 << 5 << -1.0;
    QTest::newRow("invertedRange") << 10 << 0 << 5 << -1.0;
    QTest::newRow("halfway") << 0 << 10 << 5 << 0.5;
    QTest::newRow("beyondMaximum") << 0 << 10 << 15 << 1.0;
    QTest::newRow("belowMinimum") << 0 << 10 << -2 << -1.0;
    QTest::newRow("offsetRange") << 100 << 200 << 125 << 0.25;
}

void TestSheetProgress::rangeMode()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(double, expected);
    SheetProgress progress(nullptr, QStringLiteral("Descargando teselas"), 0, 1);
    progress.setRange(minimum, maximum);
    progress.setValue(value);
    QVERIFY(progress.sheet());
    QCOMPARE(progress.sheet()->stepProgress(), expected);
    QCOMPARE(progress.sheet()->action(), QStringLiteral("Descargando teselas"));
    progress.abort();
}

void TestSheetProgress::itemMode_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("step");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("third") << 2 << 2;
    QTest::newRow("clampedHigh") << 9 << 3;
    QTest::newRow("clampedLow") << -1 << 0;
}

void TestSheetProgress::itemMode()
{
    QFETCH(int, value);
    QFETCH(int, step);
    SheetProgress progress(nullptr, QStringLiteral("Exportando"), 0, 4);
    progress.setItemNames(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")},
        {QStringLiteral("a.pdf")});
    QCOMPARE(progress.sheet()->steps().size(), 4);
    QCOMPARE(progress.sheet()->steps().at(0).detail, QStringLiteral("a.pdf"));
    QCOMPARE(progress.sheet()->steps().at(1).detail, QString());
    progress.setValue(value);
    QCOMPARE(progress.sheet()->currentStep(), step);
    QCOMPARE(progress.sheet()->stepProgress(), -1.0);
    progress.abort();
}

void TestSheetProgress::labelBecomesDetail()
{
    SheetProgress progress(nullptr, QStringLiteral("Exportando"), 0, 3);
    progress.setItemNames({QStringLiteral("L1"), QStringLiteral("L2")},
                          {QStringLiteral("uno"), QStringLiteral("dos")});
    progress.setValue(1);
    QCOMPARE(progress.sheet()->currentDetail(), QStringLiteral("dos"));
    progress.setLabelText(QStringLiteral("L-02.pdf"));
    QCOMPARE(progress.sheet()->currentDetail(), QStringLiteral("L-02.pdf"));
    // An empty name list is ignored: the steps stay.
    progress.setItemNames({}, {});
    QCOMPARE(progress.sheet()->steps().size(), 2);
    progress.abort();
}

void TestSheetProgress::finishesOnlyOnce()
{
    auto progress = std::make_unique<SheetProgress>(nullptr, QStringLiteral("Descargando"), 0, 10);
    QPointer<ProgressSheet> sheet = progress->sheet();
    progress->finish();
    QCOMPARE(sheet->state(), ProgressSheet::Succeeded);
    // A later error would block on its card; being a no-op, it returns at once.
    progress->finishError(QStringLiteral("x"), QStringLiteral("y"), QString());
    progress->abort();
    QCOMPARE(sheet->state(), ProgressSheet::Succeeded);
    progress.reset();
    flushDeletes();
    QVERIFY(sheet.isNull());

    // Without a finishing call the destructor finishes with success.
    auto unfinished =
        std::make_unique<SheetProgress>(nullptr, QStringLiteral("Descargando"), 0, 10);
    QPointer<ProgressSheet> second = unfinished->sheet();
    unfinished.reset();
    QVERIFY(second);
    QCOMPARE(second->state(), ProgressSheet::Succeeded);
}

void TestSheetProgress::goneSheetMeansCancelled()
{
    SheetProgress progress(nullptr, QStringLiteral("Descargando"), 0, 10);
    QVERIFY(!progress.wasCanceled());
    progress.sheet()->closeSheet(true);
    flushDeletes();
    QVERIFY(!progress.sheet());
    QVERIFY(progress.wasCanceled());
    progress.setValue(3);
    progress.setTitle(QStringLiteral("nada"));
    progress.finish();
}

void TestSheetProgress::cancelSignalForwarded()
{
    SheetProgress progress(nullptr, QStringLiteral("Descargando"), 0, 10);
    QSignalSpy spy(&progress, &SheetProgress::canceled);
    progress.sheet()->requestCancel();
    QCOMPARE(spy.count(), 1);
    QVERIFY(progress.wasCanceled());
    QPointer<ProgressSheet> sheet = progress.sheet();
    progress.finish();
    QVERIFY(sheet.isNull() || sheet->state() == ProgressSheet::Cancelling);
}

void TestSheetProgress::batchActionAndIcon_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("icon");
    QTest::newRow("onePdfLowerCase")
        << QStringLiteral("pdf") << 1 << QStringLiteral("Exportando 1 lámina a pdf")
        << int(ProgressSheet::Pdf);
    QTest::newRow("threeDxf") << QStringLiteral("DXF") << 3
                              << QStringLiteral("Exportando 3 láminas a DXF")
                              << int(ProgressSheet::Cad);
}

void TestSheetProgress::batchActionAndIcon()
{
    QFETCH(QString, format);
    QFETCH(int, count);
    QFETCH(QString, action);
    QFETCH(int, icon);
    QList<QString> names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Lámina %1").arg(i + 1);
    BatchExportProgress batch(nullptr, format, names, QStringLiteral("Obra"),
                              QStringLiteral("/datos/planos"));
    ProgressSheet* sheet = batch.progress().sheet();
    QCOMPARE(sheet->action(), action);
    QCOMPARE(int(sheet->icon()), icon);
    QCOMPARE(sheet->title(), QStringLiteral("Obra"));
    QCOMPARE(sheet->subtitle(), QStringLiteral("/datos/planos/"));
    QCOMPARE(sheet->steps().size(), count);
    QCOMPARE(sheet->doneAction(), QStringLiteral("Exportación terminada"));
    batch.finish(0, 0, true, QString());
}

void TestSheetProgress::batchSuccessSummary_data()
{
    QTest::addColumn<int>("exported");
    QTest::addColumn<QString>("summary");
    QTest::newRow("one") << 1 << QStringLiteral("1 archivo PDF en la carpeta");
    QTest::newRow("three") << 3 << QStringLiteral("3 archivos PDF en la carpeta");
}

void TestSheetProgress::batchSuccessSummary()
{
    QFETCH(int, exported);
    QFETCH(QString, summary);
    BatchExportProgress batch(nullptr, QStringLiteral("PDF"),
                              {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("Obra"),
                              QString());
    batch.beginItem(1, QStringLiteral("/datos/planos/B.pdf"));
    QPointer<ProgressSheet> sheet = batch.progress().sheet();
    QCOMPARE(sheet->currentStep(), 1);
    QCOMPARE(sheet->currentDetail(), QStringLiteral("B.pdf"));
    batch.finish(exported, 0, false, QString());
    QCOMPARE(sheet->state(), ProgressSheet::Succeeded);
    QCOMPARE(sheet->doneSummary(), summary);
}

void TestSheetProgress::batchFailureMessage_data()
{
    QTest::addColumn<QList<int>>("failing");
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<int>("exported");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("secondOfThree")
        << QList<int>{1} << QStringList{QStringLiteral("  Disco lleno\nerrno 28\n")} << 2
        << QStringLiteral("1 lámina no se exportó")
        << QStringLiteral("Lámina 2: Disco lleno. Las otras 2 láminas están en la carpeta.");
    QTest::newRow("twoFailuresFirstReasonOnly")
        << QList<int>{0, 2} << QStringList{QStringLiteral("Sin permiso."), QStringLiteral("Otro")}
        << 1 << QStringLiteral("2 láminas no se exportaron")
        << QStringLiteral("Lámina 1: Sin permiso. La otra lámina está en la carpeta.");
    QTest::newRow("blankReasonNameAlone")
        << QList<int>{2} << QStringList{QStringLiteral("   ")} << 0
        << QStringLiteral("1 lámina no se exportó")
        << QStringLiteral("Lámina 3. No se exportó ninguna lámina.");
    QTest::newRow("badIndexReasonAlone")
        << QList<int>{7} << QStringList{QStringLiteral("Fallo general")} << 3
        << QStringLiteral("1 lámina no se exportó")
        << QStringLiteral("Fallo general. Las otras 3 láminas están en la carpeta.");
}

void TestSheetProgress::batchFailureMessage()
{
    QFETCH(QList<int>, failing);
    QFETCH(QStringList, reasons);
    QFETCH(int, exported);
    QFETCH(QString, title);
    QFETCH(QString, message);
    BatchExportProgress batch(
        nullptr, QStringLiteral("PDF"),
        {QStringLiteral("Lámina 1"), QStringLiteral("Lámina 2"), QStringLiteral("Lámina 3")},
        QStringLiteral("Obra"), QString());
    for (int i = 0; i < failing.size(); ++i)
        batch.itemFailed(failing[i], reasons[i]);
    ErrorCard card;
    closeErrorCardSoon(card);
    batch.finish(exported, int(failing.size()), false, QStringLiteral("detalle"));
    QCOMPARE(card.title, title);
    QCOMPARE(card.message, message);
    for (int index : failing) {
        if (index >= 0 && index < 3)
            QCOMPARE(card.failures.at(index), QStringLiteral("no se exportó"));
    }
}

void TestSheetProgress::batchCancelledDuringLastFile()
{
    BatchExportProgress batch(nullptr, QStringLiteral("DXF"),
                              {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("Obra"),
                              QString());
    batch.beginItem(1, QStringLiteral("/x/B.dxf"));
    QPointer<ProgressSheet> sheet = batch.progress().sheet();
    sheet->requestCancel();
    batch.finish(2, 0, false, QString());
    QVERIFY(sheet.isNull() || sheet->state() != ProgressSheet::Succeeded);

    // A reason longer than 160 characters is cut to 157 and an ellipsis.
    BatchExportProgress longReason(nullptr, QStringLiteral("PDF"), {QString()}, QString(),
                                   QString());
    longReason.itemFailed(0, QString(200, QLatin1Char('x')));
    QCOMPARE(longReason.firstFailure(), QString(157, QLatin1Char('x')) + QChar(0x2026));
    longReason.finish(0, 0, true, QString());
}

void TestSheetProgress::batchOutlivesItsWidget()
{
    auto widget = std::make_unique<QWidget>();
    BatchExportProgress batch(widget.get(), QStringLiteral("PDF"), {QStringLiteral("A")}, QString(),
                              QString());
    widget.reset();
    batch.beginItem(0, QStringLiteral("/x/A.pdf"));
    batch.finish(0, 0, true, QString());
    QVERIFY(!batch.progress().sheet() || batch.progress().sheet()->isClosing());
}

void TestSheetProgress::widgetDeletedDuringLoop()
{
    // A local adapter whose widget is deleted while the loop runs: setValue processes the
    // timer that deletes the widget. The adapter must not be the widget's child (it would be
    // deleted twice); its sheet, hosted in that window, goes with it and the loop stops.
    auto* widget = new QWidget;
    widget->resize(640, 480);
    widget->show();
    QPointer<QWidget> guard = widget;
    QTimer::singleShot(0, [guard]() { delete guard.data(); });
    int steps = 0;
    {
        SheetProgress progress(widget, QStringLiteral("Descargando teselas"), 0, 1000);
        for (int i = 0; i < 1000 && !progress.wasCanceled(); ++i) {
            progress.setValue(i);
            ++steps;
        }
        QVERIFY(guard.isNull());
        QVERIFY(progress.wasCanceled());
        QVERIFY(!progress.sheet());
        progress.finish();
    }
    QVERIFY(steps < 1000);
}

QTEST_MAIN(TestSheetProgress)
#include "tst_sheetprogress.moc"
