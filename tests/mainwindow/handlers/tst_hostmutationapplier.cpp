#include "common/recordingedithost.h"
#include "mainwindow/handlers/hostmutationapplier.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

class TestHostMutationApplier : public QObject
{
    Q_OBJECT
private slots:
    void dragIsOneStepAndMarksAtFirstChange();
    void finishWithoutDragDoesNothing();
    void ordinaryEditsCoalesceLayoutRefresh();
    void emptyMutationStillTakesAStep();
    void editInsideBatchOnlyMarksTheBatch();
};

void TestHostMutationApplier::dragIsOneStepAndMarksAtFirstChange()
{
    EditFixture f;
    f.project().textos_cad_data.resize(1);
    bool dragging = true;
    HostMutationApplier applier(f.session, [&] { return dragging; });
    for (int i = 1; i <= 10; ++i) {
        applier.apply([&, i] { f.project().textos_cad_data[0].rotation = i; });
        // Modified from the first change on: a drag whose end never arrives is not lost.
        QVERIFY(f.project().modified);
    }
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.host.previewRefreshes, 10);
    QCOMPARE(f.host.canvasRefreshes, 0);
    dragging = false;
    applier.interactiveEditFinished();
    QVERIFY(!applier.interactiveEditCaptured());
    QCOMPARE(f.host.canvasRefreshes, 1);
    QCOMPARE(f.undoCount(), 1);
    QVERIFY(f.undo());
    QCOMPARE(f.project().textos_cad_data[0].rotation, 0.0);
}

void TestHostMutationApplier::finishWithoutDragDoesNothing()
{
    EditFixture f;
    HostMutationApplier applier(f.session, [] { return false; });
    applier.interactiveEditFinished();
    QCOMPARE(f.host.canvasRefreshes, 0);
    QVERIFY(!f.project().modified);
}

void TestHostMutationApplier::ordinaryEditsCoalesceLayoutRefresh()
{
    EditFixture f;
    HostMutationApplier applier(f.session, {});
    applier.apply([&] { f.project().lineas_data.resize(1); });
    applier.apply([&] { f.project().lineas_data.resize(2); });
    QCOMPARE(f.undoCount(), 2);
    QCOMPARE(f.host.deferred.size(), 1);
    QVERIFY(applier.layoutRefreshPending());
    f.host.runDeferred();
    QCOMPARE(f.host.layoutRefreshes, 1);
    QVERIFY(!applier.layoutRefreshPending());
}

void TestHostMutationApplier::emptyMutationStillTakesAStep()
{
    EditFixture f;
    HostMutationApplier applier(f.session, {});
    applier.apply({});
    QCOMPARE(f.undoCount(), 1);
    QVERIFY(f.project().modified);
}

void TestHostMutationApplier::editInsideBatchOnlyMarksTheBatch()
{
    EditFixture f;
    f.session.beginUndoBatch();
    HostMutationApplier applier(f.session, {});
    applier.apply([&] { f.project().lineas_data.resize(1); });
    QCOMPARE(f.undoCount(), 1);
    QVERIFY(f.session.undoBatchChanged());
    QCOMPARE(f.host.canvasRefreshes, 1);
    QVERIFY(f.session.endUndoBatch());
}

QTEST_MAIN(TestHostMutationApplier)
#include "tst_hostmutationapplier.moc"
