#include "cad/commandui/transformoverlays.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Corva;
using namespace Corva::TransformGuideUi;

Q_DECLARE_METATYPE(QList<HintPart>)

namespace {

// World metres to view pixels: 10 px per metre, Y up, origin at (200, 150).
QPointF toView(const QPointF& w)
{
    return QPointF(200 + 10 * w.x(), 150 - 10 * w.y());
}

QImage blank()
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool anyPainted(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

HintPart part(HintPart::Kind kind, const QString& text)
{
    return HintPart{kind, text};
}

} // namespace

class TestTransformOverlays : public QObject
{
    Q_OBJECT

private slots:
    void transformHints_data();
    void transformHints();
    void alignHints_data();
    void alignHints();
    void rotateAndScaleHandBackTheirPanel();
    void moveDrawsLinkAndHint();
    void unknownModeDrawsNothing();
    void alignOverlayPaintsMarkers();
};

void TestTransformOverlays::transformHints_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("hasBase");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<HintPart>>("middle");

    QTest::newRow("copy before the base") << 1 << false << QString()
                                          << QList<HintPart>{part(HintPart::Primary, "Clic en entidad o punto base")};
    QTest::newRow("move before the base") << 0 << false << QString()
                                          << QList<HintPart>{part(HintPart::Primary, "Clic en el punto base")};
    QTest::newRow("move with base") << 0 << true << QString()
                                    << QList<HintPart>{part(HintPart::Primary, "Clic en el punto de destino"),
                                                       part(HintPart::Secondary, QStringLiteral("\u00B7 snap activo"))};
    QTest::newRow("scale typed") << 3 << true << QStringLiteral(" 2 ")
                                 << QList<HintPart>{part(HintPart::Key, QStringLiteral("\u21A9")),
                                                    part(HintPart::Secondary, "aplica el factor escrito"),
                                                    part(HintPart::Key, QStringLiteral("\u232B")),
                                                    part(HintPart::Secondary, "corrige")};
    QTest::newRow("scale by distance") << 3 << true << QStringLiteral("  ")
                                       << QList<HintPart>{part(HintPart::Primary, "Clic para aplicar por distancia"),
                                                          part(HintPart::Secondary, "o escriba el factor")};
}

void TestTransformOverlays::transformHints()
{
    QFETCH(int, mode);
    QFETCH(bool, hasBase);
    QFETCH(QString, typed);
    QFETCH(QList<HintPart>, middle);
    const QList<HintPart> parts = CadCommandUi::Detail::transformHint(mode, hasBase, typed);
    const QStringList commands{"kmove", "kcopy", "krotate", "kscale"};
    QCOMPARE(parts.first(), part(HintPart::Command, commands.at(mode)));
    QCOMPARE(parts.mid(1, parts.size() - 3), middle);
    QCOMPARE(parts.at(parts.size() - 2), part(HintPart::Key, "Esc"));
    QCOMPARE(parts.last(), part(HintPart::Secondary, "cancelar"));
}

void TestTransformOverlays::alignHints_data()
{
    QTest::addColumn<int>("sources");
    QTest::addColumn<int>("targets");
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<int>("count");

    QTest::newRow("nothing yet") << 0 << 0 << false << "Clic en el 1.er punto de origen" << 4;
    QTest::newRow("first destination") << 1 << 0 << false << "Clic en el 1.er punto de destino" << 4;
    QTest::newRow("move only offered") << 1 << 1 << false << QStringLiteral("Clic en el 2.º punto de origen") << 6;
    QTest::newRow("second destination") << 2 << 1 << false << QStringLiteral("Clic en el 2.º punto de destino") << 4;
    QTest::newRow("asking about scale") << 2 << 2 << true << QStringLiteral("¿Escalar a la longitud del destino?") << 9;
}

void TestTransformOverlays::alignHints()
{
    QFETCH(int, sources);
    QFETCH(int, targets);
    QFETCH(bool, ask);
    QFETCH(QString, primary);
    QFETCH(int, count);
    const QList<HintPart> parts = AlignToolUi::Detail::alignHint(sources, targets, ask);
    QCOMPARE(parts.first(), part(HintPart::Command, "kalign"));
    QCOMPARE(parts.at(1), part(HintPart::Primary, primary));
    QCOMPARE(parts.size(), count);
}

void TestTransformOverlays::rotateAndScaleHandBackTheirPanel()
{
    QImage image = blank();
    QPainter p(&image);
    CadCommandUi::TransformState rotate;
    rotate.mode = 2;
    rotate.hasBase = true;
    rotate.base = QPointF(0, 0);
    rotate.current = QPointF(5, 5);
    rotate.angle = 30.0;
    CadCommandUi::DrawingInputLayout layout = CadCommandUi::drawTransform(p, QSize(400, 300), toView, rotate);
    QCOMPARE(layout.placeholder, QStringLiteral("30.00"));
    QCOMPARE(layout.activeLabel, QStringLiteral("Ángulo (\u00B0)"));
    QVERIFY(layout.fieldRects.contains(101));

    CadCommandUi::TransformState scale = rotate;
    scale.mode = 3;
    scale.factor = 1.25;
    scale.typedText = QStringLiteral("1.2");
    layout = CadCommandUi::drawTransform(p, QSize(400, 300), toView, scale);
    QCOMPARE(layout.placeholder, QStringLiteral("1.25"));
    QCOMPARE(layout.fieldValues.value(100), QStringLiteral("1.2"));
    QVERIFY(!layout.activeRect.isEmpty());

    // Without a base there is no panel.
    scale.hasBase = false;
    QVERIFY(CadCommandUi::drawTransform(p, QSize(400, 300), toView, scale).panel.isEmpty());
    p.end();
}

void TestTransformOverlays::moveDrawsLinkAndHint()
{
    QImage image = blank();
    QPainter p(&image);
    CadCommandUi::TransformState move;
    move.hasBase = true;
    move.base = QPointF(-10, 0);
    move.current = QPointF(10, 0);
    const CadCommandUi::DrawingInputLayout layout = CadCommandUi::drawTransform(p, QSize(400, 300), toView, move);
    p.end();
    QVERIFY(layout.panel.isEmpty());
    // The fixed point at the base, the dotted link towards the cursor and the hint at the bottom.
    QVERIFY(anyPainted(image, QRect(98, 148, 5, 5)));
    QVERIFY(anyPainted(image, QRect(150, 148, 40, 5)));
    QVERIFY(anyPainted(image, QRect(0, 270, 400, 30)));
}

void TestTransformOverlays::unknownModeDrawsNothing()
{
    QImage image = blank();
    QPainter p(&image);
    CadCommandUi::TransformState state;
    state.mode = 7;
    state.hasBase = true;
    QVERIFY(CadCommandUi::drawTransform(p, QSize(400, 300), toView, state).fieldValues.isEmpty());
    p.end();
    QVERIFY(!anyPainted(image, image.rect()));
}

void TestTransformOverlays::alignOverlayPaintsMarkers()
{
    QImage image = blank();
    QPainter p(&image);
    const QTransform before = p.transform();
    AlignToolUi::drawOverlay(p, QSize(400, 300), toView, {QPointF(-10, 0), QPointF(-10, 5)}, {QPointF(5, 0)},
                             QPointF(5, 5), false, QString(), true, nullptr);
    QCOMPARE(p.transform(), before);
    p.end();
    // Source markers and the pending ring at the cursor.
    QVERIFY(anyPainted(image, QRect(98, 148, 5, 5)));
    QVERIFY(anyPainted(image, QRect(98, 98, 5, 5)));
    QVERIFY(anyPainted(image, QRect(243, 95, 14, 10)));
    QCOMPARE(AlignToolUi::Detail::roundedToSixtyFourths(QPointF(1.0 / 128 + 1e-9, -0.3)), QPointF(1.0 / 64, -19.0 / 64));
}

QTEST_MAIN(TestTransformOverlays)
#include "tst_transformoverlays.moc"
