#include "common/dxfoutsidechecks.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/dxfole2frame.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cstring>

using namespace Corva;
using namespace Corva::DxfOle2Frame;

namespace {

quint32 u32(const QByteArray& b, qsizetype at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// Directory entry `index`: (first sector, size)
std::pair<quint32, quint32> dirEntry(const QByteArray& cfb, quint32 dirSector, int index)
{
    const qsizetype at = (qsizetype(dirSector) + 1) * 512 + index * 128;
    return {u32(cfb, at + 116), u32(cfb, at + 120)};
}

QImage filled(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

} // namespace

class TestDxfOle2Frame : public QObject
{
    Q_OBJECT

private slots:
    void layout100x50()
    {
        const QByteArray cfb = encodePaintbrushCfb(filled(100, 50, Qt::red));
        QCOMPARE(cfb.size(), 44032);
        const quint32 D = u32(cfb, 48);
        QCOMPARE(D, 82u);
        QCOMPARE(u32(cfb, 44), 1u);  // one FAT sector
        QCOMPARE(u32(cfb, 76), 84u); // at sector 84
        QCOMPARE(u32(cfb, 60), 81u); // mini FAT
        QCOMPARE(dirEntry(cfb, D, 0), (std::pair<quint32, quint32>{80, 192}));
        QCOMPARE(dirEntry(cfb, D, 1).second, 20u);
        QCOMPARE(dirEntry(cfb, D, 2), (std::pair<quint32, quint32>{0, 20142}));
        QCOMPARE(dirEntry(cfb, D, 3).second, 77u);
        QCOMPARE(dirEntry(cfb, D, 4), (std::pair<quint32, quint32>{40, 20164}));
        QCOMPARE(presentationExtents(100, 50), (std::pair<quint32, quint32>{2646, 1323}));
        QCOMPARE(composeAutoCadPayload(cfb, {0, 0}, {10, 5}, {100, 50}).size(), 44160);
    }

    void layout1x1()
    {
        const QByteArray cfb = encodePaintbrushCfb(filled(1, 1, Qt::blue));
        QCOMPARE(cfb.size(), 3584);
        QCOMPARE(u32(cfb, 48), 3u);
        QCOMPARE(dirEntry(cfb, 3, 0), (std::pair<quint32, quint32>{0, 9 * 64}));
        QCOMPARE(presentationExtents(1, 1), (std::pair<quint32, quint32>{26, 26}));
    }

    void bigImageNeedsIndexSectors()
    {
        const QByteArray cfb = encodePaintbrushCfb(filled(3000, 2000, Qt::white));
        QCOMPARE(u32(cfb, 44), 739u);
        QCOMPARE(u32(cfb, 72), 5u);
        QCOMPARE(presentationExtents(3000, 2000), (std::pair<quint32, quint32>{65535, 43690}));
    }

    // An independent reader finds the four streams, the class and the picture.
    void olefileReadsIt()
    {
        QTemporaryDir dir;
        QImage img(37, 23, QImage::Format_ARGB32);
        img.fill(QColor(0, 0, 0, 128));
        img.setPixelColor(0, 0, QColor(10, 20, 30, 0));
        QFile f(dir.path() + "/o.cfb");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(encodePaintbrushCfb(img));
        f.close();
        QProcess py;
        py.start("/usr/bin/python3", {"-c", "import sys, olefile\n"
                                            "o = olefile.OleFileIO(sys.argv[1])\n"
                                            "print(sorted('/'.join(e) for e in o.listdir()), o.root.clsid)\n"
                                            "n = o.openstream('\\x01Ole10Native').read()\n"
                                            "bmp = n[4:]\n"
                                            "px = bmp[138:]\n"
                                            "print(bmp[:2], len(bmp), list(px[:4]), list(px[4:8]))",
                                      dir.path() + "/o.cfb"});
        QVERIFY(py.waitForFinished(60000));
        QCOMPARE(py.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).trimmed().split(u'\n');
        QCOMPARE(lines.value(0), QStringLiteral("['\\x01CompObj', '\\x01Ole', '\\x01Ole10Native', '\\x02OlePres000'] "
                                                "0003000A-0000-0000-C000-000000000046"));
        // transparent pixel -> white; half-transparent black -> 127
        QCOMPARE(lines.value(1), QStringLiteral("b'BM' %1 [255, 255, 255, 255] [127, 127, 127, 255]").arg(14 + 124 + 37 * 23 * 4));
    }

    void failures()
    {
        QString error;
        QVERIFY(encodePaintbrushCfb(QImage(), &error).isEmpty());
        QCOMPARE(error, QStringLiteral("No se puede crear el objeto OLE: la imagen esta vacia."));
        const QByteArray cfb = encodePaintbrushCfb(filled(2, 2, Qt::red));
        QVERIFY(composeAutoCadPayload(QByteArray(511, 'x'), {0, 0}, {1, 1}, {1, 1}, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("No se puede crear OLE2FRAME: el contenido no es un CFB v3 valido."));
        QVERIFY(composeAutoCadPayload(QByteArray(1024, 'x'), {0, 0}, {1, 1}, {1, 1}, &error).isEmpty());
        QVERIFY(composeAutoCadPayload(cfb, {0, 0}, {0, 1}, {1, 1}, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("No se puede crear OLE2FRAME: el rectangulo tiene area cero."));
        QVERIFY(composeAutoCadPayload(cfb, {0, qQNaN()}, {2, 1}, {1, 1}, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("No se puede crear OLE2FRAME: las coordenadas no son finitas."));
        const QByteArray p = composeAutoCadPayload(cfb, {10, 20}, {30, 5}, {-1, -1}, &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(u32(p, 98) & 0xFFFF, 7938u);
        QCOMPARE(u32(p, 100) & 0xFFFF, 5265u);
        double d[12];
        std::memcpy(d, p.constData() + 2, sizeof d);
        QCOMPARE(QList<double>(d, d + 12), (QList<double>{10, 20, 0, 30, 20, 0, 30, 5, 0, 10, 5, 0}));
        // one buffer, both stages: the same bytes as the two calls
        QCOMPARE(encodePaintbrushPayload(filled(2, 2, Qt::red), {10, 20}, {30, 5}),
                 composeAutoCadPayload(cfb, {10, 20}, {30, 5}, {2, 2}));
    }

    // The picture is never embedded finer than 300 dpi of its frame.
    void downsampledToTheFrame()
    {
        QCOMPARE(dxfImagePixelSizeForFrame({8000, 8000}, 50.8, 50.8), QSize(600, 600));
        QCOMPARE(dxfImagePixelSizeForFrame({8000, 4000}, 50.8, 50.8), QSize(600, 300));
        QCOMPARE(dxfImagePixelSizeForFrame({100, 100}, 50.8, 50.8), QSize(100, 100));
        layoutDxfWriterState() = DxfWriterState();
        QString out;
        QTextStream s(&out);
        QVERIFY(writeDxfImageFrame(s, filled(4000, 4000, Qt::green), "logo.png", {0, 0}, {25.4, 25.4}, 25.4, 25.4, "Img"));
        s.flush();
        const qsizetype at = out.indexOf(QStringLiteral(" 90\n"));
        const qint64 size = out.mid(at + 4, out.indexOf(u'\n', at + 4) - at - 4).toLongLong();
        QVERIFY(size < 300 * 300 * 4 * 2 + 20000);
    }

    void missingImageIsANotice()
    {
        layoutDxfWriterState() = DxfWriterState();
        QString out;
        QTextStream s(&out);
        QVERIFY(!writeDxfImageFrame(s, QImage(), "plano.png", {0, 0}, {1, 1}, 10, 10, "Img"));
        s.flush();
        QVERIFY(out.isEmpty());
        QCOMPARE(layoutDxfWriterState().notices.size(), 1);
        QVERIFY(layoutDxfWriterState().notices[0].contains(QLatin1StringView("plano.png")));
        QVERIFY(!writeDxfOle2FrameEntity(s, DxfImageEntry{"x.png", "Img", {}, {}}, {0, 0}, {1, 1}, {}, {-1, -1}));
        QCOMPARE(layoutDxfWriterState().notices.size(), 2);
    }

    void entityAndReadBack()
    {
        QTemporaryDir dir;
        DxfDrawing d;
        d.state().paperSpace = false;
        QVERIFY(writeDxfImageFrame(d.entities(), filled(20, 10, Qt::red), "a.png", {10, 50}, {40, 20}, 30, 30, "Imagenes"));
        const QByteArray bytes = d.finish();
        const QString text = QString::fromLatin1(bytes);
        QVERIFY(text.contains(QStringLiteral("1070\n41\n1040\n30\n1070\n42\n1040\n30\n")));
        QVERIFY(text.contains(QStringLiteral(" 72\n0\n")));
        const DxfOutsideCheck check = checkDxfBytes(bytes, dir.path());
        QVERIFY2(check.ok, qPrintable(check.message));
        QCOMPARE(check.entityCounts.value("OLE2FRAME"), 1);
    }

    void hexChunks()
    {
        layoutDxfWriterState() = DxfWriterState();
        const QByteArray cfb = encodePaintbrushCfb(filled(1, 1, Qt::red));
        QString out;
        QTextStream s(&out);
        QVERIFY(writeDxfOle2FrameEntity(s, DxfImageEntry{"x", "Img", {1, 1}, cfb}, {0, 0}, {1, 1}, {}, {-1, -1}));
        s.flush();
        const QStringList lines = out.split(u'\n');
        QStringList chunks;
        for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
            if (lines[i] == QLatin1StringView("310"))
                chunks.append(lines[i + 1]);
        const int payload = 128 + 3584;
        QCOMPARE(chunks.size(), (payload + 63) / 64);
        QCOMPARE(chunks.first().size(), 128);
        QCOMPARE(chunks.last().size(), (payload % 64 ? payload % 64 : 64) * 2);
        QCOMPARE(QByteArray::fromHex(chunks.join(QString()).toLatin1()).mid(128), cfb);
    }
};

QTEST_GUILESS_MAIN(TestDxfOle2Frame)
#include "tst_dxfole2frame.moc"
