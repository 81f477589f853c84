#include "common/recordingedithost.h"
#include "mainwindow/handlers/toolmodefeedback.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

class TestToolModeFeedback : public QObject
{
    Q_OBJECT
private slots:
    void roadAxisTraceEndsOutsidePolyline();
    void parallelPicksSurviveSelect();
    void confirmations();
    void severalCancellationsInTurn();
    void prompts_data();
    void prompts();
    void commandEntryClosesWhenUnavailable();
};

void TestToolModeFeedback::roadAxisTraceEndsOutsidePolyline()
{
    EditFixture f;
    PendingToolStates pending;
    pending.roadAxisTrace = true;
    handleToolModeChanged(f.session, pending, toInt(CanvasToolMode::BasePolyline), false, {});
    QVERIFY(pending.roadAxisTrace);
    handleToolModeChanged(f.session, pending, toInt(CanvasToolMode::Select), true, {});
    QVERIFY(!pending.roadAxisTrace);
    QCOMPARE(f.host.messages.at(f.host.messages.size() - 2).first,
             QStringLiteral("Trazo de eje de vía cancelado"));
}

void TestToolModeFeedback::parallelPicksSurviveSelect()
{
    EditFixture f;
    PendingToolStates pending;
    f.session.parallelRoadSidePickPending = true;
    pending.parallelRoadName = QStringLiteral("Av. Lima");
    handleToolModeChanged(f.session, pending, toInt(CanvasToolMode::Select), true, {});
    QVERIFY(f.session.parallelRoadSidePickPending);
    handleToolModeChanged(f.session, pending, toInt(CanvasToolMode::Measure), true, {});
    QVERIFY(!f.session.parallelRoadSidePickPending);
    QVERIFY(pending.parallelRoadName.isEmpty());
}

void TestToolModeFeedback::confirmations()
{
    EditFixture f;
    PendingToolStates pending;
    pending.kunionConfirmation = pending.kjoinConfirmation = pending.descompConfirmation = true;
    handleToolModeChanged(f.session, pending, toInt(CanvasToolMode::Select), true, {});
    QVERIFY(pending.kjoinConfirmation && pending.descompConfirmation);
    handleToolModeChanged(f.session, pending, toInt(CanvasToolMode::Pan), true, {});
    QVERIFY(!pending.kjoinConfirmation && !pending.descompConfirmation);
    QVERIFY(pending.kunionConfirmation);
}

void TestToolModeFeedback::severalCancellationsInTurn()
{
    EditFixture f;
    PendingToolStates pending;
    pending.areaSubdivision = true;
    pending.blockDivision = true;
    pending.blockDivisionId = QStringLiteral("M1");
    pending.addCsvPointMode = true;
    handleToolModeChanged(f.session, pending, toInt(CanvasToolMode::Pan), true, {});
    QStringList texts;
    for (const auto& message : f.host.messages) {
        texts.append(message.first);
    }
    QCOMPARE(texts, (QStringList{"Modo agregar punto CSV desactivado",
                                 "Subdivisión por áreas cancelada",
                                 "División de manzana cancelada"}));
    QVERIFY(pending.blockDivisionId.isEmpty());
}

void TestToolModeFeedback::prompts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("timeout");
    QTest::newRow("select") << toInt(CanvasToolMode::Select) << 2000;
    QTest::newRow("tin") << toInt(CanvasToolMode::TinAddEdge) << 7000;
    QTest::newRow("contourGuideStays") << toInt(CanvasToolMode::ContourLabelGuide) << 0;
    QTest::newRow("none") << toInt(CanvasToolMode::Copy) << -1;
}

void TestToolModeFeedback::prompts()
{
    QFETCH(int, mode);
    QFETCH(int, timeout);
    const std::optional<ToolPrompt> prompt = toolChangePrompt(mode);
    QCOMPARE(prompt ? prompt->timeoutMs : -1, timeout);
}

void TestToolModeFeedback::commandEntryClosesWhenUnavailable()
{
    EditFixture f;
    PendingToolStates pending;
    int closed = 0;
    handleToolModeChanged(f.session, pending, toInt(CanvasToolMode::Point), false,
                          [&] { ++closed; });
    handleToolModeChanged(f.session, pending, toInt(CanvasToolMode::Select), true,
                          [&] { ++closed; });
    QCOMPARE(closed, 1);
}

QTEST_MAIN(TestToolModeFeedback)
#include "tst_toolmodefeedback.moc"
