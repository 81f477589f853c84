#include "cad/text/projecttextpaint.h"
#include "common/dxfoutsidechecks.h"
#include "common/dxfpairtext.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/export/exportcadtext.h"

#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace Corva;

namespace {

// A face from the pinned test fonts (fonts-liberation2), never whatever "Arial" resolves to.
const QString kFamily = QStringLiteral("Liberation Sans");

ExportCadText text(const QString& content)
{
    ExportCadText t;
    t.text = content;
    t.layerName = QStringLiteral("TEXTOS");
    t.attachmentPoint = 1;
    return t;
}

QList<double> numbers(const QString& dxf, int code)
{
    QList<double> out;
    for (const QString& v : dxfValues(dxf, code))
        out.append(v.toDouble());
    return out;
}

} // namespace

class TestLegacyProjectText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFontDatabase::families().contains(kFamily))
            QSKIP("fonts-liberation2 is not installed");
    }

    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
    }

    // Three lines and a blank one: three TEXT entities going down the page, one height.
    void linesGoDown()
    {
        const QFont font = ProjectTextPaint::legacyFont(kFamily, 2.5, false, false);
        const QString t = writtenDxf([&](QTextStream& s) {
            writeLegacyProjectText(s, text(QStringLiteral("Lote 1\n\nMz A\nÁrea")), {100, 200}, font, 3,
                                   1.0 / 16.0, 0, 0);
        });
        QCOMPARE(dxfValues(t, 0), (QStringList{"TEXT", "TEXT", "TEXT"}));
        QCOMPARE(dxfValues(t, 1), (QStringList{"Lote 1", "Mz A", "Área"}));
        const QList<double> y = numbers(t, 20);
        QVERIFY(y[0] < 200 && y[1] < y[0] && y[2] < y[1]);
        const QList<double> h = numbers(t, 40);
        QCOMPARE(h.size(), 3);
        QVERIFY(h[0] > 1.5 && h[0] < 3.5); // the cap height of a 2.5 text, in drawing units
        QCOMPARE(h[1], h[0]);
        QCOMPARE(dxfValues(t, 8).first(), QStringLiteral("TEXTOS"));
        QCOMPARE(dxfValues(t, 62).first(), QStringLiteral("3"));
    }

    // Turned by 90 degrees the lines step along +x instead of -y.
    void rotationTurnsTheLines()
    {
        const QFont font = ProjectTextPaint::legacyFont(kFamily, 2.5, false, false);
        const QString t = writtenDxf([&](QTextStream& s) {
            writeLegacyProjectText(s, text(QStringLiteral("a\nb")), {0, 0}, font, 7, 1.0 / 16.0, 0, 90);
        });
        const QList<double> x = numbers(t, 10);
        QCOMPARE(x.size(), 2);
        QVERIFY(x[1] > x[0]);
        QCOMPARE(dxfValues(t, 50), (QStringList{"90", "90"}));
    }

    void readsBack()
    {
        QTemporaryDir dir;
        DxfDrawing d;
        const QFont font = ProjectTextPaint::legacyFont(kFamily, 2.5, true, false);
        writeLegacyProjectText(d.entities(), text(QStringLiteral("Propietario:\nAna Ruiz")), {5, 5}, font, 1,
                               1.0 / 16.0, 0, 30);
        const DxfOutsideCheck check = checkDxfBytes(d.finish(), dir.path());
        QVERIFY2(check.ok, qPrintable(check.message));
        QCOMPARE(check.entityCounts.value(QStringLiteral("TEXT")), 2);
    }
};

QTEST_MAIN(TestLegacyProjectText)
#include "tst_legacyprojecttext.moc"
