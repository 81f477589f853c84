#include "model/lot/lot.h"

#include <QtTest>

using Corva::Lot;
using Corva::Vec3;
using Corva::Vertex;

namespace {

Vertex vtx(double x, double y, const QString& id = {}, double bulge = 0.0)
{
    Vertex v;
    v.pos = {x, y, 0.0};
    v.id = id;
    v.bulge = bulge;
    return v;
}

QList<Vertex> square()
{
    return {vtx(0, 0, "P1"), vtx(10, 0, "P2"), vtx(10, 10, "P3"), vtx(0, 10, "P4")};
}

} // namespace

class TestLot : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void copiesKeepIdentityAndShareDocuments();
    void distinctLotsHaveDistinctUuids();
    void ringEditsMakeMetricsStale();
    void moveVertexClearsOnlyThatPreConversion();
    void insertVertexGivesNewIdentity();
    void badIndicesAreIgnored_data();
    void badIndicesAreIgnored();
    void gisAttributes_data();
    void gisAttributes();
    void colorOverride();
    void fillColor_data();
    void fillColor();
    void overrideAccessors();
    void copyAnnotationStyle();
    void vertexCircleFillJson();
};

void TestLot::defaults()
{
    const Lot lot;
    QVERIFY(lot.is_visible);
    QVERIFY(!lot.archived);
    QVERIFY(lot.vertices.isEmpty());
    QCOMPARE(lot.frente_hacia, QStringLiteral("Norte"));
    QCOMPARE(lot.source_type, QStringLiteral("dxf"));
    QCOMPARE(lot.fillColor(), QColor(200, 200, 200, 255));
    QVERIFY(!lot.solid_fill);
    QVERIFY(!lot.colorOverride().isValid());
    QCOMPARE(lot.linetype_override, -1);
    QCOMPARE(lot.report_data.estado_comercial, 0);
    QVERIFY(!lot.annotation_document);
    QVERIFY(!QUuid::fromString(lot.uuid).isNull());
    QVERIFY(!lot.uuid.contains(QLatin1Char('{')));
    QVERIFY(lot.metrics_dirty);
    const std::array<double, 4> expected{0.0, 0.0, 0.0, 0.0};
    QCOMPARE(lot.bbox(), expected);
    QVERIFY(!lot.metrics_dirty);
}

void TestLot::copiesKeepIdentityAndShareDocuments()
{
    Lot a;
    a.setVertices(square());
    a.annotation_document = std::make_shared<const Corva::LotAnnotationDocument>();
    a.recalcMetrics();
    const Lot b = a;
    QCOMPARE(b.uuid, a.uuid);
    QCOMPARE(b.vertices.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(b.vertices[i].qa_vertex_id, a.vertices[i].qa_vertex_id);
    QCOMPARE(b.annotation_document.get(), a.annotation_document.get());
    QVERIFY(!b.metrics_dirty);
    QCOMPARE(b.area, 100.0);
}

void TestLot::distinctLotsHaveDistinctUuids()
{
    const Lot a;
    const Lot b;
    QVERIFY(a.uuid != b.uuid);
}

void TestLot::ringEditsMakeMetricsStale()
{
    Lot lot;
    lot.setVertices(square());
    QVERIFY(lot.metrics_dirty);
    lot.recalcMetrics();
    QVERIFY(!lot.metrics_dirty);

    lot.moveVertex(2, Vec3{20, 10, 0});
    QVERIFY(lot.metrics_dirty);
    QCOMPARE(lot.bbox()[1], 20.0);
    QVERIFY(!lot.metrics_dirty);

    lot.insertVertex(4, vtx(-5, 5, "P5"));
    QVERIFY(lot.metrics_dirty);
    QCOMPARE(lot.bbox()[0], -5.0);
}

void TestLot::moveVertexClearsOnlyThatPreConversion()
{
    QList<Vertex> ring = square();
    for (Vertex& v : ring)
        v.pos_pre_conversion = Vec3{1, 2, 3};
    Lot lot;
    lot.setVertices(ring);
    const Lot before = lot; // shares the list: the move must detach it
    const QString id = lot.vertices[1].id;
    const QUuid qa = lot.vertices[1].qa_vertex_id;
    const double bulge = lot.vertices[1].bulge;
    lot.moveVertex(1, Vec3{11, 1, 0});
    QVERIFY(!lot.vertices[1].pos_pre_conversion.has_value());
    QVERIFY(lot.vertices[0].pos_pre_conversion.has_value());
    QVERIFY(lot.vertices[2].pos_pre_conversion.has_value());
    QCOMPARE(lot.vertices[1].id, id);
    QCOMPARE(lot.vertices[1].qa_vertex_id, qa);
    QCOMPARE(lot.vertices[1].bulge, bulge);
    QCOMPARE(before.vertices[1].pos.x, 10.0);
    QVERIFY(before.vertices[1].pos_pre_conversion.has_value());
}

void TestLot::insertVertexGivesNewIdentity()
{
    Lot lot;
    QList<Vertex> ring = square();
    ring[1].bulge = 0.25;
    ring[1].pos_pre_conversion = Vec3{5, 6, 0};
    lot.setVertices(ring);
    const Vertex src = lot.vertices[1];
    lot.insertVertex(2, src);
    QCOMPARE(lot.vertices.size(), 5);
    const Vertex& ins = lot.vertices[2];
    QCOMPARE(ins.id, src.id);
    QCOMPARE(ins.pos, src.pos);
    QCOMPARE(ins.bulge, 0.25);
    QVERIFY(ins.pos_pre_conversion.has_value());
    QVERIFY(ins.qa_vertex_id != src.qa_vertex_id);
    QVERIFY(!ins.qa_vertex_id.isNull());

    lot.insertVertex(lot.vertices.size(), vtx(1, 1, "PX"));
    QCOMPARE(lot.vertices.last().id, QStringLiteral("PX"));
}

void TestLot::badIndicesAreIgnored_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("index");
    QTest::newRow("moveNegative") << false << -1;
    QTest::newRow("movePastEnd") << false << 4;
    QTest::newRow("insertNegative") << true << -1;
    QTest::newRow("insertPastEnd") << true << 5;
}

void TestLot::badIndicesAreIgnored()
{
    QFETCH(bool, insert);
    QFETCH(int, index);
    Lot lot;
    lot.setVertices(square());
    lot.recalcMetrics();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("fuera de rango"));
    if (insert)
        lot.insertVertex(index, vtx(50, 50, "PX"));
    else
        lot.moveVertex(index, Vec3{50, 50, 0});
    QCOMPARE(lot.vertices.size(), 4);
    QVERIFY(!lot.metrics_dirty);
    QCOMPARE(lot.bbox()[1], 10.0);
}

void TestLot::gisAttributes_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("expectedNames");
    QTest::addColumn<QStringList>("expectedValues");
    QTest::newRow("equalLengths") << QStringList{"a", "b"} << QStringList{"1", "2"}
                                  << QStringList{"a", "b"} << QStringList{"1", "2"};
    QTest::newRow("moreNamesClearsBoth")
        << QStringList{"a", "b"} << QStringList{"1"} << QStringList{} << QStringList{};
    QTest::newRow("moreValuesClearsBoth")
        << QStringList{} << QStringList{"1"} << QStringList{} << QStringList{};
    QTest::newRow("bothEmpty") << QStringList{} << QStringList{} << QStringList{} << QStringList{};
}

void TestLot::gisAttributes()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QFETCH(QStringList, expectedNames);
    QFETCH(QStringList, expectedValues);
    Lot lot;
    lot.setGisAttributes({"old1", "old2"}, {"x", "y"});
    lot.setGisAttributes(names, values);
    QCOMPARE(lot.gis_attr_names, expectedNames);
    QCOMPARE(lot.gis_attr_values, expectedValues);
}

void TestLot::colorOverride()
{
    Lot lot;
    lot.setColorOverride(QColor(255, 0, 0, 128));
    QCOMPARE(lot.colorOverride(), QColor(255, 0, 0, 255));
    QCOMPARE(lot.colorOverride().alpha(), 255);
    lot.setColorOverride(QColor());
    QVERIFY(!lot.colorOverride().isValid());
    const std::array<int, 3> none{-1, -1, -1};
    QCOMPARE(lot.color_rgb, none);
    lot.color_rgb = {10, 300, 10};
    QVERIFY(!lot.colorOverride().isValid());
    lot.color_rgb = {10, -1, 10};
    QVERIFY(!lot.colorOverride().isValid());
}

void TestLot::fillColor_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("redAbove255") << 0 << 256 << false;
    QTest::newRow("greenNegative") << 1 << -1 << false;
    QTest::newRow("alphaAbove255") << 3 << 256 << false;
    QTest::newRow("blueZero") << 2 << 0 << true;
    QTest::newRow("alphaZero") << 3 << 0 << true;
}

void TestLot::fillColor()
{
    QFETCH(int, index);
    QFETCH(int, value);
    QFETCH(bool, valid);
    Lot lot;
    lot.fill_color[index] = value;
    QCOMPARE(lot.fillColor().isValid(), valid);
    if (valid) {
        const QColor c = lot.fillColor();
        const std::array<int, 4> got{c.red(), c.green(), c.blue(), c.alpha()};
        QCOMPARE(got, lot.fill_color);
    }
}

void TestLot::overrideAccessors()
{
    Lot lot;
    QVERIFY(!lot.hasAngleArcRadiusOverride());
    lot.clearAngleArcRadiusOverride();
    QVERIFY(!lot.angle_arc_radius.has_value());

    lot.angle_arc_radius = 2.5;
    lot.directrix_length = 1.0;
    lot.central_label_area_perimeter_text_height = 0.3;
    QVERIFY(lot.hasAngleArcRadiusOverride());
    QVERIFY(lot.hasDirectrixLengthOverride());
    QVERIFY(lot.hasCentralLabelAreaPerimeterTextHeightOverride());
    lot.clearAngleArcRadiusOverride();
    QVERIFY(!lot.hasAngleArcRadiusOverride());
    // Clearing one override leaves the others.
    QVERIFY(lot.hasDirectrixLengthOverride());
    lot.clearCentralLabelAreaPerimeterTextHeightOverride();
    QVERIFY(!lot.hasCentralLabelAreaPerimeterTextHeightOverride());
    QCOMPARE(*lot.directrix_length, 1.0);
}

void TestLot::copyAnnotationStyle()
{
    Lot src;
    src.labels_hidden = true;
    src.is_visible = false;
    src.color_rgb = {1, 2, 3};
    src.solid_fill = true;
    src.fill_color = {1, 2, 3, 4};
    src.annotation_document = std::make_shared<const Corva::LotAnnotationDocument>();
    src.central_label_offset = QPointF(3, 4);
    src.vertex_circle_fill = Corva::VertexCircleFill{true, QColor(Qt::blue)};
    src.directrix_length = 7.0;
    src.central_label_outside = true;
    src.show_angles = false;
    Corva::DirectrixOverride o;
    o.anchor_vertex_id = "P2";
    o.elbow = QPointF(1, 1);
    src.directrix_overrides.insert(o.anchor_vertex_id, o);
    src.nombre_capa = "LOTES";

    Lot dst;
    dst.angle_text_height = 9.0; // empty in the source: must be emptied
    const Lot pristine = dst;
    dst.copyAnnotationStyleFrom(src);

    QVERIFY(dst.labels_hidden);
    QCOMPARE(dst.central_label_offset, QPointF(3, 4));
    QVERIFY(dst.vertex_circle_fill.has_value());
    QCOMPARE(*dst.vertex_circle_fill, *src.vertex_circle_fill);
    QCOMPARE(dst.directrix_length, std::optional<double>(7.0));
    QCOMPARE(dst.central_label_outside, std::optional<bool>(true));
    QCOMPARE(dst.show_angles, std::optional<bool>(false));
    QVERIFY(!dst.angle_text_height.has_value());
    QCOMPARE(dst.directrix_overrides.size(), 1);
    QCOMPARE(dst.directrix_overrides.value("P2"), o);

    QCOMPARE(dst.is_visible, pristine.is_visible);
    QCOMPARE(dst.color_rgb, pristine.color_rgb);
    QCOMPARE(dst.solid_fill, pristine.solid_fill);
    QCOMPARE(dst.fill_color, pristine.fill_color);
    QVERIFY(!dst.annotation_document);
    QCOMPARE(dst.uuid, pristine.uuid);
    QCOMPARE(dst.nombre_capa, pristine.nombre_capa);
}

void TestLot::vertexCircleFillJson()
{
    const Corva::VertexCircleFill fill{true, QColor(10, 20, 30)};
    const QJsonObject json = fill.toJson();
    QCOMPARE(json.value("solid").toBool(), true);
    QCOMPARE(json.value("color").toString(), QStringLiteral("#0a141e"));
    QCOMPARE(Corva::VertexCircleFill::fromJson(json), fill);

    const Corva::VertexCircleFill noColour{false, QColor()};
    QVERIFY(!noColour.toJson().contains("color"));
    QVERIFY(!Corva::VertexCircleFill::fromJson(QJsonObject{{"color", "no-such-colour"}})
                 .color.isValid());
}

QTEST_GUILESS_MAIN(TestLot)
#include "tst_lot.moc"
