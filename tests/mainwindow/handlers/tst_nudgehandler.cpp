#include "common/recordingedithost.h"
#include "mainwindow/handlers/nudgehandler.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

class TestNudgeHandler : public QObject
{
    Q_OBJECT
private slots:
    void heldKeyIsOneStep();
    void newPressStartsANewStep();
    void stepInBetweenStartsANewStep();
    void disabledBurstMakesEveryNudgeAStep();
    void nudgeDuringPastePlacementDoesNothing();
    void flagsAreRestored();
};

namespace {

void selectOneText(EditFixture& f)
{
    f.project().textos_cad_data.resize(1);
    f.session.canvas.projectTexts.selected = {0};
}

} // namespace

void TestNudgeHandler::heldKeyIsOneStep()
{
    EditFixture f;
    selectOneText(f);
    KeyboardNudge nudge(f.session);
    nudge.nudge(1, 0, false);
    for (int i = 0; i < 5; ++i) {
        nudge.nudge(1, 0, true);
    }
    QCOMPARE(f.project().textos_cad_data[0].pos.x, 6.0);
    QCOMPARE(f.undoCount(), 1);
    QVERIFY(f.undo());
    QCOMPARE(f.project().textos_cad_data[0].pos.x, 0.0);
}

void TestNudgeHandler::newPressStartsANewStep()
{
    EditFixture f;
    selectOneText(f);
    KeyboardNudge nudge(f.session);
    nudge.nudge(1, 0, false);
    nudge.nudge(1, 0, true);
    nudge.nudge(0, 1, false);
    QCOMPARE(f.undoCount(), 2);
}

void TestNudgeHandler::stepInBetweenStartsANewStep()
{
    EditFixture f;
    selectOneText(f);
    KeyboardNudge nudge(f.session);
    nudge.nudge(1, 0, false);
    f.session.pushUndoState();
    nudge.nudge(1, 0, true);
    QCOMPARE(f.undoCount(), 3);
    // An undo fills the redo list: the next repeat does not join either.
    QVERIFY(f.undo());
    nudge.nudge(1, 0, true);
    QCOMPARE(f.undoCount(), 3);
}

void TestNudgeHandler::disabledBurstMakesEveryNudgeAStep()
{
    EditFixture f;
    selectOneText(f);
    KeyboardNudge nudge(f.session);
    qputenv("CORVANTIS_DISABLE_NUDGE_BURST_UNDO", "1");
    nudge.nudge(1, 0, false);
    nudge.nudge(1, 0, true);
    nudge.nudge(1, 0, true);
    qunsetenv("CORVANTIS_DISABLE_NUDGE_BURST_UNDO");
    QCOMPARE(f.undoCount(), 3);
}

void TestNudgeHandler::nudgeDuringPastePlacementDoesNothing()
{
    EditFixture f;
    selectOneText(f);
    f.session.pendingPaste.active = true;
    KeyboardNudge nudge(f.session);
    nudge.nudge(1, 0, false);
    QCOMPARE(f.project().textos_cad_data[0].pos.x, 0.0);
    f.session.pendingPaste.active = false;
}

void TestNudgeHandler::flagsAreRestored()
{
    EditFixture f;
    KeyboardNudge nudge(f.session);
    nudge.nudge(1, 0, false);
    QVERIFY(!f.session.nudgeInProgress);
    QVERIFY(!f.session.nudgeBurst);
    QCOMPARE(nudge.lastNudgeToken(), std::uint64_t(0));
}

QTEST_MAIN(TestNudgeHandler)
#include "tst_nudgehandler.moc"
