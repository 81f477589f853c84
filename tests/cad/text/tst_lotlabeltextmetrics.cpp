#include "cad/text/lotlabelfont.h"
#include "cad/text/lotlabeltextmetrics.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace Corva;

class TestLotLabelTextMetrics : public QObject
{
    Q_OBJECT

private slots:
    void defaultFamily_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("unset") << QString() << true;
        QTest::newRow("lowerCase") << "arial" << true;
        QTest::newRow("blanks") << "  Arial " << true;
        QTest::newRow("other") << "DejaVu Sans" << false;
    }
    void defaultFamily()
    {
        QFETCH(QString, family);
        LotLabelFontScope scope(family);
        QTEST(currentLotLabelFontIsDefault(), "isDefault");
        if (currentLotLabelFontIsDefault())
            QCOMPARE(lotLabelWidthRatio(QStringLiteral("Lote 12")), 1.0);
    }

    void scopesNest()
    {
        QVERIFY(lotLabelFontFamilySlot().isEmpty());
        {
            LotLabelFontScope outer(QStringLiteral("DejaVu Sans"));
            {
                LotLabelFontScope inner(QStringLiteral(" Liberation Serif "));
                QCOMPARE(lotLabelFontFamilySlot(), QStringLiteral("Liberation Serif"));
            }
            QCOMPARE(lotLabelFontFamilySlot(), QStringLiteral("DejaVu Sans"));
        }
        QVERIFY(lotLabelFontFamilySlot().isEmpty());
    }

    void widthRatioFollowsFamily()
    {
        LotLabelFontScope scope(QStringLiteral("DejaVu Sans"));
        QCOMPARE(lotLabelWidthRatio(QString()), 1.0);
        // DejaVu Sans sets the same capitals wider than Arial's metric twin
        const double ratio = lotLabelWidthRatio(QStringLiteral("Lote 12 Mz. B"));
        QVERIFY2(ratio > 1.03 && ratio < 1.5, qPrintable(QString::number(ratio)));
        LotLabelFontScope mono(QStringLiteral("DejaVu Sans Mono"));
        QVERIFY(lotLabelWidthRatio(QStringLiteral("iiii")) > lotLabelWidthRatio(QStringLiteral("MMMM")));
    }

    void capHeightCached()
    {
        const CadFont font(lotLabelRenderFont(QStringLiteral("Arial")));
        const double h = lotLabelRenderFontCapHeight(font);
        QVERIFY(h > 60 && h < 80); // 100 px Liberation Sans capitals
        QCOMPARE(lotLabelRenderFontCapHeight(font), h);
    }

    void cachedLineGlyphsMatchUncached()
    {
        const CadFont font(lotLabelRenderFont(QStringLiteral("Arial")));
        const CadPaperText::LineGlyphs a = CadPaperText::lineGlyphs(font, QStringLiteral("Área"));
        const CadPaperText::LineGlyphs b = CadPaperText::lineGlyphsUncached(font, QStringLiteral("Área"));
        QCOMPARE(a.advance, b.advance);
        QCOMPARE(a.path.boundingRect(), b.path.boundingRect());
        QCOMPARE(CadPaperText::lineGlyphs(font, QStringLiteral("Área")).advance, a.advance);
    }

    void culling()
    {
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        const QRectF ink(150, 150, 20, 10);
        QVERIFY(!inkOutsideRasterClip(p, ink)); // no clipping: draw
        p.setClipRect(QRect(0, 0, 100, 100));
        QVERIFY(inkOutsideRasterClip(p, ink));
        QVERIFY(!inkOutsideRasterClip(p, QRectF(99, 99, 5, 5)));
        QVERIFY(!inkOutsideRasterClip(p, QRectF(101, 50, 5, 5))); // within the 2 px margin

        p.save();
        p.translate(100, 100);
        p.rotate(45);
        // rotated ink: culled by the bounding box of the rotated rectangle
        QVERIFY(!inkOutsideRasterClip(p, QRectF(-10, -10, 5, 5)));
        QVERIFY(inkOutsideRasterClip(p, QRectF(50, 50, 5, 5)));
        QTransform perspective;
        perspective.setMatrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
        p.setWorldTransform(perspective);
        QVERIFY(!inkOutsideRasterClip(p, ink));
        p.restore();

        RasterClipHint& hint = rasterClipHint();
        const RasterClipHint saved = hint;
        hint.device = &image;
        hint.rects.clear();
        QVERIFY(inkOutsideRasterClip(p, QRectF(10, 10, 5, 5))); // nothing to repaint
        hint.rects = {QRectF(140, 140, 10, 10)};
        QVERIFY(!inkOutsideRasterClip(p, ink));
        QVERIFY(inkOutsideRasterClip(p, QRectF(10, 10, 5, 5)));
        hint = saved;
        p.end();

        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("x.pdf")));
        QPainter onPdf(&pdf);
        onPdf.setClipRect(QRect(0, 0, 10, 10));
        QVERIFY(!inkOutsideRasterClip(onPdf, QRectF(5000, 5000, 10, 10)));
    }
};

QTEST_MAIN(TestLotLabelTextMetrics)
#include "tst_lotlabeltextmetrics.moc"
