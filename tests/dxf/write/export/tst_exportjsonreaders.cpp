#include "dxf/write/export/canvassharedvertexnumbering.h"
#include "dxf/write/export/exportjsonreaders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <limits>

using namespace Corva;

namespace {

QList<Vertex> ring(const QList<QPointF>& pts)
{
    QList<Vertex> out;
    for (const QPointF& p : pts) {
        Vertex v;
        v.pos = {p.x(), p.y(), 0};
        out.append(v);
    }
    return out;
}

QJsonArray parse(const char* json) { return QJsonDocument::fromJson(json).array(); }

} // namespace

class TestExportJsonReaders : public QObject
{
    Q_OBJECT

private slots:
    void vertices()
    {
        QList<QPointF> alt{{9, 9}};
        QVERIFY(parseVertices(QJsonValue(5), &alt).isEmpty());
        QVERIFY(alt.isEmpty());

        const QList<Vertex> odd = parseVertices(parse(R"([7, [1, 2, 3], {"pos": [4, 5], "bulge": 0.5, "id": "P3",
            "pos_pre_conversion": [1, 2]}, {"pos": [1, 1, 8], "id": 4, "pos_pre_conversion": [6, 7, 9]}])"));
        QCOMPARE(odd.size(), 4);
        QCOMPARE(odd[0].pos, (Vec3{0, 0, 0}));
        QCOMPARE(odd[1].pos, (Vec3{0, 0, 0}));
        QVERIFY(!odd[1].pos_pre_conversion);
        QCOMPARE(odd[2].pos, (Vec3{4, 5, 0}));
        QCOMPARE(odd[2].bulge, 0.5);
        QCOMPARE(odd[2].id, QStringLiteral("P3"));
        QCOMPARE(*odd[2].pos_pre_conversion, (Vec3{1, 2, 0}));
        QCOMPARE(odd[3].id, QString());
        QCOMPARE(*odd[3].pos_pre_conversion, (Vec3{6, 7, 9}));
        QVERIFY(odd[0].qa_vertex_id != odd[1].qa_vertex_id);

        parseVertices(parse(R"([{"pos_alt": [1, 2]}, {"pos_alt": ["1", "2"]}, {"pos_alt": [3, 4]}])"), &alt);
        QVERIFY(alt.isEmpty());
        parseVertices(parse(R"([{"pos_alt": [1, 2]}, {"pos_alt": [5, 6]}, {"pos_alt": [3, 4]}])"), &alt);
        QCOMPARE(alt, (QList<QPointF>{{1, 2}, {5, 6}, {3, 4}}));
    }

    void caseInsensitive()
    {
        QCOMPARE(valueCaseInsensitive({{"AREA", 5}}, "Area").toInt(), 5);
        QVERIFY(valueCaseInsensitive({{"Area", QJsonValue::Null}, {"area", 3}}, "Area").isNull());
        const QJsonValue none = valueCaseInsensitive({{"x", 1}}, "Area");
        QVERIFY(none.isNull() && !none.isUndefined());
    }

    // Report numbers keep every digit: six significant digits turned a lock time stamp into
    // 0-like garbage and areas into "1.23457e+06".
    void numbersKeepTheirDigits_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("tenth") << QJsonValue(0.1) << "0.1";
        QTest::newRow("12.5") << QJsonValue(12.5) << "12.5";
        QTest::newRow("100000") << QJsonValue(100000) << "100000";
        QTest::newRow("1234567") << QJsonValue(1234567) << "1234567";
        QTest::newRow("time stamp") << QJsonValue(1712345678901.0) << "1712345678901";
        QTest::newRow("area") << QJsonValue(1234567.891) << "1234567.891";
        QTest::newRow("false") << QJsonValue(false) << "false";
        QTest::newRow("array") << QJsonValue(QJsonArray{1}) << "fb";
        QTest::newRow("null") << QJsonValue() << "fb";
        QTest::newRow("string") << QJsonValue("x y") << "x y";
    }
    void numbersKeepTheirDigits()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QCOMPARE(jsonToString(value, QStringLiteral("fb")), text);
    }

    void fillAlpha_data()
    {
        QTest::addColumn<QJsonObject>("fill");
        QTest::addColumn<int>("alpha");
        QTest::newRow("alpha wins") << QJsonObject{{"a", 128}, {"alpha", 64}} << 64;
        QTest::newRow("letters keep") << QJsonObject{{"a", "abc"}} << 200;
        QTest::newRow("negative") << QJsonObject{{"a", -5}} << 0;
        QTest::newRow("254.5") << QJsonObject{{"a", 254.5}} << 255;
        QTest::newRow("2.5") << QJsonObject{{"a", 2.5}} << 3;
        QTest::newRow("-0.4") << QJsonObject{{"a", -0.4}} << 0;
        QTest::newRow("text number") << QJsonObject{{"alpha", " 17 "}} << 17;
    }
    void fillAlpha()
    {
        QFETCH(QJsonObject, fill);
        QFETCH(int, alpha);
        QCOMPARE(applySolidFillAlpha(QColor(1, 2, 3, 200), fill).alpha(), alpha);
        QVERIFY(!applySolidFillAlpha(QColor(), fill).isValid());
    }

    void interiorPoints()
    {
        QCOMPARE(safeInteriorPoint(ring({{0, 0}, {4, 0}, {4, 4}, {0, 4}})), QPointF(2, 2));
        const QList<QPointF> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
        QCOMPARE(safeInteriorPoint(ring(u)), QPointF(0.5, 2));
        QCOMPARE(safeInteriorPoint(ring({{0, 0}, {1, 0}, {3, 0}})), QPointF(4.0 / 3, 0));
        QCOMPARE(safeInteriorPoint(ring({{5, 5}, {5, 5}, {5, 5}})), QPointF(5, 5));
        // a UTM-sized lot
        const QPointF c = safeInteriorPoint(ring({{500000, 8600000}, {500020, 8600000}, {500020, 8600010}, {500000, 8600010}}));
        QCOMPARE(c, QPointF(500010, 8600005));
        QVERIFY(safeInteriorPoint({}) == QPointF());
    }

    void sharedVertexNumbering()
    {
        const QJsonObject options{{"canvas_shared_vertex_ids", parse(R"([
            [10, 10, 1], [10.000004, 10, 2], [20, 20, 0], [20, 20, -3], [20, 20, 2.5], [20, 20],
            [30, 30, 7], [0.000095, 0, 5]])")}};
        const CanvasSharedVertexNumbering n(options, 1e-5);
        QCOMPARE(n.entries().size(), 4);
        QCOMPARE(n.highestId(), 7);
        QCOMPARE(n.idFor({10, 10}), 2); // later entry of the same cell wins
        QCOMPARE(n.idFor({30.00001, 30}), 7); // exactly at the tolerance
        QCOMPARE(n.idFor({30.0000101, 30}), -1);
        QCOMPARE(n.idFor({0.000101, 0}), 5); // across a cell border
        QCOMPARE(n.idFor({20, 20}), -1);
        QCOMPARE(CanvasSharedVertexNumbering::key(0, -1), QStringLiteral("0:-1"));
        QCOMPARE(CanvasSharedVertexNumbering::key(-1, 0), QStringLiteral("-1:0"));
        const CanvasSharedVertexNumbering none(QJsonObject{}, 1e-5);
        QCOMPARE(none.idFor({1, 1}), -1);
        QCOMPARE(none.highestId(), 0);
    }

    // A cell number outside the 64-bit range was undefined behaviour: such entries and
    // queries are skipped.
    void hugeCoordinatesNeverOverflowTheGridKey()
    {
        const double inf = std::numeric_limits<double>::infinity();
        QJsonArray list{QJsonArray{1e300, 5, 3}, QJsonArray{-1e300, 5, 4}, QJsonArray{1e14, 1e14, 9}, QJsonArray{1e15, 1e15, 8},
                        QJsonArray{500000.5, 8600000.25, 6}};
        const CanvasSharedVertexNumbering n({{"canvas_shared_vertex_ids", list}}, 1e-5);
        QCOMPARE(n.entries().size(), 2);
        QCOMPARE(n.idFor({1e300, 5}), -1);
        QCOMPARE(n.idFor({inf, 5}), -1);
        QCOMPARE(n.idFor({std::nan(""), 5}), -1);
        QCOMPARE(n.idFor({1e14, 1e14}), 9);
        QCOMPARE(n.idFor({500000.5, 8600000.25}), 6);
    }
};

QTEST_GUILESS_MAIN(TestExportJsonReaders)
#include "tst_exportjsonreaders.moc"
