#include "cad/text/cadfontmetrics.h"
#include "cad/text/cadfontservices.h"
#include "cad/text/shxregistry.h"

#include "common/shxtestfonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Corva;
using namespace Corva::CadFontMetrics;
using ShxTest::bytes;

namespace {

Shx::FontPtr shxFont(const QByteArray& data, const QString& path = QStringLiteral("/t/latin.shx"))
{
    auto f = std::make_shared<Shx::Font>();
    f->path = path;
    f->parse(data);
    return f;
}

QRawFont outline(const QString& family)
{
    QFont f(family);
    f.setPixelSize(100);
    return QRawFont::fromFont(f);
}

} // namespace

class TestCadFontMetrics : public QObject
{
    Q_OBJECT

private slots:
    void outlineFaceMetrics()
    {
        const Face face = makeFace(outline(QStringLiteral("Liberation Sans")));
        QVERIFY(face.usable());
        QVERIFY(!face.isShx());
        QCOMPARE(face.rawFont.pixelSize(), face.unitsPerEm);
        // capitals of a sans face stand at about 0.7 em; ascent above them, line above both
        QVERIFY(face.capHeight > 0.6 * face.unitsPerEm && face.capHeight < 0.8 * face.unitsPerEm);
        QVERIFY(face.ascent > face.capHeight);
        QVERIFY(face.descent > 0);
        QVERIFY(face.lineHeight >= face.ascent + face.descent);
        const Face invalid = makeFace(QRawFont());
        QVERIFY(!invalid.usable());
        QCOMPARE(invalid.capHeight, 0.0);
        QVERIFY(shape(invalid, QStringLiteral("abc")).glyphs.isEmpty());
    }

    void outlineShapeRelations()
    {
        const Face face = makeFace(outline(QStringLiteral("DejaVu Sans")));
        const Run r = shape(face, QStringLiteral("Wi l"));
        QCOMPARE(r.glyphs.size(), 4);
        QCOMPARE(r.advances.size(), 4);
        QCOMPARE(r.inkRects.size(), 4);
        QVERIFY(r.advances.at(0) > r.advances.at(1)); // W wider than i
        QVERIFY(r.inkRects.at(2).isNull());          // space has no ink
        QVERIFY(r.inkRects.at(0).y() >= -1e-9 && r.inkRects.at(0).height() > 0.6 * face.capHeight);
        double sum = 0;
        for (double a : r.advances)
            sum += a;
        QCOMPARE(r.width, sum);
    }

    void tracking_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("applied");
        QTest::newRow("nearlyOne") << 1.0000000001 << 1.0;
        QTest::newRow("two") << 2.0 << 2.0;
        QTest::newRow("clampHigh") << 10.0 << 4.0;
        QTest::newRow("clampLow") << 0.5 << 0.75;
        QTest::newRow("nan") << double(NAN) << 1.0;
        QTest::newRow("inf") << double(INFINITY) << 1.0;
    }
    void tracking()
    {
        QFETCH(double, factor);
        QFETCH(double, applied);
        const Face face = makeFace(outline(QStringLiteral("DejaVu Sans")));
        const Run plain = shape(face, QStringLiteral("AVAV"));
        Run tracked = plain;
        applyTracking(face, tracked, factor);
        QCOMPARE(tracked.tracking, applied);
        if (applied == 1.0) {
            QCOMPARE(tracked.advances, plain.advances);
            QCOMPARE(tracked.trackingExtra, 0.0);
            return;
        }
        const double e = (applied - 1.0) * face.unitsPerEm * 0.5;
        QCOMPARE(tracked.trackingExtra, e);
        // every advance is the kerned design advance plus the extra; kerning only pulls "AV"
        // together, so the tracked sum never exceeds the untracked one plus 4 extras
        QVERIFY(tracked.width <= plain.width + 4 * e + 1e-9);
        QVERIFY(std::abs(tracked.advances.at(3) - (plain.advances.at(3) + e)) < 1e-6
                || tracked.advances.at(3) < plain.advances.at(3) + e);

        const Face shxFace = makeShxFace(shxFont(ShxTest::latinFont()), nullptr);
        Run s = shape(shxFace, QStringLiteral("HI"));
        applyTracking(shxFace, s, factor);
        QCOMPARE(s.advances, (QList<double>{8 * applied, 4 * applied}));
        QCOMPARE(s.width, 12 * applied);
        QCOMPARE(s.trackingExtra, 0.0);
    }

    void shxFaceAndShape()
    {
        const Face face = makeShxFace(shxFont(ShxTest::latinFont()), nullptr);
        QVERIFY(face.usable());
        QCOMPARE(face.unitsPerEm, 10.0);
        QCOMPARE(face.capHeight, 10.0);
        QCOMPARE(face.descent, 3.0);
        QCOMPARE(face.lineHeight, 13.0);
        const Run r = shape(face, QStringLiteral("HZ I"));
        QCOMPARE(r.glyphs, (QList<quint32>{'H', '?', ' ', 'I'}));
        QCOMPARE(r.advances, (QList<double>{8, 6, 6, 4}));
        QCOMPARE(r.width, 24.0);
        QCOMPARE(r.inkRects.at(0), QRectF(0, 0, 6, 10));
        QVERIFY(r.inkRects.at(2).isNull());

        // without "?" a missing character is glyph 0 with no advance and no ink
        const Face bare = makeShxFace(shxFont(ShxTest::shapeFont({{'H', "H", bytes({0x10, 0})}})), nullptr);
        const Run missing = shape(bare, QStringLiteral("Z"));
        QCOMPARE(missing.glyphs, QList<quint32>{0});
        QCOMPARE(missing.advances, QList<double>{0});
        QVERIFY(missing.inkRects.at(0).isNull());

        // a big font or an unloaded font is no main font
        QVERIFY(!makeShxFace(shxFont(QByteArray(10, '\0')), nullptr).usable());
        QVERIFY(!makeShxFace(nullptr, nullptr).usable());
    }

    void bigFontSuppliesDoubleByteCharacters()
    {
        auto big = shxFont(ShxTest::bigfont({{0xD6D0, "zhong", bytes({0x20, 0x14, 0})},
                                             {0x41, "A", bytes({0x10, 0})}},
                                            {{0xA1, 0xFE}}, bytes({0, 0, 0, 0})),
                           QStringLiteral("/t/gbbig.shx"));
        QVERIFY(big->loaded);
        QCOMPARE(big->above, 0);
        const Face face = makeShxFace(shxFont(ShxTest::latinFont()), big);
        QCOMPARE(face.bigFont, big);
        QCOMPARE(face.bigFontScale, 10.0 / 8.0); // above 0 counts as 8
        const Run r = shape(face, QStringLiteral("Z\u4E2DA"));
        QCOMPARE(r.glyphs, (QList<quint32>{'?', 0xD6D0u | BigFontGlyphBit, 'A'}));
        QCOMPARE(r.advances.at(1), 2 * 1.25);
        QCOMPARE(r.inkRects.at(1), QRectF(0, 0, 2 * 1.25, 1 * 1.25));
        QCOMPARE(r.advances.at(2), 8.0); // below 128: always the main font
    }

    void glyphGeometry()
    {
        const Face face = makeShxFace(shxFont(ShxTest::latinFont()), nullptr);
        const QPainterPath strokes = glyphStrokes(face, 'I');
        QCOMPARE(strokes.boundingRect(), QRectF(2, -10, 0, 10)); // y down
        QVERIFY(glyphPath(face, 'I').boundingRect().height() > 10);
        QVERIFY(glyphStrokes(face, 'Z').isEmpty());
        const Face outlineFace = makeFace(outline(QStringLiteral("DejaVu Sans")));
        const quint32 a = outlineFace.rawFont.glyphIndexesForString(QStringLiteral("A")).first();
        QVERIFY(glyphStrokes(outlineFace, a).isEmpty());
        QVERIFY(glyphPath(outlineFace, a).boundingRect().top() < 0);
    }

    void faceCacheSharesBySizeAndStyle()
    {
        QFont base(QStringLiteral("DejaVu Sans"));
        base.setPointSizeF(12);
        CadFont a(base);
        QFont other = base;
        other.setPointSizeF(30);
        other.setUnderline(true);
        CadFont b(other);
        b.setFeature("CVtk", 15000);
        b.setFeature("CVcp", 123);
        QCOMPARE(CadPaperText::detail::cadFace(a).get(), CadPaperText::detail::cadFace(b).get());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("latin.shx"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ShxTest::latinFont());
        f.close();
        CadFont tagged(base);
        Shx::tagFont(tagged, path, QString());
        const auto shxFace = CadPaperText::detail::cadFace(tagged);
        QVERIFY(shxFace->isShx());
        QVERIFY(shxFace.get() != CadPaperText::detail::cadFace(a).get());

        // a new font generation starts the cache afresh
        const auto before = CadPaperText::detail::cadFace(a);
        CadFontServices::fontsChanged();
        QVERIFY(CadPaperText::detail::cadFace(a).get() != before.get());
    }

    void paperCapHeight()
    {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(200);
        CadFont font(f);
        const double measured = paperFontCapHeight(font, QFontMetricsF(f));
        QVERIFY(measured > 100 && measured < 160);
        font.setFeature("CVcp", 1234567);
        font.setFeature("CVpx", 200);
        QCOMPARE(paperFontCapHeight(font, QFontMetricsF(f)), 123.4567);
        font.font().setPixelSize(100);
        const double remeasured = paperFontCapHeight(font, QFontMetricsF(font.font()));
        QVERIFY(std::abs(remeasured - measured / 2) < 2);
    }
};

QTEST_MAIN(TestCadFontMetrics)
#include "tst_cadfontmetrics.moc"
