#include "cad/kit/hatch/dxfhatchgeometry.h"
#include "cad/kit/hatch/dxfhatchpatterns.h"
#include "cad/kit/hatch/dxfhatchrender.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QThread>

#include <cmath>

using namespace Corva;
namespace RD = Corva::DxfHatch::renderDetail;

namespace {

// A 10 x 10 square hatched with ANSI31 lines at 45 degrees, 3.175 apart, in its local frame.
QJsonObject square(const QJsonArray& lines, bool solid = false)
{
    const QJsonArray v{QJsonArray{0, 0}, QJsonArray{10, 0}, QJsonArray{10, 10}, QJsonArray{0, 10}};
    return QJsonObject{{"pattern", solid ? "SOLID" : "ANSI31"},
                       {"solid", solid},
                       {"paths", QJsonArray{QJsonObject{{"flags", 3}, {"vertices", v}}}},
                       {"lines", lines}};
}

QJsonObject family(double angle, const QPointF& offset, const QJsonArray& dashes = {})
{
    return QJsonObject{{"angle", angle},
                       {"base", QJsonArray{0, 0}},
                       {"offset", QJsonArray{offset.x(), offset.y()}},
                       {"dashes", dashes}};
}

int inkPixels(const QImage& img, QRgb background)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != background;
    return n;
}

} // namespace

class TstDxfHatchRender : public QObject
{
    Q_OBJECT

private slots:
    void sharedSourceAcrossTransforms();
    void ansi31StrokesOverSquare();
    void dashesDotsAndGaps();
    void degenerateFamiliesSkipped();
    void tooComplexRetriesVisiblePart();
    void unrepresentableFailsOnce();
    void solidFillAndEmptyBoundary();
    void strokesClippedToBoundary();
    void failureRecordIsPerThread();
    void icons();
};

void TstDxfHatchRender::sharedSourceAcrossTransforms()
{
    const QJsonObject a = square(DxfHatchPatterns::lines("ANSI31"));
    const QJsonObject b = DxfHatch::transformed(a, QTransform::fromTranslate(50, 0));
    const auto sa = RD::prepareSource(a);
    const auto sb = RD::prepareSource(b);
    QCOMPARE(sa.get(), sb.get());
    const auto pa = RD::preparePattern(sa, DxfHatch::matrix(a), QRectF(), false);
    const auto pb = RD::preparePattern(sb, DxfHatch::matrix(b), QRectF(), false);
    QVERIFY(pa.get() != pb.get());
    QCOMPARE(RD::preparePattern(sa, DxfHatch::matrix(a), QRectF(), false).get(), pa.get());
    QCOMPARE(DxfHatch::boundary(b, true).boundingRect(), QRectF(50, 0, 10, 10));
    QCOMPARE(DxfHatch::boundary(b, false).boundingRect(), QRectF(0, 0, 10, 10));
}

void TstDxfHatchRender::ansi31StrokesOverSquare()
{
    const auto src = RD::prepareSource(square(DxfHatchPatterns::lines("ANSI31")));
    const auto p = RD::preparePattern(src, QTransform(), QRectF(), false);
    QCOMPARE(p->status, RD::Status::Ok);
    // Line index k of the point q is cross(u, q - O) / cross(u, V): the corners of the square
    // give k in [-10 / (sqrt2 * 3.175), 10 / (sqrt2 * 3.175)] = [-2.227, 2.227].
    const double kmax = 10.0 / (std::sqrt(2.0) * 3.175);
    const int expected = (static_cast<int>(std::ceil(kmax)) + 1) - (static_cast<int>(std::floor(-kmax)) - 1) + 1;
    QCOMPARE(p->strokes.size(), expected);
    for (const RD::Stroke& s : p->strokes) {
        QVERIFY(!s.dot);
        const QPointF d = s.line.p2() - s.line.p1();
        QVERIFY(std::abs(d.x() - d.y()) < 1e-9 && d.x() > 0);
        // Each stroke spans the projection of the square on the line: 10 * sqrt2.
        QVERIFY(std::abs(s.line.length() - 10.0 * std::sqrt(2.0)) < 1e-9);
    }
}

void TstDxfHatchRender::dashesDotsAndGaps()
{
    // One horizontal family: lines 1 apart, period 7.9375 + 1.5875 + 0 + 1.5875 = 11.1125.
    const QJsonArray dashes{7.9375, -1.5875, 0, -1.5875};
    const QJsonObject h = square(QJsonArray{family(0, QPointF(0, 1), dashes)});
    const auto p = RD::preparePattern(RD::prepareSource(h), QTransform(), QRectF(), false);
    QCOMPARE(p->status, RD::Status::Ok);
    int dots = 0;
    int lines = 0;
    for (const RD::Stroke& s : p->strokes) {
        if (s.dot) {
            ++dots;
            QCOMPARE(s.line.p1(), s.line.p2());
            // The dot sits one dash and one gap after the period start (0 on each line).
            QVERIFY(std::abs(s.line.p1().x() - 9.525) < 1e-9);
        } else {
            ++lines;
            QVERIFY(s.line.length() <= 7.9375 + 1e-9);
        }
    }
    // Lines -1 .. 11 each hold one dash starting at 0 and one dot at 9.525.
    QCOMPARE(dots, 13);
    QCOMPARE(lines, 13);
}

void TstDxfHatchRender::degenerateFamiliesSkipped()
{
    const QJsonObject h = square(QJsonArray{family(0, QPointF(5, 0)), family(0, QPointF(0, 0))});
    const auto p = RD::preparePattern(RD::prepareSource(h), QTransform(), QRectF(), false);
    QCOMPARE(p->status, RD::Status::Ok);
    QVERIFY(p->strokes.isEmpty());
    // A transform that collapses the direction skips the family too.
    const QJsonObject h2 = square(QJsonArray{family(0, QPointF(0, 1))});
    const auto p2 = RD::preparePattern(RD::prepareSource(h2), QTransform(0, 0, 0, 1, 0, 0), QRectF(), false);
    QCOMPARE(p2->status, RD::Status::Ok);
    QVERIFY(p2->strokes.isEmpty());
}

void TstDxfHatchRender::tooComplexRetriesVisiblePart()
{
    const double d = 1e-5;
    const QJsonObject h = square(QJsonArray{family(45, QPointF(-d / std::sqrt(2.0), d / std::sqrt(2.0)))});
    const auto src = RD::prepareSource(h);
    QCOMPARE(RD::preparePattern(src, QTransform(), QRectF(), false)->status, RD::Status::TooComplex);

    const std::uint64_t before = DxfHatch::renderFailureState().serial;
    // A 100 x 100 image showing a 0.1 x 0.1 corner of the square.
    QImage img(100, 100, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.scale(1000, 1000);
        p.translate(-5, -5);
        QVERIFY(DxfHatch::paint(&p, h, Qt::black, 0));
    }
    QCOMPARE(DxfHatch::renderFailureState().serial, before);
    QVERIFY(inkPixels(img, qRgb(255, 255, 255)) > 0);

    // Not visible at all: nothing drawn, no failure.
    QImage img2(50, 50, QImage::Format_ARGB32_Premultiplied);
    img2.fill(Qt::white);
    {
        QPainter p(&img2);
        p.translate(500, 500);
        QVERIFY(DxfHatch::paint(&p, h, Qt::black, 0));
    }
    QCOMPARE(DxfHatch::renderFailureState().serial, before);
    QCOMPARE(inkPixels(img2, qRgb(255, 255, 255)), 0);
}

void TstDxfHatchRender::unrepresentableFailsOnce()
{
    const QJsonObject h = DxfHatch::transformed(square(DxfHatchPatterns::lines("ANSI31")),
                                                QTransform::fromScale(1e308, 1e308));
    QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    const std::uint64_t before = DxfHatch::renderFailureState().serial;
    QTest::ignoreMessage(QtWarningMsg,
                         "[HATCH] ANSI31 coordenadas no representables; sombreado omitido íntegramente");
    QVERIFY(!DxfHatch::paint(&p, h, Qt::black, 0));
    QCOMPARE(DxfHatch::renderFailureState().serial, before + 1);
    QVERIFY(DxfHatch::renderFailureState().unrepresentable);
    QCOMPARE(DxfHatch::renderFailureState().pattern, QStringLiteral("ANSI31"));
    // Logged once per thread; the record still counts every failure.
    QVERIFY(!DxfHatch::paint(&p, h, Qt::black, 0));
    QCOMPARE(DxfHatch::renderFailureState().serial, before + 2);
    p.end();
    QCOMPARE(inkPixels(img, qRgb(255, 255, 255)), 0);
}

void TstDxfHatchRender::solidFillAndEmptyBoundary()
{
    QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    QVERIFY(DxfHatch::paint(&p, square(DxfHatchPatterns::lines("ANSI31"), true), Qt::red, 1));
    QCOMPARE(img.pixel(5, 5), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(15, 15), qRgb(255, 255, 255));
    const QJsonObject empty{{"pattern", "SOLID"}, {"solid", true}};
    QVERIFY(!DxfHatch::paint(&p, empty, Qt::red, 1));
    QVERIFY(!DxfHatch::paint(nullptr, square({}, true), Qt::red, 1));
}

void TstDxfHatchRender::strokesClippedToBoundary()
{
    QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.translate(10, 10);
        QVERIFY(DxfHatch::paint(&p, square(QJsonArray{family(0, QPointF(0, 2))}), Qt::black, 1));
    }
    QVERIFY(inkPixels(img, qRgb(255, 255, 255)) > 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 10 || x >= 20 || y < 10 || y >= 20)
                QCOMPARE(img.pixel(x, y), qRgb(255, 255, 255));
}

void TstDxfHatchRender::failureRecordIsPerThread()
{
    const QJsonObject h = DxfHatch::transformed(square(DxfHatchPatterns::lines("ANSI32")),
                                                QTransform::fromScale(1e308, 1e308));
    const std::uint64_t mine = DxfHatch::renderFailureState().serial;
    std::uint64_t other = 99;
    int otherSources = -1;
    QThread* t = QThread::create([&] {
        QImage img(10, 10, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        DxfHatch::paint(&p, h, Qt::black, 0);
        other = DxfHatch::renderFailureState().serial;
        otherSources = RD::sourceCacheSize();
    });
    t->start();
    t->wait();
    delete t;
    QCOMPARE(other, std::uint64_t(1));
    QCOMPARE(otherSources, 1);
    QCOMPARE(DxfHatch::renderFailureState().serial, mine);
}

void TstDxfHatchRender::icons()
{
    QPalette pal;
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::blue);
    QVERIFY(hatchPatternIcon("ANSI39", pal).isNull());
    const QImage solid = hatchPatternIcon("SOLID", pal).pixmap(72, 48).toImage();
    QCOMPARE(solid.pixel(36, 24) & 0xffffff, qRgb(0, 0, 255) & 0xffffff);
    QCOMPARE(solid.pixel(0, 0) & 0xffffff, qRgb(255, 255, 255) & 0xffffff);
    const QImage lines = hatchPatternIcon("ansi31", pal).pixmap(72, 48).toImage();
    QVERIFY(inkPixels(lines, lines.pixel(0, 0)) > 50);
}

QTEST_MAIN(TstDxfHatchRender)
#include "tst_dxfhatchrender.moc"
