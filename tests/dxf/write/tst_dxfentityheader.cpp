#include "dxf/write/dxfwriterstate.h"

#include <QTest>
#include <QTextStream>

using namespace Corva;

namespace {

struct Header
{
    QString text;
    QString handle;
};

Header header(int color, const QColor& trueColor = {}, int lineweight = -1,
              const QString& linetype = {}, double scale = 1.0, const QString& type = "LINE",
              const QString& handle = {})
{
    Header h;
    QTextStream s(&h.text);
    h.handle = writeDxfEntityHeader(s, type, QStringLiteral("Lotes"), color, handle, lineweight,
                                    linetype, scale, trueColor);
    s.flush();
    return h;
}

bool hasPair(const QString& text, int code, const QString& value)
{
    const QString code3 = QStringLiteral("%1").arg(code, 3);
    return text.contains(code3 + u'\n' + value + u'\n');
}

bool hasCode(const QString& text, int code)
{
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == QStringLiteral("%1").arg(code, 3))
            return true;
    return false;
}

} // namespace

class TestDxfEntityHeader : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
    }

    void colours()
    {
        Header h = header(3, QColor(255, 0, 0));
        QVERIFY(hasPair(h.text, 62, "3"));
        QVERIFY(!hasCode(h.text, 420));

        h = header(-1, QColor(255, 0, 0));
        QVERIFY(hasPair(h.text, 62, "1"));
        QVERIFY(hasPair(h.text, 420, "16711680"));

        h = header(-1, QColor(0, 0, 0));
        QVERIFY(hasPair(h.text, 62, "7"));
        QVERIFY(!hasCode(h.text, 420));

        h = header(-1, QColor(0, 0, 0, 128));
        QVERIFY(hasPair(h.text, 62, "7"));
        QVERIFY(hasPair(h.text, 420, "0"));

        h = header(-1);
        QVERIFY(!hasCode(h.text, 62));
        layoutDxfWriterState().trueColorOverride = QColor(0, 0, 255);
        h = header(-1);
        QVERIFY(hasPair(h.text, 62, "5"));
        QVERIFY(hasPair(h.text, 420, "255"));

        // an index no reader accepts is not written
        h = header(300);
        QVERIFY(!hasCode(h.text, 62));
    }

    void linetypesAndScales()
    {
        QVERIFY(!hasCode(header(1, {}, -1, QStringLiteral("  bylayer ")).text, 6));
        QVERIFY(hasPair(header(1, {}, -1, QStringLiteral("DASHED")).text, 6, "DASHED"));
        QVERIFY(hasPair(header(1, {}, -1, {}, 1000).text, 48, "100"));
        QVERIFY(hasPair(header(1, {}, -1, {}, 0.01).text, 48, "0.05"));
        QVERIFY(!hasCode(header(1, {}, -1, {}, 0).text, 48));
        layoutDxfWriterState().layerLinetypeScales.insert(QStringLiteral("lotes"), 2.0);
        QVERIFY(hasPair(header(1, {}, -1, {}, 1).text, 48, "2"));
    }

    void lineweights()
    {
        QVERIFY(!hasCode(header(1, {}, -1).text, 370));
        QVERIFY(hasPair(header(1, {}, 0).text, 370, "0"));
        QVERIFY(hasPair(header(1, {}, 31).text, 370, "30"));
    }

    void transparency()
    {
        layoutDxfWriterState().transparency = 128;
        QVERIFY(hasPair(header(1).text, 440, QString::number(0x2000000 + 128)));
        layoutDxfWriterState().transparency = 255;
        QVERIFY(!hasCode(header(1).text, 440));
    }

    void handles()
    {
        QCOMPARE(header(1).handle, QStringLiteral("100"));
        QCOMPARE(header(1).handle, QStringLiteral("101"));
        const Header given = header(1, {}, -1, {}, 1, QStringLiteral("LINE"), QStringLiteral("1a"));
        QCOMPARE(given.handle, QStringLiteral("1A"));
        QVERIFY(hasPair(given.text, 5, "1A"));
        QCOMPARE(header(1).handle, QStringLiteral("102"));
    }

    void ownerAndPaperSpace()
    {
        layoutDxfWriterState().ownerHandle = QStringLiteral("1F");
        layoutDxfWriterState().paperSpace = true;
        const QString t = header(1).text;
        QVERIFY(hasPair(t, 330, "1F"));
        QVERIFY(hasPair(t, 67, "1"));
        QVERIFY(t.indexOf(QStringLiteral("100\nAcDbEntity")) < t.indexOf(QStringLiteral(" 67\n1")));
    }

    // Without markers: no handle, no owner, no marker; the paper-space flag still goes out
    // right-justified like every other code.
    void markersOff()
    {
        layoutDxfWriterState().subclassMarkers = false;
        layoutDxfWriterState().paperSpace = true;
        const Header h = header(1);
        QVERIFY(h.handle.isEmpty());
        QCOMPARE(h.text, QStringLiteral("  0\nLINE\n 67\n1\n  8\nLotes\n 62\n1\n"));
    }

    void textFaceCapture()
    {
        LayoutExplodeTextFaceMap capture;
        layoutDxfWriterState().textFace = {QStringLiteral("DejaVu Sans"), true, false};
        {
            DxfTextFaceCaptureScope scope(&capture);
            const Header text = header(1, {}, -1, {}, 1, QStringLiteral("TEXT"));
            header(1, {}, -1, {}, 1, QStringLiteral("LINE"));
            QCOMPARE(capture.size(), 1);
            QCOMPARE(capture.value(text.handle).family, QStringLiteral("DejaVu Sans"));
            QVERIFY(capture.value(text.handle).bold);
        }
        QVERIFY(dxfTextFaceCapture() == nullptr);
    }

    void modelSpaceVariant()
    {
        DxfWriterState model;
        model.subclassMarkers = true;
        model.modelSpaceVariant = true;
        model.paperSpace = true;
        model.layerLinetypeScales.insert(QStringLiteral("lotes"), 2.0);
        DxfWriterStateScope scope(model);
        const QString t = header(1, {}, -1, {}, 5).text;
        QVERIFY(!hasCode(t, 67));
        QVERIFY(!hasCode(t, 48)); // 48 only with a linetype
        QVERIFY(hasPair(header(1, {}, -1, QStringLiteral("DASHED"), 5).text, 48, "5"));
        QCOMPARE(layoutDxfWriterState().nextHandle, std::uint64_t(256)); // the layout state is untouched
    }
};

QTEST_GUILESS_MAIN(TestDxfEntityHeader)
#include "tst_dxfentityheader.moc"
