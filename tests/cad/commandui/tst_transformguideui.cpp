#include "cad/commandui/transformguideui.h"

#include "common/paintedpixels.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva;
using namespace Corva::TransformGuideUi;

Q_DECLARE_METATYPE(QList<HintPart>)
Q_DECLARE_METATYPE(QList<DialogPart>)

using CadFixtures::paintedRect;

namespace {

const QString kDash = QStringLiteral(" \u2014 ");
const QString kReturn = QStringLiteral("\u21A9");

QImage canvas(int w = 120, int h = 100)
{
    return CadFixtures::transparentImage(w, h);
}

Obstacles emptyView()
{
    Obstacles o;
    o.viewWidth = 400;
    o.viewHeight = 300;
    return o;
}

double textAdvance(int px, int weight, const QString& text)
{
    return QFontMetricsF(guideFont(px, weight)).horizontalAdvance(text);
}

} // namespace

class TestTransformGuideUi : public QObject
{
    Q_OBJECT

private slots:
    void hintParts_data();
    void hintParts();
    void dialogParts_data();
    void dialogParts();
    void dialogRowGaps();
    void readingWidths();
    void capsuleAndChipSizes();
    void segmentHitsRect_data();
    void segmentHitsRect();
    void placementCosts();
    void placeBesideMovesAwayFromObstacles();
    void placeAroundTurnsAwayFromTheEdge();
    void linkDrawsDotsAndChevron();
    void painterStateIsRestored();
    void rotationReadout_data();
    void rotationReadout();
    void scalePopoverPlacement();
};

void TestTransformGuideUi::hintParts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<HintPart>>("parts");

    QTest::newRow("command, item and key")
        << QStringLiteral("kmove") + kDash + QStringLiteral("Clic en el punto base, Esc cancelar")
        << QList<HintPart>{{HintPart::Command, "kmove"}, {HintPart::Primary, "Clic en el punto base,"},
                           {HintPart::Key, "Esc"}, {HintPart::Secondary, "cancelar"}};
    QTest::newRow("dash after a first item with spaces")
        << QStringLiteral("Clic en el punto") + kDash + QStringLiteral("base, Esc cancelar")
        << QList<HintPart>{{HintPart::Primary, QStringLiteral("Clic en el punto") + kDash + QStringLiteral("base,")},
                           {HintPart::Key, "Esc"}, {HintPart::Secondary, "cancelar"}};
    QTest::newRow("two keys joined by a slash")
        << QStringLiteral("Mayús/Tab alternar")
        << QList<HintPart>{{HintPart::Key, QStringLiteral("Mayús")}, {HintPart::Key, "Tab"}, {HintPart::Secondary, "alternar"}};
    QTest::newRow("enter and intro show the return arrow")
        << QStringLiteral("Enter/Intro aceptar")
        << QList<HintPart>{{HintPart::Key, kReturn}, {HintPart::Key, kReturn}, {HintPart::Secondary, "aceptar"}};
    QTest::newRow("a key name alone stays text")
        << QStringLiteral("Designe un objeto, Esc")
        << QList<HintPart>{{HintPart::Primary, "Designe un objeto,"}, {HintPart::Primary, "Esc"}};
    QTest::newRow("key names are case-sensitive")
        << QStringLiteral("esc cancelar") << QList<HintPart>{{HintPart::Primary, "esc cancelar"}};
    QTest::newRow("command word too long")
        << QStringLiteral("abcdefghijklmno") + kDash + QStringLiteral("x")
        << QList<HintPart>{{HintPart::Primary, QStringLiteral("abcdefghijklmno") + kDash + QStringLiteral("x")}};
}

void TestTransformGuideUi::hintParts()
{
    QFETCH(QString, text);
    QFETCH(QList<HintPart>, parts);
    QCOMPARE(hintPartsFromText(text), parts);
}

void TestTransformGuideUi::dialogParts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<DialogPart>>("parts");

    QTest::newRow("two keyed pieces")
        << QStringLiteral("Tab campo · Esc salir")
        << QList<DialogPart>{{DialogPart::Key, "Tab"}, {DialogPart::Text, "campo"}, {DialogPart::Key, "Esc"}, {DialogPart::Text, "salir"}};
    QTest::newRow("one piece without a key keeps the segment whole")
        << QStringLiteral("Tab campo · sin tecla")
        << QList<DialogPart>{{DialogPart::Key, "Tab"}, {DialogPart::Text, QStringLiteral("campo · sin tecla")}};
    QTest::newRow("segments and mode")
        << QStringLiteral("ORTHO activo   ·   L longitud")
        << QList<DialogPart>{{DialogPart::Mode, "ORTHO activo"}, {DialogPart::Key, "L"}, {DialogPart::Text, "longitud"}};
    QTest::newRow("lone capital is text") << QStringLiteral("L") << QList<DialogPart>{{DialogPart::Text, "L"}};
    QTest::newRow("tab arrow joins the key")
        << QStringLiteral("Tab \u21B9") << QList<DialogPart>{{DialogPart::Key, QStringLiteral("Tab \u21B9")}};
    QTest::newRow("enter") << QStringLiteral("Intro fijar")
                           << QList<DialogPart>{{DialogPart::Key, kReturn}, {DialogPart::Text, "fijar"}};
    QTest::newRow("accented capital") << QStringLiteral("Á ángulo")
                                      << QList<DialogPart>{{DialogPart::Key, QStringLiteral("Á")}, {DialogPart::Text, QStringLiteral("ángulo")}};
    QTest::newRow("blank") << QStringLiteral("     ") << QList<DialogPart>{};
}

void TestTransformGuideUi::dialogParts()
{
    QFETCH(QString, text);
    QFETCH(QList<DialogPart>, parts);
    QCOMPARE(dialogPartsFromText(text), parts);
}

void TestTransformGuideUi::dialogRowGaps()
{
    const double text = QFontMetricsF(dialogPartFont(DialogPart::Text)).horizontalAdvance(QStringLiteral("campo"));
    const double chip = chipWidth(QStringLiteral("Tab"));
    QCOMPARE(dialogPartsWidth({{DialogPart::Key, "Tab"}, {DialogPart::Text, "campo"}}), chip + 4.0 + text);
    QCOMPARE(dialogPartsWidth({{DialogPart::Key, "Tab"}, {DialogPart::Key, "Tab"}}), 2.0 * chip + 9.0);
    QCOMPARE(dialogPartsWidth({{DialogPart::Text, "campo"}, {DialogPart::Text, "campo"}}), 2.0 * text + 9.0);
    QCOMPARE(dialogPartsWidth({}), 0.0);
}

void TestTransformGuideUi::readingWidths()
{
    const double dot = textAdvance(11, 500, QStringLiteral("\u00B7"));
    const double number = textAdvance(11, 600, QStringLiteral("-12,50"));
    const double word = textAdvance(11, 500, QStringLiteral("Radio "));
    QCOMPARE(readingWidth({{ReadingSegment::Value, QStringLiteral("Radio -12,50")}}), word + number);
    const double label = textAdvance(10, 600, QStringLiteral("L"));
    QCOMPARE(readingWidth({{ReadingSegment::Label, "L"}, {ReadingSegment::Label, QString()}}), label + 12.0 + dot);

    // The number is drawn white and the word muted.
    QImage image = canvas(200, 30);
    QPainter p(&image);
    drawReading(p, 2, 15, {{ReadingSegment::Value, QStringLiteral("Radio -12,50")}});
    p.end();
    bool white = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = int(2 + word); x < image.width(); ++x)
            white = white || image.pixel(x, y) == qRgba(255, 255, 255, 255);
    }
    QVERIFY(white);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < int(word) - 1; ++x)
            QVERIFY(qAlpha(image.pixel(x, y)) <= 158);
    }
}

void TestTransformGuideUi::capsuleAndChipSizes()
{
    Part first{QStringLiteral("12.345"), 11, 600, Qt::white, 0.0, false};
    const double a = textAdvance(11, 600, first.text);
    QCOMPARE(capsuleSize({first}), QSizeF(14.0 + a, 18.0));
    Part second{QStringLiteral("m"), 11, 400, Qt::white, 3.0, false};
    QCOMPARE(capsuleSize({first, second}), QSizeF(14.0 + a + 3.0 + textAdvance(11, 400, "m"), 18.0));
    QCOMPARE(capsuleSize({}), QSizeF(14.0, 18.0));
    QCOMPARE(chipWidth(QStringLiteral("A")), 14.0);
    QVERIFY(chipWidth(QStringLiteral("Backspace")) > 14.0);
}

void TestTransformGuideUi::segmentHitsRect_data()
{
    QTest::addColumn<QLineF>("segment");
    QTest::addColumn<bool>("hits");

    QTest::newRow("crosses") << QLineF(0, 15, 40, 15) << true;
    QTest::newRow("end inside") << QLineF(15, 15, 40, 40) << true;
    QTest::newRow("ranges apart") << QLineF(0, 0, 5, 5) << false;
    QTest::newRow("diagonal past the corner") << QLineF(0, 15, 15, 0) << false;
    QTest::newRow("diagonal through the corner") << QLineF(0, 35, 35, 0) << true;
}

void TestTransformGuideUi::segmentHitsRect()
{
    QFETCH(QLineF, segment);
    QFETCH(bool, hits);
    QCOMPARE(TransformGuideUi::segmentHitsRect(segment, QRectF(10, 10, 10, 10)), hits);
}

void TestTransformGuideUi::placementCosts()
{
    Obstacles o = emptyView();
    QCOMPARE(placementCost(QRectF(3, 50, 20, 10), o), std::numeric_limits<double>::infinity());
    QCOMPARE(placementCost(QRectF(370, 50, 27, 10), o), std::numeric_limits<double>::infinity());
    QCOMPARE(placementCost(QRectF(50, 50, 20, 10), o), 0.0);
    o.segments = {QLineF(0, 55, 400, 55), QLineF(0, 200, 400, 200)};
    o.rects = {QRectF(60, 40, 5, 30)};
    QCOMPARE(placementCost(QRectF(50, 50, 20, 10), o), 3.0);

    LabelSpace space;
    // A zigzag crossing the candidate four times still counts once.
    space.polygons = {QPolygonF({QPointF(52, 40), QPointF(54, 70), QPointF(56, 40), QPointF(58, 70), QPointF(60, 40)})};
    double ink = 0.003;
    space.inkFraction = [&ink](const QRectF&) { return ink; };
    Obstacles labelled = emptyView();
    labelled.labelSpace = &space;
    QCOMPARE(placementCost(QRectF(50, 50, 20, 10), labelled), 1.0);
    ink = 0.5;
    QCOMPARE(placementCost(QRectF(50, 50, 20, 10), labelled), 4.0);
    ink = 7.0;  // clamped to 1
    QCOMPARE(placementCost(QRectF(50, 50, 20, 10), labelled), 6.0);
}

void TestTransformGuideUi::placeBesideMovesAwayFromObstacles()
{
    const QLineF segment(100, 150, 300, 150);
    const QSizeF size(40, 18);
    const Obstacles empty = emptyView();
    // Horizontal segment: +n points down in view coordinates; offset = 9 + 5.
    QCOMPARE(placeBeside(segment, size, empty), QPointF(200, 164));
    Obstacles blocked = emptyView();
    blocked.rects = {QRectF(190, 160, 20, 8)};
    QCOMPARE(placeBeside(segment, size, blocked), QPointF(200, 136));
    QCOMPARE(placeBeside(QLineF(50, 50, 50, 50), size, empty), QPointF(84, 36));
}

void TestTransformGuideUi::placeAroundTurnsAwayFromTheEdge()
{
    const Obstacles o = emptyView();
    // Preferred to the right, but the box would leave the view: it turns until it fits.
    const QPointF c = placeAround(QPointF(380, 150), 0.0, 30.0, QSizeF(30, 14), o);
    QVERIFY(c.x() + 15 + 3 <= 396);
    QVERIFY(c.x() < 380);
    QCOMPARE(placeAround(QPointF(200, 150), 0.0, 30.0, QSizeF(30, 14), o), QPointF(230, 150));
}

void TestTransformGuideUi::linkDrawsDotsAndChevron()
{
    const Palette& palette = darkGuidePalette();
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawLink(p, QPointF(20, 50), QPointF(31, 50), palette, true);
    p.end();
    QVERIFY(paintedRect(image).isEmpty());

    image = canvas();
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawLink(p, QPointF(20, 50), QPointF(40, 50), palette, true);
    p.end();
    // 20 px: the dotted line stops 10 px short, no chevron around its end.
    QVERIFY(!paintedRect(image).isEmpty());
    QVERIFY(paintedRect(image).right() <= 32);
    QVERIFY(paintedRect(image).height() <= 4);

    image = canvas();
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawLink(p, QPointF(20, 50), QPointF(50, 50), palette, true);
    p.end();
    const QRect r = paintedRect(image);
    QVERIFY(r.right() <= 42);
    QVERIFY(r.height() >= 7);  // the chevron's arms reach 3.5 px either side
    QCOMPARE(qAlpha(image.pixel(46, 50)), 0);
}

void TestTransformGuideUi::painterStateIsRestored()
{
    QImage image = canvas(400, 300);
    QPainter p(&image);
    const QPen pen(Qt::red, 3);
    p.setPen(pen);
    p.setBrush(Qt::blue);
    const QTransform t = QTransform::fromTranslate(5, 7);
    p.setTransform(t);
    const Palette& palette = lightGuidePalette();
    drawPendingRing(p, QPointF(50, 50), palette);
    drawFixedPoint(p, QPointF(60, 50), Qt::red, palette);
    drawBadge(p, QPointF(70, 50), 3, Badge::Filled, palette);
    drawVector(p, QPointF(0, 0), QPointF(10, 10), Qt::black);
    drawCapsule(p, QPointF(200, 100), {Part{QStringLiteral("1.5 m"), 11, 600, Qt::white, 0, false}}, palette);
    drawHint(p, QSize(400, 300), hintPartsFromText(QStringLiteral("Esc cancelar")), palette, 10);
    drawReading(p, 10, 200, {{ReadingSegment::Value, "1"}});
    drawDialogParts(p, 10, 220, {{DialogPart::Key, "Tab"}});
    QCOMPARE(p.pen(), pen);
    QCOMPARE(p.brush().color(), QColor(Qt::blue));
    QCOMPARE(p.transform(), t);
    p.end();
    QVERIFY(!paintedRect(image).isEmpty());
}

void TestTransformGuideUi::rotationReadout_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<double>("degrees");

    QTest::newRow("same direction") << QPointF(1, 0) << QPointF(3, 0) << 0.0;
    QTest::newRow("up on screen is counter-clockwise") << QPointF(1, 0) << QPointF(0, -1) << 90.0;
    QTest::newRow("down on screen is clockwise") << QPointF(1, 0) << QPointF(0, 2) << -90.0;
    // Just past a half turn the short way round is taken.
    QTest::newRow("folded") << QPointF(1, 0) << QPointF(std::cos(3.2), std::sin(3.2)) << -(3.2 - 2 * M_PI) * 180 / M_PI;
    QTest::newRow("degenerate") << QPointF(0, 0) << QPointF(1, 0) << 0.0;
}

void TestTransformGuideUi::rotationReadout()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(double, degrees);
    QImage image = canvas(400, 300);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double angle = drawRotation(p, QPointF(200, 150), from, to, emptyView(), darkGuidePalette());
    p.end();
    QVERIFY2(std::abs(angle - degrees) < 1e-9, qPrintable(QString::number(angle)));
    QVERIFY(std::abs(angle) <= 180.0);
    QCOMPARE(paintedRect(image).isEmpty(), from.isNull());
    if (!from.isNull()) {
        // The readout capsule lies about 48 px from the centre, beyond the 24 px reference ray.
        const QRect r = paintedRect(image);
        QVERIFY2(r.width() > 60 || r.height() > 60, qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }
}

void TestTransformGuideUi::scalePopoverPlacement()
{
    QImage image = canvas(800, 300);
    QPainter p(&image);
    Obstacles o = emptyView();
    o.viewWidth = 800;
    const QRectF body = drawScalePopover(p, QPointF(200, 100), true, 1.25, o, darkGuidePalette());
    QCOMPARE(body.topLeft(), QPointF(182, 114));
    QCOMPARE(body.height(), 30.0);
    // The factor adds its width to the Yes segment.
    const QRectF plain = drawScalePopover(p, QPointF(200, 100), false, qQNaN(), o, darkGuidePalette());
    QVERIFY(body.width() > plain.width() + 20);
    // Near the bottom the popover keeps 26 px free for the hint line.
    const QRectF low = drawScalePopover(p, QPointF(200, 295), false, 2.0, o, darkGuidePalette());
    QVERIFY(low.bottom() <= 300 - 26);
    p.end();
}

QTEST_MAIN(TestTransformGuideUi)
#include "tst_transformguideui.moc"
