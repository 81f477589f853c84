// Reads the sample drawing saved as DWG 2000, 2004 and 2010 and compares its model space,
// entity by entity (kind, layer and defining values), with the same drawing saved as DXF and
// read back by ezdxf.

#include "dxf/dwg/dwgentityscan.h"
#include "dxf/dwg/dwgparserr2000.h"
#include "dxf/dwg/dwgparserr2004plus.h"
#include "dxf/dwg/dwgreader.h"
#include "dxf/dwg/dwgsalvage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <cmath>

using namespace Corva;

namespace {

const QString kSamples = QStringLiteral("/work/shared/testdata/cad/");

QString num(double v)
{
    if (std::fabs(v) < 5e-5)
        v = 0.0;
    return QString::number(v, 'f', 4);
}

QString pt(double x, double y)
{
    return num(x) + u',' + num(y);
}

QString deg(double radians)
{
    double d = std::fmod(radians * 180.0 / 3.141592653589793, 360.0);
    if (d < 0)
        d += 360.0;
    if (std::fabs(d - 360.0) < 5e-4)
        d = 0.0;
    return QString::number(d, 'f', 2);
}

// The same signatures from ezdxf's reading of the DXF twin.
const char* kEzdxfScript = R"PY(
import sys, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def num(v):
    if abs(v) < 5e-5: v = 0.0
    return "%.4f" % v
def pt(p): return num(p[0]) + "," + num(p[1])
def deg(a):
    d = a % 360.0
    if abs(d - 360.0) < 5e-4: d = 0.0
    return "%.2f" % d
for e in doc.modelspace():
    t = e.dxftype()
    try: layer = e.dxf.layer
    except Exception: continue
    key = None
    if t == "LINE": key = pt(e.dxf.start) + " " + pt(e.dxf.end)
    elif t == "CIRCLE": key = pt(e.dxf.center) + " r" + num(e.dxf.radius)
    elif t == "ARC": key = pt(e.dxf.center) + " r" + num(e.dxf.radius) + " " + deg(e.dxf.start_angle) + " " + deg(e.dxf.end_angle)
    elif t == "POINT": key = pt(e.dxf.location)
    elif t == "ELLIPSE": key = pt(e.dxf.center) + " " + pt(e.dxf.major_axis) + " " + num(e.dxf.ratio)
    elif t == "TEXT": key = e.dxf.text + " @" + pt(e.dxf.insert) + " h" + num(e.dxf.height)
    elif t == "MTEXT": key = pt(e.dxf.insert) + " h" + num(e.dxf.char_height)
    elif t == "LWPOLYLINE":
        p = e.get_points("xyb")
        key = str(len(p)) + " " + pt(p[0]) + " c" + str(int(e.closed))
    elif t == "SPLINE": key = str(len(e.control_points)) + "/" + str(len(e.fit_points))
    elif t == "HATCH": key = e.dxf.pattern_name + " s" + str(int(e.dxf.solid_fill))
    elif t == "SOLID" or t == "3DFACE": key = pt(e.dxf.vtx0)
    elif t == "INSERT": key = pt(e.dxf.insert)
    elif t == "DIMENSION": key = ""
    if key is not None: print(t + "|" + layer + "|" + key)
)PY";

QStringList ezdxfSignatures(const QString& dxf, QString* error)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-P"), QStringLiteral("-c"),
                                                  QString::fromUtf8(kEzdxfScript), dxf});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

template <typename Parser>
QStringList dwgSignatures(Parser& p, const std::vector<LWPolyline>& polylines)
{
    QStringList out;
    auto layerOf = [&p](const DwgEntityCommon& e) {
        auto it = p.layerNamesByHandle.find(e.layerHandle);
        return it == p.layerNamesByHandle.end() ? QStringLiteral("?") : QString::fromStdString(it->second);
    };
    auto add = [&](const char* kind, const DwgEntityCommon& e, const QString& key) {
        if (!e.paperSpace && !e.blockOwned)
            out << QString::fromLatin1(kind) + u'|' + layerOf(e) + u'|' + key;
    };
    for (const LineEntity& e : p.lines)
        add("LINE", e, pt(e.start.x, e.start.y) + u' ' + pt(e.end.x, e.end.y));
    for (const CircleEntity& e : p.circles)
        add("CIRCLE", e, pt(e.center.x, e.center.y) + QStringLiteral(" r") + num(e.radius));
    for (const ArcEntity& e : p.arcs)
        add("ARC", e, pt(e.center.x, e.center.y) + QStringLiteral(" r") + num(e.radius) + u' ' + deg(e.startAngle)
                          + u' ' + deg(e.endAngle));
    for (const PointEntity& e : p.points)
        add("POINT", e, pt(e.position.x, e.position.y));
    for (const EllipseEntity& e : p.ellipses)
        add("ELLIPSE", e, pt(e.center.x, e.center.y) + u' ' + pt(e.majorAxis.x, e.majorAxis.y) + u' '
                              + num(e.axisRatio));
    for (const TextEntity& e : p.texts)
        add("TEXT", e, QString::fromStdString(e.value) + QStringLiteral(" @") + pt(e.insertion.x, e.insertion.y)
                           + QStringLiteral(" h") + num(e.height));
    for (const MTextEntity& e : p.mtexts)
        add("MTEXT", e, pt(e.insertion.x, e.insertion.y) + QStringLiteral(" h") + num(e.height));
    for (const LWPolyline& e : polylines)
        add("LWPOLYLINE", e, QString::number(e.vertices.size()) + u' ' + pt(e.vertices[0].x, e.vertices[0].y)
                                 + QStringLiteral(" c") + QString::number(int(e.closed)));
    for (const SplineEntity& e : p.splines)
        add("SPLINE", e, QString::number(e.controlPoints.size()) + u'/' + QString::number(e.fitPoints.size()));
    for (const HatchEntity& e : p.hatches)
        add("HATCH", e, QString::fromStdString(e.patternName) + QStringLiteral(" s") + QString::number(int(e.solidFill)));
    for (const SolidEntity& e : p.solids)
        add("SOLID", e, pt(e.corners[0].x, e.corners[0].y));
    for (const Face3DEntity& e : p.faces3d)
        add("3DFACE", e, pt(e.corners[0].x, e.corners[0].y));
    for (const InsertEntity& e : p.blockData.inserts)
        add(e.isDimension ? "DIMENSION" : "INSERT", e, e.isDimension ? QString() : pt(e.insertion.x, e.insertion.y));
    out.sort();
    return out;
}

} // namespace

class TestDwgSamples : public QObject
{
    Q_OBJECT

    QStringList m_twin;

private slots:
    void initTestCase()
    {
        QString error;
        m_twin = ezdxfSignatures(kSamples + QStringLiteral("sample_AC1018_ascii.dxf"), &error);
        QVERIFY2(!m_twin.isEmpty(), qPrintable(error));
        // The entity kinds this reader decodes; the others (tables, MLINE, MULTILEADER, ...)
        // are not part of the comparison.
        QVERIFY(m_twin.size() > 100);
    }

    void sameModelSpaceAsTheDxfTwin_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("2000") << QStringLiteral("sample_AC1015.dwg");
        QTest::newRow("2004") << QStringLiteral("sample_AC1018.dwg");
        QTest::newRow("2010") << QStringLiteral("sample_AC1024.dwg");
    }
    void sameModelSpaceAsTheDxfTwin()
    {
        QFETCH(QString, file);
        const std::string path = (kSamples + file).toStdString();
        QStringList dwg;
        if (file.contains(QLatin1String("AC1015"))) {
            DwgParserR2000 p{DwgReadOptions{}};
            QVERIFY(p.load(path));
            const std::vector<LWPolyline> polylines = p.walkObjects();
            dwg = dwgSignatures(p, polylines);
        } else {
            DwgParserR2004Plus p{DwgReadOptions{}};
            QVERIFY(p.load(path));
            const std::vector<LWPolyline> polylines = p.walkObjects();
            dwg = dwgSignatures(p, polylines);
        }
        QStringList twin = m_twin;
        if (file.contains(QLatin1String("AC1024"))) {
            // The 2010 copy of the drawing has no xref-bound layers "0 @ 1" and
            // "Layer_color_80 @ 1": its two texts lie on "0" and "Layer_color_80" there.
            twin.replaceInStrings(QStringLiteral(" @ 1|"), QStringLiteral("|"));
            twin.sort();
        }
        QStringList missing, extra;
        for (const QString& s : twin)
            if (!dwg.contains(s))
                missing << s;
        for (const QString& s : dwg)
            if (!twin.contains(s))
                extra << s;
        QVERIFY2(missing.isEmpty() && extra.isEmpty(),
                 qPrintable(QStringLiteral("missing: %1\nextra: %2").arg(missing.join(u'\n'), extra.join(u'\n'))));
        QCOMPARE(dwg.size(), twin.size());
    }

    void layerTableMatches_data() { sameModelSpaceAsTheDxfTwin_data(); }
    void layerTableMatches()
    {
        QFETCH(QString, file);
        const DxfBridge::ReadResult r = DwgReader::readDwg(kSamples + file);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.layers.contains(QStringLiteral("Layer_Off")));
        QVERIFY(r.layers.value(QStringLiteral("Layer_Off")).off);
        QVERIFY(r.layers.value(QStringLiteral("Layer_Off")).color < 0);
        QVERIFY(r.layers.value(QStringLiteral("Layer_Freeze")).frozen);
        QCOMPARE(r.layers.value(QStringLiteral("Layer2")).color, 65);
        QCOMPARE(r.layers.value(QStringLiteral("Layer_lw_035")).lineweight, 35);
        QCOMPARE(r.layers.value(QStringLiteral("Layer_Lt_dash")).color, 10);
        if (!file.contains(QLatin1String("AC1015")))
            QCOMPARE(r.layers.value(QStringLiteral("Layer_true_color")).trueColor, 0x1192EE);
    }

    void readResultCarriesTheModelSpace_data() { sameModelSpaceAsTheDxfTwin_data(); }
    void readResultCarriesTheModelSpace()
    {
        QFETCH(QString, file);
        const DxfBridge::ReadResult r = DwgReader::readDwgForBaseGeometry(kSamples + file, {true, true, true, false});
        QVERIFY2(r.ok, qPrintable(r.error));
        QMap<QString, int> byKind;
        for (const DxfBridge::DxfPolygon& p : r.orderedGeometries(true, true))
            ++byKind[p.entityType];
        // Model space plus the copies block references and dimensions expand into.
        QVERIFY(byKind.value(QStringLiteral("LINE")) >= 26);
        QVERIFY(byKind.value(QStringLiteral("CIRCLE")) >= 8);
        QVERIFY(byKind.value(QStringLiteral("LWPOLYLINE")) >= 21);
        QVERIFY(byKind.value(QStringLiteral("POINT")) >= 6);
        int texts = 0;
        bool hello = false;
        for (const DxfBridge::DxfText& t : r.texts) {
            ++texts;
            hello = hello || t.text == QLatin1String("Hello this is a single line text");
        }
        QVERIFY(texts >= 35);
        QVERIFY(hello);
        // Handles order the geometries and every one is numbered.
        for (const DxfBridge::DxfPolygon& p : r.openGeometries)
            QVERIFY(p.order >= 0);
    }

    void countOnlyScanCountsWithoutDecoding_data() { sameModelSpaceAsTheDxfTwin_data(); }
    void countOnlyScanCountsWithoutDecoding()
    {
        QFETCH(QString, file);
        const DwgReader::BaseGeometrySummary s = DwgReader::scanForBaseGeometry(kSamples + file);
        QVERIFY2(s.ok, qPrintable(s.error));
        QVERIFY(s.geometryCount > 50);
        QVERIFY(s.textCount > 30);
    }

    void damagedObjectsYieldOnlyPlausibleRecords()
    {
        // Copies of the 2000 drawing with runs of object bytes overwritten: every record that
        // survives (structured or scanned) is plausible, and each read stays quick.
        QFile f(kSamples + QStringLiteral("sample_AC1015.dwg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        const std::vector<uint8_t> bytes(original.begin(), original.end());
        DwgParserR2000 intact{DwgReadOptions{}};
        intact.loadBytes(bytes);
        intact.walkObjects();
        QVERIFY(!intact.lines.empty());
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return seed >> 8;
        };
        size_t survivingLines = 0;
        for (int copy = 0; copy < 12; ++copy) {
            std::vector<uint8_t> damaged = bytes;
            for (int run = 0; run < 40; ++run) {
                const size_t at = 0x200 + next() % (damaged.size() - 0x400);
                for (size_t i = 0; i < 6; ++i)
                    damaged[at + i] = static_cast<uint8_t>(next());
            }
            DwgParserR2000 parser{DwgReadOptions{}};
            parser.loadBytes(std::move(damaged));
            QElapsedTimer timer;
            timer.start();
            parser.walkObjects();
            QVERIFY2(timer.elapsed() < 10000, "a damaged copy took too long");
            for (const LineEntity& l : parser.lines)
                QVERIFY(isReasonableLineGeometry(l));
            for (const TextEntity& t : parser.texts)
                QVERIFY(isReasonableTextEntity(t));
            for (const MTextEntity& m : parser.mtexts)
                QVERIFY(isReasonableTextString(m.contents));
            survivingLines += parser.lines.size();
        }
        QVERIFY(survivingLines > 0);
    }

    void emptyDrawingReadsEmpty()
    {
        const DxfBridge::ReadResult r = DwgReader::readDwg(kSamples + QStringLiteral("empty.dwg"));
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.openGeometries.isEmpty());
        QVERIFY(r.polygonsByLayer.isEmpty());
        QVERIFY(r.layers.contains(QStringLiteral("0")));
    }
};

QTEST_GUILESS_MAIN(TestDwgSamples)
#include "tst_dwgsamples.moc"
