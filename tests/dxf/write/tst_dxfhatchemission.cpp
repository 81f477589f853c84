#include "common/dxfoutsidechecks.h"
#include "common/dxfpairtext.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/dxfhatchemission.h"
#include "dxf/write/dxfwriterstate.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <limits>

using namespace Corva;

namespace {

// The pairs of the text after the first "AcDbHatch" marker (the body), as "code value" lines.
QStringList hatchBody(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    QStringList out;
    bool inBody = false;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i].trimmed() == QLatin1String("100") && lines[i + 1] == QLatin1String("AcDbHatch"))
            inBody = true;
        if (inBody)
            out.append(lines[i].trimmed() + u' ' + lines[i + 1]);
    }
    return out;
}

QJsonObject patternSquare()
{
    const QJsonObject line{{"angle", 45.0}, {"base", QJsonArray{0, 0}}, {"offset", QJsonArray{-0.5, 0.5}},
                           {"dashes", QJsonArray{}}};
    const QJsonObject path{{"flags", 1},
                           {"vertices", QJsonArray{QJsonArray{10, 10, 0}, QJsonArray{20, 10, 0},
                                                   QJsonArray{20, 20, 0}, QJsonArray{10, 20, 0}}},
                           {"closed", true}};
    return QJsonObject{{"pattern", "ANSI31"}, {"solid", false}, {"style", 0}, {"pattern_type", 1},
                       {"angle", 0.0}, {"scale", 1.0}, {"paths", QJsonArray{path}},
                       {"lines", QJsonArray{line}}};
}

} // namespace

class TestDxfHatchEmission : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
    }

    void vertexCircleObject()
    {
        const QJsonObject h = vertexCircleHatch(QPointF(12.5, -3), 0.4);
        QCOMPARE(h.keys(), (QStringList{"angle", "lines", "paths", "pattern", "pattern_type", "scale", "solid", "style"}));
        QVERIFY(!h.contains("transform"));
        QCOMPARE(h.value("pattern").toString(), QStringLiteral("SOLID"));
        QVERIFY(h.value("lines").toArray().isEmpty());
        const QJsonArray paths = h.value("paths").toArray();
        QCOMPARE(paths.size(), 1);
        QCOMPARE(paths[0].toObject().value("flags").toInt(), 1);
        QVERIFY(!paths[0].toObject().contains("vertices"));
        const QJsonArray edges = paths[0].toObject().value("edges").toArray();
        QCOMPARE(edges.size(), 1);
        const QJsonObject e = edges[0].toObject();
        QCOMPARE(e.value("type").toInt(), 2);
        QCOMPARE(e.value("center").toArray(), (QJsonArray{12.5, -3}));
        QCOMPARE(e.value("radius").toDouble(), 0.4);
        QCOMPARE(e.value("end_angle").toDouble(), 360.0);
        QVERIFY(e.value("ccw").toBool());
    }

    void vertexCircleBody()
    {
        const QString t = writtenDxf([](QTextStream& s) {
            writeDxfVertexCircleFill(s, 12.5, -3, 0.4, VertexCircleFill{true, QColor()}, "L", 2);
        });
        const QStringList expected{"100 AcDbHatch", "10 0", "20 0", "30 0", "210 0", "220 0", "230 1",
                                   "2 SOLID", "70 1", "71 0", "91 1", "92 1", "93 1", "72 2",
                                   "10 12.5", "20 -3", "40 0.4", "50 0", "51 360", "73 1", "97 0",
                                   "75 0", "76 1", "98 0"};
        QCOMPARE(hatchBody(t), expected);
        QCOMPARE(dxfValues(t, 0), QStringList{"HATCH"});
    }

    void vertexCircleSkipped_data()
    {
        QTest::addColumn<bool>("solid");
        QTest::addColumn<double>("radius");
        QTest::newRow("not solid") << false << 1.0;
        QTest::newRow("zero") << true << 0.0;
        QTest::newRow("negative") << true << -1.0;
        QTest::newRow("infinite") << true << std::numeric_limits<double>::infinity();
        QTest::newRow("nan") << true << std::numeric_limits<double>::quiet_NaN();
    }
    void vertexCircleSkipped()
    {
        QFETCH(bool, solid);
        QFETCH(double, radius);
        const QString t = writtenDxf([&](QTextStream& s) {
            writeDxfVertexCircleFill(s, 1, 1, radius, VertexCircleFill{solid, QColor(1, 2, 3)}, "L", 2);
        });
        QVERIFY(t.isEmpty());
    }

    // The polygon writer and the vertex circle writer hand the same object to the same
    // emitter: their bodies match byte for byte.
    void bothWritersSameBody()
    {
        const QJsonObject h = vertexCircleHatch(QPointF(3, 4), 0.25);
        const QString poly = writtenDxf([&](QTextStream& s) {
            writeDxfHatchPolygonEntity(s, {{0, 0}, {1, 0}, {1, 1}}, "L", 2, h);
        });
        const QString circle = writtenDxf([](QTextStream& s) {
            writeDxfVertexCircleFill(s, 3, 4, 0.25, VertexCircleFill{true, QColor()}, "L", 2);
        });
        QCOMPARE(hatchBody(poly), hatchBody(circle));
        QString direct;
        QTextStream ds(&direct);
        writeDxfHatchBody(ds, h);
        ds.flush();
        QCOMPARE(hatchBody(direct), hatchBody(circle));
    }

    // The object's own boundary is written, not the polygon's points.
    void polygonWriterUsesObjectBoundary()
    {
        QTemporaryDir dir;
        DxfDrawing d;
        writeDxfHatchPolygonEntity(d.entities(), {{0, 0}, {1, 0}, {1, 1}}, "Rellenos", 3, patternSquare());
        writeDxfVertexCircleFill(d.entities(), 5, 5, 0.5, VertexCircleFill{true, QColor(0, 128, 255)}, "Rellenos", 1);
        const QByteArray bytes = d.finish();
        const QString text = QString::fromUtf8(bytes);
        QCOMPARE(dxfValues(text, 2).count("ANSI31"), 1);
        QVERIFY(dxfValues(text, 10).contains("20"));
        QCOMPARE(dxfValues(text, 53), QStringList{"45"});
        const DxfOutsideCheck check = checkDxfBytes(bytes, dir.path());
        QVERIFY2(check.ok, qPrintable(check.message));
        QCOMPARE(check.entityCounts.value("HATCH"), 2);
    }
};

QTEST_GUILESS_MAIN(TestDxfHatchEmission)
#include "tst_dxfhatchemission.moc"
