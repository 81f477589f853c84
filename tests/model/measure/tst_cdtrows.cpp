#include "model/measure/cdtfittextheight.h"
#include "model/measure/cdtrows.h"

#include <QtTest>

#include <cmath>

using namespace Corva;

Q_DECLARE_METATYPE(Corva::CdtDatumMode)

namespace {

QList<Vertex> ring(int n)
{
    QList<Vertex> out;
    for (int i = 0; i < n; ++i) {
        Vertex v;
        v.id = QStringLiteral("P%1").arg(i + 1);
        v.pos = Vec3{300000.0 + 10.0 * std::cos(i), 8600000.0 + 10.0 * std::sin(i), 0.0};
        out.append(v);
    }
    return out;
}

QList<Lot::CDTRow> rowsFor(const QList<Vertex>& vertices)
{
    QList<Lot::CDTRow> rows;
    for (const Vertex& v : vertices) {
        Lot::CDTRow r;
        r.vertex = v.id;
        r.side = v.id + QStringLiteral(" - x");
        r.east = QString::number(v.pos.x, 'f', 3);
        r.north = QString::number(v.pos.y, 'f', 3);
        r.distance = QStringLiteral("12.34");
        r.angle = QStringLiteral("90°0'0\"");
        rows.append(r);
    }
    return rows;
}

DatumDelta delta(double de, double dn)
{
    DatumDelta d;
    d.available = true;
    d.delta_e = de;
    d.delta_n = dn;
    d.source = DatumDeltaSource::Helmert;
    return d;
}

} // namespace

class TestCdtRows : public QObject
{
    Q_OBJECT

private slots:
    void alternativeColumns_data();
    void alternativeColumns();
    void refusals_data();
    void refusals();
    void fromPoints();
    void rowValues();
    void fitTextHeight();
    void fitTextHeightUnchanged_data();
    void fitTextHeightUnchanged();
};

void TestCdtRows::alternativeColumns_data()
{
    QTest::addColumn<CdtDatumMode>("mode");
    QTest::newRow("alternativo") << CdtDatumMode::Alternativo;
    QTest::newRow("ambos") << CdtDatumMode::Ambos;
}

void TestCdtRows::alternativeColumns()
{
    QFETCH(CdtDatumMode, mode);
    QList<Vertex> vertices = ring(3);
    vertices[0].pos = Vec3{300000.0, 8600000.0, 0.0};
    QList<Lot::CDTRow> rows = rowsFor(vertices);
    const QString mainEast = rows[0].east;
    QCOMPARE(fillCdtAlternativeColumns(rows, vertices, delta(221.1565, -367.5645), mode, 3), mode);
    QCOMPARE(rows[0].altEast, QStringLiteral("300221.156"));
    QCOMPARE(rows[0].altNorth, QStringLiteral("8599632.436"));
    if (mode == CdtDatumMode::Alternativo) {
        QCOMPARE(rows[0].east, rows[0].altEast);
        QCOMPARE(rows[0].north, rows[0].altNorth);
    } else {
        QCOMPARE(rows[0].east, mainEast);
    }
}

void TestCdtRows::refusals_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("vertexCount");
    QTest::addColumn<CdtDatumMode>("mode");
    QTest::addColumn<bool>("available");
    QTest::addColumn<double>("de");
    QTest::addColumn<bool>("nanVertex");
    QTest::newRow("ten-rows-nine-vertices")
        << 10 << 9 << CdtDatumMode::Ambos << true << 1.0 << false;
    QTest::newRow("principal") << 4 << 4 << CdtDatumMode::Principal << true << 1.0 << false;
    QTest::newRow("no-delta") << 4 << 4 << CdtDatumMode::Ambos << false << 1.0 << false;
    QTest::newRow("nan-delta") << 4 << 4 << CdtDatumMode::Ambos << true << qQNaN() << false;
    QTest::newRow("no-rows") << 0 << 0 << CdtDatumMode::Ambos << true << 1.0 << false;
    QTest::newRow("nan-vertex") << 4 << 4 << CdtDatumMode::Alternativo << true << 1.0 << true;
}

void TestCdtRows::refusals()
{
    QFETCH(int, rowCount);
    QFETCH(int, vertexCount);
    QFETCH(CdtDatumMode, mode);
    QFETCH(bool, available);
    QFETCH(double, de);
    QFETCH(bool, nanVertex);
    QList<Vertex> vertices = ring(vertexCount);
    if (nanVertex)
        vertices[3].pos.y = qQNaN();
    QList<Lot::CDTRow> rows = rowsFor(ring(rowCount));
    const QList<Lot::CDTRow> before = rows;
    DatumDelta d = delta(de, 2.0);
    d.available = available;
    QCOMPARE(fillCdtAlternativeColumns(rows, vertices, d, mode, 3), CdtDatumMode::Principal);
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].east, before[i].east);
        QVERIFY(rows[i].altEast.isEmpty());
    }
}

void TestCdtRows::fromPoints()
{
    QList<Lot::CDTRow> rows = rowsFor(ring(2));
    QCOMPARE(fillCdtAlternativeColumnsFromPoints(rows, {QPointF(1.005, 2), QPointF(3, 4)},
                                                 CdtDatumMode::Ambos, -2),
             CdtDatumMode::Ambos);
    QCOMPARE(rows[0].altEast, QStringLiteral("1"));
    QCOMPARE(rows[1].altNorth, QStringLiteral("4"));
    QCOMPARE(fillCdtAlternativeColumnsFromPoints(rows, {QPointF(qInf(), 2), QPointF(3, 4)},
                                                 CdtDatumMode::Ambos, 2),
             CdtDatumMode::Principal);
    QCOMPARE(rows[0].altEast, QStringLiteral("1"));
}

void TestCdtRows::rowValues()
{
    Lot::CDTRow r;
    r.vertex = "P1";
    r.side = "P1 - P2";
    r.distance = "10.00";
    r.angle = "90°";
    r.bearing = "N 10° E";
    r.east = "E";
    r.north = "N";
    r.altEast = "AE";
    r.altNorth = "AN";
    QCOMPARE(cdtRowValues(r, false, false, CdtDatumMode::Principal),
             (QStringList{"P1", "P1 - P2", "10.00", "90°", "E", "N"}));
    QCOMPARE(cdtRowValues(r, true, true, CdtDatumMode::Ambos),
             (QStringList{"P1", "P1 - P2", "10.00", "90°", "N 10° E", "N", "E", "AN", "AE"}));
}

void TestCdtRows::fitTextHeight()
{
    const QList<Lot::CDTRow> rows = rowsFor(ring(4));
    const CdtColumnLayout l =
        buildCdtColumnLayout(false, false, CdtDatumMode::Ambos, "WGS 84", "PSAD 56");
    // A wide table leaves the requested height; narrowing it shrinks the text in proportion.
    const double wide = cdtColumnFitTextHeight(2.5, l, rows, false, false, CdtDatumMode::Ambos,
                                               2000.0, "DejaVu Sans");
    QCOMPARE(wide, 2.5);
    const double narrow = cdtColumnFitTextHeight(2.5, l, rows, false, false, CdtDatumMode::Ambos,
                                                 60.0, "DejaVu Sans");
    QVERIFY(narrow < 2.5);
    QVERIFY(narrow >= 0.01);
    const double narrower = cdtColumnFitTextHeight(2.5, l, rows, false, false, CdtDatumMode::Ambos,
                                                   30.0, "DejaVu Sans");
    QVERIFY(narrower < narrow);
    // Arial never goes below 0.6.
    QCOMPARE(cdtColumnFitTextHeight(2.5, l, rows, false, false, CdtDatumMode::Ambos, 3.0, "arial"),
             0.6);
}

void TestCdtRows::fitTextHeightUnchanged_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("width");
    QTest::newRow("table-2-wide") << 3.5 << 2.0;
    QTest::newRow("zero-height") << 0.0 << 60.0;
    QTest::newRow("nan-height") << qQNaN() << 60.0;
}

void TestCdtRows::fitTextHeightUnchanged()
{
    QFETCH(double, height);
    QFETCH(double, width);
    const CdtColumnLayout l =
        buildCdtColumnLayout(false, false, CdtDatumMode::Principal, "WGS 84", "");
    const double got = cdtColumnFitTextHeight(height, l, rowsFor(ring(3)), false, false,
                                              CdtDatumMode::Principal, width, "Arial");
    if (std::isnan(height))
        QVERIFY(std::isnan(got));
    else
        QCOMPARE(got, height);
}

QTEST_MAIN(TestCdtRows)
#include "tst_cdtrows.moc"
