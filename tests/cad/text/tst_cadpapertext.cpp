#include "cad/text/cadpapertext.h"
#include "cad/text/shxregistry.h"

#include "common/shxtestfonts.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <thread>

using namespace Corva;
using namespace Corva::CadPaperText;
using ShxTest::bytes;

namespace {

bool near(double a, double b, double tol = 1e-6) { return std::abs(a - b) < tol; }

} // namespace

class TestCadPaperText : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CadFont m_shx; // SHX latin font, paper cap height memorised as exactly 10

    CadFont shx() const { return m_shx; }

    static CadFont outline(const QString& family)
    {
        QFont f(family);
        f.setPixelSize(100);
        return CadFont(f);
    }

    static detail::LayoutKey key(const CadFont& font, const QString& text, Kind kind = MText,
                                 double width = 0, const QString& alignment = QString())
    {
        return detail::LayoutKey{font, text, 1.0, width, 1.0, alignment, 1.0,
                                 QFontMetricsF(font.font()).fontDpi(), kind};
    }

    static detail::PreparedLayoutPtr prepared(const CadFont& font, const QString& text, Kind kind = MText,
                                              double width = 0, const QString& alignment = QString())
    {
        return detail::prepareUncached(key(font, text, kind, width, alignment), QFontMetricsF(font.font()));
    }

    static QImage canvas()
    {
        QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        return image;
    }

    static bool tinted(const QImage& image, int x, int y) { return image.pixelColor(x, y) != QColor(Qt::white); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("latin.shx"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ShxTest::latinFont());
        f.close();
        QFont qf(QStringLiteral("DejaVu Sans"));
        qf.setPixelSize(100);
        m_shx = CadFont(qf);
        Shx::tagFont(m_shx, path, QString());
        m_shx.setFeature("CVpx", 100);
        m_shx.setFeature("CVcp", 100000);
        QVERIFY(detail::cadFace(m_shx)->isShx());
    }

    void marks()
    {
        CadFont f;
        QCOMPARE(cadParagraphAlignments(f), QList<int>{});
        f.setFeature("CVpa", 0);
        QCOMPARE(cadParagraphAlignments(f), QList<int>{});
        f.setFeature("CVpa", 3 + (2 << 3));
        QCOMPARE(cadParagraphAlignments(f), (QList<int>{2, 1}));
        f.setFeature("CVpa", 6 + (7 << 3));
        QCOMPARE(cadParagraphAlignments(f), (QList<int>{5, 5}));
        f.setFeature("CVtk", 100000);
        QCOMPARE(cadTextTracking(f), 4.0);
        f.setFeature("CVob", 0x80000000u - 15000u);
        QCOMPARE(cadTextObliqueDegrees(f), -15.0);
        f.setFeature("CVls", 3);
        QCOMPARE(cadTextLineSpacingStyle(f), 0);
        f.setFeature("CVbf", 5);
        f.setFeature("CVbm", 0xFF102030u);
        f.setFeature("CVbs", 90000);
        const CadTextDecoration d = cadTextDecoration(f);
        QVERIFY(d.mask && d.frame && !d.maskUsesBackground);
        QCOMPARE(d.maskColor, QColor(0x10, 0x20, 0x30));
        QCOMPARE(d.maskScale, 5.0);
        QCOMPARE(cadTextDecoration(CadFont()).maskScale, 1.5);
    }

    void paragraphsAndOffsets()
    {
        const auto l = prepared(shx(), QStringLiteral("a\n\nb"));
        QCOMPARE(int(l->paragraphs.size()), 3);
        QCOMPARE(l->paragraphs.at(0).sourceOffset, 0);
        QCOMPARE(l->paragraphs.at(1).sourceOffset, 2);
        QCOMPARE(l->paragraphs.at(2).sourceOffset, 3);
        QCOMPARE(l->lineCount, 3);
        QCOMPARE(l->lines.at(1).rangeEnd - l->lines.at(1).rangeStart, 0);
        QCOMPARE(l->capHeight, 10.0);
        QVERIFY(near(l->lineSpacing, 10 * 5.0 / 3.0));
    }

    void tabStops_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tab");
        QTest::addColumn<double>("advance");
        QTest::newRow("atZero") << "\tH" << 0 << 40.0;  // cap 10: stops every 40
        QTest::newRow("afterH") << "H\tH" << 1 << 32.0;
        QTest::newRow("exactlyOnStop") << "HHHHH\tH" << 5 << 40.0;
    }
    void tabStops()
    {
        QFETCH(QString, text);
        QFETCH(int, tab);
        const auto face = detail::cadFace(shx());
        const detail::PreparedParagraph p = detail::shapeParagraph(shx(), *face, text, 0);
        QTEST(p.shaped.run.advances.at(tab), "advance");
        QVERIFY(p.shaped.run.inkRects.at(tab).isNull());
        QCOMPARE(p.shaped.pens.last(), p.shaped.run.width);
    }

    void lineSeparatorHasNoWidth()
    {
        const auto face = detail::cadFace(shx());
        const detail::PreparedParagraph p = detail::shapeParagraph(shx(), *face, QStringLiteral("H\u2028H"), 0);
        QCOMPARE(p.shaped.run.advances.at(1), 0.0);
        QVERIFY(p.shaped.run.inkRects.at(1).isNull());
        QCOMPARE(p.shaped.run.width, 16.0);
    }

    void missingCharacterBorrowsCentredGlyph()
    {
        const CadFont font = outline(QStringLiteral("Liberation Sans"));
        const auto face = detail::cadFace(font);
        const QString king = QStringLiteral("\u2654");
        QVERIFY2(face->rawFont.glyphIndexesForString(king).value(0) == 0, "fixture: Liberation Sans lacks U+2654");
        const CadFontMetrics::Run raw = CadFontMetrics::shape(*face, QStringLiteral("A") + king);
        const detail::PreparedParagraph p = detail::shapeParagraph(font, *face, QStringLiteral("A") + king, 0);
        QVERIFY(p.fallbacks.contains(1));
        if (raw.advances.at(1) > 0) {
            QCOMPARE(p.shaped.run.width, raw.width); // the cell keeps its width
            const detail::FallbackGlyph& fb = p.fallbacks.value(1);
            QList<QPointF> fbAdv = fb.rawFont.advancesForGlyphIndexes(QList<quint32>{fb.glyphIndex}, QRawFont::UseDesignMetrics);
            QVERIFY(near(fb.xOffset, (raw.advances.at(1) - fbAdv.first().x()) / 2));
        }
        QVERIFY(!detail::inkPath(*prepared(font, QStringLiteral("A") + king)).isEmpty());
    }

    void singleLineShortcut()
    {
        // "IH": I inks from x 2; H ends at 4 + 6 = 10
        const auto right = prepared(shx(), QStringLiteral("IH"), Text, 0, QStringLiteral("right"));
        QVERIFY(right->singleLine);
        QVERIFY(near(right->firstLineX, -2));
        QVERIFY(near(right->width, 8));
        const auto left = prepared(shx(), QStringLiteral("IH"), Text);
        QCOMPARE(left->firstLineX, 0.0);
        QVERIFY(near(left->inkWidth, 10));
        const auto mtext = prepared(shx(), QStringLiteral("IH"), MText);
        QVERIFY(!mtext->singleLine);
        QVERIFY(near(mtext->firstLineX, -2));
        QVERIFY(near(textToMTextPenShift(shx(), QStringLiteral("IH"), 1, 1, QString(), 1), 2));
        QCOMPARE(textToMTextPenShift(shx(), QStringLiteral("I\nH"), 1, 1, QString(), 1), 0.0);
        QCOMPARE(textToMTextPenShift(shx(), QString(), 1, 1, QString(), 1), 0.0);
    }

    void wrappedLinesAndCarets()
    {
        // "H H H": wrapped in 20.5 gives "H H" and "H"; the break's space belongs to line 1's
        // cursor range, so its carets run past the visible end and stay there.
        const auto l = prepared(shx(), QStringLiteral("H H H"), MText, 20.5);
        QCOMPARE(l->lineCount, 2);
        QCOMPARE(l->lines.at(0).sourceEnd, 4);
        QCOMPARE(l->lines.at(1).sourceStart, 4);
        const auto& offsets = detail::cursorOffsets(*l);
        QCOMPARE(offsets.size(), 2);
        QCOMPARE(offsets.at(0).pens, (QList<double>{0, 8, 14, 22, 22}));
        QCOMPARE(offsets.at(1).pens, (QList<double>{0, 8}));
        QVERIFY(near(offsets.at(1).y - offsets.at(0).y, l->lineSpacing));

        CadFont justified = shx();
        justified.setFeature("CVpa", 5); // justified
        const auto j = prepared(justified, QStringLiteral("H H H H"), MText, 25);
        QCOMPARE(j->lines.at(0).spaceExtra, 5.0);
        QCOMPARE(detail::cursorOffsets(*j).at(0).pens, (QList<double>{0, 8, 19, 27, 27}));
    }

    void cursorLinesWithoutPainter()
    {
        QList<CursorLine> lines;
        lines.append(CursorLine{99, {}, 0, 0}); // appended to, never cleared
        const Metrics m = layout(shx(), QStringLiteral("H\nHH"), 1, 0, 1, QString(), 1, MText, nullptr,
                                 QPointF(100, 50), &lines);
        QCOMPARE(m.lineCount, 2);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(1).sourceStart, 0);
        QCOMPARE(lines.at(1).pens, (QList<double>{100, 108}));
        QCOMPARE(lines.at(1).top, 50.0);
        QCOMPARE(lines.at(1).height, 10.0);
        QCOMPARE(lines.at(2).sourceStart, 2);
        QVERIFY(near(lines.at(2).top, 50 + 10 * 5.0 / 3.0));
    }

    void shxTextHasInkAndStrokes()
    {
        const auto l = prepared(shx(), QStringLiteral("HI"));
        QVERIFY(!detail::inkPath(*l).isEmpty());
        const QRectF strokes = detail::shxStrokePath(*l).boundingRect();
        QVERIFY(near(strokes.left(), 0) && near(strokes.right(), 10) && near(strokes.height(), 10));
        const auto o = prepared(outline(QStringLiteral("DejaVu Sans")), QStringLiteral("HI"));
        QVERIFY(!detail::inkPath(*o).isEmpty());
        QVERIFY(detail::shxStrokePath(*o).isEmpty());
    }

    void obliqueLeansTopsRight()
    {
        CadFont leaning = shx();
        leaning.setFeature("CVob", 0x80000000u + 45000u);
        const QRectF upright = detail::shxStrokePath(*prepared(shx(), QStringLiteral("I"))).boundingRect();
        const QRectF slanted = detail::shxStrokePath(*prepared(leaning, QStringLiteral("I"))).boundingRect();
        QVERIFY(near(upright.width(), 0));
        QVERIFY(near(slanted.width(), 10)); // y scale 1 × tan 45° × 10 units of stem
    }

    void cacheRules()
    {
        detail::LayoutCache& cache = detail::layoutCache();
        const CadFont font = shx();
        const QString text = QStringLiteral("Lote 1");
        layout(font, text, 1, 0, 1, QString(), 1, MText);
        const quint64 hits = detail::layoutCacheStats().hits;
        layout(font, text, 1, 0, 1, QString(), 1, MText);
        QCOMPARE(detail::layoutCacheStats().hits, hits + 1);
        QVERIFY(cache.cache.contains(key(font, text)));

        const QString huge(16385, QLatin1Char('H'));
        layout(font, huge, 1, 0, 1, QString(), 1, MText);
        QVERIFY(!cache.cache.contains(key(font, huge)));

        const QString over(2674, QLatin1Char('H'));
        const QString under(2673, QLatin1Char('H'));
        QCOMPARE(detail::layoutCost(key(font, over), *prepared(font, over)), 2049);
        QCOMPARE(detail::layoutCost(key(font, under), *prepared(font, under)), 2048);
        layout(font, over, 1, 0, 1, QString(), 1, MText);
        layout(font, under, 1, 0, 1, QString(), 1, MText);
        QVERIFY(!cache.cache.contains(key(font, over)));
        QVERIFY(cache.cache.contains(key(font, under)));

        layout(font, text, double(NAN), 0, 1, QString(), 1, MText);
        QVERIFY(!cache.cache.contains(detail::LayoutKey{font, text, double(NAN), 0, 1, QString(), 1,
                                                         QFontMetricsF(font.font()).fontDpi(), MText}));

        const QString fromWorker = QStringLiteral("worker");
        std::thread worker([&] { layout(font, fromWorker, 1, 0, 1, QString(), 1, MText); });
        worker.join();
        QVERIFY(!cache.cache.contains(key(font, fromWorker)));

        CadFontServices::fontsChanged();
        const quint64 misses = detail::layoutCacheStats().misses;
        layout(font, text, 1, 0, 1, QString(), 1, MText);
        QCOMPARE(detail::layoutCacheStats().misses, misses + 1);
        QCOMPARE(cache.cache.size(), 1);
    }

    void selectionHighlight()
    {
        // ten spaces: eleven carets 6 units apart, no ink to confuse the pixels
        const QString spaces(10, QLatin1Char(' '));
        QImage empty = canvas();
        {
            QPainter p(&empty);
            layout(shx(), spaces, 1, 0, 1, QString(), 1, MText, &p, QPointF(0, 0), nullptr, 5, 5);
        }
        for (int x = 0; x < 60; ++x)
            QVERIFY(!tinted(empty, x, 5));
        QImage selected = canvas();
        {
            QPainter p(&selected);
            layout(shx(), spaces, 1, 0, 1, QString(), 1, MText, &p, QPointF(0, 0), nullptr, 2, 100);
        }
        QVERIFY(!tinted(selected, 10, 5)); // before caret 2 (x 12)
        QVERIFY(tinted(selected, 14, 5));
        QVERIFY(tinted(selected, 58, 5)); // up to the last caret (x 60)
        QVERIFY(!tinted(selected, 62, 5));
    }

    void maskMargins()
    {
        CadFont masked = shx();
        masked.setFeature("CVbf", 1);
        masked.setFeature("CVbm", 0xFF0000u);
        masked.setFeature("CVbs", 15000); // margin 0.5 × cap = 5
        QImage image = canvas();
        {
            QPainter p(&image);
            layout(masked, QStringLiteral("H"), 1, 0, 1, QString(), 1, MText, &p, QPointF(20, 20));
        }
        QCOMPARE(image.pixelColor(16, 16), QColor(Qt::red));
        QCOMPARE(image.pixelColor(13, 13), QColor(Qt::white));
        masked.setFeature("CVbs", 10000); // scale 1: the box itself
        QImage tight = canvas();
        {
            QPainter p(&tight);
            layout(masked, QStringLiteral("H"), 1, 0, 1, QString(), 1, MText, &p, QPointF(20, 20));
        }
        QCOMPARE(tight.pixelColor(17, 17), QColor(Qt::white));
        QCOMPARE(tight.pixelColor(23, 22), QColor(Qt::red));

        CadFont background = masked;
        background.setFeature("CVbf", 3);
        QImage white(40, 40, QImage::Format_ARGB32_Premultiplied);
        white.fill(Qt::blue);
        {
            QPainter p(&white);
            layout(background, QStringLiteral("H"), 1, 0, 1, QString(), 1, MText, &p, QPointF(10, 10));
        }
        QCOMPARE(white.pixelColor(13, 12), QColor(Qt::white));
    }

    void frameWithoutMaskAndEmptyUnderline()
    {
        CadFont framed = shx();
        framed.setFeature("CVbf", 4);
        QImage image = canvas();
        {
            QPainter p(&image);
            layout(framed, QStringLiteral("H"), 1, 0, 1, QString(), 1, MText, &p, QPointF(20, 20));
        }
        QCOMPARE(image.pixelColor(23, 22), QColor(Qt::white)); // inside: not filled
        // the frame reaches cap/3 below the block with default spacing: bottom near y 20+10+3.3+5
        bool frameSeen = false;
        for (int y = 36; y <= 40; ++y)
            frameSeen = frameSeen || tinted(image, 23, y);
        QVERIFY(frameSeen);

        CadFont underlined = shx();
        underlined.font().setUnderline(true);
        QImage blank = canvas();
        {
            QPainter p(&blank);
            layout(underlined, QString(), 1, 0, 1, QString(), 1, MText, &p, QPointF(20, 20));
        }
        QCOMPARE(blank, canvas());
    }

    void lineMetricsOfShxText()
    {
        const LineMetrics m = lineMetrics(shx(), QStringLiteral("IH"), 1, 1);
        QVERIFY(m.hasInk);
        QVERIFY(near(m.inkRect.left(), 2) && near(m.inkRect.width(), 8) && near(m.inkRect.top(), -10));
        QVERIFY(near(m.left, 2) && near(m.right, 10));
        QCOMPARE(m.advance, 12.0);
        QCOMPARE(m.descent, 3.0);
        QCOMPARE(m.inkCentreY, -5.0);
        const LineMetrics blank = lineMetrics(shx(), QStringLiteral("  "), 1, 1);
        QVERIFY(!blank.hasInk);
        QCOMPARE(blank.right, 12.0);
        QCOMPARE(blank.inkCentreY, -5.0);
    }

    void lineGlyphs()
    {
        const LineGlyphs g = lineGlyphsUncached(shx(), QStringLiteral("HI"));
        QCOMPARE(g.advance, 12.0);
        QVERIFY(near(g.path.boundingRect().top(), -10, 0.2));
        const LineGlyphs o = lineGlyphsUncached(outline(QStringLiteral("DejaVu Sans")), QStringLiteral("HI"));
        QVERIFY(o.advance > 0);
        QVERIFY(!o.path.isEmpty());
    }
};

QTEST_MAIN(TestCadPaperText)
#include "tst_cadpapertext.moc"
