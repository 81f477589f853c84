#include "dxf/read/dxfdocument.h"
#include "dxf/read/template/nativetemplatedxfreader.h"

#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Corva;
using namespace Corva::NativeDxfReader;
using Reader = NativeTemplateDxfReader;

namespace {

// Paper layouts written by ezdxf: name, paper width and height (mm), plot rotation and media.
const char* kLayoutsScript = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2010")
def add(name, w, h, rotation, media=None):
    l = doc.layouts.new(name)
    l.page_setup(size=(w, h), margins=(0, 0, 0, 0), units="mm", rotation=rotation)
    if media:
        l.dxf_layout.dxf.paper_size = media
add("Lamina A3", 420, 297, 0)
add("Retrato", 297, 420, 0)
add("Girada", 297, 420, 1)
add("Medida propia", 500, 300, 0)
add("Media ISO", 420, 297, 0, "ISO_full_bleed_A3_(420.00_x_297.00_MM)")
add("Diminuta", 5, 300, 0)
doc.saveas(sys.argv[1])
)PY";

} // namespace

class TestTemplatePaper : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Document m_document;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("layouts.dxf"));
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-P"), QStringLiteral("-c"), QString::fromUtf8(kLayoutsScript), path});
        if (!p.waitForStarted())
            QSKIP("python3 is missing");
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        m_document = readDocument(path);
        QVERIFY2(m_document.ok, qPrintable(m_document.error));
    }

    void paperOfALayout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::newRow("A3 by size") << "Lamina A3" << "A3" << "horizontal" << 297.0 << 420.0;
        QTest::newRow("portrait") << "Retrato" << "A3" << "vertical" << 297.0 << 420.0;
        QTest::newRow("plot rotation turns the sheet") << "Girada" << "A3" << "horizontal" << 297.0 << 420.0;
        QTest::newRow("no catalogue size") << "Medida propia" << "Papel DXF [300.00 x 500.00 mm]" << "horizontal"
                                           << 300.0 << 500.0;
        QTest::newRow("media name picks the ISO paper")
            << "Media ISO" << "ISO full bleed A3" << "horizontal" << 297.0 << 420.0;
    }
    void paperOfALayout()
    {
        QFETCH(QString, layout);
        QFETCH(QString, paper);
        QFETCH(QString, orientation);
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        const QJsonObject s = Reader::readLayoutPaperSettings(m_document, layout);
        QCOMPARE(s.value("paper_size").toString(), paper);
        QCOMPARE(s.value("orientation").toString(), orientation);
        QCOMPARE(s.value("paper_schema").toInt(), 1);
        QCOMPARE(s.value("paper_width_mm").toDouble(), widthMm);
        QCOMPARE(s.value("paper_height_mm").toDouble(), heightMm);
    }

    void limitsOfTheLayout()
    {
        const QJsonObject s = Reader::readLayoutPaperSettings(m_document, QStringLiteral("Medida propia"));
        const QJsonArray limits = s.value("dxf_limits").toArray();
        QCOMPARE(limits.size(), 4);
        QVERIFY(limits.at(2).toDouble() > limits.at(0).toDouble());
        QVERIFY(limits.at(3).toDouble() > limits.at(1).toDouble());
    }

    void noPaperForUnknownOrUnusableLayouts_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("name differs in case") << "lamina a3";
        QTest::newRow("missing") << "Otra";
        QTest::newRow("paper below 10 mm") << "Diminuta";
    }
    void noPaperForUnknownOrUnusableLayouts()
    {
        QFETCH(QString, layout);
        QVERIFY(Reader::readLayoutPaperSettings(m_document, layout).isEmpty());
    }

    void absurdNumbersNeverMatch()
    {
        Document d;
        d.text = QStringLiteral("0\nLAYOUT\n100\nAcDbPlotSettings\n44\nnan\n45\n297\n100\nAcDbLayout\n1\nX\n0\nEOF\n");
        d.pairs = tokenize(d.text);
        d.ok = true;
        QVERIFY(Reader::readLayoutPaperSettings(d, QStringLiteral("X")).isEmpty());
        d.text.replace(QStringLiteral("nan"), QStringLiteral("420"));
        d.pairs = tokenize(d.text);
        const QJsonObject s = Reader::readLayoutPaperSettings(d, QStringLiteral("X"));
        QCOMPARE(s.value("paper_size").toString(), QStringLiteral("A3"));
        QVERIFY(!s.contains("dxf_limits"));
    }
};

QTEST_GUILESS_MAIN(TestTemplatePaper)
#include "tst_templatepaper.moc"
