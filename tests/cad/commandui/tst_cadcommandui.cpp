#include "cad/commandui/cadcommandui.h"
#include "cad/construct/cadcircleconstruction.h"

#include "common/paintedpixels.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Corva;

using CadFixtures::paintedRect;

namespace {

QImage canvas(int w = 300, int h = 200)
{
    return CadFixtures::transparentImage(w, h);
}

} // namespace

class TestCadCommandUi : public QObject
{
    Q_OBJECT

private slots:
    void questionText_data();
    void questionText();
    void dynamicPromptPlacement();
    void stopBadgeFlipsAboveThePrompt();
    void pickBoxSizes();
    void blankHintDrawsNothing();
    void haloIsHollowAndCached();
    void circleBandShowsReferenceAndHint();
};

void TestCadCommandUi::questionText_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("options");

    QTest::newRow("with options") << QStringLiteral("Designe el primer objeto o [Deshacer/Polilínea/RAdio/Recortar/múLtiple]:")
                                  << QStringLiteral("Designe el primer objeto o") << true;
    QTest::newRow("plain") << QStringLiteral("Precise segundo punto:") << QStringLiteral("Precise segundo punto") << false;
    QTest::newRow("closing bracket first") << QStringLiteral(" a ] b [ c: ") << QStringLiteral("a ] b [ c") << false;
    QTest::newRow("no closing bracket") << QStringLiteral("Radio [x:") << QStringLiteral("Radio [x") << false;
    QTest::newRow("options only") << QStringLiteral("[Sí/No]:") << QString() << true;
}

void TestCadCommandUi::questionText()
{
    QFETCH(QString, prompt);
    QFETCH(QString, question);
    QFETCH(bool, options);
    bool hasOptions = !options;
    QCOMPARE(CadCommandUi::dynamicQuestionText(prompt, &hasOptions), question);
    QCOMPARE(hasOptions, options);
}

void TestCadCommandUi::dynamicPromptPlacement()
{
    const QSize view(300, 200);
    QImage image = canvas();
    QPainter p(&image);
    QCOMPARE(CadCommandUi::drawDynamicPrompt(p, view, QPointF(50, 50), QString(), QStringLiteral("2")), 0.0);
    QCOMPARE(CadCommandUi::drawDynamicPrompt(p, view, QPointF(-1, 50), QStringLiteral("Radio:"), QString()), 0.0);
    p.end();
    QVERIFY(paintedRect(image).isEmpty());

    // Ten pixels from the right edge and near the bottom: left of and above the cursor.
    const QPointF cursor(290, 190);
    p.begin(&image);
    QCOMPARE(CadCommandUi::drawDynamicPrompt(p, view, cursor, QStringLiteral("Precise radio [Opciones]:"), QStringLiteral("2.5")), 26.0);
    p.end();
    const QRect r = paintedRect(image);
    QVERIFY(!r.isEmpty());
    QVERIFY(r.right() < cursor.x());
    QVERIFY(r.bottom() < cursor.y());

    image = canvas();
    p.begin(&image);
    QCOMPARE(CadCommandUi::drawDynamicPrompt(p, view, QPointF(20, 20), QStringLiteral("Radio:"), QString()), 26.0);
    p.end();
    QVERIFY(paintedRect(image).left() >= 35);
    QVERIFY(paintedRect(image).top() >= 33);
}

void TestCadCommandUi::stopBadgeFlipsAboveThePrompt()
{
    const QSize view(300, 200);
    QImage image = canvas();
    QPainter p(&image);
    CadCommandUi::drawStopBadge(p, view, QPointF(50, 180), QStringLiteral("Capa bloqueada"), 40);
    p.end();
    // Box top at 180 − 10 − 26 − 22 = 122, 22 high, its soft shadow 3 px lower.
    const QRect r = paintedRect(image);
    QVERIFY(r.top() >= 121);
    QVERIFY(r.bottom() <= 122 + 22 + 3);
    // The red disc at (x + 12, y + 11) = (78, 133), crossed by its white bar.
    const QColor disc = image.pixelColor(78, 129);
    QVERIFY(disc.red() > 200 && disc.green() < 90);
    QVERIFY(image.pixelColor(78, 133).green() > 200);
}

void TestCadCommandUi::pickBoxSizes()
{
    QImage small = canvas(40, 40);
    QPainter p(&small);
    CadCommandUi::drawPickBox(p, QPointF(20, 20), false, false);
    p.end();
    QImage large = canvas(40, 40);
    p.begin(&large);
    CadCommandUi::drawPickBox(p, QPointF(20, 20), true, true);
    p.end();
    // 8 and 11 px squares, each with a 3 px outer stroke.
    const int grown = paintedRect(large).width() - paintedRect(small).width();
    QVERIFY2(grown >= 2 && grown <= 4, qPrintable(QString::number(grown)));
    QVERIFY(paintedRect(small).width() >= 10 && paintedRect(small).width() <= 12);
    // The hovered box is filled more strongly.
    QVERIFY(qAlpha(large.pixel(20, 20)) > qAlpha(small.pixel(20, 20)));
}

void TestCadCommandUi::blankHintDrawsNothing()
{
    QImage image = canvas();
    QPainter p(&image);
    CadCommandUi::drawHint(p, QSize(300, 200), QStringLiteral("   "), true);
    p.end();
    QVERIFY(paintedRect(image).isEmpty());
    p.begin(&image);
    CadCommandUi::drawHint(p, QSize(300, 200), QStringLiteral("Esc cancelar"), true);
    p.end();
    QVERIFY(paintedRect(image).bottom() <= 200 - 10 + 4);
}

void TestCadCommandUi::haloIsHollowAndCached()
{
    QImage image = canvas();
    HoverHaloRing::Layer layer;
    HoverHaloRing::Spec spec;
    QPainterPath line;
    line.moveTo(50, 100);
    line.lineTo(250, 100);
    spec.shape = line;
    spec.strokeWidth = 2.0;
    spec.color = QColor(0, 120, 255, 200);

    QPainter p(&image);
    layer.paint(p, spec);
    p.end();
    // Ring width 7, channel of 2 + 1 erased: the stroke's own line stays clear, its sides glow.
    QCOMPARE(qAlpha(image.pixel(150, 100)), 0);
    QVERIFY(qAlpha(image.pixel(150, 97)) > 0);
    QVERIFY(qAlpha(image.pixel(150, 103)) > 0);
    QCOMPARE(qAlpha(image.pixel(150, 90)), 0);

    const qint64 key = layer.image.cacheKey();
    const QRect rect = layer.deviceRect;
    p.begin(&image);
    layer.paint(p, spec);
    p.end();
    QCOMPARE(layer.image.cacheKey(), key);

    p.begin(&image);
    p.translate(1, 0);
    layer.paint(p, spec);
    p.end();
    QVERIFY(layer.image.cacheKey() != key);
    QCOMPARE(layer.deviceRect, rect.translated(1, 0));

    // A point halo: the marker's own disc is cut out.
    QImage point = canvas();
    HoverHaloRing::Layer pointLayer;
    HoverHaloRing::Spec dot;
    dot.shape.addEllipse(QPointF(100, 100), 8, 8);
    dot.strokeWidth = 0;
    dot.ringWidth = 7;
    dot.color = Qt::green;
    dot.fill = Qt::green;
    dot.cutout.addEllipse(QPointF(100, 100), 4, 4);
    p.begin(&point);
    pointLayer.paint(p, dot);
    p.end();
    QCOMPARE(qAlpha(point.pixel(100, 100)), 0);
    QVERIFY(qAlpha(point.pixel(106, 100)) > 0);
}

void TestCadCommandUi::circleBandShowsReferenceAndHint()
{
    using namespace CadCircleConstruction;
    QImage image = canvas(300, 200);
    QPainter p(&image);
    State state;
    Support hovered;
    hovered.kind = Support::LineSupport;
    hovered.start = QPointF(-10, 0);
    hovered.end = QPointF(10, 0);
    // World Y up: screen = (150 + 10·x, 100 − 10·y).
    const auto toScreen = [](const QPointF& w) { return QPointF(150 + 10 * w.x(), 100 - 10 * w.y()); };
    draw(p, QSize(300, 200), toScreen, state, TangentTangentTangent, QPointF(0, 5), hovered, Qt::red, false, false);
    p.end();
    // The hovered segment is outlined in cyan along y = 100.
    const QColor onLine = image.pixelColor(150, 100);
    QVERIFY(onLine.blue() > 150 && onLine.red() < 60);
    // The hint sits along the bottom.
    QVERIFY(paintedRect(image).bottom() > 180);

    // Centre-radius: the dashed circle and the centre cross.
    QImage circle = canvas(300, 200);
    p.begin(&circle);
    state.points = {QPointF(0, 0)};
    draw(p, QSize(300, 200), toScreen, state, CentreRadius, QPointF(5, 0), Support{}, Qt::red, false, false);
    p.end();
    const QRect band = paintedRect(circle.copy(0, 0, 300, 170));
    QVERIFY(band.left() <= 101 && band.right() >= 199);
    QVERIFY(circle.pixelColor(150, 102).blue() > 150);
}

QTEST_MAIN(TestCadCommandUi)
#include "tst_cadcommandui.moc"
