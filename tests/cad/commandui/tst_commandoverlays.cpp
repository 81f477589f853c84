#include "cad/commandui/commandoverlays.h"

#include "common/paintedpixels.h"

#include <QPainter>
#include <QTest>

using namespace Corva;
using namespace Corva::CadCommandUi;
using CadFixtures::paintedRect;
using CadFixtures::transparentImage;

namespace {

QPointF toView(const QPointF& w)
{
    return QPointF(200 + 10 * w.x(), 150 - 10 * w.y());
}

} // namespace

class TestCommandOverlays : public QObject
{
    Q_OBJECT

private slots:
    void trimExtendHints_data();
    void trimExtendHints();
    void offsetField();
    void trimPreview();
    void invalidPlanShowsItsMessage();
    void measureWithoutPointsDrawsOnlyTheHint();
    void measureSegments();
    void textHeightDrag();
};

void TestCommandOverlays::trimExtendHints_data()
{
    QTest::addColumn<bool>("extendTool");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("stroke");
    QTest::addColumn<int>("references");
    QTest::addColumn<QString>("hint");

    QTest::newRow("trim") << false << false << false << 0
                          << QStringLiteral("ktrim — Clic o arrastre un trazo sobre los tramos a recortar. Shift alterna a extender, Enter/Esc termina");
    QTest::newRow("extend tool with shift trims") << true << true << false << 0
                                                  << QStringLiteral("kextend — Clic o arrastre un trazo sobre los tramos a recortar. Shift alterna a extender, Enter/Esc termina");
    QTest::newRow("extend stroke") << true << false << true << 0
                                   << QStringLiteral("kextend — Trazo iniciado: clic en el otro extremo extiende lo que cruce. Esc cancela el trazo");
    QTest::newRow("references") << false << false << true << 2
                                << QStringLiteral("ktrim — Trazo iniciado: clic en el otro extremo recorta lo que cruce. Esc cancela el trazo · 2 referencia(s) como borde");
}

void TestCommandOverlays::trimExtendHints()
{
    QFETCH(bool, extendTool);
    QFETCH(bool, shift);
    QFETCH(bool, stroke);
    QFETCH(int, references);
    QFETCH(QString, hint);
    QCOMPARE(trimExtendHint(extendTool, shift, stroke, references), hint);
}

void TestCommandOverlays::offsetField()
{
    QImage image = transparentImage(400, 300);
    QPainter p(&image);
    DrawingInputLayout picking = drawOffset(p, QSize(400, 300), QPointF(100, 100), true, 2.5, QString(), false,
                                            {QPointF(10, 10), QPointF(90, 10)}, false, {});
    QCOMPARE(picking.fieldValues.value(1000), QStringLiteral("2.500"));
    QVERIFY(picking.activeRect.isEmpty());
    DrawingInputLayout typing = drawOffset(p, QSize(400, 300), QPointF(100, 100), false, 2.5, QStringLiteral("3"), false,
                                           {}, false, {});
    QVERIFY(typing.fieldRects.contains(102));
    QCOMPARE(typing.fieldValues.value(102), QStringLiteral("3"));
    QCOMPARE(typing.placeholder, QStringLiteral("2.5"));
    p.end();
    // The solid preview of the picking stage lies along y = 10.
    QVERIFY(qAlpha(image.pixel(50, 10)) > 0);
}

void TestCommandOverlays::trimPreview()
{
    TrimExtendPlan plan;
    plan.valid = true;
    plan.removedSpans = {{Vec3{0, 0, 0}}, {Vec3{-5, 0, 0}, Vec3{5, 0, 0}}};
    TrimExtendOverlay overlay;
    overlay.plan = &plan;
    QImage image = transparentImage(400, 300);
    QPainter p(&image);
    drawTrimExtendPreview(p, QSize(400, 300), toView, overlay);  // not active: nothing
    p.end();
    QVERIFY(paintedRect(image).isEmpty());

    overlay.active = true;
    p.begin(&image);
    drawTrimExtendPreview(p, QSize(400, 300), toView, overlay);
    p.end();
    // The two-point span is drawn along y = 150 from x 150 to 250, no glyph without a cursor.
    const QRect r = paintedRect(image);
    QVERIFY(r.left() >= 145 && r.right() <= 255);
    QVERIFY(r.top() >= 146 && r.bottom() <= 154);

    // Extend: the grown end and the glyph beside the cursor.
    TrimExtendPlan grow;
    grow.valid = true;
    grow.oldEnd = Vec3{0, 0, 0};
    grow.newEnd = Vec3{5, 0, 0};
    overlay.plan = &grow;
    overlay.extendMode = true;
    overlay.cursor = QPointF(300, 100);
    QImage extend = transparentImage(400, 300);
    p.begin(&extend);
    drawTrimExtendPreview(p, QSize(400, 300), toView, overlay);
    p.end();
    QVERIFY(qAlpha(extend.pixel(225, 150)) > 0);
    QVERIFY(qAlpha(extend.pixel(313, 87)) > 0);
}

void TestCommandOverlays::invalidPlanShowsItsMessage()
{
    TrimExtendPlan plan;
    plan.message = QStringLiteral("RECORTAR: el tramo no cruza ningún borde");
    TrimExtendOverlay overlay;
    overlay.plan = &plan;
    overlay.active = true;
    overlay.cursor = QPointF(100, 100);
    QImage image = transparentImage(400, 300);
    QPainter p(&image);
    drawTrimExtendPreview(p, QSize(400, 300), toView, overlay);
    p.end();
    // The stop badge hangs 14 px below and right of the cursor.
    const QRect r = paintedRect(image);
    QVERIFY(!r.isEmpty());
    QVERIFY(r.left() >= 110 && r.top() >= 110);

    overlay.cursor = QPointF(-1, -1);
    QImage none = transparentImage(400, 300);
    p.begin(&none);
    drawTrimExtendPreview(p, QSize(400, 300), toView, overlay);
    p.end();
    QVERIFY(paintedRect(none).isEmpty());
}

void TestCommandOverlays::measureWithoutPointsDrawsOnlyTheHint()
{
    QImage image = transparentImage(400, 300);
    QPainter p(&image);
    TransformGuideUi::LabelSpace space;
    drawMeasure(p, QSize(400, 300), toView, {}, QPointF(1, 1), 2, false, space, {});
    p.end();
    const QRect r = paintedRect(image);
    QVERIFY(!r.isEmpty());
    QVERIFY(r.top() >= 300 - 30);
}

void TestCommandOverlays::measureSegments()
{
    QImage image = transparentImage(400, 300);
    QPainter p(&image);
    TransformGuideUi::LabelSpace space;
    int measured = 0;
    drawMeasure(p, QSize(400, 300), toView, {QPointF(-10, 0), QPointF(0, 0), QPointF(0.05, 0)}, QPointF(5, 5), 2, true,
                space, [&measured](const QPointF& a, const QPointF& b) {
                    ++measured;
                    return std::hypot(b.x() - a.x(), b.y() - a.y());
                });
    p.end();
    // Every segment and the rubber band are measured, also the one under 2 px on screen.
    QCOMPARE(measured, 3);
    QVERIFY(qAlpha(image.pixel(150, 150)) > 0);
}

void TestCommandOverlays::textHeightDrag()
{
    QImage image = transparentImage(400, 300);
    QPainter p(&image);
    TransformGuideUi::LabelSpace space;
    drawTextHeightDrag(p, QSize(400, 300), QPointF(100, 200), QPointF(100, 150), 0.5, QStringLiteral("m"), false, space);
    p.end();
    QVERIFY(qAlpha(image.pixel(100, 175)) > 0);
    QImage same = transparentImage(400, 300);
    p.begin(&same);
    drawTextHeightDrag(p, QSize(400, 300), QPointF(100, 200), QPointF(100, 200), 2.0, QString(), true, space);
    p.end();
    QVERIFY(!paintedRect(same).isEmpty());  // the base point and the capsule still show
}

QTEST_MAIN(TestCommandOverlays)
#include "tst_commandoverlays.moc"
