#include "cad/text/shxfont.h"

#include "common/shxtestfonts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <thread>
#include <vector>

using Corva::Shx::Font;
using Corva::Shx::Glyph;
using ShxTest::bytes;
using ShxTest::Shape;
using Ranges = QList<QPair<int, int>>;

namespace {

std::shared_ptr<Font> parsed(const QByteArray& data, const QString& path = QStringLiteral("/x/test.shx"))
{
    auto f = std::make_shared<Font>();
    f->path = path;
    f->parse(data);
    return f;
}

// A shape font holding one program under code 65 ("A").
std::shared_ptr<Font> program(const QByteArray& prog)
{
    return parsed(ShxTest::shapeFont({{65, "A", prog}}));
}

bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

bool nearRect(const QRectF& a, const QRectF& b, double tol = 1e-9)
{
    return std::abs(a.x() - b.x()) < tol && std::abs(a.y() - b.y()) < tol
           && std::abs(a.width() - b.width()) < tol && std::abs(a.height() - b.height()) < tol;
}

QPointF endPoint(const QPainterPath& p)
{
    return p.elementCount() ? QPointF(p.elementAt(p.elementCount() - 1)) : QPointF();
}

} // namespace

class TestShxFont : public QObject
{
    Q_OBJECT

private slots:
    void shapeFontParses_data()
    {
        QTest::addColumn<QByteArray>("signature");
        QTest::newRow("v10") << QByteArray("AutoCAD-86 shapes 1.0");
        QTest::newRow("v11") << QByteArray("AutoCAD-86 shapes 1.1");
    }
    void shapeFontParses()
    {
        QFETCH(QByteArray, signature);
        auto f = parsed(ShxTest::shapeFont(ShxTest::latinShapes(), bytes({10, 3, 0}), signature));
        QVERIFY(f->loaded);
        QCOMPARE(f->kind, int(Font::ShapeFont));
        QCOMPARE(f->name, QStringLiteral("Test font"));
        QCOMPARE(f->above, 10);
        QCOMPARE(f->below, 3);
        QCOMPARE(f->shapes.size(), ShxTest::latinShapes().size());
        QCOMPARE(f->shapes.value('I'), bytes({2, 8, 2, 0, 1, 8, 0, 10, 2, 8, 2, -10, 0}));
    }

    void malformedFilesAreNotLoaded_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("tenZeros") << QByteArray(10, '\0');
        QTest::newRow("unknownSignature") << QByteArray("AutoCAD-86 shapes 2.0\r\n\x1a").append(20, '\0');
        QByteArray no1a = ShxTest::latinFont();
        no1a[23] = 0;
        QTest::newRow("missing1A") << no1a;
        QTest::newRow("indexTruncated") << ShxTest::latinFont().left(40);
        QTest::newRow("zeroLengthEntry")
            << [] {
                   QByteArray b = ShxTest::latinFont();
                   // entry 3 ('A' is entry 2 after info and '?') gets length 0
                   b[30 + 4 * 3 + 2] = 0;
                   b[30 + 4 * 3 + 3] = 0;
                   return b;
               }();
        QTest::newRow("recordsTruncated") << ShxTest::latinFont().chopped(3);
        QTest::newRow("unifontNoNul") << QByteArray("AutoCAD-86 unifont 1.0\r\n\x1a").append(20, 'x');
        QTest::newRow("bigfontRangesTruncated")
            << ShxTest::bigfont({{0x8140, "k", bytes({0x10, 0})}}, {{0x81, 0x9F}}).left(33);
    }
    void malformedFilesAreNotLoaded()
    {
        QFETCH(QByteArray, data);
        auto f = parsed(data);
        QVERIFY(!f->loaded);
    }

    void duplicateCodes()
    {
        const QList<Shape> dup = {{65, "A1", bytes({0x10, 0})}, {65, "A2", bytes({0x20, 0})}};
        QCOMPARE(parsed(ShxTest::shapeFont(dup))->shapes.value(65), bytes({0x20, 0}));
        QCOMPARE(parsed(ShxTest::unifont(dup))->shapes.value(65), bytes({0x20, 0}));
        QCOMPARE(parsed(ShxTest::bigfont(dup, {{0x81, 0x9F}}))->shapes.value(65), bytes({0x10, 0}));
    }

    void unifontKeepsShapesBeforeZeroLengthRecord()
    {
        QByteArray b = ShxTest::unifont({{0x3A9, "Omega", bytes({0x10, 0})}}, 12, 4);
        ShxTest::putU16(b, 0x41);
        ShxTest::putU16(b, 0); // zero-length record ends reading
        auto f = parsed(b);
        QVERIFY(f->loaded);
        QCOMPARE(f->kind, int(Font::UnicodeFont));
        QCOMPARE(f->name, QStringLiteral("Test unifont"));
        QCOMPARE(f->above, 12);
        QCOMPARE(f->below, 4);
        QCOMPARE(f->shapes.size(), 1);
    }

    void bigfontInfo_data()
    {
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("below");
        QTest::addColumn<int>("modes");
        QTest::addColumn<int>("bigHeight");
        QTest::addColumn<int>("bigWidth");
        QTest::newRow("extended") << bytes({14, 0, 2, 16, 0, 0}) << 14 << 0 << 2 << 14 << 16;
        QTest::newRow("plain") << bytes({8, 2, 0, 0}) << 8 << 2 << 0 << 0 << 0;
    }
    void bigfontInfo()
    {
        QFETCH(QByteArray, info);
        auto f = parsed(ShxTest::bigfont({{0x8140, "k", bytes({0x10, 0})}}, {{0x81, 0x9F}}, info));
        QVERIFY(f->loaded);
        QCOMPARE(f->kind, int(Font::BigFont));
        QTEST(f->above, "above");
        QTEST(f->below, "below");
        QTEST(int(f->modes), "modes");
        QTEST(f->bigHeight, "bigHeight");
        QTEST(f->bigWidth, "bigWidth");
        QVERIFY(f->name.isEmpty());
    }

    void bigfontSkipsEntryOutsideFile()
    {
        QByteArray b = ShxTest::bigfont({{0x8140, "k", bytes({0x10, 0})}, {0x8141, "l", bytes({0x20, 0})}},
                                        {{0x81, 0x9F}});
        // entry 2 (after info and 0x8140) points far outside the file
        const int entry = 31 + 4 + 8 * 2;
        b[entry + 4] = char(0xFF);
        b[entry + 5] = char(0xFF);
        auto f = parsed(b);
        QVERIFY(f->loaded);
        QVERIFY(f->shapes.contains(0x8140));
        QVERIFY(!f->shapes.contains(0x8141));
    }

    void bigfontEncoding_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Ranges>("ranges");
        QTest::addColumn<QString>("encoding");
        const Ranges none;
        QTest::newRow("gb") << "/f/gbsample.shx" << none << "GBK";
        QTest::newRow("chineset") << "/f/Chineset.shx" << none << "Big5";
        QTest::newRow("cjkext") << "/f/cjkext.shx" << none << "Shift_JIS";
        QTest::newRow("bigfont") << "/f/bigfont.shx" << none << "Shift_JIS";
        QTest::newRow("wh") << "/f/whsample.shx" << none << "EUC-KR";
        QTest::newRow("sjisRange") << "/f/asia.shx" << Ranges{{0x81, 0x9F}} << "Shift_JIS";
        QTest::newRow("gbRange") << "/f/asia.shx" << Ranges{{0xA1, 0xFE}} << "GBK";
        QTest::newRow("noRange") << "/f/asia.shx" << none << "GBK";
    }
    void bigfontEncoding()
    {
        QFETCH(QString, file);
        QFETCH(Ranges, ranges);
        QTEST(Font::bigfontEncoding(file, ranges), "encoding");
    }

    void codeFor_data()
    {
        QTest::addColumn<int>("character");
        QTest::addColumn<uint>("shapeCode");
        QTest::addColumn<uint>("unicodeCode");
        QTest::newRow("degree") << 0xB0 << 127u << 0xB0u;
        QTest::newRow("plusMinus") << 0xB1 << 128u << 0xB1u;
        QTest::newRow("diameter") << 0x2300 << 129u << 0x2300u;
        QTest::newRow("emptySet") << 0x2205 << 129u << 0x2205u;
        QTest::newRow("enieLatin1") << 0xF1 << 241u << 0xF1u;
        QTest::newRow("c1Control") << 0x85 << 0u << 0x85u;
        QTest::newRow("omega") << 0x3A9 << 0u << 937u;
        QTest::newRow("enDash") << 0x2013 << 150u << 0x2013u;
        QTest::newRow("trademark") << 0x2122 << 153u << 0x2122u;
        // The euro sign shares byte 128 with plus-minus in code page 1252; it must not be
        // drawn as plus-minus, so it has no code of its own in byte-coded fonts.
        QTest::newRow("euroIsNotPlusMinus") << 0x20AC << 0u << 0x20ACu;
    }
    void codeFor()
    {
        QFETCH(int, character);
        auto shape = parsed(ShxTest::latinFont());
        auto uni = parsed(ShxTest::unifont({{0x41, "A", bytes({0x10, 0})}}));
        QTEST(shape->codeFor(char16_t(character)), "shapeCode");
        QTEST(uni->codeFor(char16_t(character)), "unicodeCode");
    }

    void euroDrawsMissingGlyphShape()
    {
        auto f = parsed(ShxTest::latinFont());
        QCOMPARE(f->shapeFor(u'±'), 128u);
        QCOMPARE(f->shapeFor(u'€'), 63u);
        QVERIFY(f->shapeFor(u'€') != f->shapeFor(u'±'));
    }

    void shapeForMissing()
    {
        auto withQ = parsed(ShxTest::latinFont());
        QCOMPARE(withQ->shapeFor(u'A'), 65u);
        QCOMPARE(withQ->shapeFor(u'Z'), 63u);
        auto withoutQ = program(bytes({0x10, 0}));
        QCOMPARE(withoutQ->shapeFor(u'Z'), 0u);
    }

    void bigCodeFor()
    {
        // GBK encodes U+4E2D as D6 D0.
        auto f = parsed(ShxTest::bigfont({{0xD6D0, "zhong", bytes({0x10, 0})}}, {{0xA1, 0xFE}}),
                        QStringLiteral("/f/gbtest.shx"));
        QCOMPARE(f->encoding, QStringLiteral("GBK"));
        QCOMPARE(f->bigCodeFor(u'A'), 0u);
        QCOMPARE(f->bigCodeFor(u'\u4E2D'), 0xD6D0u);
        QCOMPARE(f->codeMemo.value(u'\u4E2D'), 0xD6D0u);
        // U+6587 is CE C4: lead byte in range, but the font lacks the shape.
        QCOMPARE(f->bigCodeFor(u'\u6587'), 0u);
        QVERIFY(f->codeMemo.contains(u'\u6587'));
        auto narrow = parsed(ShxTest::bigfont({{0xD6D0, "zhong", bytes({0x10, 0})}}, {{0x81, 0x90}}),
                             QStringLiteral("/f/gbtest.shx"));
        QCOMPARE(narrow->bigCodeFor(u'\u4E2D'), 0u);
    }

    void loadCachesByFileVersion()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("latin.shx"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ShxTest::latinFont());
        }
        auto a = Font::load(path);
        auto b = Font::load(path);
        QVERIFY(a && a->loaded);
        QCOMPARE(a.get(), b.get());
        QCOMPARE(a->path, QFileInfo(path).absoluteFilePath());
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ShxTest::shapeFont({{65, "A", bytes({0x10, 0})}}));
            f.close();
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        }
        auto c = Font::load(path);
        QVERIFY(c && c.get() != a.get());
        QCOMPARE(c->shapes.size(), 1);
        QCOMPARE(a->shapes.size(), ShxTest::latinShapes().size()); // handed-out font unchanged

        QVERIFY(!Font::load(dir.path()));
        QVERIFY(!Font::load(dir.filePath(QStringLiteral("missing.shx"))));
        const QString zeros = dir.filePath(QStringLiteral("zeros.shx"));
        {
            QFile f(zeros);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(10, '\0'));
        }
        auto z = Font::load(zeros);
        QVERIFY(z && !z->loaded);
    }

    // ---- stroking ----

    void vectors_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QPointF>("end");
        QTest::newRow("0x14up") << 0x14 << QPointF(0, 1);
        QTest::newRow("0xF8left15") << 0xF8 << QPointF(-15, 0);
        QTest::newRow("0x19") << 0x19 << QPointF(-1, -0.5);
        QTest::newRow("0x2E") << 0x2E << QPointF(2, -2);
    }
    void vectors()
    {
        QFETCH(int, byte);
        QFETCH(QPointF, end);
        const Glyph g = program(bytes({byte, 0}))->render(65);
        QCOMPARE(g.path.elementCount(), 2);
        QCOMPARE(endPoint(g.path), end);
        QCOMPARE(g.advance, end.x());
    }

    void penUpMoveHasBoundsOfPenDown()
    {
        const Glyph g = program(bytes({2, 8, 10, 0, 1, 0}))->render(65);
        QVERIFY(g.path.isEmpty());
        QCOMPARE(g.advance, 10.0);
        QVERIFY(nearRect(g.inkBounds, QRectF(10, 0, 1e-6, 1e-6)));
        const Glyph line = program(bytes({0x10, 0}))->render(65);
        QCOMPARE(line.path.elementCount(), 2);
        QCOMPARE(QPointF(line.path.elementAt(0)), QPointF(0, 0));
        QCOMPARE(QPointF(line.path.elementAt(1)), QPointF(1, 0));
        QVERIFY(nearRect(line.inkBounds, QRectF(0, 0, 1, 1e-6)));
    }

    void scaleCommands()
    {
        QCOMPARE(program(bytes({4, 2, 0x10, 0}))->render(65).advance, 2.0);
        QCOMPARE(program(bytes({3, 0, 0x10, 0}))->render(65).advance, 1.0);
        QCOMPARE(program(bytes({3, 2, 0x10, 0}))->render(65).advance, 0.5);
        QCOMPARE(program(bytes({4}))->render(65).advance, 0.0); // missing operand
    }

    void octantArcs()
    {
        const Glyph circle = program(bytes({10, 1, 0x00, 0}))->render(65);
        QCOMPARE(circle.path.elementCount(), 73); // move-to plus 72 segments
        QVERIFY(nearRect(circle.inkBounds, QRectF(-2, -1, 2, 2)));
        QVERIFY(std::abs(endPoint(circle.path).x()) < 1e-12);

        // 0x92: clockwise, start octant 1, two octants: from 45 deg down to -45 deg.
        const Glyph cw = program(bytes({10, 4, 0x92, 0}))->render(65);
        const double r = 4.0;
        const QPointF centre(-r * std::cos(M_PI / 4), -r * std::sin(M_PI / 4));
        const QPointF end = centre + r * QPointF(std::cos(-M_PI / 4), std::sin(-M_PI / 4));
        QVERIFY(near(endPoint(cw.path).x(), end.x()));
        QVERIFY(near(endPoint(cw.path).y(), end.y()));
        // includes the extreme at 0 degrees
        QVERIFY(near(cw.inkBounds.right(), centre.x() + r));
    }

    void fractionalArcEndsOnCircle()
    {
        // radius 256, start octant 0, one octant, ccw, offsets 0 and 0 (end offset 0 = 256).
        const Glyph g = program(bytes({11, 0, 0, 1, 0, 0x01, 0}))->render(65);
        const QPointF centre(-256, 0);
        const QPointF end = centre + 256 * QPointF(std::cos(M_PI / 4), std::sin(M_PI / 4));
        QVERIFY(near(endPoint(g.path).x(), end.x()));
        QVERIFY(near(endPoint(g.path).y(), end.y()));
    }

    void bulges()
    {
        // 127: a half circle, counter-clockwise about its centre as in DXF, so travelling
        // along +x it swings through -y.
        const Glyph half = program(bytes({12, 10, 0, 127, 0}))->render(65);
        QVERIFY(near(endPoint(half.path).x(), 10));
        QVERIFY(near(endPoint(half.path).y(), 0));
        QVERIFY(near(half.inkBounds.y(), -5));
        QVERIFY(near(half.inkBounds.y() + half.inkBounds.height(), 0));
        QVERIFY(near(half.inkBounds.width(), 10));
        const Glyph straight = program(bytes({12, 10, 0, 0, 0}))->render(65);
        QCOMPARE(straight.path.elementCount(), 2);
        const Glyph cw = program(bytes({12, 10, 0, -127, 0}))->render(65);
        QVERIFY(near(cw.inkBounds.y(), 0));
        QVERIFY(near(cw.inkBounds.height(), 5));
        // code 13: triples until (0,0)
        const Glyph multi = program(bytes({13, 4, 0, 0, 4, 0, 127, 0, 0, 0}))->render(65);
        QVERIFY(near(multi.advance, 8));
    }

    void skipFlag()
    {
        const Glyph skipped = program(bytes({14, 8, 5, 5, 0}))->render(65);
        QVERIFY(skipped.path.isEmpty());
        QCOMPARE(skipped.advance, 0.0);
        const Glyph twice = program(bytes({14, 14, 8, 5, 5, 0}))->render(65);
        QCOMPARE(endPoint(twice.path), QPointF(5, 5));
        // the flag clears after one command: 14 skips the 8, the vector still runs
        const Glyph once = program(bytes({14, 8, 5, 5, 0x10, 0}))->render(65);
        QCOMPARE(once.advance, 1.0);
    }

    void stackPopEmptyChangesNothing()
    {
        const Glyph g = program(bytes({0x10, 6, 0x10, 0}))->render(65);
        QCOMPARE(g.path.elementCount(), 3); // one continuous subpath
        QCOMPARE(g.advance, 2.0);
        const Glyph pushPop = program(bytes({5, 0x20, 6, 0x14, 0}))->render(65);
        QCOMPARE(endPoint(pushPop.path), QPointF(0, 1));
    }

    void selfCallStopsAtSixteen()
    {
        // shape 65 draws one unit then calls itself
        auto f = program(bytes({0x10, 7, 65, 0}));
        const Glyph g = f->render(65);
        QCOMPARE(g.advance, 16.0);
    }

    void bigfontExtendedSubshape()
    {
        auto f = parsed(ShxTest::bigfont({{0x8140, "outer", bytes({2, 8, 1, 1, 7, 0, 0x81, 0x41, 2, 3, 4, 5, 0})},
                                          {0x8141, "inner", bytes({0x10, 0x14, 0})}},
                                         {{0x81, 0x9F}}, bytes({8, 0, 0, 0, 0})));
        f->bigWidth = 8;
        f->bigHeight = 16;
        const Glyph g = f->render(0x8140);
        // pen at (1,1) after the move; inner path (0,0)-(1,0)-(1,1) scaled (0.5, 0.3125) at (3,4)
        QCOMPARE(g.advance, 1.0);
        QCOMPARE(g.path.elementCount(), 3);
        QVERIFY(near(QPointF(g.path.elementAt(0)).x(), 3) && near(QPointF(g.path.elementAt(0)).y(), 4));
        QVERIFY(near(QPointF(g.path.elementAt(2)).x(), 3.5));
        QVERIFY(near(QPointF(g.path.elementAt(2)).y(), 4.3125));
    }

    void glyphIsCachedByPointer()
    {
        auto f = parsed(ShxTest::latinFont());
        const Glyph* a = f->glyph('A');
        QVERIFY(a);
        for (char16_t c : u"HIO-? ")
            QVERIFY(c == 0 || f->glyph(c));
        QCOMPARE(f->glyph('A'), a); // address survives growth of the cache
        QCOMPARE(a->advance, 8.0);
        QVERIFY(!f->glyph('Z'));
    }

    // A crafted font must neither hang nor exhaust memory: a shape that calls itself many
    // times per level would take 255^16 steps without the work budget.
    void workBudgetStopsExplosiveNesting()
    {
        QByteArray prog;
        for (int i = 0; i < 200; ++i)
            prog.append(bytes({0x10, 7, 65}));
        prog.append('\0');
        auto f = program(prog);
        const Glyph* g = f->glyph(65);
        QVERIFY(g);
        QVERIFY(g->path.elementCount() <= Font::WorkBudget + 1);
    }

    void runawayScaleStopsAtNonFinitePoints()
    {
        QByteArray prog;
        for (int i = 0; i < 400; ++i)
            prog.append(bytes({4, 255}));
        prog.append(bytes({0x10, 0x10, 10, 5, 0, 0}));
        const Glyph g = program(prog)->render(65);
        QVERIFY(std::isfinite(g.advance));
        QVERIFY(std::isfinite(g.inkBounds.width()));
    }

    // Paint threads and export tasks load and stroke the same font at once: one font, and one
    // glyph per shape, whoever asks first.
    void concurrentLoadAndStroke()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shared.shx"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ShxTest::latinFont());
        }
        constexpr int threads = 8;
        std::vector<Corva::Shx::FontPtr> fonts(threads);
        std::vector<std::vector<const Glyph*>> glyphs(threads);
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                fonts[t] = Font::load(path);
                for (const ShxTest::Shape& s : ShxTest::latinShapes())
                    glyphs[t].push_back(fonts[t]->glyph(s.code));
            });
        }
        for (std::thread& w : workers)
            w.join();
        for (int t = 1; t < threads; ++t) {
            QCOMPARE(fonts[t].get(), fonts[0].get());
            QVERIFY(glyphs[t] == glyphs[0]);
        }
        QCOMPARE(fonts[0]->glyphCache.size(), size_t(ShxTest::latinShapes().size()));
    }

    void outlineIsWidenedFlipped()
    {
        auto f = parsed(ShxTest::latinFont());
        const QPainterPath o = f->outline('I');
        QVERIFY(!o.isEmpty());
        QCOMPARE(o.fillRule(), Qt::WindingFill);
        const double w = 10 * 16.0 / 753.0;
        // the stem runs from y 0 to y 10 up, i.e. 0 to -10 down, widened by w/2
        QVERIFY(near(o.boundingRect().top(), -10 - w / 2) || std::abs(o.boundingRect().top() + 10 + w / 2) < 1e-6);
        QVERIFY(std::abs(o.boundingRect().width() - w) < 1e-6);
        QVERIFY(f->outline(' ').isEmpty());

        // a big font without a height strokes as if it were 8 units tall
        auto big = parsed(ShxTest::bigfont({{0x8140, "k", bytes({0x14, 0})}}, {{0x81, 0x9F}}, bytes({0, 0, 0, 0})));
        QCOMPARE(big->above, 0);
        QVERIFY(std::abs(big->outline(0x8140).boundingRect().width() - 8 * 16.0 / 753.0) < 1e-6);
        // a main font without a height has no outline at all
        auto flat = parsed(ShxTest::shapeFont({{65, "A", bytes({0x14, 0})}}, bytes({0, 0, 0})));
        QVERIFY(flat->outline(65).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestShxFont)
#include "tst_shxfont.moc"
