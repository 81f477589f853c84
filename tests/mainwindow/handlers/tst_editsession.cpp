#include "common/recordingedithost.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

class TestEditSession : public QObject
{
    Q_OBJECT
private slots:
    void transactionRollbackRestoresHistoryExactly();
    void transactionEndKeepsOneStep();
    void batchIsOneStepOrNone();
    void historyBoundaryCancelsPendingPaste();
    void selectOnlyOnCanvas();
};

void TestEditSession::transactionRollbackRestoresHistoryExactly()
{
    EditFixture f;
    f.session.pushUndoState();
    f.project().textos_cad_data.resize(1);
    QVERIFY(f.undo()); // leaves a redo entry
    f.history.markCleanAtCurrentState(f.slot);
    const int undo = f.undoCount();
    const qsizetype redo = f.slot.redoHistory.size();
    const int clean = f.slot.historyCleanIndex;
    f.session.beginUndoHistoryTransaction();
    QCOMPARE(f.undoCount(), undo + 1);
    f.session.rollbackUndoHistoryTransaction();
    f.session.endUndoHistoryTransaction();
    QCOMPARE(f.undoCount(), undo);
    QCOMPARE(f.slot.redoHistory.size(), redo);
    QCOMPARE(f.slot.historyCleanIndex, clean);
    QVERIFY(!f.project().modified);
    QVERIFY(f.slot.pendingModelHistoryTokens.isEmpty());
}

void TestEditSession::transactionEndKeepsOneStep()
{
    EditFixture f;
    {
        UndoTransactionScope scope(f.session);
        f.project().lineas_data.resize(1);
        f.project().markDirty(ModelChange::All);
    }
    QCOMPARE(f.undoCount(), 1);
    QVERIFY(f.slot.pendingModelHistoryTokens.isEmpty());
    QVERIFY(f.undo());
    QVERIFY(f.project().lineas_data.isEmpty());
}

void TestEditSession::batchIsOneStepOrNone()
{
    EditFixture f;
    f.session.beginUndoBatch();
    f.session.pushUndoState();
    f.project().lineas_data.resize(1);
    f.session.pushUndoState();
    f.project().lineas_data.resize(2);
    QVERIFY(f.session.endUndoBatch());
    QCOMPARE(f.undoCount(), 1);
    f.session.beginUndoBatch();
    QVERIFY(!f.session.endUndoBatch());
    QCOMPARE(f.undoCount(), 1);
    QVERIFY(f.slot.pendingModelHistoryTokens.isEmpty());
}

void TestEditSession::historyBoundaryCancelsPendingPaste()
{
    EditFixture f;
    const SavedHistoryPosition saved = f.session.captureHistoryPosition();
    const std::uint64_t token = f.session.pushUndoState(true);
    f.project().lineas_data.resize(3); // the pasted entities
    f.session.pendingPaste = {true, token, saved};
    f.session.pushUndoState(); // another command starts
    QVERIFY(!f.session.pendingPaste.active);
    QVERIFY(f.project().lineas_data.isEmpty());
    QCOMPARE(f.host.messages.first().first, QStringLiteral("Pegado cancelado"));
    QCOMPARE(f.undoCount(), 1);
}

void TestEditSession::selectOnlyOnCanvas()
{
    EditFixture f;
    f.session.canvas.lots.selected = {1};
    f.session.canvas.dimensions.selected = {2};
    f.session.canvas.surveyPoints = {3};
    f.session.selectOnlyOnCanvas(EntityKind::Text, 4, false);
    QVERIFY(f.session.canvas.lots.selected.isEmpty());
    QVERIFY(f.session.canvas.surveyPoints.isEmpty());
    QCOMPARE(f.session.canvas.dimensions.selected, QSet<int>{2});
    QCOMPARE(f.session.canvas.projectTexts.selected, QSet<int>{4});
    QCOMPARE(f.session.canvas.projectTexts.active, 4);
}

QTEST_MAIN(TestEditSession)
#include "tst_editsession.moc"
