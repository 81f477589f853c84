#include "cad/text/layouttextpreparation.h"
#include "cad/text/projecttextpaint.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

using namespace Corva;
using namespace Corva::ProjectTextPaint;

class TestProjectTextPaint : public QObject
{
    Q_OBJECT

    static QFont font() { return legacyFont(QStringLiteral("Liberation Sans"), 2.5, false, false); }

private slots:
    void legacyFontCapHeightFollowsHeight()
    {
        const QFont f = font();
        QCOMPARE(f.hintingPreference(), QFont::PreferNoHinting);
        QVERIFY(f.styleStrategy() & QFont::ForceOutline);
        const double cap = QFontMetricsF(f).capHeight();
        QVERIFY2(std::abs(cap - 16 * 2.5) < 2.0, qPrintable(QString::number(cap)));
        const QFont bold = legacyFont(QStringLiteral("Liberation Sans"), 2.5, true, true);
        QCOMPARE(bold.weight(), QFont::Bold);
        QVERIFY(bold.italic());
        // Arial is not installed: the font manager's resolution stands in for it
        QVERIFY(!legacyFont(QStringLiteral("Arial"), 1, false, false).families().value(0).isEmpty());
    }

    void legacyFontRejectsBadHeights_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("zero") << 0.0 << 1;
        QTest::newRow("negative") << -5.0 << 1;
        QTest::newRow("nan") << double(NAN) << 1;
        QTest::newRow("infinite") << double(INFINITY) << 1;
        QTest::newRow("absurd") << 1e12 << MaxLegacyPixelSize;
    }
    void legacyFontRejectsBadHeights()
    {
        QFETCH(double, height);
        QTEST(legacyFont(QStringLiteral("Liberation Sans"), height, false, false).pixelSize(), "pixelSize");
    }

    void documentSetUp()
    {
        QTextDocument doc;
        configureDocument(doc, font(), QStringLiteral("a\nb"), 0, Qt::AlignHCenter | Qt::AlignTop, 1.5);
        QCOMPARE(doc.documentMargin(), 0.0);
        QVERIFY(!doc.isUndoRedoEnabled());
        QCOMPARE(doc.blockCount(), 2);
        const QTextBlockFormat f = doc.lastBlock().blockFormat();
        QCOMPARE(f.lineHeight(), 150.0);
        QCOMPARE(f.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(f.alignment(), Qt::AlignHCenter | Qt::AlignTop);
        QCOMPARE(doc.defaultTextOption().wrapMode(), QTextOption::NoWrap);
    }

    void boxes()
    {
        const QFont f = font();
        const QFontMetricsF fm(f);
        const LegacyTextBox narrow = legacyLayout(f, QStringLiteral("x"), 1, 1, Qt::AlignLeft | Qt::AlignTop, 1);
        QCOMPARE(narrow.layoutWidth, fm.horizontalAdvance(QStringLiteral("MM")));
        QCOMPARE(narrow.top, 0.0);
        QCOMPARE(narrow.left, 0.0);

        const QString line = QStringLiteral("Lote número 12 de la manzana B");
        const double natural = fm.horizontalAdvance(line);
        const LegacyTextBox slightly = legacyLayout(f, line, natural - 1, 1, Qt::AlignLeft | Qt::AlignBottom, 1);
        QVERIFY(!slightly.wraps);
        QCOMPARE(slightly.top, -slightly.height);
        const LegacyTextBox half = legacyLayout(f, line, natural / 2, 2, Qt::AlignRight | Qt::AlignVCenter, 1);
        QVERIFY(half.wraps);
        QCOMPARE(half.width, 2 * half.layoutWidth);
        QCOMPARE(half.left, -half.width);
        QCOMPARE(half.top, -half.height / 2);
        QVERIFY(half.height > slightly.height); // two lines

        const LegacyTextBox free = legacyLayout(f, QString(), 0, 1, Qt::AlignLeft, 1);
        QVERIFY(free.layoutWidth >= fm.horizontalAdvance(QStringLiteral("M")) + 2);
        QVERIFY(!free.wraps);
    }

    void singleLineSitsByItsInk()
    {
        const QFont f = font();
        const QString text = QStringLiteral("Lote 7");
        const QList<BaselineLine> top = legacyBaselines(f, text, 0, 1, Qt::AlignLeft | Qt::AlignTop, 1);
        QCOMPARE(top.size(), 1);
        const QRectF ink = LayoutTextPreparation::preparedGlyph(CadFont(f), text)->bounds;
        QVERIFY(std::abs(top.first().baseline.y() + ink.top()) < 1e-9); // ink top on the box top
        QVERIFY(std::abs(top.first().baseline.x() + ink.left()) < 1e-9);

        const QList<BaselineLine> empty = legacyBaselines(f, QString(), 0, 1, Qt::AlignLeft | Qt::AlignTop, 1);
        QCOMPARE(empty.size(), 1);
        QVERIFY(empty.first().text.isEmpty());
    }

    void severalLinesFollowTheDocument()
    {
        const QList<BaselineLine> lines =
            legacyBaselines(font(), QStringLiteral("Lote 1\nÁrea 120 m²"), 0, 1, Qt::AlignLeft | Qt::AlignTop, 1);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).text, QStringLiteral("Lote 1"));
        QCOMPARE(lines.at(1).text, QStringLiteral("Área 120 m²"));
        QCOMPARE(lines.at(0).baseline.x(), 0.0);
        QVERIFY(lines.at(0).baseline.y() > 0);
        QVERIFY(lines.at(1).baseline.y() > lines.at(0).baseline.y() + 30);
        const QList<BaselineLine> spaced =
            legacyBaselines(font(), QStringLiteral("Lote 1\nÁrea 120 m²"), 0, 1, Qt::AlignLeft | Qt::AlignTop, 2);
        QVERIFY(spaced.at(1).baseline.y() - spaced.at(0).baseline.y()
                > 1.5 * (lines.at(1).baseline.y() - lines.at(0).baseline.y()));
    }
};

QTEST_MAIN(TestProjectTextPaint)
#include "tst_projecttextpaint.moc"
