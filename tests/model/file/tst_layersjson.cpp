#include "model/file/layersjson.h"
#include "model/layers/layername.h"
#include "model/project/project.h"
#include "model/layers/semanticlayercatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Corva;

namespace {

Project load(const QByteArray& json, bool rebuild = false)
{
    Project p;
    p.capas.clear();
    p.capas_semanticas.clear();
    readLayerSections(QJsonDocument::fromJson(json).object(), p);
    if (rebuild) {
        p.rebuildLayerRegistry();
        p.rebuildSemanticLayerRegistry();
    }
    return p;
}

const LayerDef* findLayer(const Project& p, const QString& name)
{
    for (const LayerDef& l : p.capas) {
        if (l.name == name)
            return &l;
    }
    return nullptr;
}

Lot lotOnLayer(const QString& layer)
{
    Lot lot;
    lot.nombre_capa = layer;
    return lot;
}

} // namespace

class TestLayersJson : public QObject
{
    Q_OBJECT

private slots:
    void unparsedColour_data();
    void unparsedColour();
    void duplicateNamesMerge();
    void linetypeScaleBounds_data();
    void linetypeScaleBounds();
    void contourLayerSetsContourStyle();
    void blankNameIsDefaultLayer();
    void writtenForm();
    void roundTrip();
    void semanticKeys();
    void semanticRebuildFromLots();
    void contourLayersCreatedFromStyle();
};

void TestLayersJson::unparsedColour_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("colour");
    QTest::newRow("indexContourLowerCase") << "curvas_indice"
                                           << "#ffeb3b";
    QTest::newRow("normalContour") << "CURVAS_NORMALES"
                                   << "#4caf50";
    QTest::newRow("otherLayer") << "Vias"
                                << "#000000";
}

void TestLayersJson::unparsedColour()
{
    QFETCH(QString, name);
    QFETCH(QString, colour);
    const QByteArray json =
        "{\"capas\":[{\"name\":\"" + name.toUtf8() + "\",\"color\":\"nocolour\"}]}";
    const Project p = load(json);
    QCOMPARE(p.capas.size(), 1);
    QCOMPARE(p.capas[0].color.name(), colour);
}

void TestLayersJson::duplicateNamesMerge()
{
    const Project p = load(R"({"capas":[
        {"name":"Vias","color":"#010203","visible":true,"locked":false,"linetype":"DASHED",
         "linetype_scale":2,"stroke_width":0.5,"draw_order":4,"subtipo":"a","cad_frozen":true,
         "viewport_always_visible":true},
        {"name":"VIAS","color":"#0a0b0c","visible":false,"locked":true,"linetype":"HIDDEN",
         "linetype_scale":3,"stroke_width":0.7,"draw_order":9,"subtipo":" b "}]})");
    QCOMPARE(p.capas.size(), 1);
    const LayerDef& l = p.capas[0];
    QCOMPARE(l.name, QStringLiteral("Vias"));
    QCOMPARE(l.color, QColor(10, 11, 12));
    QCOMPARE(l.visible, false);
    QCOMPARE(l.locked, true);
    QCOMPARE(l.linetype, CadLinetype(4));
    QCOMPARE(l.linetype_scale, 3.0);
    QCOMPARE(l.stroke_width, 0.7);
    QCOMPARE(l.draw_order, 9);
    QCOMPARE(l.subtipo, QStringLiteral("b"));
    QVERIFY(l.cad_frozen);
    QVERIFY(l.viewport_always_visible);
}

void TestLayersJson::linetypeScaleBounds_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("expected");
    QTest::newRow("zero") << 0.0 << 0.05;
    QTest::newRow("huge") << 250.0 << 100.0;
    QTest::newRow("inside") << 2.5 << 2.5;
}

void TestLayersJson::linetypeScaleBounds()
{
    QFETCH(double, stored);
    QFETCH(double, expected);
    const QJsonObject root{
        {"capas", QJsonArray{QJsonObject{{"name", "L"}, {"linetype_scale", stored}}}}};
    Project p;
    p.capas.clear();
    readLayerSections(root, p);
    QCOMPARE(p.capas[0].linetype_scale, expected);
    // The writer bounds a value set in memory the same way.
    p.capas[0].linetype_scale = stored;
    QJsonObject out;
    writeLayerSections(p, out);
    QCOMPARE(out["capas"][0]["linetype_scale"].toDouble(), expected);
}

void TestLayersJson::contourLayerSetsContourStyle()
{
    const Project p = load(R"({"capas":[{"name":"CURVAS_NORMALES","stroke_width":0,"visible":false,
                            "color":"#102030"}]})");
    QCOMPARE(p.capas[0].stroke_width, 0.15);
    QCOMPARE(p.terrain_contour_style.minor_width, 0.15);
    QCOMPARE(p.terrain_contour_style.minor_color, QColor(0x10, 0x20, 0x30));
    QVERIFY(!p.terrain_contours.minor_visible);
    QVERIFY(p.terrain_contours.major_visible);
}

void TestLayersJson::blankNameIsDefaultLayer()
{
    const Project p = load(R"({"capas":[{"name":"   "}, 7]})");
    QCOMPARE(p.capas.size(), 1);
    QCOMPARE(p.capas[0].name, QStringLiteral("0"));
}

void TestLayersJson::writtenForm()
{
    Project p;
    p.capas.clear();
    p.capas_semanticas.clear();
    QJsonObject none;
    writeLayerSections(p, none);
    QVERIFY(none.isEmpty());
    LayerDef l;
    l.name = "Vias";
    l.color = QColor(0xAA, 0xBB, 0xCC, 0x80);
    l.stroke_width = 0.01;
    l.subtipo = "  ";
    p.capas = {l};
    SemanticLayerState s;
    s.host_layer = "Vias";
    s.key = "area_labels";
    p.capas_semanticas = {s};
    QJsonObject root;
    writeLayerSections(p, root);
    const QJsonObject lo = root["capas"][0].toObject();
    QCOMPARE(lo.value("color").toString(), QStringLiteral("#aabbcc"));
    QVERIFY(!lo.contains("stroke_width"));
    QVERIFY(!lo.contains("subtipo"));
    QVERIFY(!lo.contains("cad_frozen"));
    QCOMPARE(lo.value("linetype").toString(), QStringLiteral("Continuous"));
    QVERIFY(!root["capas_semanticas"][0].toObject().contains("color"));
    p.capas_semanticas[0].color = QColor(1, 2, 3, 4);
    writeLayerSections(p, root);
    QCOMPARE(root["capas_semanticas"][0]["color"].toString(), QStringLiteral("#04010203"));
}

void TestLayersJson::roundTrip()
{
    Project p;
    p.capas.clear();
    LayerDef a;
    a.name = "Manzanas";
    a.color = QColor(10, 20, 30);
    a.visible = false;
    a.locked = true;
    a.cad_frozen = true;
    a.linetype = CadLinetype(4);
    a.linetype_scale = 0.5;
    a.stroke_width = 0.35;
    a.draw_order = 3;
    a.subtipo = "mz";
    a.viewport_always_visible = true;
    p.capas = {a};
    QJsonObject root;
    writeLayerSections(p, root);
    QCOMPARE(root["capas"][0]["linetype"].toString(), QStringLiteral("HIDDEN"));
    const Project b = load(QJsonDocument(root).toJson());
    QCOMPARE(b.capas.size(), 1);
    const LayerDef& l = b.capas[0];
    QCOMPARE(l.name, a.name);
    QCOMPARE(l.color, a.color);
    QCOMPARE(l.visible, a.visible);
    QCOMPARE(l.locked, a.locked);
    QCOMPARE(l.cad_frozen, a.cad_frozen);
    QCOMPARE(l.linetype, a.linetype);
    QCOMPARE(l.linetype_scale, a.linetype_scale);
    QCOMPARE(l.stroke_width, a.stroke_width);
    QCOMPARE(l.draw_order, a.draw_order);
    QCOMPARE(l.subtipo, a.subtipo);
    QCOMPARE(l.viewport_always_visible, a.viewport_always_visible);
}

void TestLayersJson::semanticKeys()
{
    const Project p = load(R"({"capas_semanticas":[
        {"host_layer":"Mz","key":"AREA_LABELS ","color":"#ff0000","visible":false},
        {"host_layer":"Mz","key":"not_a_key"}, 5,
        {"key":"vertex_markers","draw_order":7}]})");
    QCOMPARE(p.capas_semanticas.size(), 2);
    QCOMPARE(p.capas_semanticas[0].key, QStringLiteral("area_labels"));
    QCOMPARE(p.capas_semanticas[0].color, QColor(255, 0, 0));
    QCOMPARE(p.capas_semanticas[1].host_layer, normalizedSemanticHostLayerName(""));
    QCOMPARE(p.capas_semanticas[1].draw_order, 7);
}

void TestLayersJson::semanticRebuildFromLots()
{
    Project p;
    p.capas.clear();
    p.capas_semanticas.clear();
    p.poligonos_data = {lotOnLayer("Mz"), lotOnLayer("MZ")};
    readLayerSections(QJsonDocument::fromJson(R"({"capas_semanticas":[
        {"host_layer":"mz","key":"vertex_markers","draw_order":7,"locked":true},
        {"host_layer":"Otra","key":"area_labels"}]})")
                          .object(),
                      p);
    p.rebuildLayerRegistry();
    p.rebuildSemanticLayerRegistry();
    QCOMPARE(p.capas_semanticas.size(), 11);
    const QStringList keys = semanticLayerKeys();
    for (int i = 0; i < 11; ++i) {
        QCOMPARE(p.capas_semanticas[i].key, keys[i]);
        QCOMPARE(p.capas_semanticas[i].draw_order, i);
        QVERIFY(p.capas_semanticas[i].visible);
    }
    QVERIFY(p.capas_semanticas[0].locked);
    QVERIFY(findLayer(p, "Mz"));
}

void TestLayersJson::contourLayersCreatedFromStyle()
{
    Project p;
    p.capas.clear();
    TerrainContourLine major;
    major.major = true;
    major.points = {QPointF(0, 0), QPointF(1, 1)};
    TerrainContourLine minor = major;
    minor.major = false;
    p.terrain_contours.lines = {major, minor};
    p.terrain_contour_style.major_color = QColor(1, 2, 3);
    p.terrain_contour_style.major_width = 0.005;
    readLayerSections(QJsonObject{}, p);
    p.rebuildLayerRegistry();
    const LayerDef* index = findLayer(p, "CURVAS_INDICE");
    const LayerDef* normal = findLayer(p, "CURVAS_NORMALES");
    QVERIFY(index && normal);
    QCOMPARE(index->color, QColor(1, 2, 3));
    QCOMPARE(index->stroke_width, 0.4);
    QCOMPARE(normal->color, QColor(0x4C, 0xAF, 0x50));
    QCOMPARE(normal->stroke_width, 0.15);
}

QTEST_GUILESS_MAIN(TestLayersJson)
#include "tst_layersjson.moc"
