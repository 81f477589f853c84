#include "canvas/preview/transformpreviewstate.h"

#include <QtTest>

using namespace Corva;
using State = TransformPreviewState;

class TestTransformPreviewState : public QObject
{
    Q_OBJECT
private slots:
    void moveWithinToleranceHasNoPreview();
    void activeLotMovesButDoesNotRotate();
    void dimensionsOnlyMoveAndCopy();
    void copySourcePicks();
    void copySourceClearedAroundCopyTool();
    void leavingAPendingMoveCancels();
    void rotatePreview();
    void scalePreview();
    void alignPreview();
    void orthoKeepsDominantAxis();
    void typedValuesWin();
};

void TestTransformPreviewState::moveWithinToleranceHasNoPreview()
{
    CanvasSelectionState sets;
    sets.projectTexts.selected = {0};
    const State::Selection selection{&sets, QString()};
    State state;
    state.beginMoveFromBase(QPointF(5, 5), QPointF(5 + 1e-10, 5));
    QVERIFY(!state.hasActiveMovePreview(selection));
    QCOMPARE(state.movePreviewDelta(selection), QPointF(0, 0));
    state.move.current = QPointF(7, 4);
    QVERIFY(state.hasActiveMovePreview(selection));
    QCOMPARE(state.movePreviewDelta(selection), QPointF(2, -1));
}

void TestTransformPreviewState::activeLotMovesButDoesNotRotate()
{
    CanvasSelectionState sets;
    sets.lots.active = 0;
    const State::Selection selection{&sets, QString()};
    State state;
    state.beginMoveFromBase(QPointF(0, 0), QPointF(1, 0));
    QVERIFY(state.hasActiveMovePreview(selection));
    state.setToolMode(State::kRotate);
    state.rotate.stage = 1;
    state.rotate.angle = 45;
    QVERIFY(!state.hasActiveRotatePreview(selection));
    QCOMPARE(state.rotatePreviewPoint(selection, QPointF(1, 0)), QPointF(1, 0));
}

void TestTransformPreviewState::dimensionsOnlyMoveAndCopy()
{
    CanvasSelectionState sets;
    sets.dimensions.selected = {2};
    const State::Selection selection{&sets, QString()};
    State state;
    state.setToolMode(State::kCopy);
    state.move = {1, QPointF(0, 0), QPointF(3, 0)};
    QVERIFY(state.hasActiveCopyPreview(selection));
    state.setToolMode(State::kScale);
    state.scale = {1, QPointF(0, 0), QPointF(2, 0), 2.0, QString()};
    QVERIFY(!state.hasActiveScalePreview(selection));
    state.setToolMode(State::kAlign);
    state.alignClick(QPointF(0, 0));
    state.alignCursor(QPointF(5, 5));
    QVERIFY(state.currentAlignTransform().has_value());
    QVERIFY(!state.hasActiveAlignPreview(selection));
}

void TestTransformPreviewState::copySourcePicks()
{
    State state;
    // Overlap candidate kind 0 is a base geometry: copy-source set 3.
    QVERIFY(state.pickCopySource(QPair<int, int>(0, 4)));
    QCOMPARE(state.copySource[3], QSet<int>{4});
    // A second pick replaces the first.
    QVERIFY(state.pickCopySource(QPair<int, int>(1, 2)));
    QVERIFY(state.copySource[3].isEmpty());
    QCOMPARE(state.copySourceLotIndices(), QList<int>{2});
    QVERIFY(!state.pickCopySource(std::nullopt));
    QVERIFY(state.copySourceEmpty());
    QVERIFY(!state.pickCopySource(QPair<int, int>(9, 1)));
    QVERIFY(!state.pickCopySource(QPair<int, int>(2, -1)));
    QVERIFY(state.copySourceEmpty());
}

void TestTransformPreviewState::copySourceClearedAroundCopyTool()
{
    State state;
    state.setToolMode(State::kCopy);
    state.pickCopySource(QPair<int, int>(5, 0));
    CanvasSelectionState none;
    state.move = {1, QPointF(0, 0), QPointF(1, 1)};
    QVERIFY(state.hasActiveCopyPreview({&none, QString()}));
    state.setToolMode(State::kMove);
    QVERIFY(state.copySourceEmpty());
    state.pickCopySource(QPair<int, int>(5, 0));
    state.setToolMode(State::kRotate);
    QVERIFY(!state.copySourceEmpty());
}

void TestTransformPreviewState::leavingAPendingMoveCancels()
{
    State state;
    state.beginMoveFromBase(QPointF(), QPointF(1, 1));
    QVERIFY(!state.setToolMode(State::kCopy));
    state.move.stage = 1;
    QVERIFY(state.setToolMode(0));
    QVERIFY(!state.setToolMode(State::kMove));
}

void TestTransformPreviewState::rotatePreview()
{
    CanvasSelectionState sets;
    sets.surveyPoints = {0};
    const State::Selection selection{&sets, QString()};
    State state;
    state.setToolMode(State::kRotate);
    state.rotate.stage = 1;
    state.rotate.centre = QPointF(1, 1);
    state.updateRotateCursor(QPointF(1, 5));
    QCOMPARE(state.rotate.angle, 90.0);
    const QPointF p = state.rotatePreviewPoint(selection, QPointF(2, 1));
    QVERIFY(std::abs(p.x() - 1) < 1e-12 && std::abs(p.y() - 2) < 1e-12);
    state.rotate.angle = 0.005;
    QVERIFY(!state.hasActiveRotatePreview(selection));
}

void TestTransformPreviewState::scalePreview()
{
    CanvasSelectionState sets;
    sets.polylines.selected = {0};
    const State::Selection selection{&sets, QString()};
    State state;
    state.setToolMode(State::kScale);
    state.scale.stage = 1;
    state.scale.base = QPointF(1, 1);
    state.updateScaleCursor(QPointF(1, 1));
    QCOMPARE(state.scale.factor, 0.0);
    QVERIFY(!state.hasActiveScalePreview(selection));
    state.updateScaleCursor(QPointF(4, 5));
    QCOMPARE(state.scale.factor, 5.0);
    QCOMPARE(state.scalePreviewPoint(selection, QPointF(2, 1)), QPointF(6, 1));
}

void TestTransformPreviewState::alignPreview()
{
    CanvasSelectionState sets;
    sets.baseGeometries.selected = {0};
    const State::Selection selection{&sets, QString()};
    State state;
    state.setToolMode(State::kAlign);
    state.alignClick(QPointF(0, 0));
    state.alignClick(QPointF(10, 0));
    std::optional<State::AlignTransform> t = state.currentAlignTransform();
    QVERIFY(t);
    QCOMPARE(t->angle, 0.0);
    QCOMPARE(state.alignPreviewPoint(QPointF(1, 1)), QPointF(11, 1));
    // Clicks alternate: source 1, destination 1, source 2; the cursor is destination 2.
    state.alignClick(QPointF(1, 0));
    state.alignCursor(QPointF(10, 1));
    t = state.currentAlignTransform();
    QVERIFY(std::abs(t->angle - 90.0) < 1e-9);
    QCOMPARE(t->scale, 1.0);
    QVERIFY(state.hasActiveAlignPreview(selection));
    state.alignClick(QPointF(10, 20));
    QVERIFY(state.align.pairsComplete);
    QVERIFY(!state.alignRequestScales());
    state.align.typedText = QStringLiteral(" S ");
    QVERIFY(state.alignRequestScales());
    state.alignClick(QPointF(99, 99));
    QCOMPARE(state.align.destinations.size(), 2);
}

void TestTransformPreviewState::orthoKeepsDominantAxis()
{
    State state;
    state.beginMoveFromBase(QPointF(0, 0), QPointF(0, 0));
    state.updateMoveCurrent(QPointF(5, 2), true, 0);
    QCOMPARE(state.move.current, QPointF(5, 0));
    state.updateMoveCurrent(QPointF(1, -3), true, 1);
    QCOMPARE(state.move.current, QPointF(0, -3));
    state.updateMoveCurrent(QPointF(1, -3), true, 2);
    QCOMPARE(state.move.current, QPointF(1, -3));
}

void TestTransformPreviewState::typedValuesWin()
{
    State state;
    state.setToolMode(State::kRotate);
    state.rotate.stage = 1;
    state.rotate.typedText = QStringLiteral("30");
    state.rotate.angle = 30;
    state.updateRotateCursor(QPointF(0, 5));
    QCOMPARE(state.rotate.angle, 30.0);
    QCOMPARE(state.rotateRequestAngle(QPointF(0, 5)), 30.0);
    state.setToolMode(State::kScale);
    state.scale.stage = 1;
    state.scale.typedText = QStringLiteral("2,5");
    QCOMPARE(state.scaleRequestFactor(QPointF(9, 9)), 2.5);
    state.scale.typedText = QStringLiteral("0");
    QCOMPARE(state.scaleRequestFactor(QPointF(3, 4)), 5.0);
}

QTEST_GUILESS_MAIN(TestTransformPreviewState)
#include "tst_transformpreviewstate.moc"
