#include "cad/kit/hatch/dxfhatchgeometry.h"
#include "cad/kit/hatch/dxfhatchpatterns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

bool near(double a, double b, double eps = 1e-9)
{
    return std::abs(a - b) <= eps;
}

QJsonObject paperRect()
{
    const QJsonObject poly{{"vertices", QJsonArray{QJsonArray{0, 0}, QJsonArray{30, 0},
                                                   QJsonArray{30, 20}, QJsonArray{0, 20}}}};
    return DxfHatch::fromPolyline(poly, QSizeF(30, 20));
}

QPointF firstBase(const QJsonObject& h)
{
    return DxfHatch::point(h.value("lines").toArray().first().toObject().value("base"));
}

} // namespace

class TstDxfHatchPatterns : public QObject
{
    Q_OBJECT

private slots:
    void table();
    void names_data();
    void names();
    void agreesWithEzdxfTable();
    void placeOnPaperPolyline();
    void reuseTurnsAndScales();
    void otherPatternRegenerates();
    void refusedRequests_data();
    void refusedRequests();
    void solidKeepsLines();
    void noLinesDefaults();
};

void TstDxfHatchPatterns::table()
{
    QCOMPARE(DxfHatchPatterns::names(),
             (QStringList{"SOLID", "ANSI31", "ANSI32", "ANSI33", "ANSI34", "ANSI35", "ANSI36",
                          "ANSI37", "ANSI38"}));
    const QJsonObject ansi31 = DxfHatchPatterns::lines("ANSI31").first().toObject();
    QCOMPARE(ansi31.value("angle").toDouble(), 45.0);
    QCOMPARE(ansi31.value("base").toArray(), (QJsonArray{0, 0}));
    const QPointF off = DxfHatch::point(ansi31.value("offset"));
    QVERIFY(near(off.x(), -2.2450640303, 1e-10));
    QVERIFY(near(off.y(), 2.2450640303, 1e-10));
    QVERIFY(ansi31.value("dashes").toArray().isEmpty());
    QCOMPARE(DxfHatchPatterns::lines("ANSI34").size(), 4);
}

void TstDxfHatchPatterns::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<int>("families");
    QTest::addColumn<double>("spacing");
    QTest::newRow("lowerSpaced") << " ansi31 " << true << 1 << 3.175;
    QTest::newRow("ansi34") << "ANSI34" << true << 4 << 19.05;
    QTest::newRow("ansi33") << "ANSI33" << true << 2 << 6.35;
    QTest::newRow("solid") << "SOLID" << true << 0 << 1.0;
    QTest::newRow("ansi39") << "ANSI39" << false << 0 << 1.0;
    QTest::newRow("empty") << "" << false << 0 << 1.0;
}

void TstDxfHatchPatterns::names()
{
    QFETCH(QString, name);
    QFETCH(bool, supported);
    QFETCH(int, families);
    QFETCH(double, spacing);
    QCOMPARE(DxfHatchPatterns::supported(name), supported);
    QCOMPARE(DxfHatchPatterns::lines(name).size(), families);
    QVERIFY(near(DxfHatchPatterns::repeatSpacing(name), spacing, 1e-9));
}

// The table agrees with the metric ANSI patterns of an independent DXF library.
void TstDxfHatchPatterns::agreesWithEzdxfTable()
{
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import json\nfrom ezdxf.tools import pattern\n"
                             "print(json.dumps({k: pattern.ISO_PATTERN[k] for k in "
                             "['ANSI31','ANSI32','ANSI33','ANSI34','ANSI35','ANSI36','ANSI37','ANSI38']}))")});
    if (!py.waitForFinished(30000) || py.exitStatus() != QProcess::NormalExit || py.exitCode() != 0)
        QSKIP("python3 with ezdxf is not available");
    const QJsonObject ref = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    QCOMPARE(ref.size(), 8);
    for (auto it = ref.begin(); it != ref.end(); ++it) {
        const QJsonArray mine = DxfHatchPatterns::lines(it.key());
        const QJsonArray theirs = it.value().toArray();
        QCOMPARE(mine.size(), theirs.size());
        for (qsizetype i = 0; i < mine.size(); ++i) {
            const QJsonObject m = mine.at(i).toObject();
            const QJsonArray t = theirs.at(i).toArray();
            const QString where = it.key() + QString::number(i);
            QVERIFY2(near(m.value("angle").toDouble(), t.at(0).toDouble(), 1e-4), qPrintable(where));
            const QPointF base = DxfHatch::point(m.value("base"));
            const QPointF tbase = DxfHatch::point(t.at(1));
            QVERIFY2(near(base.x(), tbase.x(), 1e-4) && near(base.y(), tbase.y(), 1e-4), qPrintable(where));
            const QPointF off = DxfHatch::point(m.value("offset"));
            const QPointF toff = DxfHatch::point(t.at(2));
            QVERIFY2(near(off.x(), toff.x(), 1e-4) && near(off.y(), toff.y(), 1e-4), qPrintable(where));
            const QJsonArray dashes = m.value("dashes").toArray();
            const QJsonArray tdashes = t.at(3).toArray();
            QCOMPARE(dashes.size(), tdashes.size());
            for (qsizetype d = 0; d < dashes.size(); ++d)
                QVERIFY2(near(dashes.at(d).toDouble(), tdashes.at(d).toDouble(), 1e-4), qPrintable(where));
        }
    }
}

void TstDxfHatchPatterns::placeOnPaperPolyline()
{
    const QJsonObject h = DxfHatch::paperPattern(paperRect(), "ANSI31", 45, 3.175);
    QCOMPARE(h.value("pattern").toString(), QStringLiteral("ANSI31"));
    QCOMPARE(h.value("solid").toBool(), false);
    QVERIFY(near(h.value("angle").toDouble(), 0));
    QVERIFY(near(h.value("scale").toDouble(), 1));
    const QJsonObject fam = h.value("lines").toArray().first().toObject();
    const QJsonObject table = DxfHatchPatterns::lines("ANSI31").first().toObject();
    QVERIFY(near(fam.value("angle").toDouble(), 45));
    QVERIFY(near(DxfHatch::point(fam.value("offset")).x(), DxfHatch::point(table.value("offset")).x()));
    QVERIFY(near(DxfHatch::point(fam.value("offset")).y(), DxfHatch::point(table.value("offset")).y()));
    QVERIFY(near(DxfHatch::paperAngle(h), 45));
    QVERIFY(near(DxfHatch::paperSpacing(h), 3.175));
}

void TstDxfHatchPatterns::reuseTurnsAndScales()
{
    QJsonObject h = DxfHatch::paperPattern(paperRect(), "ANSI31", 45, 3.175);
    // Move the anchor so that keeping it is observable.
    QJsonArray lines = h.value("lines").toArray();
    QJsonObject fam = lines.first().toObject();
    fam.insert("base", QJsonArray{1.5, -2.5});
    lines.replace(0, fam);
    h.insert("lines", lines);
    const QJsonObject again = DxfHatch::paperPattern(h, " ansi31", 0, 6.35);
    QVERIFY(near(again.value("scale").toDouble(), 2));
    QVERIFY(near(DxfHatch::paperAngle(again), 0, 1e-9) || near(DxfHatch::paperAngle(again), 360, 1e-9));
    QVERIFY(near(DxfHatch::paperSpacing(again), 6.35));
    QCOMPARE(firstBase(again), QPointF(1.5, -2.5));
    // Turning a y-down frame: visual 120 degrees counter-clockwise, 1.5 apart.
    const QJsonObject turned = DxfHatch::paperPattern(again, "ANSI31", 120, 1.5);
    QVERIFY(near(DxfHatch::paperAngle(turned), 120, 1e-9));
    QVERIFY(near(DxfHatch::paperSpacing(turned), 1.5, 1e-9));
}

void TstDxfHatchPatterns::otherPatternRegenerates()
{
    QJsonObject h = DxfHatch::paperPattern(paperRect(), "ANSI31", 45, 3.175);
    QJsonArray lines = h.value("lines").toArray();
    QJsonObject fam = lines.first().toObject();
    fam.insert("base", QJsonArray{4, 7});
    lines.replace(0, fam);
    h.insert("lines", lines);
    const QJsonObject h37 = DxfHatch::paperPattern(h, "ANSI37", 30, 2);
    QCOMPARE(h37.value("pattern").toString(), QStringLiteral("ANSI37"));
    QCOMPARE(h37.value("lines").toArray().size(), 2);
    QCOMPARE(firstBase(h37), QPointF(4, 7));
    QVERIFY(near(DxfHatch::paperAngle(h37), 30, 1e-9));
    QVERIFY(near(DxfHatch::paperSpacing(h37), 2, 1e-9));
    QCOMPARE(h37.value("pattern_type").toInt(), 1);
}

void TstDxfHatchPatterns::refusedRequests_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<bool>("singular");
    QTest::newRow("zeroSpacing") << "ANSI31" << 0.0 << 0.0 << false;
    QTest::newRow("negativeSpacing") << "ANSI31" << 0.0 << -1.0 << false;
    QTest::newRow("nanSpacing") << "ANSI31" << 0.0 << qQNaN() << false;
    QTest::newRow("infiniteAngle") << "ANSI31" << qInf() << 1.0 << false;
    QTest::newRow("singular") << "ANSI31" << 0.0 << 1.0 << true;
    QTest::newRow("unsupported") << "ANSI39" << 0.0 << 1.0 << false;
}

void TstDxfHatchPatterns::refusedRequests()
{
    QFETCH(QString, name);
    QFETCH(double, angle);
    QFETCH(double, spacing);
    QFETCH(bool, singular);
    QJsonObject h = paperRect();
    if (singular)
        h.insert("transform", QJsonArray{1, 0, 2, 0, 0, 0});
    QCOMPARE(DxfHatch::paperPattern(h, name, angle, spacing), h);
}

void TstDxfHatchPatterns::solidKeepsLines()
{
    const QJsonObject patterned = DxfHatch::paperPattern(paperRect(), "ANSI33", 45, 6.35);
    const QJsonObject solid = DxfHatch::paperPattern(patterned, "solid", 10, 5);
    QCOMPARE(solid.value("pattern").toString(), QStringLiteral("SOLID"));
    QVERIFY(solid.value("solid").toBool());
    QCOMPARE(solid.value("lines"), patterned.value("lines"));
    QCOMPARE(solid.value("scale"), patterned.value("scale"));
    // Asking for the old pattern again regenerates it (re-use needs "solid" false).
    const QJsonObject back = DxfHatch::paperPattern(solid, "ANSI33", 45, 6.35);
    QVERIFY(!back.value("solid").toBool());
    QVERIFY(near(DxfHatch::paperSpacing(back), 6.35));
}

void TstDxfHatchPatterns::noLinesDefaults()
{
    QCOMPARE(DxfHatch::paperAngle(paperRect()), 45.0);
    QCOMPARE(DxfHatch::paperSpacing(paperRect()), 1.0);
}

QTEST_GUILESS_MAIN(TstDxfHatchPatterns)
#include "tst_dxfhatchpatterns.moc"
