#include "cad/kit/labels/bearinglabel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace Corva;

class TstBearingLabel : public QObject
{
    Q_OBJECT

private slots:
    void invalidInput();
    void alongSideBothDirections();
    void fitThreshold();
    void leaderPlacement();
    void negativeGap();
    void scaledDrawingKeepsCentre();
};

void TstBearingLabel::invalidInput()
{
    QVERIFY(!LotBearingLabel::place({0, 0}, {1e-10, 0}, {0, 0}, {0, 5}, "N 45°", 1, 0, 2).valid);
    QVERIFY(!LotBearingLabel::place({0, 0}, {10, 0}, {5, 0}, {5, 5}, "", 1, 0, 2).valid);
    QVERIFY(!LotBearingLabel::place({0, 0}, {10, 0}, {5, 0}, {5, 5}, "N", 0, 0, 2).valid);
}

void TstBearingLabel::alongSideBothDirections()
{
    const LotBearingLabel a = LotBearingLabel::place({0, 0}, {30, -30}, {15, -15}, {20, 0}, "S 45°E", 1, 0.5, 2);
    const LotBearingLabel b = LotBearingLabel::place({30, -30}, {0, 0}, {15, -15}, {20, 0}, "S 45°E", 1, 0.5, 2);
    QVERIFY(a.valid && !a.useLeader);
    QCOMPARE(a.normal, b.normal);
    QVERIFY(a.normal.x() < 0 && a.normal.y() < 0);
    QVERIFY(std::abs(a.angle) <= 90 && std::abs(b.angle) <= 90);
    QCOMPARE(a.angle, b.angle);
    QVERIFY(QLineF(a.position, QPointF(15, -15) + a.normal * 1.0).length() < 1e-9);
}

void TstBearingLabel::fitThreshold()
{
    // Six characters need 0.6 x 6 = 3.6 text heights (width ratio 1 for the default font).
    QVERIFY(!LotBearingLabel::place({0, 0}, {3.6, 0}, {1.8, 0}, {1.8, 5}, "N 0°0E", 1, 0, 2).useLeader);
    QVERIFY(LotBearingLabel::place({0, 0}, {3.5, 0}, {1.75, 0}, {1.75, 5}, "N 0°0E", 1, 0, 2).useLeader);
}

void TstBearingLabel::leaderPlacement()
{
    // A vertical side: the normal is horizontal. A horizontal side: the normal is vertical and
    // the landing goes to +x.
    const LotBearingLabel h = LotBearingLabel::place({0, 0}, {1, 0}, {0.5, 0}, {0.5, 5}, "N 90°E", 1, 0, 2);
    QVERIFY(h.useLeader);
    QCOMPARE(h.elbow, QPointF(0.5, -2));
    QCOMPARE(h.end, QPointF(3, -2));
    QVERIFY(!h.endLeft);
    const LotBearingLabel v = LotBearingLabel::place({0, 0}, {0, 1}, {0, 0.5}, {5, 0.5}, "N 0°E", 1, 0, 2);
    QVERIFY(v.endLeft);
    QCOMPARE(v.end, QPointF(-4.5, 0.5));
}

void TstBearingLabel::negativeGap()
{
    const LotBearingLabel a = LotBearingLabel::place({0, 0}, {30, 0}, {15, 0}, {15, 5}, "N", 1, -3, 2);
    QCOMPARE(a.position, QPointF(15, -0.5));
}

void TstBearingLabel::scaledDrawingKeepsCentre()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    auto inkBox = [&](double scale) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            drawScaledAlignedTextPath(p, QRectF(0, 0, 200, 200), Qt::AlignCenter, QStringLiteral("HH"),
                                      ScaledCadFont{font, scale}, Qt::black);
        }
        QRect box;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    box = box.united(QRect(x, y, 1, 1));
        return box;
    };
    const QRect full = inkBox(1.0);
    const QRect half = inkBox(0.5);
    QVERIFY(std::abs(full.center().x() - 100) <= 2 && std::abs(half.center().x() - 100) <= 2);
    QVERIFY(std::abs(half.center().y() - 100) <= 2);
    QVERIFY(std::abs(half.width() * 2 - full.width()) <= 4);
    QVERIFY(inkBox(0.0).isNull());
}

QTEST_MAIN(TstBearingLabel)
#include "tst_bearinglabel.moc"
