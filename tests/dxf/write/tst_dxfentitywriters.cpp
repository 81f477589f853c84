#include "common/dxfoutsidechecks.h"
#include "common/dxfpairtext.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/dxfgeometry.h"
#include "dxf/write/dxfpairs.h"

#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cmath>
#include <limits>

using namespace Corva;

namespace {

Vertex vx(double x, double y, double bulge = 0.0, double z = 0.0)
{
    Vertex v;
    v.pos = {x, y, z};
    v.bulge = bulge;
    return v;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Runs a python snippet on the file; returns its stdout.
QString ezdxfQuery(const QString& path, const QString& body)
{
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\nmsp = doc.modelspace()\n")
                  + body,
              path});
    py.waitForFinished(60000);
    return QString::fromUtf8(py.readAllStandardOutput()).trimmed();
}

} // namespace

class TestDxfEntityWriters : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
    }

    void circleTrueColour()
    {
        QString t = writtenDxf([](QTextStream& s) {
            writeDxfCircleEntity(s, 0, 0, 1, "L", 3, -1, {}, 1, QColor(0, 0, 0));
        });
        QCOMPARE(dxfValues(t, 62), QStringList{"3"});
        t = writtenDxf([](QTextStream& s) {
            writeDxfCircleEntity(s, 0, 0, 0, "L", 3, -1, {}, 1, QColor(255, 0, 0));
        });
        QCOMPARE(dxfValues(t, 62), QStringList{"1"});
        QCOMPARE(dxfValues(t, 420), QStringList{"16711680"});
        QCOMPARE(dxfValues(t, 40), QStringList{"0.000000001"});
    }

    void ellipseRatio()
    {
        QCOMPARE(dxfValues(writtenDxf([](QTextStream& s) {
                     writeDxfEllipseEntity(s, 0, 0, 5, 0, 1.5, "L", 1, -1, {}, 1, 0, 6);
                 }), 40), QStringList{"1"});
        QCOMPARE(dxfValues(writtenDxf([](QTextStream& s) {
                     writeDxfEllipseEntity(s, 0, 0, 5, 0, 0, "L", 1, -1, {}, 1, 0, 6);
                 }), 40), QStringList{"0.000001"});
    }

    void textCleaning()
    {
        const QString long300(300, u'x');
        QString t = writtenDxf([&](QTextStream& s) { writeDxfTextEntity(s, 0, 0, 1, long300, "L"); });
        QCOMPARE(dxfValues(t, 1).value(0).size(), 240);
        layoutDxfWriterState().textDecoration.underline = true;
        t = writtenDxf([&](QTextStream& s) { writeDxfTextEntity(s, 0, 0, 1, long300, "L"); });
        QCOMPARE(dxfValues(t, 1).value(0).size(), 243);
        QVERIFY(dxfValues(t, 1).value(0).startsWith(QLatin1StringView("%%u")));
        layoutDxfWriterState().textDecoration = {};

        // A cut never leaves half a surrogate pair.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        t = writtenDxf([&](QTextStream& s) {
            writeDxfTextEntity(s, 0, 0, 1, QString(239, u'x') + emoji, "L");
        });
        QCOMPARE(dxfValues(t, 1).value(0), QString(239, u'x'));

        // Line breaks never reach the file, even when the caller keeps the text.
        t = writtenDxf([](QTextStream& s) {
            writeDxfTextEntity(s, 0, 0, 1, "a\n  0\nLINE", "L", 0, 0, 0, -1, 1, true);
        });
        QCOMPARE(dxfValues(t, 1), QStringList{"a   0 LINE"});
        QCOMPARE(dxfValues(t, 0), QStringList{"TEXT"});
    }

    void textOptionalCodes()
    {
        QString t = writtenDxf([](QTextStream& s) { writeDxfTextEntity(s, 1, 2, 1, "a", "L"); });
        QVERIFY(t.endsWith(QLatin1StringView("100\nAcDbText\n")));
        QVERIFY(dxfValues(t, 72).isEmpty() && dxfValues(t, 11).isEmpty() && dxfValues(t, 73).isEmpty());
        t = writtenDxf([](QTextStream& s) {
            writeDxfTextEntity(s, 1, 2, 1, "a", "L", 0.005, 0, 0, -1, 1.0000000001);
        });
        QVERIFY(dxfValues(t, 50).isEmpty() && dxfValues(t, 41).isEmpty());
        t = writtenDxf([](QTextStream& s) { writeDxfTextEntity(s, 1, 2, 1, "a", "L", 0, 0, 0, -1, -1); });
        QVERIFY(dxfValues(t, 41).isEmpty());
        t = writtenDxf([](QTextStream& s) { writeDxfTextEntity(s, 1, 2, 1, "a", "L", 30, 1, 2); });
        QCOMPARE(dxfValues(t, 72), QStringList{"1"});
        QCOMPARE(dxfValues(t, 11), QStringList{"1"});
        QCOMPARE(dxfValues(t, 73), QStringList{"2"});
        QCOMPARE(dxfValues(t, 50), QStringList{"30"});
    }

    void polylinePoints()
    {
        const QList<QPointF> tri{{0, 0}, {1, 0}, {0, 0}};
        QVERIFY(writtenDxf([&](QTextStream& s) {
                    writeDxfCadPolylineEntityColored(s, tri, "L", true, 1);
                }).isEmpty());
        QCOMPARE(dxfValues(writtenDxf([&](QTextStream& s) {
                     writeDxfCadPolylineEntityColored(s, tri, "L", false, 1);
                 }), 90), QStringList{"3"});
        // An LWPOLYLINE always has at least two vertices.
        QVERIFY(writtenDxf([](QTextStream& s) {
                    writeDxfCadPolylineEntityColored(s, QList<QPointF>{{1, 1}}, "L", false, 1);
                }).isEmpty());
    }

    void polylineBulges()
    {
        const QString t = writtenDxf([](QTextStream& s) {
            writeDxfCadPolylineEntityColored(s, QList<Vertex>{vx(0, 0, 1e-10), vx(1, 0, 0.5), vx(1, 1)},
                                             "L", false, 1);
        });
        QCOMPARE(dxfValues(t, 42), QStringList{"0.5"});
        layoutDxfWriterState().subclassMarkers = false;
        const QString old = writtenDxf([](QTextStream& s) {
            writeDxfCadPolylineEntityColored(s, QList<Vertex>{vx(0, 0), vx(1, 0, 0.5), vx(1, 1)},
                                             "L", true, 1);
        });
        QCOMPARE(dxfValues(old, 0), (QStringList{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"}));
        QVERIFY(dxfValues(old, 62).isEmpty());
    }

    void nonFiniteEntitiesAreSkipped()
    {
        const QString t = writtenDxf([](QTextStream& s) {
            writeDxfLineEntity(s, 0, 0, kNaN, 1, "L", 1);
            writeDxfCircleEntity(s, 0, 0, std::numeric_limits<double>::infinity(), "L", 1);
            writeDxfCadPolylineEntityColored(s, QList<QPointF>{{0, 0}, {kNaN, 1}}, "L", false, 1);
            writeDxfTextEntity(s, 0, 0, kNaN, "a", "L");
        });
        QVERIFY(t.isEmpty());
        QCOMPARE(layoutDxfWriterState().skippedNonFiniteEntities, 4);
        QCOMPARE(layoutDxfWriterState().nonFiniteValues, 0);
    }

    // The SOLID form of a concave polygon must not paint outside its outline: the area of the
    // triangles equals the polygon's area and every triangle's centroid lies inside.
    void concaveSolidStaysInside_data()
    {
        QTest::addColumn<QList<QPointF>>("polygon");
        QTest::addColumn<double>("area");
        QTest::newRow("L shape") << QList<QPointF>{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}} << 7.0;
        QTest::newRow("L clockwise") << QList<QPointF>{{0, 4}, {1, 4}, {1, 1}, {4, 1}, {4, 0}, {0, 0}} << 7.0;
        // the fan from point 0 of this arrow would cover the notch
        QTest::newRow("notch at first point") << QList<QPointF>{{2, 1}, {4, 0}, {4, 4}, {0, 4}, {0, 0}} << 14.0;
        QTest::newRow("closed duplicate") << QList<QPointF>{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}} << 4.0;
    }
    void concaveSolidStaysInside()
    {
        QFETCH(QList<QPointF>, polygon);
        QFETCH(double, area);
        const auto tris = triangulateSimplePolygon(polygon);
        QPolygonF outline;
        for (const QPointF& p : polygon)
            outline << p;
        double sum = 0;
        for (const auto& t : tris) {
            const QPointF a = polygon[t[0]], b = polygon[t[1]], c = polygon[t[2]];
            sum += std::abs((b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y())) / 2;
            QVERIFY(outline.containsPoint((a + b + c) / 3, Qt::OddEvenFill));
        }
        QCOMPARE(sum, area);
        layoutDxfWriterState().subclassMarkers = false;
        const QString t = writtenDxf([&](QTextStream& s) { writeDxfHatchPolygonEntity(s, polygon, "L", 1); });
        QCOMPARE(dxfValues(t, 0).size(), tris.size());
    }

    void approximation()
    {
        // semicircle: 64 arc points after the start
        const QList<QPointF> semi = approximateVertexChain({vx(0, 0, 1), vx(2, 0)}, false, 32);
        QCOMPARE(semi.size(), 65);
        for (const QPointF& p : semi)
            QVERIFY(std::abs(std::hypot(p.x() - 1, p.y()) - 1) < 1e-12);
        QVERIFY(semi[32].y() < 0); // bulge +1 from (0,0) to (2,0) turns counter-clockwise: below
        const double b10 = std::tan(10.0 * M_PI / 180 / 4);
        QCOMPARE(approximateVertexChain({vx(0, 0, b10), vx(1, 0)}, false, 32).size(), 9);
        QVERIFY(approximateVertexChain({vx(0, 0)}, false, 32).isEmpty());
        const QList<QPointF> sq = approximateVertexChain({vx(0, 0), vx(1, 0), vx(1, 1)}, true, 32);
        QCOMPARE(sq.size(), 4);
        QCOMPARE(sq.last(), QPointF(0, 0));
    }

    void closedChains()
    {
        QVERIFY(isClosedDxfVertexPolyline({vx(0, 0), vx(1, 0), vx(1, 1), vx(0, 0)}));
        QVERIFY(!isClosedDxfVertexPolyline({vx(0, 0), vx(1, 0), vx(0, 0)}));
    }

    void jsonColours()
    {
        QCOMPARE(jsonRgbColor(QJsonArray{300, -5, 12}), QColor(255, 0, 12));
        QCOMPARE(jsonRgbColor(QJsonArray{10, 20.5, 30}), QColor(10, 0, 30));
        QVERIFY(!jsonRgbColor(QJsonArray{10, 20}).isValid());
        QCOMPARE(jsonRgbColor(QJsonValue(QStringLiteral("  #102030 "))), QColor(0x10, 0x20, 0x30));
        QVERIFY(!jsonRgbColor(QJsonValue(5)).isValid());
    }

    void splineControls()
    {
        const QList<Vec3> c = cadSplineBezierControls({{0, 0, 0}, {6, 0, 0}, {6, 6, 0}});
        const QList<Vec3> expected{{0, 0, 0}, {1, 0, 0}, {5, -1, 0}, {6, 0, 0}, {7, 1, 0}, {6, 5, 0}, {6, 6, 0}};
        QCOMPARE(c, expected);
        QCOMPARE(cadSplineBezierKnots(2), (QList<double>{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}));
        QCOMPARE(cadSplineBezierKnots(1), (QList<double>{0, 0, 0, 0, 1, 1, 1, 1}));
        QVERIFY(cadSplineBezierKnots(0).isEmpty() && cadSplineBezierKnots(-3).isEmpty());
        QVERIFY(cadSplineBezierControls({{1, 1, 1}}).isEmpty());
        const QList<Vec3> z = cadSplineBezierControls({{0, 0, 0}, {0, 0, 12}});
        QCOMPARE(z[1], (Vec3{0, 0, 2}));
        QCOMPARE(z[2], (Vec3{0, 0, 10}));
        for (int n = 2; n < 7; ++n) {
            QList<Vec3> fit;
            for (int i = 0; i < n; ++i)
                fit.append({double(i), double(i * i), 0});
            QCOMPARE(cadSplineBezierControls(fit).size(), 3 * n - 2);
            QCOMPARE(cadSplineBezierKnots(n - 1).size(), 3 * n + 2);
        }
    }

    // Every entity kind in one drawing, read back by ezdxf and GDAL.
    void wholeDrawingReadsBack_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("AC1024") << int(DxfVersion::AC1024);
        QTest::newRow("AC1018") << int(DxfVersion::AC1018);
    }
    void wholeDrawingReadsBack()
    {
        QFETCH(int, version);
        QTemporaryDir dir;
        DxfDrawing d{DxfVersion(version)};
        d.defineLayer(QStringLiteral("Lotes"), 3, QStringLiteral("DASHED"), 25);
        QTextStream& s = d.entities();
        writeDxfLineEntity(s, 0, 0, 10, 10, "Lotes", 1, 25, "DASHED", 2);
        writeDxfCircleEntity(s, 5, 5, 2, "lotes", -1, -1, {}, 1, QColor(10, 200, 30));
        writeDxfArcEntity(s, 5, 5, 3, 0, 90, "Arcos", 2);
        writeDxfEllipseEntity(s, 0, 0, 4, 0, 0.5, "Elipses", 4, -1, {}, 1, 0, 2 * M_PI);
        writeDxfSplineEntity(s, {vx(0, 0), vx(6, 0), vx(6, 6)}, "Curvas", 5);
        writeDxfPointEntity(s, 1, 1, "Puntos", 6);
        writeDxfTextEntity(s, 1, 1, 2.5, QString::fromUtf8("Año\nÑandú  0\nLINE"), "Textos", 15, 1, 2);
        writeDxfCadPolylineEntityColored(s, QList<QPointF>{{0, 0}, {5, 0}, {5, 5}}, "Lotes", true, 1);
        writeDxfCadPolylineEntityColored(s, {vx(0, 0, 0.4), vx(5, 0), vx(5, 5, -0.2)}, "Lotes", false, 1);
        writeDxfHatchPolygonEntity(s, {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, "Rellenos", 8);
        writeDxfVertexCircleFill(s, 3, 3, 0.5, VertexCircleFill{true, QColor(255, 0, 0)}, "Rellenos", 1);
        writeDxfLineEntity(s, 0, 0, kNaN, 0, "Lotes", 1); // skipped
        const QByteArray bytes = d.finish();
        QCOMPARE(d.state().skippedNonFiniteEntities, 1);
        const DxfOutsideCheck check = checkDxfBytes(bytes, dir.path());
        QVERIFY2(check.ok, qPrintable(check.message));
        const QMap<QString, int> expected{{"LINE", 1}, {"CIRCLE", 1}, {"ARC", 1}, {"ELLIPSE", 1},
                                          {"SPLINE", 1}, {"POINT", 1}, {"TEXT", 1},
                                          {"LWPOLYLINE", 2}, {"HATCH", 2}};
        QCOMPARE(check.entityCounts, expected);
        QCOMPARE(check.ogrFeatureCount, 11);

        const QString path = dir.path() + QStringLiteral("/check.dxf");
        // The layer met as "Lotes" and "lotes" is one layer; the text arrives whole, on one line.
        QCOMPARE(ezdxfQuery(path, QStringLiteral("print(sorted({e.dxf.layer for e in msp}))")),
                 QStringLiteral("['Arcos', 'Curvas', 'Elipses', 'Lotes', 'Puntos', 'Rellenos', 'Textos']"));
        QCOMPARE(ezdxfQuery(path, QStringLiteral("from ezdxf.lldxf.encoding import decode_dxf_unicode\n"
                                                 "print(decode_dxf_unicode(msp.query('TEXT')[0].dxf.text))")),
                 QString::fromUtf8("Año Ñandú  0 LINE"));
        // the spline's stored control points and knots are the Bezier form
        QCOMPARE(ezdxfQuery(path, QStringLiteral("sp = msp.query('SPLINE')[0]\n"
                                                 "print([tuple(round(c, 9) for c in p) for p in sp.control_points], list(sp.knots))")),
                 QStringLiteral("[(0.0, 0.0, 0.0), (1.0, 0.0, 0.0), (5.0, -1.0, 0.0), (6.0, 0.0, 0.0), "
                                "(7.0, 1.0, 0.0), (6.0, 5.0, 0.0), (6.0, 6.0, 0.0)] "
                                "[0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 2.0, 2.0, 2.0, 2.0]"));
        // handles unique and below $HANDSEED: part of the text-form check above
    }

    // The text-form scan itself must catch what it is there for.
    void textScanCatchesFaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QByteArray("  0\r\nEOF\r\n");
        QTest::newRow("code not justified") << QByteArray("0\nEOF\n");
        QTest::newRow("nan") << QByteArray(" 10\nnan\n  0\nEOF\n");
        QTest::newRow("exponent") << QByteArray(" 40\n1e+20\n  0\nEOF\n");
        QTest::newRow("long value") << QByteArray("  1\n") + QByteArray(2050, 'x') + QByteArray("\n  0\nEOF\n");
        QTest::newRow("duplicate handle") << QByteArray("  9\n$HANDSEED\n  5\nFF\n  5\n1A\n  5\n1A\n  0\nEOF\n");
        QTest::newRow("handle above seed") << QByteArray("  9\n$HANDSEED\n  5\n10\n  5\n1A\n  0\nEOF\n");
    }
    void textScanCatchesFaults()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!dxfTextFormProblem(bytes).isEmpty());
    }

    void atomicSave()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/plano.dxf");
        QString error;
        QVERIFY(saveDxfFile(path, QByteArray("  0\nEOF\n"), &error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("  0\nEOF\n"));
        // a folder that is a file: the save fails with a message
        QFile blocker(dir.path() + QStringLiteral("/bloque"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!saveDxfFile(dir.path() + QStringLiteral("/bloque/x.dxf"), "x", &error));
        QVERIFY(error.contains(QLatin1StringView("DXF")));
    }
};

QTEST_GUILESS_MAIN(TestDxfEntityWriters)
#include "tst_dxfentitywriters.moc"
