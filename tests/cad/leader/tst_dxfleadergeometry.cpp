#include "cad/kit/leader/dxfleadergeometry.h"

#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

QJsonObject leader(const QJsonArray& points, double arrowSize = 1.0)
{
    return QJsonObject{{"source_type", "MULTILEADER"},
                       {"arrow_size", arrowSize},
                       {"branches", QJsonArray{QJsonObject{{"points", points}, {"dogleg", false}}}}};
}

bool near(double a, double b, double eps = 1e-9)
{
    return std::abs(a - b) <= eps;
}

} // namespace

class TstDxfLeaderGeometry : public QObject
{
    Q_OBJECT

private slots:
    void pathAndVertices();
    void arrowDirectionSkipsCoincidentPoints();
    void arrowSizes_data();
    void arrowSizes();
    void transformScalesEverything();
    void textAttachment_data();
    void textAttachment();
    void emptyLineAdvancesBaseline();
    void freeArrowhead();
    void painting();
};

void TstDxfLeaderGeometry::pathAndVertices()
{
    QJsonObject l = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{10, 5, 3}, QJsonArray{20, 5}});
    QJsonArray branches = l.value("branches").toArray();
    branches.append(QJsonObject{{"points", QJsonArray{QJsonArray{7, 7}}}});
    l.insert("branches", branches);
    const QPainterPath p = DxfLeader::path(l);
    QCOMPARE(p.elementCount(), 3);
    QCOMPARE(p.boundingRect(), QRectF(0, 0, 20, 5));
    QCOMPARE(DxfLeader::vertices(l), (QList<QPointF>{{0, 0}, {10, 5}, {20, 5}, {7, 7}}));
    QVERIFY(DxfLeader::bounds(QJsonObject()).isNull());
}

void TstDxfLeaderGeometry::arrowDirectionSkipsCoincidentPoints()
{
    const QJsonObject l = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{0, 0}, QJsonArray{0, 10}}, 3);
    const QRectF a = DxfLeader::arrows(l).boundingRect();
    QVERIFY(near(a.top(), 0) && near(a.bottom(), 3));
    QVERIFY(near(a.left(), -0.5) && near(a.right(), 0.5));
    const QJsonObject same = leader(QJsonArray{QJsonArray{1, 1}, QJsonArray{1, 1}});
    QVERIFY(DxfLeader::arrows(same).isEmpty());
    QVERIFY(DxfLeader::path(same).elementCount() >= 1);
}

void TstDxfLeaderGeometry::arrowSizes_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("arrow");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("one") << 1.0 << true << true;
    QTest::newRow("zero") << 0.0 << true << false;
    QTest::newRow("negative") << -2.0 << true << false;
    QTest::newRow("infinite") << qInf() << true << false;
    QTest::newRow("nan") << qQNaN() << true << false;
    QTest::newRow("arrowOff") << 1.0 << false << false;
}

void TstDxfLeaderGeometry::arrowSizes()
{
    QFETCH(double, size);
    QFETCH(bool, arrow);
    QFETCH(bool, drawn);
    QJsonObject l = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 0}}, size);
    l.insert("arrow", arrow);
    QCOMPARE(!DxfLeader::arrows(l).isEmpty(), drawn);
}

void TstDxfLeaderGeometry::transformScalesEverything()
{
    QJsonObject l = leader(QJsonArray{QJsonArray{0, 0}, QJsonArray{5, 0}}, 1);
    l.insert("text", "AB");
    l.insert("text_pos", QJsonArray{5, 0});
    l.insert("attachment", 7);
    const QRectF arrow1 = DxfLeader::arrows(l).boundingRect();
    const QRectF text1 = DxfLeader::textPath(l).boundingRect();
    l.insert("transform", QJsonArray{2, 0, 0, 2, 10, 0});
    const QRectF arrow2 = DxfLeader::arrows(l).boundingRect();
    const QRectF text2 = DxfLeader::textPath(l).boundingRect();
    QVERIFY(near(arrow2.width(), 2 * arrow1.width()));
    QVERIFY(near(arrow2.left(), 10));
    QVERIFY(near(text2.height(), 2 * text1.height(), 1e-6));
    QVERIFY(near(text2.left(), 2 * text1.left() + 10, 1e-6));
    QVERIFY(DxfLeader::bounds(l).contains(text2));
}

void TstDxfLeaderGeometry::textAttachment_data()
{
    QTest::addColumn<int>("attachment");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("zeroIsTopLeft") << 0 << 0 << 0;
    QTest::newRow("negativeIsTopLeft") << -3 << 0 << 0;
    QTest::newRow("middleCentre") << 5 << 1 << 1;
    QTest::newRow("twelveIsBottomRight") << 12 << 2 << 2;
}

void TstDxfLeaderGeometry::textAttachment()
{
    QFETCH(int, attachment);
    QFETCH(int, column);
    QFETCH(int, row);
    QJsonObject l = leader(QJsonArray{});
    l.insert("text", "HH");
    l.insert("text_pos", QJsonArray{100, 50});
    l.insert("attachment", attachment);
    const QRectF r = DxfLeader::textPath(l).boundingRect();
    QVERIFY(!r.isEmpty());
    // Rows: the top, middle or bottom of the ink sits at the text point (y up).
    const double y = row == 0 ? r.bottom() : row == 1 ? r.center().y() : r.top();
    QVERIFY2(near(y, 50, 1e-6), qPrintable(QString::number(y)));
    // Columns are measured from the pen origin: left of the ink by the side bearing at most.
    const double x = column == 0 ? r.left() : column == 1 ? r.center().x() : r.right();
    QVERIFY2(std::abs(x - 100) < 0.3, qPrintable(QString::number(x)));
    // Cap height of "H" is the text height 2.5.
    QVERIFY(near(r.height(), 2.5, 0.05));
}

void TstDxfLeaderGeometry::emptyLineAdvancesBaseline()
{
    QJsonObject one = leader(QJsonArray{});
    one.insert("text", "H\nH");
    QJsonObject two = one;
    two.insert("text", "H\n\nH");
    QJsonObject spaced = one;
    spaced.insert("line_spacing", 2.0);
    const double h1 = DxfLeader::textPath(one).boundingRect().height();
    const double h2 = DxfLeader::textPath(two).boundingRect().height();
    const double hs = DxfLeader::textPath(spaced).boundingRect().height();
    // Two line pitches instead of one between the two lines of ink.
    QVERIFY(near(h2 - 2.5, 2 * (h1 - 2.5), 1e-6));
    QVERIFY(near(hs, h2, 1e-6));
}

void TstDxfLeaderGeometry::freeArrowhead()
{
    const QList<QPointF> tri = dxfMultileaderArrowhead(QPointF(0, 0), QPointF(10, 0), 3);
    QCOMPARE(tri, (QList<QPointF>{{0, 0}, {3, 0.5}, {3, -0.5}}));
    QVERIFY(dxfMultileaderArrowhead(QPointF(0, 0), QPointF(1e-13, 0), 3).isEmpty());
    QVERIFY(dxfMultileaderArrowhead(QPointF(0, 0), QPointF(1, 0), qQNaN()).isEmpty());
}

void TstDxfLeaderGeometry::painting()
{
    QJsonObject l = leader(QJsonArray{QJsonArray{5, 5}, QJsonArray{35, 5}}, 8);
    l.insert("text", "H");
    l.insert("text_pos", QJsonArray{40, 30});
    l.insert("text_height", 20);
    l.insert("text_color", "nocolour");
    l.insert("line_weight", 0);
    QImage img(80, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DxfLeader::paint(p, l, QPen(Qt::red, 9), 0);
    }
    // The arrowhead is filled red at its middle; a hairline (not the 9-wide pen) draws the line.
    QCOMPARE(QColor(img.pixel(9, 5)).red(), 255);
    QCOMPARE(QColor(img.pixel(30, 5)).green() < 200, true);
    QCOMPARE(img.pixel(30, 9), qRgb(255, 255, 255));
    // The text falls back to the pen colour.
    bool redText = false;
    for (int x = 40; x < 60 && !redText; ++x)
        for (int y = 10; y < 30 && !redText; ++y)
            redText = img.pixel(x, y) == qRgb(255, 0, 0);
    QVERIFY(redText);
}

QTEST_MAIN(TstDxfLeaderGeometry)
#include "tst_dxfleadergeometry.moc"
