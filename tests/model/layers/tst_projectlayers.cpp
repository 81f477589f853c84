#include "model/layers/layerregistrydefaults.h"
#include "model/project/project.h"

#include <QtTest>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

using namespace Corva;

namespace {

Lot lotOn(const QString& layer)
{
    Lot lot;
    lot.nombre_capa = layer;
    return lot;
}

LineData lineOn(const QString& layer, int vertices, double width,
                const QString& geometryType = QString())
{
    LineData line;
    line.layer = layer;
    line.stroke_width = width;
    line.geometry_type = geometryType;
    for (int i = 0; i < vertices; ++i) {
        Vertex v;
        v.pos = Vec3{double(i), 0.0, 0.0};
        line.vertices.append(v);
    }
    return line;
}

// Each operation applied to a project holding layer "L" (visible, unlocked, continuous,
// scale 1, draw order 0, width 0, colour (1, 2, 3)), hidden layer "H", one visible line on
// "L" and one hidden line on "H".
enum class LayerEdit {
    Lock,
    Colour,
    Linetype,
    LinetypeScale,
    DrawOrder,
    Visible,
    HideMany,
    StrokeWidth,
    Rename,
    Remove,
};

} // namespace

class TestProjectLayers : public QObject
{
    Q_OBJECT

private slots:
    void defaultLayerSpellings()
    {
        Project p;
        LayerDef* a = p.addLayer(QStringLiteral("   "));
        QVERIFY(a);
        QCOMPARE(a->name, QStringLiteral("0"));
        QCOMPARE(p.capas.size(), 1);
        const auto revision = p.runtime_state.revision;
        QCOMPARE(p.addLayer(QStringLiteral("sin capa")), &p.capas[0]);
        QCOMPARE(p.addLayer(QStringLiteral("0")), &p.capas[0]);
        QCOMPARE(p.capas.size(), 1);
        QCOMPARE(p.runtime_state.revision, revision);
    }

    void addLayerColourChoice_data()
    {
        QTest::addColumn<QColor>("given");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("valid") << QColor(10, 20, 30) << QColor(10, 20, 30);
        QTest::newRow("invalidFallsBackToBlack") << QColor() << QColor(0, 0, 0);
        QTest::newRow("opaqueWhiteRefused") << QColor(255, 255, 255) << QColor(0, 0, 0);
        QTest::newRow("translucentWhiteKept")
            << QColor(255, 255, 255, 100) << QColor(255, 255, 255, 100);
    }
    void addLayerColourChoice()
    {
        QFETCH(QColor, given);
        QFETCH(QColor, expected);
        Project p;
        LayerDef* layer = p.addLayer(QStringLiteral("Lotes"), given);
        QCOMPARE(layer->color, expected);
        QCOMPARE(layer->draw_order, 0);
        QVERIFY(p.modified);
    }

    void lookupIgnoresCase()
    {
        Project p;
        p.addLayer(QStringLiteral("CURVAS_INDICE"));
        const Project& cp = p;
        QVERIFY(cp.layerByName(QStringLiteral("curvas_indice")));
        QCOMPARE(cp.layerByName(QStringLiteral("curvas_indice"))->name,
                 QStringLiteral("CURVAS_INDICE"));
        QVERIFY(!cp.layerByName(QStringLiteral("otra")));
    }

    void contourIndexLayerMirrorsStyle()
    {
        Project p;
        p.terrain_contours.major_visible = false;
        LayerDef* layer = p.addLayer(QStringLiteral("CURVAS_INDICE"), QColor(Qt::white));
        QCOMPARE(layer->color, QColor(0xFF, 0xEB, 0x3B));
        QCOMPARE(layer->stroke_width, 0.4);
        QVERIFY(!layer->visible);
        QCOMPARE(p.terrain_contour_style.major_color, layer->color);
        QCOMPARE(p.terrain_contour_style.major_width, layer->stroke_width);

        p.setLayerColor(QStringLiteral("curvas_indice"), QColor(1, 2, 3));
        QCOMPARE(p.terrain_contour_style.major_color, QColor(1, 2, 3));
        p.setLayerStrokeWidth(QStringLiteral("CURVAS_INDICE"), 0.8);
        QCOMPARE(p.terrain_contour_style.major_width, 0.8);
    }

    void contourNormalLayerFollowsCustomStyle()
    {
        Project p;
        p.terrain_contour_style.minor_color = QColor(9, 9, 9);
        p.terrain_contour_style.minor_width = 0.3;
        LayerDef* layer = p.addLayer(QStringLiteral("curvas_normales"));
        QCOMPARE(layer->color, QColor(9, 9, 9));
        QCOMPARE(layer->stroke_width, 0.3);
    }

    void duplicateCaseFirstWins()
    {
        Project p;
        LayerDef a;
        a.name = QStringLiteral("Vias");
        a.draw_order = 1;
        LayerDef b;
        b.name = QStringLiteral("VIAS");
        b.draw_order = 2;
        p.capas = {a, b};
        QCOMPARE(p.layerByName(QStringLiteral("vias"))->draw_order, 1);
        QCOMPARE(p.layerByName(QStringLiteral("VIAS"))->draw_order, 1);
        QCOMPARE(p.layerPositionByCanonicalName(QStringLiteral("Vias")), qsizetype(0));
    }

    void renamedInPlaceIsFoundByNewName()
    {
        Project p;
        p.addLayer(QStringLiteral("Viejo"));
        p.addLayer(QStringLiteral("Otro"));
        QVERIFY(p.layerByName(QStringLiteral("viejo")));
        p.capas[0].name = QStringLiteral("Nuevo");
        QVERIFY(p.layerByName(QStringLiteral("nuevo")));
        QVERIFY(!p.layerByName(QStringLiteral("viejo")));
        QCOMPARE(p.layerByName(QStringLiteral("otro")), &p.capas[1]);
    }

    void indexSurvivesListChanges()
    {
        Project p;
        for (int i = 0; i < 50; ++i)
            p.addLayer(QStringLiteral("L%1").arg(i));
        QCOMPARE(p.layerPositionByCanonicalName(QStringLiteral("l49")), qsizetype(49));
        p.capas.removeAt(0);
        QCOMPARE(p.layerPositionByCanonicalName(QStringLiteral("l49")), qsizetype(48));
        QCOMPARE(p.layerPositionByCanonicalName(QStringLiteral("L0")), qsizetype(-1));
        Project copy(p);
        QCOMPARE(copy.layerPositionByCanonicalName(QStringLiteral("L10")), qsizetype(9));
    }

    void concurrentConstLookups()
    {
        Project source;
        for (int i = 0; i < 300; ++i)
            source.addLayer(QStringLiteral("Capa %1").arg(i));
        // A fresh copy has an empty index: the first lookups of every thread race to build it.
        const Project copy(source);
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&copy, &wrong, t] {
                for (int round = 0; round < 20; ++round) {
                    for (int i = 0; i < 300; ++i) {
                        const int k = (i * 7 + t * 13 + round) % 300;
                        const LayerDef* layer =
                            copy.layerByName(QStringLiteral(" capa %1 ").arg(k).toUpper());
                        if (!layer || layer->name != QStringLiteral("Capa %1").arg(k))
                            ++wrong;
                    }
                    if (copy.layerByName(QStringLiteral("no existe")))
                        ++wrong;
                }
            });
        }
        for (std::thread& th : threads)
            th.join();
        QCOMPARE(wrong.load(), 0);
        QCOMPARE(copy.layer_name_index.indexedCount, qint64(300));
    }

    void removeLayerMovesEverything()
    {
        Project p;
        p.addLayer(QStringLiteral("Calles"));
        p.addLayer(QStringLiteral("Otra"));
        Lot lot = lotOn(QStringLiteral("Calles"));
        lot.matrix_original_layer = QStringLiteral("calles");
        lot.matrix_managed_layer = QStringLiteral("Otra");
        p.poligonos_data.append(lot);
        Lot other = lotOn(QStringLiteral("Otra"));
        other.matrix_managed_layer = QStringLiteral("CALLES");
        p.poligonos_data.append(other);
        // Spellings that differ only by blanks must follow too: no entity may stay behind on a
        // layer that no longer exists.
        p.lineas_data.append(lineOn(QStringLiteral(" Calles "), 2, 0.15));
        PolylineData pl;
        pl.layer = QStringLiteral("Calles");
        p.polylines_data.append(pl);
        TextData t;
        t.layer = QStringLiteral("calles");
        p.textos_cad_data.append(t);
        DimensionData d;
        d.layer = QStringLiteral("Calles");
        p.cotas_data.append(d);
        SupportPointCallout c;
        c.layer = QStringLiteral("Calles");
        p.support_point_callouts_data.append(c);
        SurveyPoint sp;
        sp.layer = QStringLiteral("Calles");
        p.puntos_topograficos.append(sp);
        p.setSemanticLayerVisible(QStringLiteral("Calles"), QStringLiteral("area_labels"), false);
        p.setSemanticLayerVisible(QStringLiteral("Otra"), QStringLiteral("area_labels"), false);

        p.removeLayer(QStringLiteral("Calles"), QString());

        QVERIFY(!p.layerByName(QStringLiteral("Calles")));
        QVERIFY(p.layerByName(QStringLiteral("0")));
        QVERIFY(p.layerByName(QStringLiteral("Otra")));
        QCOMPARE(p.poligonos_data[0].nombre_capa, QStringLiteral("0"));
        QCOMPARE(p.poligonos_data[0].matrix_original_layer, QStringLiteral("0"));
        QCOMPARE(p.poligonos_data[0].matrix_managed_layer, QStringLiteral("Otra"));
        QCOMPARE(p.poligonos_data[1].matrix_managed_layer, QStringLiteral("0"));
        QCOMPARE(p.lineas_data[0].layer, QStringLiteral("0"));
        QCOMPARE(p.polylines_data[0].layer, QStringLiteral("0"));
        QCOMPARE(p.textos_cad_data[0].layer, QStringLiteral("0"));
        QCOMPARE(p.cotas_data[0].layer, QStringLiteral("0"));
        QCOMPARE(p.support_point_callouts_data[0].layer, QStringLiteral("0"));
        QCOMPARE(p.puntos_topograficos[0].layer, QStringLiteral("0"));
        QVERIFY(!p.semanticLayer(QStringLiteral("Calles"), QStringLiteral("area_labels")));
        QVERIFY(p.semanticLayer(QStringLiteral("Otra"), QStringLiteral("area_labels")));
        QVERIFY(p.modified);
    }

    void removeLayerToTargetStoresCanonicalTarget()
    {
        Project p;
        p.addLayer(QStringLiteral("A"));
        p.lineas_data.append(lineOn(QStringLiteral("A"), 2, 0.15));
        p.removeLayer(QStringLiteral("a"), QStringLiteral("  Destino "));
        QCOMPARE(p.lineas_data[0].layer, QStringLiteral("Destino"));
        QVERIFY(p.layerByName(QStringLiteral("destino")));
    }

    void renameLayer()
    {
        Project p;
        p.addLayer(QStringLiteral("Lotes"));
        p.poligonos_data.append(lotOn(QStringLiteral("lotes ")));
        p.lineas_data.append(lineOn(QStringLiteral("Lotes"), 2, 0.15));
        p.setSemanticLayerLocked(QStringLiteral("Lotes"), QStringLiteral("vertex_labels"), true);
        p.renameLayer(QStringLiteral("Lotes"), QStringLiteral(" Parcelas "));
        QVERIFY(p.layerByName(QStringLiteral("parcelas")));
        QCOMPARE(p.capas[0].name, QStringLiteral("Parcelas"));
        QVERIFY(!p.layerByName(QStringLiteral("Lotes")));
        QCOMPARE(p.poligonos_data[0].nombre_capa, QStringLiteral("Parcelas"));
        QCOMPARE(p.lineas_data[0].layer, QStringLiteral("Parcelas"));
        QVERIFY(p.semanticLayer(QStringLiteral("Parcelas"), QStringLiteral("vertex_labels")));
    }

    void renameNoOps_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("newName");
        QTest::newRow("identical") << "Lotes"
                                   << "Lotes";
        QTest::newRow("blankNew") << "Lotes"
                                  << "   ";
    }
    void renameNoOps()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, newName);
        Project p;
        p.addLayer(QStringLiteral("Lotes"));
        p.modified = false;
        const auto revision = p.runtime_state.revision;
        p.renameLayer(oldName, newName);
        QVERIFY(!p.modified);
        QCOMPARE(p.runtime_state.revision, revision);
        QCOMPARE(p.capas[0].name, QStringLiteral("Lotes"));
    }

    void setLayerVisibleUpdatesEntitiesButNotSurveyPoints()
    {
        Project p;
        p.addLayer(QStringLiteral("Vias"));
        p.poligonos_data.append(lotOn(QStringLiteral("vias")));
        p.lineas_data.append(lineOn(QStringLiteral("Vias"), 2, 0.15));
        p.lineas_data.append(lineOn(QStringLiteral("Otra"), 2, 0.15));
        SurveyPoint sp;
        sp.layer = QStringLiteral("Vias");
        p.puntos_topograficos.append(sp);
        p.setLayerVisible(QStringLiteral("VIAS"), false);
        QVERIFY(!p.layerByName(QStringLiteral("Vias"))->visible);
        QVERIFY(!p.poligonos_data[0].is_visible);
        QVERIFY(!p.lineas_data[0].is_visible);
        QVERIFY(p.lineas_data[1].is_visible);
        QVERIFY(p.puntos_topograficos[0].is_visible);
    }

    void contourVisibilityFlags()
    {
        Project p;
        p.addLayer(QStringLiteral("CURVAS_INDICE"));
        p.addLayer(QStringLiteral("CURVAS_NORMALES"));
        p.setLayerVisible(QStringLiteral("curvas_indice"), false);
        QVERIFY(!p.terrain_contours.major_visible);
        QVERIFY(p.terrain_contours.is_visible);
        p.setLayerVisible(QStringLiteral("CURVAS_NORMALES"), false);
        QVERIFY(!p.terrain_contours.minor_visible);
        QVERIFY(!p.terrain_contours.is_visible);
        p.setLayerVisible(QStringLiteral("CURVAS_INDICE"), true);
        QVERIFY(p.terrain_contours.is_visible);
    }

    void hideLayers_data()
    {
        QTest::addColumn<bool>("singlePassDisabled");
        QTest::newRow("singlePass") << false;
        QTest::newRow("oneByOne") << true;
    }
    void hideLayers()
    {
        QFETCH(bool, singlePassDisabled);
        if (singlePassDisabled)
            qputenv("CORVANTIS_DISABLE_HIDDEN_LAYERS_SINGLE_PASS", "1");
        else
            qunsetenv("CORVANTIS_DISABLE_HIDDEN_LAYERS_SINGLE_PASS");
        Project p;
        for (const char* name : {"A", "B", "C", "CURVAS_INDICE"})
            p.addLayer(QString::fromLatin1(name));
        p.lineas_data.append(lineOn(QStringLiteral("a"), 2, 0.15));
        p.lineas_data.append(lineOn(QStringLiteral(" B"), 2, 0.15));
        p.lineas_data.append(lineOn(QStringLiteral("C"), 2, 0.15));
        TextData t;
        t.layer = QStringLiteral("b");
        p.textos_cad_data.append(t);
        p.hideLayers({QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("nada"),
                      QStringLiteral("curvas_indice")});
        QVERIFY(!p.lineas_data[0].is_visible);
        QVERIFY(!p.lineas_data[1].is_visible);
        QVERIFY(p.lineas_data[2].is_visible);
        QVERIFY(!p.textos_cad_data[0].is_visible);
        QVERIFY(!p.layerByName(QStringLiteral("A"))->visible);
        QVERIFY(p.layerByName(QStringLiteral("C"))->visible);
        QVERIFY(!p.terrain_contours.major_visible);
        qunsetenv("CORVANTIS_DISABLE_HIDDEN_LAYERS_SINGLE_PASS");
    }

    void hideLayersWithOneNameMatchesSetVisible()
    {
        Project a;
        Project b;
        for (Project* p : {&a, &b}) {
            p->addLayer(QStringLiteral("X"));
            p->lineas_data.append(lineOn(QStringLiteral("x"), 2, 0.15));
            p->modified = false;
        }
        a.hideLayers({QStringLiteral("X")});
        b.setLayerVisible(QStringLiteral("X"), false);
        QCOMPARE(a.lineas_data[0].is_visible, b.lineas_data[0].is_visible);
        QCOMPARE(a.capas[0].visible, b.capas[0].visible);
        QCOMPARE(a.modified, b.modified);
        QVERIFY(!a.lineas_data[0].is_visible);
    }

    void hideUnknownLayersMarksNothing()
    {
        Project p;
        p.addLayer(QStringLiteral("X"));
        p.modified = false;
        const auto revision = p.runtime_state.revision;
        p.hideLayers({QStringLiteral("nada"), QStringLiteral("tampoco")});
        QVERIFY(!p.modified);
        QCOMPARE(p.runtime_state.revision, revision);
        QVERIFY(p.capas[0].visible);
    }

    void strokeWidthFallback_data()
    {
        QTest::addColumn<double>("oldLayerWidth");
        QTest::addColumn<double>("entityWidth");
        QTest::addColumn<int>("vertices");
        QTest::addColumn<QString>("geometryType");
        QTest::addColumn<double>("expected");
        QTest::newRow("keepsOwnWhenLayerHadOther") << 0.5 << 0.15 << 2 << "" << 0.15;
        QTest::newRow("dropsDefaultWhenLayerHadNone") << 0.0 << 0.15 << 2 << "" << 0.0;
        QTest::newRow("pointKeepsWidth") << 0.0 << 0.15 << 2 << "point" << 0.15;
        QTest::newRow("pointKeepsWidthUpperCase") << 0.0 << 0.15 << 2 << " POINT " << 0.15;
        QTest::newRow("repeatsOldLayerWidth") << 0.5 << 0.503 << 2 << "" << 0.0;
        QTest::newRow("singleVertexKeeps") << 0.0 << 0.15 << 1 << "" << 0.15;
        QTest::newRow("circleWithCentreOnly") << 0.0 << 0.15 << 1 << "circle" << 0.0;
        QTest::newRow("tinyWidthDropped") << 0.5 << 0.005 << 2 << "" << 0.0;
    }
    void strokeWidthFallback()
    {
        QFETCH(double, oldLayerWidth);
        QFETCH(double, entityWidth);
        QFETCH(int, vertices);
        QFETCH(QString, geometryType);
        QFETCH(double, expected);
        Project p;
        p.addLayer(QStringLiteral("L"))->stroke_width = oldLayerWidth;
        p.lineas_data.append(lineOn(QStringLiteral("L"), vertices, entityWidth, geometryType));
        p.setLayerStrokeWidth(QStringLiteral("l"), -1.0);
        QCOMPARE(p.layerByName(QStringLiteral("L"))->stroke_width, 0.0);
        QCOMPARE(p.lineas_data[0].stroke_width, expected);
    }

    void linetypeScale_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("stored");
        QTest::newRow("tooLarge") << 500.0 << 100.0;
        QTest::newRow("tooSmall") << 0.0 << 0.05;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("inRange") << 2.5 << 2.5;
    }
    void linetypeScale()
    {
        QFETCH(double, given);
        QFETCH(double, stored);
        Project p;
        p.addLayer(QStringLiteral("L"));
        p.setLayerLinetypeScale(QStringLiteral("L"), given);
        QCOMPARE(p.capas[0].linetype_scale, stored);
    }

    void colourIsARestyleOnly()
    {
        Project p;
        p.addLayer(QStringLiteral("L"));
        p.modified = false;
        const auto kinds = p.runtime_state.kind_revisions;
        const auto revision = p.runtime_state.revision;
        p.setLayerColor(QStringLiteral("L"), QColor(1, 2, 3));
        QVERIFY(p.modified);
        QCOMPARE(p.runtime_state.revision, revision + 1);
        QCOMPARE(p.runtime_state.kind_revisions[2], kinds[2] + 1);
        QCOMPARE(p.runtime_state.kind_revisions[0], kinds[0]);
        QCOMPARE(p.runtime_state.kind_revisions[1], kinds[1]);
    }

    void otherSettersAndUnknownNames()
    {
        Project p;
        p.addLayer(QStringLiteral("L"));
        p.addLayer(QStringLiteral("M"));
        p.setLayerLocked(QStringLiteral("l"), true);
        p.setLayerLinetype(QStringLiteral("l"), CadLinetype::Dashed);
        p.reorderLayer(QStringLiteral("L"), 7);
        QVERIFY(p.capas[0].locked);
        QCOMPARE(p.capas[0].linetype, CadLinetype::Dashed);
        QCOMPARE(p.capas[0].draw_order, 7);
        QCOMPARE(p.capas[1].draw_order, 1);
        p.modified = false;
        p.setLayerLocked(QStringLiteral("nada"), true);
        p.setLayerColor(QStringLiteral("nada"), Qt::red);
        p.setLayerVisible(QStringLiteral("nada"), false);
        p.setLayerStrokeWidth(QStringLiteral("nada"), 1.0);
        QVERIFY(!p.modified);
    }

    void effectiveSubtype_data()
    {
        QTest::addColumn<bool>("hasOwn");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ownBlankHidesLayer") << true << "  "
                                            << "L"
                                            << "";
        QTest::newRow("ownTrimmed") << true << " muro "
                                    << "L"
                                    << "muro";
        QTest::newRow("inherited") << false << ""
                                   << "l"
                                   << "cerco";
        QTest::newRow("unknownLayer") << false << ""
                                      << "Z"
                                      << "";
    }
    void effectiveSubtype()
    {
        QFETCH(bool, hasOwn);
        QFETCH(QString, own);
        QFETCH(QString, layer);
        QFETCH(QString, expected);
        Project p;
        p.addLayer(QStringLiteral("L"))->subtipo = QStringLiteral(" cerco ");
        LineData line;
        line.layer = layer;
        if (hasOwn)
            line.subtipo = own;
        QCOMPARE(p.effectiveSubtype(line), expected);
    }

    void subtypeValuesInUse()
    {
        Project p;
        p.addLayer(QStringLiteral("A"))->subtipo = QStringLiteral("Muro");
        p.addLayer(QStringLiteral("B"))->subtipo = QStringLiteral(" ");
        LineData l1;
        l1.subtipo = QStringLiteral("muro");
        LineData l2;
        l2.subtipo = QStringLiteral("acequia ");
        LineData l3;
        p.lineas_data = {l1, l2, l3};
        QCOMPARE(p.subtypeValuesInUse(), (QStringList{"acequia", "Muro"}));
    }

    void moveEntityToLayer()
    {
        Project p;
        p.poligonos_data.append(lotOn(QStringLiteral("A")));
        p.moveEntityToLayer(QStringLiteral("lot"), -1, QStringLiteral("Nueva"));
        QVERIFY(p.layerByName(QStringLiteral("Nueva")));
        QCOMPARE(p.poligonos_data[0].nombre_capa, QStringLiteral("A"));
        QVERIFY(p.modified);
        p.moveEntityToLayer(QStringLiteral("lot"), 0, QStringLiteral("Nueva"));
        QCOMPARE(p.poligonos_data[0].nombre_capa, QStringLiteral("Nueva"));
        p.moveEntityToLayer(QStringLiteral("Lot"), 0, QStringLiteral("Otra"));
        QCOMPARE(p.poligonos_data[0].nombre_capa, QStringLiteral("Nueva"));
    }

    void collectLayerNames()
    {
        Project p;
        SurveyPoint sp;
        sp.layer = QStringLiteral("Puntos");
        p.puntos_topograficos.append(sp);
        QVERIFY(p.collectLayerNames().isEmpty());

        p.poligonos_data.append(lotOn(QStringLiteral("Lotes")));
        p.poligonos_data.append(lotOn(QStringLiteral("")));
        p.lineas_data.append(lineOn(QStringLiteral(" LOTES "), 2, 0.15));
        p.textos_cad_data.append(TextData());
        TerrainContourLine minor;
        p.terrain_contours.lines.append(minor);
        QCOMPARE(p.collectLayerNames(), (QStringList{"Lotes", "0", "Textos", "CURVAS_NORMALES"}));
    }

    void rebuildRegistryWithManyLayersAndStoredSpellings()
    {
        Project p;
        LayerDef padded;
        padded.name = QStringLiteral(" Existente "); // a stored name not in canonical form
        p.capas.append(padded);
        for (int i = 0; i < 3000; ++i) {
            Lot lot;
            lot.nombre_capa = QStringLiteral("Capa %1").arg(i % 1500);
            p.poligonos_data.append(lot);
        }
        Lot onPadded;
        onPadded.nombre_capa = QStringLiteral("existente");
        p.poligonos_data.append(onPadded);
        p.rebuildLayerRegistry();
        QCOMPARE(p.capas.size(), 1501);
        QCOMPARE(p.capas.last().name, QStringLiteral("Capa 1499"));
        QCOMPARE(p.capas.last().draw_order, 1500);
        QVERIFY(p.layerByName(QStringLiteral("capa 0")));
    }

    void rebuildRegistryAddsMissingWithoutModifying()
    {
        Project p;
        p.addLayer(QStringLiteral("lotes"))->color = QColor(5, 5, 5);
        p.modified = false;
        p.poligonos_data.append(lotOn(QStringLiteral("Lotes")));
        p.lineas_data.append(lineOn(QStringLiteral("Vias"), 2, 0.15));
        TerrainContourLine major;
        major.major = true;
        p.terrain_contours.lines.append(major);
        const auto revision = p.runtime_state.revision;
        p.ensureLayerRegistryCoversEntities();
        QCOMPARE(p.capas.size(), 3);
        QCOMPARE(p.capas[0].color, QColor(5, 5, 5));
        QCOMPARE(p.capas[1].name, QStringLiteral("Vias"));
        QCOMPARE(p.capas[1].draw_order, 1);
        QCOMPARE(p.capas[2].name, QStringLiteral("CURVAS_INDICE"));
        QCOMPARE(p.capas[2].stroke_width, 0.4);
        QVERIFY(!p.modified);
        QCOMPARE(p.runtime_state.revision, revision + 1);

        p.ensureLayerRegistryCoversEntities();
        QCOMPARE(p.capas.size(), 3);
        QCOMPARE(p.runtime_state.revision, revision + 1);
    }
    void editsMarkOnlyWhatTheyChange_data()
    {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("marked");
        const auto row = [](const char* name, LayerEdit edit, const char* layer,
                            const QVariant& value, bool marked) {
            QTest::newRow(name) << int(edit) << QString::fromLatin1(layer) << value << marked;
        };
        row("lockAlreadyUnlocked", LayerEdit::Lock, "L", false, false);
        row("lock", LayerEdit::Lock, "l", true, true);
        row("sameColour", LayerEdit::Colour, "L", QColor(1, 2, 3), false);
        row("newColour", LayerEdit::Colour, "L", QColor(9, 2, 3), true);
        row("sameLinetype", LayerEdit::Linetype, "L", int(CadLinetype::Continuous), false);
        row("newLinetype", LayerEdit::Linetype, "L", int(CadLinetype::Hidden), true);
        row("scaleClampedToSame", LayerEdit::LinetypeScale, "L", 1.0, false);
        row("newScale", LayerEdit::LinetypeScale, "L", 500.0, true);
        row("sameDrawOrder", LayerEdit::DrawOrder, "L", 0, false);
        row("newDrawOrder", LayerEdit::DrawOrder, "L", 4, true);
        row("showVisible", LayerEdit::Visible, "L", true, false);
        row("showHidden", LayerEdit::Visible, "h", true, true);
        row("hideAlreadyHidden", LayerEdit::HideMany, "H", QVariant(), false);
        row("hideVisible", LayerEdit::HideMany, "L", QVariant(), true);
        row("sameWidth", LayerEdit::StrokeWidth, "L", -3.0, false);
        row("newWidth", LayerEdit::StrokeWidth, "L", 0.5, true);
        row("renameUnknown", LayerEdit::Rename, "Nada", QString("Otra"), false);
        row("renameKnown", LayerEdit::Rename, "L", QString("Otra"), true);
        row("removeUnknown", LayerEdit::Remove, "Nada", QVariant(), false);
        row("removeKnown", LayerEdit::Remove, "H", QVariant(), true);
    }
    void editsMarkOnlyWhatTheyChange()
    {
        QFETCH(int, edit);
        QFETCH(QString, layer);
        QFETCH(QVariant, value);
        QFETCH(bool, marked);
        Project p;
        p.addLayer(QStringLiteral("L"), QColor(1, 2, 3));
        p.addLayer(QStringLiteral("H"));
        p.capas[1].visible = false;
        p.lineas_data.append(lineOn(QStringLiteral("L"), 2, 0.3));
        p.lineas_data.append(lineOn(QStringLiteral("H"), 2, 0.3));
        p.lineas_data[1].is_visible = false;
        p.modified = false;
        const auto revision = p.runtime_state.revision;
        const qsizetype layerCount = p.capas.size();
        switch (LayerEdit(edit)) {
        case LayerEdit::Lock:
            p.setLayerLocked(layer, value.toBool());
            break;
        case LayerEdit::Colour:
            p.setLayerColor(layer, value.value<QColor>());
            break;
        case LayerEdit::Linetype:
            p.setLayerLinetype(layer, CadLinetype(value.toInt()));
            break;
        case LayerEdit::LinetypeScale:
            p.setLayerLinetypeScale(layer, value.toDouble());
            break;
        case LayerEdit::DrawOrder:
            p.reorderLayer(layer, value.toInt());
            break;
        case LayerEdit::Visible:
            p.setLayerVisible(layer, value.toBool());
            break;
        case LayerEdit::HideMany:
            p.hideLayers({layer, QStringLiteral("nada")});
            break;
        case LayerEdit::StrokeWidth:
            p.setLayerStrokeWidth(layer, value.toDouble());
            break;
        case LayerEdit::Rename:
            p.renameLayer(layer, value.toString());
            break;
        case LayerEdit::Remove:
            p.removeLayer(layer, QString());
            break;
        }
        QCOMPARE(p.modified, marked);
        QCOMPARE(p.runtime_state.revision > revision, marked);
        if (!marked) {
            // Nothing to do must not create the fallback layer "0" either.
            QCOMPARE(p.capas.size(), layerCount);
        }
    }

    void contourStyleFollowsColourEvenWhenLayerColourIsEqual()
    {
        Project p;
        p.addLayer(QStringLiteral("CURVAS_INDICE"));
        p.terrain_contour_style.major_color = QColor(1, 1, 1);
        p.modified = false;
        p.setLayerColor(QStringLiteral("curvas_indice"), p.capas[0].color);
        QCOMPARE(p.terrain_contour_style.major_color, QColor(0xFF, 0xEB, 0x3B));
        QVERIFY(p.modified);
    }

    void defaultRegistryColour_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("index") << " curvas_indice " << QColor(0xFF, 0xEB, 0x3B);
        QTest::newRow("normal") << "CURVAS_NORMALES" << QColor(0x4C, 0xAF, 0x50);
        QTest::newRow("other") << "Lotes" << QColor(7, 8, 9);
        QTest::newRow("prefixOnly") << "CURVAS_INDICE_2" << QColor(7, 8, 9);
    }
    void defaultRegistryColour()
    {
        QFETCH(QString, name);
        QFETCH(QColor, expected);
        QCOMPARE(defaultLayerRegistryColor(name, QColor(7, 8, 9)), expected);
    }

    void seedContourLayer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("width");
        QTest::addColumn<QColor>("expectedColor");
        QTest::addColumn<double>("expectedWidth");
        QTest::newRow("indexUnset")
            << "CURVAS_INDICE" << QColor() << 0.0 << QColor(0xFF, 0xEB, 0x3B) << 0.4;
        QTest::newRow("indexKeepsOwn")
            << "curvas_indice " << QColor(Qt::red) << 0.3 << QColor(Qt::red) << 0.3;
        QTest::newRow("normalTinyWidth")
            << "CURVAS_NORMALES" << QColor() << 0.01 << QColor(0x4C, 0xAF, 0x50) << 0.15;
        QTest::newRow("otherUntouched") << "Lotes" << QColor() << 0.0 << QColor() << 0.0;
    }
    void seedContourLayer()
    {
        QFETCH(QString, name);
        QFETCH(QColor, color);
        QFETCH(double, width);
        QFETCH(QColor, expectedColor);
        QFETCH(double, expectedWidth);
        LayerDef layer;
        layer.name = name;
        layer.color = color;
        layer.stroke_width = width;
        seedContourLayerStyle(layer);
        QCOMPARE(layer.color, expectedColor);
        QCOMPARE(layer.stroke_width, expectedWidth);
    }
};

QTEST_GUILESS_MAIN(TestProjectLayers)
#include "tst_projectlayers.moc"
