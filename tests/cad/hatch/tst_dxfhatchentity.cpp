#include "cad/kit/hatch/dxfhatchentity.h"
#include "cad/kit/hatch/dxfhatchpatterns.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <cmath>

using namespace Corva;

namespace {

struct Pair
{
    int code = 0;
    QString value;
};

// Formats pairs as a DXF writer does: integers plainly, reals with the shortest digits that
// read back to the same double.
struct Recorder
{
    QList<Pair> pairs;
    void operator()(int code, const QString& v) { pairs.append({code, v}); }
    void operator()(int code, int v) { pairs.append({code, QString::number(v)}); }
    void operator()(int code, double v)
    {
        pairs.append({code, v == 0.0 && std::signbit(v) ? QStringLiteral("-0") : QString::number(v, 'g', 17)});
    }
};

QList<Pair> written(const QJsonObject& hatch)
{
    Recorder r;
    DxfHatch::write(hatch, r);
    return r.pairs;
}

QList<int> codes(const QList<Pair>& pairs)
{
    QList<int> out;
    for (const Pair& p : pairs)
        out.append(p.code);
    return out;
}

QString valueOf(const QList<Pair>& pairs, int code, int nth = 0)
{
    for (const Pair& p : pairs)
        if (p.code == code && nth-- == 0)
            return p.value;
    return QStringLiteral("<none>");
}

QJsonObject rectangle()
{
    const QJsonObject poly{{"vertices", QJsonArray{QJsonArray{0, 0}, QJsonArray{30, 0}, QJsonArray{30, 20},
                                                   QJsonArray{0, 20}}}};
    return DxfHatch::fromPolyline(poly, QSizeF(30, 20));
}

QJsonObject readBack(const QList<Pair>& pairs)
{
    return DxfHatch::parse(pairs, 0, int(pairs.size()));
}

} // namespace

class TstDxfHatchEntity : public QObject
{
    Q_OBJECT

private slots:
    void solidAndPatterned();
    void conformalPolylinePath();
    void stretchedBecomesEdges();
    void fullClockwiseCircle();
    void rejections();
    void ellipticalAngles();
    void negativeExtrusion();
    void roundTrips();
    void pixelSize();
    void ezdxfAudit();
};

void TstDxfHatchEntity::solidAndPatterned()
{
    const QList<Pair> solid = written(rectangle());
    QCOMPARE(valueOf(solid, 70), QStringLiteral("1"));
    for (int code : {52, 41, 77, 78, 53})
        QVERIFY(!codes(solid).contains(code));
    QCOMPARE(solid.first().value, QStringLiteral("AcDbHatch"));
    QCOMPARE(solid.last().code, 98);
    const QList<Pair> patterned = written(DxfHatch::paperPattern(rectangle(), "ANSI31", 45, 3.175));
    const QList<int> c = codes(patterned);
    QVERIFY(c.indexOf(76) < c.indexOf(52) && c.indexOf(52) < c.indexOf(41) && c.indexOf(78) < c.indexOf(53));
    QCOMPARE(valueOf(patterned, 70), QStringLiteral("0"));
}

void TstDxfHatchEntity::conformalPolylinePath()
{
    QJsonObject h = rectangle();
    QJsonArray paths = h.value("paths").toArray();
    QJsonObject p = paths.first().toObject();
    QJsonArray vs = p.value("vertices").toArray();
    vs.replace(1, QJsonArray{30, 0, -0.25});
    p.insert("vertices", vs);
    paths.replace(0, p);
    h.insert("paths", paths);
    const QList<Pair> out = written(h);
    QCOMPARE(valueOf(out, 92), QStringLiteral("3"));
    QCOMPARE(valueOf(out, 72), QStringLiteral("1"));
    QCOMPARE(valueOf(out, 73), QStringLiteral("1"));
    QCOMPARE(valueOf(out, 93), QStringLiteral("4"));
    // Back in paper coordinates, the mirror negating the bulge.
    QCOMPARE(valueOf(out, 20, 3), QStringLiteral("20"));
    QCOMPARE(valueOf(out, 42, 1), QStringLiteral("0.25"));
}

void TstDxfHatchEntity::stretchedBecomesEdges()
{
    const QJsonObject h = DxfHatch::transformed(rectangle(), QTransform::fromScale(2, 1));
    const QList<Pair> out = written(h);
    QCOMPARE(valueOf(out, 92), QStringLiteral("1"));
    QCOMPARE(valueOf(out, 93), QStringLiteral("4"));
    QCOMPARE(codes(out).count(72), 4);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(valueOf(out, 72, k), QStringLiteral("1"));
    // A bulged loop under the stretch: one elliptical edge.
    QJsonObject arc = h;
    arc.insert("paths", QJsonArray{QJsonObject{{"flags", 1},
                                               {"vertices", QJsonArray{QJsonArray{0, 0, 1}, QJsonArray{10, 0, 1}}}}});
    const QList<Pair> e = written(arc);
    QCOMPARE(valueOf(e, 72, 0), QStringLiteral("3"));
    QVERIFY(codes(e).contains(11) && codes(e).contains(40));
}

void TstDxfHatchEntity::fullClockwiseCircle()
{
    const QJsonObject h{{"pattern", "SOLID"},
                        {"solid", true},
                        {"paths", QJsonArray{QJsonObject{
                                      {"flags", 1},
                                      {"edges", QJsonArray{QJsonObject{{"type", 2},
                                                                       {"center", QJsonArray{5, 5}},
                                                                       {"radius", 2},
                                                                       {"start_angle", 30},
                                                                       {"end_angle", 30},
                                                                       {"ccw", false}}}}}}}};
    const QList<Pair> out = written(h);
    QCOMPARE(valueOf(out, 50), QStringLiteral("-0"));
    QCOMPARE(valueOf(out, 51), QStringLiteral("360"));
    QCOMPARE(valueOf(out, 73), QStringLiteral("0"));
    const QJsonObject back = readBack(out);
    const QJsonObject edge = back.value("paths").toArray().first().toObject().value("edges").toArray().first().toObject();
    QCOMPARE(edge.value("ccw").toBool(), false);
    QCOMPARE(DxfHatch::arcSweep(edge.value("start_angle").toDouble(), edge.value("end_angle").toDouble(), false), -360.0);
}

void TstDxfHatchEntity::rejections()
{
    QList<Pair> gradient = written(rectangle());
    gradient.insert(gradient.size() - 1, {450, "1"});
    QVERIFY(readBack(gradient).isEmpty());
    QList<Pair> spline{{100, "AcDbHatch"}, {70, "1"}, {91, "1"}, {92, "1"}, {93, "1"}, {72, "4"}};
    QVERIFY(readBack(spline).isEmpty());
    QList<Pair> tooMany{{70, "1"}, {91, "1"}, {92, "2"}, {72, "1"}, {73, "1"}, {93, "99999"}};
    QVERIFY(readBack(tooMany).isEmpty());
    QList<Pair> badNumber = written(rectangle());
    int seen = 0;
    for (Pair& p : badNumber)
        if (p.code == 20 && ++seen == 2) {
            p.value = "nan";
            break;
        }
    QVERIFY(readBack(badNumber).isEmpty());
    // An edge type or flag word too large for an integer (found by fuzzing).
    QList<Pair> hugeType{{70, "1"}, {91, "1"}, {92, "1"}, {93, "1"}, {72, "3333333333333333333333333"}};
    QVERIFY(readBack(hugeType).isEmpty());
    QList<Pair> hugeFlags{{70, "1"}, {91, "1"}, {92, "1e30"}, {93, "0"}};
    QVERIFY(readBack(hugeFlags).isEmpty());
    QList<Pair> noPaths{{70, "1"}, {91, "0"}};
    QVERIFY(readBack(noPaths).isEmpty());
    QList<Pair> patternNoLines = written(rectangle());
    for (Pair& p : patternNoLines)
        if (p.code == 70)
            p.value = "0";
    QVERIFY(readBack(patternNoLines).isEmpty());
}

void TstDxfHatchEntity::ellipticalAngles()
{
    auto ellipse = [](double start) {
        return QList<Pair>{{70, "1"}, {91, "1"}, {92, "1"}, {93, "1"}, {72, "3"}, {10, "0"}, {20, "0"}, {11, "2"},
                           {21, "0"}, {40, "0.5"}, {50, QString::number(start)}, {51, "180"}, {73, "1"}, {97, "0"}};
    };
    auto startOf = [](const QJsonObject& h) {
        return h.value("paths").toArray().first().toObject().value("edges").toArray().first().toObject().value("start_angle").toDouble();
    };
    QVERIFY(std::abs(startOf(readBack(ellipse(90))) - 90) < 1e-9);
    QVERIFY(std::abs(startOf(readBack(ellipse(45))) - qRadiansToDegrees(std::atan2(2.0, 1.0))) < 1e-7);
    QList<Pair> zeroRatio = ellipse(45);
    zeroRatio[9].value = "0";
    QVERIFY(readBack(zeroRatio).isEmpty());
}

void TstDxfHatchEntity::negativeExtrusion()
{
    QList<Pair> pairs = written(rectangle());
    for (Pair& p : pairs)
        if (p.code == 230)
            p.value = "-1";
    const QJsonObject h = readBack(pairs);
    QCOMPARE(h.value("transform").toArray(), (QJsonArray{-1, 0, 0, 1, 0, 0}));
    QCOMPARE(h.value("paths"), readBack(written(rectangle())).value("paths"));
    QList<Pair> tilted = written(rectangle());
    for (Pair& p : tilted)
        if (p.code == 210)
            p.value = "0.5";
    QVERIFY(readBack(tilted).isEmpty());
}

void TstDxfHatchEntity::roundTrips()
{
    // Written in target coordinates and read back without a transform: the same outline.
    QJsonObject h = DxfHatch::paperPattern(rectangle(), "ANSI38", 30, 2);
    QJsonObject arcs{{"flags", 1},
                     {"edges", QJsonArray{QJsonObject{{"type", 2}, {"center", QJsonArray{15, 10}}, {"radius", 3},
                                                      {"start_angle", 10}, {"end_angle", 200}, {"ccw", false}}}}};
    QJsonArray paths = h.value("paths").toArray();
    paths.append(arcs);
    h.insert("paths", paths);
    for (const QTransform& t : {QTransform(), QTransform::fromScale(2, 1), QTransform().rotate(30).scale(3, 3)}) {
        const QJsonObject src = DxfHatch::transformed(h, t);
        const QJsonObject back = readBack(written(src));
        QVERIFY(!back.isEmpty());
        QVERIFY(!back.contains("transform"));
        const QPainterPath a = DxfHatch::boundaryUncached(src, true);
        const QPainterPath b = DxfHatch::boundaryUncached(back, true);
        // Painter-path arcs are cubic approximations split where their angles fall: compare
        // outlines to well within the approximation error.
        QVERIFY(QLineF(a.boundingRect().topLeft(), b.boundingRect().topLeft()).length() < 1e-2);
        QVERIFY(QLineF(a.boundingRect().bottomRight(), b.boundingRect().bottomRight()).length() < 1e-2);
        QVERIFY(std::abs(a.toFillPolygon().boundingRect().width() - b.toFillPolygon().boundingRect().width()) < 1e-2);
        QVERIFY(std::abs(DxfHatch::paperSpacing(src) - DxfHatch::paperSpacing(back)) < 1e-9);
        QCOMPARE(back.value("lines").toArray().size(), 2);
    }
}

void TstDxfHatchEntity::pixelSize()
{
    QJsonObject h = rectangle();
    QJsonArray paths = h.value("paths").toArray();
    QJsonObject p = paths.first().toObject();
    p.insert("flags", 7);
    paths.replace(0, p);
    h.insert("paths", paths);
    h.insert("pixel_size", 0.5);
    QCOMPARE(valueOf(written(h), 47), QStringLiteral("0.5"));
    const QJsonObject back = readBack(written(h));
    QCOMPARE(valueOf(written(back), 47), QStringLiteral("0.5"));
    QVERIFY(!codes(written(rectangle())).contains(47));
}

// The written HATCH entities read back in an independent DXF library whose audit finds
// neither errors nor fixes.
void TstDxfHatchEntity::ezdxfAudit()
{
    QList<QJsonObject> hatches{rectangle(), DxfHatch::paperPattern(rectangle(), "ANSI35", 30, 2),
                               DxfHatch::transformed(DxfHatch::paperPattern(rectangle(), "ANSI37", 0, 1),
                                                     QTransform::fromScale(2, 1))};
    QString bodies;
    for (const QJsonObject& h : hatches) {
        QString body;
        for (const Pair& p : written(h))
            body += QStringLiteral("%1\n%2\n").arg(p.code).arg(p.value);
        bodies += body + QStringLiteral("===\n");
    }
    const QString script = QStringLiteral(R"PY(
import sys, ezdxf
from ezdxf.lldxf.tags import Tags
from ezdxf.lldxf.extendedtags import ExtendedTags
from ezdxf.entities import factory
doc = ezdxf.new('R2010')
msp = doc.modelspace()
for body in sys.stdin.read().split('===\n'):
    if not body.strip():
        continue
    handle = doc.entitydb.next_handle()
    head = '0\nHATCH\n5\n%s\n330\n%s\n100\nAcDbEntity\n8\n0\n' % (handle, msp.block_record_handle)
    entity = factory.load(ExtendedTags(Tags.from_text(head + body)), doc)
    doc.entitydb.add(entity)
    msp.add_entity(entity)
import tempfile, os
path = os.path.join(tempfile.mkdtemp(), 'h.dxf')
doc.saveas(path)
doc2 = ezdxf.readfile(path)
auditor = doc2.audit()
hatches = doc2.modelspace().query('HATCH')
print(len(hatches), len(auditor.errors), len(auditor.fixes))
)PY");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    if (!py.waitForStarted(10000))
        QSKIP("python3 is not available");
    py.write(bodies.toUtf8());
    py.closeWriteChannel();
    QVERIFY(py.waitForFinished(60000));
    const QByteArray err = py.readAllStandardError();
    if (py.exitCode() != 0 && err.contains("No module named 'ezdxf'"))
        QSKIP("ezdxf is not available");
    const QString out = QString::fromUtf8(py.readAllStandardOutput()).trimmed();
    QVERIFY2(py.exitCode() == 0, qPrintable(out + QString::fromUtf8(err)));
    QCOMPARE(out, QStringLiteral("3 0 0"));
}

QTEST_GUILESS_MAIN(TstDxfHatchEntity)
#include "tst_dxfhatchentity.moc"
