#include "cad/kit/contour/contourlabeltext.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Corva;

namespace {

int inkPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

QImage painted(const QString& text, const QColor& background)
{
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.translate(100, 50);
    ContourLabelText::paint(&p, ContourLabelText::geometry(text, 20), text, Qt::black, background);
    return img;
}

} // namespace

class TstContourLabelText : public QObject
{
    Q_OBJECT

private slots:
    void referenceFont();
    void centredGeometry();
    void marginAndTinyHeights();
    void painting();
};

void TstContourLabelText::referenceFont()
{
    const CadFont f = ContourLabelText::referenceFont();
    QCOMPARE(f.font().pixelSize(), 100);
    QCOMPARE(f.featureValue(CadFont::Tag("CVls")), 1u);
    QCOMPARE(f.font().hintingPreference(), QFont::PreferNoHinting);
}

void TstContourLabelText::centredGeometry()
{
    const ContourLabelText::Geometry g = ContourLabelText::geometry(QStringLiteral("1250"), 2);
    QVERIFY(g.textSize.width() > 0 && g.textSize.height() > 0);
    QCOMPARE(g.textTopLeft, QPointF(-g.textSize.width() / 2.0, -g.textSize.height() / 2.0));
    // Wider text, wider box; taller cap height, proportionally larger box.
    const ContourLabelText::Geometry wide = ContourLabelText::geometry(QStringLiteral("12500"), 2);
    QVERIFY(wide.textSize.width() > g.textSize.width());
    const ContourLabelText::Geometry tall = ContourLabelText::geometry(QStringLiteral("1250"), 4);
    QVERIFY(std::abs(tall.textSize.width() / g.textSize.width() - 2.0) < 1e-6);
}

void TstContourLabelText::marginAndTinyHeights()
{
    const ContourLabelText::Geometry g = ContourLabelText::geometry(QStringLiteral("1250"), 2);
    QCOMPARE(g.textTopLeft.x() - g.backgroundRect.left(), 0.20000000000000018);
    const ContourLabelText::Geometry tiny = ContourLabelText::geometry(QStringLiteral("1250"), -5);
    QVERIFY(tiny.scale > 0);
    QVERIFY(std::abs((tiny.textTopLeft.x() - tiny.backgroundRect.left()) - 1e-7) < 1e-12);
}

void TstContourLabelText::painting()
{
    QVERIFY(inkPixels(painted(QStringLiteral("1250"), Qt::transparent)) > 20);
    QCOMPARE(inkPixels(painted(QStringLiteral("   "), Qt::yellow)), 0);
    const QImage boxed = painted(QStringLiteral("1250"), Qt::yellow);
    const ContourLabelText::Geometry g = ContourLabelText::geometry(QStringLiteral("1250"), 20);
    const QPoint corner = (g.backgroundRect.topLeft() + QPointF(100.5, 50.5)).toPoint();
    QCOMPARE(boxed.pixel(corner), QColor(Qt::yellow).rgb());
    const QImage bare = painted(QStringLiteral("1250"), Qt::transparent);
    QCOMPARE(bare.pixel(corner), qRgb(255, 255, 255));
    ContourLabelText::paint(nullptr, g, QStringLiteral("1250"), Qt::black, Qt::yellow);
}

QTEST_MAIN(TstContourLabelText)
#include "tst_contourlabeltext.moc"
