#include "dxf/write/fonts/dxffontresource.h"
#include "dxf/write/fonts/dxftextstyles.h"

#include <QFile>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

using namespace Corva;
using namespace Corva::DxfFontResourceDetail;

namespace {

void u16(QByteArray& b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v & 0xff));
}

void u32(QByteArray& b, quint32 v)
{
    u16(b, quint16(v >> 16));
    u16(b, quint16(v & 0xffff));
}

void put16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v & 0xff);
}

struct NameRec
{
    quint16 platform, encoding, nameId;
    QByteArray bytes;
};

QByteArray be(const QString& s)
{
    QByteArray out;
    for (QChar c : s)
        u16(out, c.unicode());
    return out;
}

QByteArray nameTable(const QList<NameRec>& recs)
{
    QByteArray t, strings;
    u16(t, 0);
    u16(t, quint16(recs.size()));
    u16(t, quint16(6 + 12 * recs.size()));
    for (const NameRec& r : recs) {
        u16(t, r.platform);
        u16(t, r.encoding);
        u16(t, r.platform == 3 ? 0x409 : 0);
        u16(t, r.nameId);
        u16(t, quint16(r.bytes.size()));
        u16(t, quint16(strings.size()));
        strings += r.bytes;
    }
    return t + strings;
}

struct FaceSpec
{
    QString family = "Prueba";
    QString style = "Regular";
    QString full = "Prueba Regular";
    QString postScript = "Prueba-Regular";
    int weight = 400;
    QByteArray glyphs = "glyphs-A";
    quint32 checksumAdjustment = 0x11223344;
    QByteArray dsig;                // empty: none
    bool duplicateHead = false;
};

using Tables = QList<QPair<QByteArray, QByteArray>>;

Tables tablesOf(const FaceSpec& f)
{
    QByteArray head(54, '\0');
    head[8] = char(f.checksumAdjustment >> 24);
    head[9] = char(f.checksumAdjustment >> 16);
    head[10] = char(f.checksumAdjustment >> 8);
    head[11] = char(f.checksumAdjustment);
    QByteArray os2(96, '\0');
    put16(os2, 4, quint16(f.weight));
    put16(os2, 6, 5);
    const QByteArray name = nameTable({{3, 1, 1, be(f.family)}, {3, 1, 2, be(f.style)},
                                       {3, 1, 4, be(f.full)}, {3, 1, 6, be(f.postScript)}});
    Tables t{{"OS/2", os2}, {"glyf", f.glyphs}, {"head", head}, {"name", name}};
    if (!f.dsig.isEmpty())
        t.prepend({"DSIG", f.dsig});
    if (f.duplicateHead)
        t.append({"head", head});
    return t;
}

// Appends the table directory of one face at the end of `out`, its tables after all the
// directories (offsets from the start of the resource); `dirAt` gets the directory's offset.
void appendFaces(QByteArray& out, const QList<Tables>& faces, QList<quint32>& dirAt)
{
    qsizetype dataStart = out.size();
    for (const Tables& t : faces)
        dataStart += 12 + 16 * t.size();
    QByteArray data;
    for (const Tables& t : faces) {
        dirAt.append(quint32(out.size()));
        u32(out, 0x00010000);
        u16(out, quint16(t.size()));
        u16(out, 0);
        u16(out, 0);
        u16(out, 0);
        for (const auto& [tag, bytes] : t) {
            out += tag;
            u32(out, 0);
            u32(out, quint32(dataStart + data.size()));
            u32(out, quint32(bytes.size()));
            data += bytes;
            while (data.size() % 4)
                data.append('\0');
        }
    }
    out += data;
}

QByteArray single(const FaceSpec& f)
{
    QByteArray out;
    QList<quint32> at;
    appendFaces(out, {tablesOf(f)}, at);
    return out;
}

QByteArray collection(const QList<FaceSpec>& faces)
{
    QByteArray out("ttcf");
    u32(out, 0x00010000);
    u32(out, quint32(faces.size()));
    const qsizetype offsetsAt = out.size();
    for (int i = 0; i < faces.size(); ++i)
        u32(out, 0);
    QList<Tables> all;
    for (const FaceSpec& f : faces)
        all.append(tablesOf(f));
    QList<quint32> at;
    appendFaces(out, all, at);
    for (int i = 0; i < at.size(); ++i) {
        QByteArray o;
        u32(o, at[i]);
        out.replace(offsetsAt + 4 * i, 4, o);
    }
    return out;
}

} // namespace

class TestDxfFontResource : public QObject
{
    Q_OBJECT

private slots:
    void facesAndNames()
    {
        FaceSpec f;
        f.style = "Normal";
        const QList<DxfFontResourceFace> faces = dxfFontResourceFaces(single(f));
        QCOMPARE(faces.size(), 1);
        QCOMPARE(faces[0].families, QSet<QString>{"prueba"});
        QCOMPARE(faces[0].styles, QSet<QString>{"regular"});
        QCOMPARE(faces[0].postScriptNames, QSet<QString>{"prueba-regular"});
        QCOMPARE(faces[0].weight, 400);
        QCOMPARE(faces[0].offset, 0u);
        QCOMPARE(table(single(f), 0, "glyf"), QByteArray("glyphs-A"));
        QVERIFY(table(single(f), 0, "cmap").isEmpty());
    }

    void nameStrings()
    {
        QCOMPARE(nameString(QByteArray("\x8E", 1), 1, 0), QString(QChar(0x00E9)));
        QCOMPARE(nameString(QByteArray("\xDB", 1), 1, 0), QString(QChar(0x20AC)));
        QVERIFY(nameString(QByteArray("\0A\0", 3), 3, 1).isEmpty()); // odd UTF-16 length
        QVERIFY(nameString(be("X"), 2, 0).isEmpty());
        QVERIFY(nameString(be("X"), 3, 5).isEmpty());
        // case and composition do not matter
        QCOMPARE(nameString(be(QStringLiteral("caf") + QChar(u'e') + QChar(0x0301)), 3, 1),
                 nameString(be(QStringLiteral("CAF") + QChar(0x00C9)), 0, 3));
        QCOMPARE(normalized(QStringLiteral("  Deja\0Vu   Sans ")), QStringLiteral("dejavu sans"));
    }

    void conflicts_data()
    {
        QTest::addColumn<QByteArray>("other");
        QTest::addColumn<bool>("conflict");
        const FaceSpec base;
        FaceSpec otherGlyphs;
        otherGlyphs.glyphs = "glyphs-B";
        FaceSpec resigned;
        resigned.checksumAdjustment = 0x55667788;
        resigned.dsig = "signature";
        FaceSpec otherFamily;
        otherFamily.family = "Otra";
        otherFamily.full = "Otra Regular";
        otherFamily.postScript = "Otra-Regular";
        otherFamily.glyphs = "glyphs-B";
        FaceSpec normalStyle = otherGlyphs;
        normalStyle.style = "Normal";
        normalStyle.full = "X";
        normalStyle.postScript = "X";
        FaceSpec heavier = normalStyle;
        heavier.weight = 700;
        FaceSpec byFullName = otherFamily;
        byFullName.full = "PRUEBA  regular";
        FaceSpec twoHeads = base;
        twoHeads.duplicateHead = true;
        QTest::newRow("same PostScript name, other glyphs") << single(otherGlyphs) << true;
        QTest::newRow("same face, other signature and checksum") << single(resigned) << false;
        QTest::newRow("other family, same style") << single(otherFamily) << false;
        QTest::newRow("family and Normal for Regular") << single(normalStyle) << true;
        QTest::newRow("family but other weight") << single(heavier) << false;
        QTest::newRow("third face of a collection by full name")
            << collection({otherFamily, otherFamily, byFullName}) << true;
        QTest::newRow("collection without a match") << collection({otherFamily, heavier}) << false;
        QTest::newRow("head twice") << single(twoHeads) << true;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void conflicts()
    {
        QFETCH(QByteArray, other);
        QFETCH(bool, conflict);
        QCOMPARE(dxfFontResourceHasConflictingFace(single(FaceSpec()), other), conflict);
    }

    // Offsets read from the file are summed in 64 bits: offsets near 4 GiB and announced
    // counts past the data give no faces instead of wrapping to the start of the buffer.
    void damagedResources_data()
    {
        QTest::addColumn<QByteArray>("resource");
        QByteArray huge("ttcf");
        u32(huge, 0x00010000);
        u32(huge, 1);
        u32(huge, 0xFFFFFFF8u); // + 12 wraps to 4 in 32 bits
        huge += single(FaceSpec());
        QTest::newRow("face offset near 4 GiB") << huge;
        QByteArray many("ttcf");
        u32(many, 0x00010000);
        u32(many, 0x40000001u); // 4 x count wraps to 4 in 32 bits
        u32(many, 16);
        many += single(FaceSpec());
        QTest::newRow("face count past the offsets") << many;
        QByteArray tableFar = single(FaceSpec());
        // the name table's offset near 4 GiB: the face loses its names
        const int nameRecord = 12 + 16 * 3;
        tableFar[nameRecord + 8] = char(0xFF);
        tableFar[nameRecord + 9] = char(0xFF);
        tableFar[nameRecord + 10] = char(0xFF);
        tableFar[nameRecord + 11] = char(0xF0);
        QTest::newRow("table offset near 4 GiB") << tableFar;
        QTest::newRow("short") << QByteArray("ttcf\0\0\0\0", 8);
    }
    void damagedResources()
    {
        QFETCH(QByteArray, resource);
        QVERIFY(dxfFontResourceFaces(resource).isEmpty());
        QVERIFY(!dxfFontResourceHasConflictingFace(single(FaceSpec()), resource));
        QVERIFY(!programTables(resource, 0xFFFFFFF8u));
    }

    void programTableMaps()
    {
        FaceSpec f;
        f.dsig = "sig";
        const auto map = programTables(single(f), 0);
        QVERIFY(map);
        QVERIFY(!map->contains("DSIG"));
        QCOMPARE(map->value("head").mid(8, 4), QByteArray(4, '\0'));
        FaceSpec twice;
        twice.duplicateHead = true;
        QVERIFY(!programTables(single(twice), 0));
    }

    void folderScan()
    {
        QTemporaryDir dir;
        auto save = [&](const QString& name, const QByteArray& bytes) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        FaceSpec otherGlyphs;
        otherGlyphs.glyphs = "glyphs-B";
        const QByteArray mine = single(FaceSpec());
        save("own.ttf", single(otherGlyphs));   // the file being written is not compared
        save("notes.txt", single(otherGlyphs)); // not a font file
        save("same.ttf", mine);
        QVERIFY(dxfFontFolderConflict(mine, dir.path(), "own.ttf").isEmpty());
        save("Old.TTC", collection({otherGlyphs}));
        QCOMPARE(dxfFontFolderConflict(mine, dir.path(), "own.ttf"), QStringLiteral("Old.TTC"));
    }

    void horizontalMetrics_data()
    {
        QTest::addColumn<int>("glyphs");
        QTest::addColumn<int>("metrics");
        QTest::addColumn<int>("hmtxBytes");
        QTest::addColumn<bool>("ok");
        QTest::newRow("equal counts") << 3 << 3 << 12 << true;
        QTest::newRow("trailing bearings") << 4 << 2 << 12 << true;
        QTest::newRow("more metrics than glyphs") << 2 << 3 << 12 << false;
        QTest::newRow("hmtx cut short") << 4 << 2 << 11 << false;
        QTest::newRow("no glyphs") << 0 << 0 << 0 << false;
    }
    void horizontalMetrics()
    {
        QFETCH(int, glyphs);
        QFETCH(int, metrics);
        QFETCH(int, hmtxBytes);
        QFETCH(bool, ok);
        QByteArray maxp(6, '\0');
        put16(maxp, 4, quint16(glyphs));
        QByteArray hhea(36, '\0');
        put16(hhea, 34, quint16(metrics));
        QByteArray hmtx;
        for (int i = 0; i < hmtxBytes; ++i)
            hmtx.append(char(i + 1));
        const QByteArray before = hmtx;
        QCOMPARE(dxfExpandHorizontalMetrics(hhea, hmtx, maxp), ok);
        if (!ok || glyphs == metrics) {
            QCOMPARE(hmtx, before);
            return;
        }
        QCOMPARE(hmtx.size(), 4 * glyphs);
        QCOMPARE(hmtx.left(4 * metrics), before.left(4 * metrics));
        for (int k = 0; k < glyphs - metrics; ++k) {
            QCOMPARE(hmtx.mid(4 * metrics + 4 * k, 2), before.mid(4 * metrics - 4, 2)); // last advance
            QCOMPARE(hmtx.mid(4 * metrics + 4 * k + 2, 2), before.mid(4 * metrics + 2 * k, 2)); // own bearing
        }
        QCOMPARE(hhea.mid(34, 2), maxp.mid(4, 2));
    }

    void faceBytes()
    {
        const QRawFont small(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 12);
        const QRawFont large(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 300);
        QString error;
        const QByteArray bytes = dxfFontFaceData(small, &error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));
        QCOMPARE(dxfFontFaceData(large, &error), bytes); // the pixel size does not matter
        const quint16 n = quint16((uchar(bytes[4]) << 8) | uchar(bytes[5]));
        QByteArray previous;
        for (int i = 0; i < n; ++i) {
            const QByteArray tag = bytes.mid(12 + 16 * i, 4);
            QVERIFY(previous < tag);
            previous = tag;
            const QByteArray rec = bytes.mid(12 + 16 * i + 8, 4);
            const quint32 at = (quint32(uchar(rec[0])) << 24) | (uchar(rec[1]) << 16) | (uchar(rec[2]) << 8) | uchar(rec[3]);
            QCOMPARE(at % 4, 0u);
        }
        QVERIFY(table(bytes, 0, "DSIG").isEmpty());
        quint32 sum = 0;
        QByteArray padded = bytes;
        while (padded.size() % 4)
            padded.append('\0');
        for (qsizetype i = 0; i < padded.size(); i += 4)
            sum += (quint32(uchar(padded[i])) << 24) | (uchar(padded[i + 1]) << 16) | (uchar(padded[i + 2]) << 8) | uchar(padded[i + 3]);
        QCOMPARE(sum, 0xB1B0AFBAu);
        const QByteArray hhea = table(bytes, 0, "hhea");
        const QByteArray maxp = table(bytes, 0, "maxp");
        QCOMPARE(hhea.mid(34, 2), maxp.mid(4, 2));
        QCOMPARE(table(bytes, 0, "hmtx").size(), 4 * ((uchar(maxp[4]) << 8) | uchar(maxp[5])));
    }

    void compactOutlinesRefused()
    {
        const QRawFont cff(QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Italic.otf"), 12);
        if (!cff.isValid())
            QSKIP("no CFF face installed");
        QString error;
        QVERIFY(dxfFontFaceData(cff, &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("no tiene una cara TrueType exportable a AutoCAD")));
    }

    void folderCreated()
    {
        QTemporaryDir dir;
        const QRawFont dejavu(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 20);
        QString error;
        const QString written = writeDxfFontFace(dejavu, dir.filePath("nueva/sub/plano.dxf"), &error);
        QVERIFY2(!written.isEmpty(), qPrintable(error));
        QVERIFY(QFile::exists(written));
    }

    // A real face: a folder holding another version of the same face refuses the export; the
    // same face already there does not.
    void writingBesideTheDrawing()
    {
        QTemporaryDir dir;
        const QString dxf = dir.filePath("plano.dxf");
        const QRawFont dejavu(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), 100);
        QVERIFY(dejavu.isValid());
        QString error;
        const QString written = writeDxfFontFace(dejavu, dxf, &error);
        QVERIFY2(!written.isEmpty(), qPrintable(error));
        QFile in(written);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        in.close();
        QVERIFY(QFile::copy(written, dir.filePath("copia.ttf")));
        QCOMPARE(writeDxfFontFace(dejavu, dxf, &error), written);

        // another version: one glyph byte differs
        QByteArray changed = bytes;
        const QByteArray glyf = table(bytes, 0, "glyf");
        const qsizetype at = bytes.indexOf(glyf);
        QVERIFY(at > 0);
        changed[at + glyf.size() / 2] = char(changed[at + glyf.size() / 2] ^ 0x5A);
        QFile other(dir.filePath("DejaVuSans-old.ttf"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(changed);
        other.close();
        QVERIFY(QFile::remove(written));
        error.clear();
        QVERIFY(writeDxfFontFace(dejavu, dxf, &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("(DejaVuSans-old.ttf)")));
        QVERIFY(error.startsWith(QStringLiteral("Hay otra cara de DejaVu Sans junto al DXF")));
        QVERIFY(!QFile::exists(written));
    }
};

QTEST_MAIN(TestDxfFontResource)
#include "tst_dxffontresource.moc"
