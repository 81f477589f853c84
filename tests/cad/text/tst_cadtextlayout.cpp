#include "cad/text/cadtextlayout.h"

#include "common/shxtestfonts.h"

#include <QGuiApplication>
#include <QTest>

#include <cmath>

using namespace Corva;
using namespace Corva::CadTextLayout;
using ShxTest::bytes;

namespace {

// SHX faces are exact: H advance 8 ink (0,0,6,10); I advance 4 ink x 2 width 1e-6;
// space advance 6 no ink; cap height 10. "T" rises to 15 (1.5 × cap) for the at-least style.
const CadFontMetrics::Face& face()
{
    static const CadFontMetrics::Face f = [] {
        QList<ShxTest::Shape> shapes = ShxTest::latinShapes();
        shapes.append({'T', "T", bytes({8, 0, 15, 2, 8, 8, -15, 0})});
        auto font = std::make_shared<Shx::Font>();
        font->parse(ShxTest::shapeFont(shapes));
        return CadFontMetrics::makeShxFace(font, nullptr);
    }();
    return f;
}

QList<ShapedParagraph> paragraphs(const QStringList& texts)
{
    QList<ShapedParagraph> out;
    for (const QString& t : texts)
        out.append(shapeParagraph(face(), t, 1.0));
    return out;
}

Params params(double height, double wrap = 0.0, int attachment = 1)
{
    Params p;
    p.height = height;
    p.wrapWidth = wrap;
    p.lineSpacingFactor = 1.0;
    p.attachment = attachment;
    return p;
}

bool near(double a, double b, double tol = 1e-6) { return std::abs(a - b) < tol; }

QStringList texts(const Block& b)
{
    QStringList out;
    for (const Line& l : b.lines)
        out.append(l.text);
    return out;
}

} // namespace

class TestCadTextLayout : public QObject
{
    Q_OBJECT

private slots:
    void shapedParagraphPens()
    {
        const ShapedParagraph p = shapeParagraph(face(), QStringLiteral("H I"), 1.0);
        QVERIFY(p.oneGlyphPerChar);
        QCOMPARE(p.pens, (QList<double>{0, 8, 14, 18}));
        const ShapedParagraph tracked = shapeParagraph(face(), QStringLiteral("HH"), 2.0);
        QCOMPARE(tracked.pens, (QList<double>{0, 16, 32}));
    }

    void sliceAndFit()
    {
        const ShapedParagraph p = shapeParagraph(face(), QStringLiteral("H H"), 1.0);
        const auto [left, right] = detail::sliceSpan(p, 0, 3);
        QCOMPARE(left, 0.0);
        QCOMPARE(right, 20.0);
        QCOMPARE(detail::sliceSpan(p, 1, 2), std::make_pair(0.0, 0.0)); // the space alone
        QVERIFY(!detail::lineFits(p, 0, 3, 20.0, 1, 1, 0)); // strict: equal does not fit
        QVERIFY(detail::lineFits(p, 0, 3, 20.001, 1, 1, 0));
    }

    void obliqueNeedsMoreRoom()
    {
        const ShapedParagraph p = shapeParagraph(face(), QStringLiteral("H"), 1.0);
        const double t = std::tan(15.0 * M_PI / 180.0);
        const double upright = 6.0;
        const double leaning = upright + 2 * 10 * t;
        QVERIFY(detail::lineFits(p, 0, 1, leaning + 1e-9, 1, 1, t));
        QVERIFY(!detail::lineFits(p, 0, 1, leaning - 1e-9, 1, 1, t));
        // negative: right end moves by bottom × slant (0), left by top × slant
        QVERIFY(detail::lineFits(p, 0, 1, upright + 1e-9, 1, 1, -t));
        QVERIFY(!detail::lineFits(p, 0, 1, upright - 1e-9, 1, 1, -t));
    }

    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("wrap");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("noBoxKeepsTrailingSpaces") << "H H  " << 0.0 << QStringList{"H H  "};
        QTest::newRow("leadingSpacesStay") << "  H H" << 20.0 << QStringList{"  H", "H"};
        QTest::newRow("wideWordAlone") << "HHHH H" << 10.0 << QStringList{"HHHH", "H"};
        QTest::newRow("onlySpaces") << "   " << 10.0 << QStringList{""};
        QTest::newRow("equalWidthBreaks") << "H H" << 20.0 << QStringList{"H", "H"};
        QTest::newRow("fits") << "H H" << 20.5 << QStringList{"H H"};
    }
    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(double, wrap);
        QFETCH(QStringList, lines);
        const Block b = layout(face(), paragraphs({text}), params(10, wrap));
        QCOMPARE(texts(b), lines);
        // the twin that shapes each candidate line again agrees
        QCOMPARE(detail::wrapParagraph(face(), text, wrap, 1.0, 1.0), lines);
    }

    void lineSpacingStyles()
    {
        Params p = params(2.5);
        const QList<ShapedParagraph> three = paragraphs({"H", "H", "H"});
        Block b = layout(face(), three, p);
        QCOMPARE(b.lines.size(), 3);
        QVERIFY(near(b.lines.at(0).y, -2.5));
        QVERIFY(near(b.lines.at(1).y, -6.6666667));
        QVERIFY(near(b.lines.at(2).y, -10.8333333));
        QVERIFY(near(b.height, 10.8333333));
        p.lineSpacingStyle = 2;
        QVERIFY(near(layout(face(), three, p).height, 11.6666667));

        p.lineSpacingStyle = 1;
        const Block plain = layout(face(), paragraphs({"H", "H"}), p);
        const Block tall = layout(face(), paragraphs({"H", "T"}), p);
        QVERIFY(near(tall.lines.at(1).y, plain.lines.at(1).y - 0.5 * 2.5));
    }

    void attachments_data()
    {
        QTest::addColumn<int>("attachment");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("topLeft") << 1 << 0.0 << -10.0;
        QTest::newRow("middleCentre") << 5 << -3.0 << -5.0;
        QTest::newRow("bottomRight") << 9 << -6.0 << 0.0;
    }
    void attachments()
    {
        QFETCH(int, attachment);
        const Block b = layout(face(), paragraphs({"H"}), params(10, 0, attachment));
        QCOMPARE(b.width, 6.0);
        QCOMPARE(b.height, 10.0);
        QTEST(b.lines.at(0).x, "x");
        QTEST(b.lines.at(0).y, "y");
    }

    void justifiedAndDistributed()
    {
        Params p = params(10, 25);
        p.paragraphAlignments = {4};
        Block b = layout(face(), paragraphs({"H H H H"}), p);
        QCOMPARE(texts(b), (QStringList{"H H", "H H"}));
        QCOMPARE(b.lines.at(0).spaceExtra, 5.0);
        QCOMPARE(b.lines.at(0).inkRight, 25.0);
        QCOMPARE(b.lines.at(1).spaceExtra, 0.0); // last line of its paragraph keeps its column
        QCOMPARE(b.lines.at(1).x, 0.0);
        p.paragraphAlignments = {5};
        b = layout(face(), paragraphs({"H H H H"}), p);
        QCOMPARE(b.lines.at(0).glyphExtra, 2.5);
        QCOMPARE(b.lines.at(1).glyphExtra, 2.5);
    }

    void lastAlignmentServesLaterParagraphs()
    {
        Params p = params(10);
        p.paragraphAlignments = {3};
        const Block b = layout(face(), paragraphs({"H", "HI", "H"}), p);
        QVERIFY(near(b.width, 10.0, 1e-5)); // I's hairline ends 1e-6 past x 10
        QVERIFY(near(b.lines.at(0).inkRight, b.width));
        QVERIFY(near(b.lines.at(1).inkRight, b.width));
        QVERIFY(near(b.lines.at(2).inkRight, b.width));
        QVERIFY(near(b.lines.at(0).x, 4.0, 1e-5));
    }

    void widthFactorAndUnusableFace()
    {
        Params p = params(5);
        p.widthFactor = 2;
        const Block b = layout(face(), paragraphs({"H"}), p);
        QCOMPARE(b.width, 6.0); // 6 units × 0.5 scale × 2
        p.height = 0;
        QVERIFY(layout(face(), paragraphs({"H"}), p).lines.isEmpty());
        QVERIFY(layout(CadFontMetrics::Face(), paragraphs({"H"}), params(5)).lines.isEmpty());
    }

    void outlineParagraphWrapsByInk()
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(100);
        const CadFontMetrics::Face outline = CadFontMetrics::makeFace(QRawFont::fromFont(f));
        const QList<ShapedParagraph> ps{shapeParagraph(outline, QStringLiteral("Lote uno dos tres"), 1.0)};
        const Block wide = layout(outline, ps, params(2.5));
        QCOMPARE(wide.lines.size(), 1);
        const Block narrow = layout(outline, ps, params(2.5, wide.width * 0.6));
        QVERIFY(narrow.lines.size() >= 2);
        for (const Line& l : narrow.lines)
            QVERIFY(l.inkRight - std::max(l.inkLeft, l.x) < wide.width * 0.6);
    }
};

QTEST_MAIN(TestCadTextLayout)
#include "tst_cadtextlayout.moc"
