#include "mainwindow/documents/modelhistory.h"

#include <QTest>

using namespace Corva;

namespace {

struct Recorder : ModelHistoryObserver
{
    QList<QPair<std::uint64_t, std::uint64_t>> committed;
    QList<std::uint64_t> undone;
    QList<std::uint64_t> redone;
    QList<QList<std::uint64_t>> redoCleared;
    int resets = 0;
    void hostModelHistoryCommitted(std::uint64_t t, std::uint64_t d) override
    {
        committed.append({t, d});
    }
    void hostModelHistoryUndone(std::uint64_t t) override { undone << t; }
    void hostModelHistoryRedone(std::uint64_t t) override { redone << t; }
    void hostModelRedoHistoryCleared(const QList<std::uint64_t>& t) override { redoCleared << t; }
    void hostModelHistoryReset(const QList<std::uint64_t>&, const QList<std::uint64_t>&) override
    {
        ++resets;
    }
};

void edit(ModelHistory& history, DocumentSlot& slot, int n)
{
    history.append(slot, ModelHistory::capture(slot, {}), false);
    slot.project.measurement_mode = n;
    slot.project.markDirty(ModelChange::All);
}

} // namespace

class TestModelHistory : public QObject
{
    Q_OBJECT

private slots:
    void fiftyOneEditsDropTheFirst_data();
    void fiftyOneEditsDropTheFirst();
    void undoRedoFollowTokensAndCleanIndex();
    void clearDependsOnModified();
};

void TestModelHistory::fiftyOneEditsDropTheFirst_data()
{
    QTest::addColumn<int>("savedAfter");
    QTest::addColumn<int>("cleanAfterDrop");
    QTest::newRow("saved before the first edit") << 0 << -1;
    QTest::newRow("saved after the first edit") << 1 << 0;
}

void TestModelHistory::fiftyOneEditsDropTheFirst()
{
    QFETCH(int, savedAfter);
    QFETCH(int, cleanAfterDrop);
    ModelHistory history;
    Recorder recorder;
    history.observers << &recorder;
    DocumentSlot slot;
    for (int i = 0; i < 51; ++i) {
        if (i == savedAfter) {
            history.markCleanAtCurrentState(slot);
        }
        edit(history, slot, i + 1);
    }
    QCOMPARE(slot.undoHistory.size(), 50);
    QCOMPARE(recorder.committed.size(), 51);
    QCOMPARE(recorder.committed.last().second, recorder.committed.first().first);
    QCOMPARE(slot.historyCleanIndex, cleanAfterDrop);
    while (history.undo(slot, {})) {
    }
    QCOMPARE(slot.project.modified, cleanAfterDrop < 0);
}

void TestModelHistory::undoRedoFollowTokensAndCleanIndex()
{
    ModelHistory history;
    Recorder recorder;
    history.observers << &recorder;
    DocumentSlot slot;
    slot.project.project_file_path = QStringLiteral("/p/a.cvx");
    edit(history, slot, 1);
    history.markCleanAtCurrentState(slot);
    edit(history, slot, 2);
    const std::uint64_t second = recorder.committed.last().first;
    slot.project.project_file_path = QStringLiteral("/p/b.cvx"); // saved as meanwhile
    QVERIFY(history.undo(slot, {}));
    QCOMPARE(recorder.undone, QList<std::uint64_t>{second});
    QVERIFY(!slot.project.modified);
    QCOMPARE(slot.project.measurement_mode, 1);
    QCOMPARE(slot.project.project_file_path, QStringLiteral("/p/b.cvx"));
    QVERIFY(history.redo(slot, {}));
    QCOMPARE(recorder.redone, QList<std::uint64_t>{second});
    QVERIFY(slot.project.modified);
    QCOMPARE(slot.project.measurement_mode, 2);
    QVERIFY(history.undo(slot, {}));
    history.clearRedoHistoryAndNotify(slot);
    QCOMPARE(recorder.redoCleared, QList<QList<std::uint64_t>>{{second}});
    history.clearRedoHistoryAndNotify(slot); // empty: no message
    QCOMPARE(recorder.redoCleared.size(), 1);
}

void TestModelHistory::clearDependsOnModified()
{
    ModelHistory history;
    Recorder recorder;
    history.observers << &recorder;
    DocumentSlot slot;
    edit(history, slot, 1);
    history.clear(slot);
    QCOMPARE(slot.historyCleanIndex, -1);
    slot.project.modified = false;
    history.clear(slot);
    QCOMPARE(slot.historyCleanIndex, 0);
    QCOMPARE(recorder.resets, 2);
    QVERIFY(slot.undoHistory.isEmpty());
}

QTEST_MAIN(TestModelHistory)
#include "tst_modelhistory.moc"
