#include "model/project/project.h"

#include <QtTest>

#include <QSet>

#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

using namespace Corva;

Q_DECLARE_METATYPE(Corva::ModelChanges)

namespace {

using Box = std::array<double, 4>;

Lot squareLot(double x0, double y0, double side, bool visible = true)
{
    Lot lot;
    for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}}) {
        Vertex v;
        v.pos = Vec3{x0 + dx, y0 + dy, 50.0};
        lot.vertices.append(v);
    }
    lot.is_visible = visible;
    return lot;
}

SurveyPoint surveyPoint(double x, double y, bool visible)
{
    SurveyPoint p;
    p.pos = Vec3{x, y, 0.0};
    p.is_visible = visible;
    return p;
}

} // namespace

class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void epochsAreUniquePerInstance()
    {
        const Project a;
        const Project b;
        QVERIFY(a.runtime_state.epoch != b.runtime_state.epoch);
        QVERIFY(a.runtime_state.epoch > 0);
    }

    void epochsAreUniqueAcrossThreads()
    {
        std::mutex mutex;
        QSet<qint64> epochs;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                QList<qint64> mine;
                for (int i = 0; i < 200; ++i)
                    mine.append(ModelRuntimeState::nextEpoch());
                const std::lock_guard<std::mutex> lock(mutex);
                for (qint64 e : mine)
                    epochs.insert(e);
            });
        }
        for (std::thread& th : threads)
            th.join();
        QCOMPARE(epochs.size(), 800);
    }

    void copyStartsFreshRuntimeState()
    {
        Project source;
        source.markDirty(ModelChange::All);
        source.markDirty(ModelChange::Style);
        source.poligonos_data.append(squareLot(0, 0, 10));
        QVERIFY(source.layerByName(QStringLiteral("X")) == nullptr); // builds nothing
        source.addLayer(QStringLiteral("Lotes"));
        QVERIFY(source.layerByName(QStringLiteral("lotes")));
        const auto sourceCache = source.preparedGeometry();

        const Project copy(source);
        QVERIFY(copy.runtime_state.epoch != source.runtime_state.epoch);
        QCOMPARE(copy.runtime_state.revision, std::uint64_t(0));
        for (std::uint64_t k : copy.runtime_state.kind_revisions)
            QCOMPARE(k, std::uint64_t(0));
        QVERIFY(!copy.runtime_state.prepared_geometry);
        QCOMPARE(copy.layer_name_index.indexedCount, qint64(-1));
        QVERIFY(copy.layer_name_index.indexedData == nullptr);
        QVERIFY(copy.layer_name_index.positions.isEmpty());
        // The document itself is shared, not copied.
        QCOMPARE(copy.poligonos_data.constData(), source.poligonos_data.constData());
        QVERIFY(copy.modified);
        QVERIFY(copy.preparedGeometry() != sourceCache);
    }

    void copyAssignmentResetsTargetRuntime()
    {
        Project source;
        source.addLayer(QStringLiteral("A"));
        Project target;
        target.addLayer(QStringLiteral("B"));
        QVERIFY(target.layerByName(QStringLiteral("b")));
        QVERIFY(target.layer_name_index.indexedCount >= 0);
        target.preparedGeometry();
        const auto oldEpoch = target.runtime_state.epoch;

        target = source;
        QVERIFY(target.runtime_state.epoch != oldEpoch);
        QVERIFY(target.runtime_state.epoch != source.runtime_state.epoch);
        QCOMPARE(target.runtime_state.revision, std::uint64_t(0));
        QVERIFY(!target.runtime_state.prepared_geometry);
        QCOMPARE(target.layer_name_index.indexedCount, qint64(-1));
        QVERIFY(target.layerByName(QStringLiteral("a")));
        QVERIFY(!target.layerByName(QStringLiteral("b")));
    }

    void selfAssignmentKeepsRuntime()
    {
        Project p;
        p.markDirty(ModelChange::All);
        const auto epoch = p.runtime_state.epoch;
        const auto cache = p.preparedGeometry();
        Project& alias = p;
        p = alias;
        QCOMPARE(p.runtime_state.epoch, epoch);
        QCOMPARE(p.runtime_state.revision, std::uint64_t(1));
        QCOMPARE(p.preparedGeometry(), cache);
    }

    void moveGivesBothNewEpochs()
    {
        Project source;
        source.poligonos_data.append(squareLot(0, 0, 1));
        source.markDirty(ModelChange::All);
        source.preparedGeometry();
        const auto oldEpoch = source.runtime_state.epoch;

        Project target(std::move(source));
        QCOMPARE(target.poligonos_data.size(), 1);
        QVERIFY(target.runtime_state.epoch != oldEpoch);
        QVERIFY(source.runtime_state.epoch != oldEpoch);
        QVERIFY(source.runtime_state.epoch != target.runtime_state.epoch);
        QVERIFY(!target.runtime_state.prepared_geometry);
        QVERIFY(!source.runtime_state.prepared_geometry);
        QCOMPARE(source.runtime_state.revision, std::uint64_t(0));

        Project assigned;
        const auto assignedEpoch = assigned.runtime_state.epoch;
        const auto targetEpoch = target.runtime_state.epoch;
        assigned = std::move(target);
        QCOMPARE(assigned.poligonos_data.size(), 1);
        QVERIFY(assigned.runtime_state.epoch != assignedEpoch);
        QVERIFY(target.runtime_state.epoch != targetEpoch);
    }

    void preparedGeometryIsCreatedOnce()
    {
        Project p;
        QVERIFY(!p.runtime_state.prepared_geometry);
        const auto first = p.preparedGeometry();
        QVERIFY(first);
        QVERIFY(first->isEmpty());
        QCOMPARE(p.preparedGeometry(), first);
        p.clear();
        QVERIFY(p.preparedGeometry() != first);
    }

    void markDirty_data()
    {
        QTest::addColumn<ModelChanges>("changes");
        QTest::addColumn<quint64>("revision");
        QTest::addColumn<QList<quint64>>("kinds");
        QTest::newRow("none") << ModelChanges() << quint64(0) << QList<quint64>{0, 0, 0, 0, 0};
        QTest::newRow("geometry") << ModelChanges(ModelChange::Geometry) << quint64(1)
                                  << QList<quint64>{1, 0, 0, 1, 0};
        QTest::newRow("structure")
            << ModelChanges(ModelChange::Structure) << quint64(1) << QList<quint64>{1, 1, 1, 1, 1};
        QTest::newRow("style") << ModelChanges(ModelChange::Style) << quint64(1)
                               << QList<quint64>{0, 0, 1, 0, 0};
        QTest::newRow("annotation")
            << ModelChanges(ModelChange::Annotation) << quint64(1) << QList<quint64>{0, 0, 1, 1, 0};
        QTest::newRow("background")
            << ModelChanges(ModelChange::Background) << quint64(1) << QList<quint64>{0, 0, 0, 0, 1};
        QTest::newRow("all") << ModelChanges(ModelChange::All) << quint64(1)
                             << QList<quint64>{1, 1, 1, 1, 1};
        QTest::newRow("geometryAndAnnotationOncePerCounter")
            << (ModelChange::Geometry | ModelChange::Annotation) << quint64(1)
            << QList<quint64>{1, 0, 1, 1, 0};
        QTest::newRow("styleWithAllOnce") << (ModelChange::Style | ModelChange::All) << quint64(1)
                                          << QList<quint64>{1, 1, 1, 1, 1};
    }
    void markDirty()
    {
        QFETCH(ModelChanges, changes);
        QFETCH(quint64, revision);
        QFETCH(QList<quint64>, kinds);
        Project p;
        QVERIFY(!p.modified);
        p.markDirty(changes);
        QVERIFY(p.modified);
        QCOMPARE(quint64(p.runtime_state.revision), revision);
        for (int k = 0; k < 5; ++k)
            QCOMPARE(quint64(p.runtime_state.kind_revisions[k]), kinds.at(k));
    }

    void clearResetsDocumentAndPublicIdentity()
    {
        Project p;
        p.poligonos_data.append(squareLot(0, 0, 5));
        p.basemap_settings.provider = QStringLiteral("osm");
        p.basemap_settings.opacity = 0.3;
        p.ensureProjectUuid();
        p.token_publico = QStringLiteral("secret-token");
        p.exponer_todo = false;
        p.lotes_excluidos = {QStringLiteral("a")};
        p.doziziro_mostrar_estados = true;
        p.project_file_path = QStringLiteral("/tmp/x.cvx");
        p.active_lot_index = 0;
        p.terrain_contour_style.major_width = 3.0;
        p.cotas_styles.clear();
        p.local_site_calibration.utm_zone = 17;
        p.datum_pivot = DatumPivot();
        p.markDirty(ModelChange::All);
        const auto epoch = p.runtime_state.epoch;

        p.clear();
        QVERIFY(p.poligonos_data.isEmpty());
        QVERIFY(p.proyecto_uuid.isEmpty());
        QVERIFY(p.token_publico.isEmpty());
        QVERIFY(p.exponer_todo);
        QVERIFY(p.lotes_excluidos.isEmpty());
        QVERIFY(!p.doziziro_mostrar_estados);
        QCOMPARE(p.basemap_settings.provider, QStringLiteral("bing_aerial"));
        QCOMPARE(p.basemap_settings.opacity, 1.0);
        QVERIFY(p.project_file_path.isEmpty());
        QCOMPARE(p.active_lot_index, -1);
        QVERIFY(!p.modified);
        QCOMPARE(p.terrain_contour_style.major_width, 0.4);
        QCOMPARE(p.local_site_calibration.utm_zone, 18);
        QVERIFY(!p.datum_pivot.has_value());
        QCOMPARE(p.cotas_styles.size(), 2);
        QCOMPARE(p.cotas_default_style_id, QStringLiteral("dim_line_default"));
        QVERIFY(p.runtime_state.epoch != epoch);
        QCOMPARE(p.runtime_state.revision, std::uint64_t(0));
    }

    void defaultsOfNewProject()
    {
        const Project p;
        QCOMPARE(p.terrain_workflow_settings.interval, 1.0);
        QCOMPARE(p.terrain_workflow_settings.filter_method, QStringLiteral("gaussian"));
        QCOMPARE(p.terrain_contour_style.major_color, QColor(255, 235, 59));
        QCOMPARE(p.terrain_contour_style.minor_color, QColor(76, 175, 80));
        QCOMPARE(p.terrain_contour_style.label_mask_alpha, 0.88);
        QVERIFY(p.terrain_tin_surface.is_visible);
        QVERIFY(p.terrain_contours.is_visible && p.terrain_contours.major_visible &&
                p.terrain_contours.minor_visible);
        QCOMPARE(p.basemap_settings.pdf_prefetch_timeout_ms, 5000);
        QVERIFY(!p.basemap_settings.tint_color.isValid());
        QCOMPARE(p.puntos_csv_schema.delimiter, QLatin1Char(','));
        QVERIFY(p.subdivision_auto_layouts);
        QCOMPARE(p.modo_operacion, Project::OperationMode::Perimetrico);
        QCOMPARE(p.active_lot_index, -1);
        QVERIFY(p.exponer_todo);
        QCOMPARE(p.local_site_calibration.name, QString::fromUtf8("Calibración local"));
        QCOMPARE(p.local_site_calibration.utm_zone, 18);
        QCOMPARE(p.local_site_calibration.hemisphere, QLatin1Char('S'));
        QCOMPARE(p.local_site_calibration.horizontal_residual_tolerance_m, 0.1);
        QVERIFY(p.local_site_calibration.pairs.isEmpty());
        QVERIFY(!p.datum_pivot.has_value());
    }

    void ensureProjectUuid()
    {
        Project p;
        const QString uuid = p.ensureProjectUuid();
        QCOMPARE(uuid.size(), 36);
        QVERIFY(!uuid.startsWith(QLatin1Char('{')));
        QVERIFY(p.modified);

        Project q;
        q.proyecto_uuid = QStringLiteral("existing");
        QCOMPARE(q.ensureProjectUuid(), QStringLiteral("existing"));
        QVERIFY(!q.modified);
    }

    void activeLot()
    {
        Project p;
        QVERIFY(p.activeLot() == nullptr);
        p.poligonos_data.append(squareLot(0, 0, 1));
        p.poligonos_data.append(squareLot(5, 5, 1));
        p.active_lot_index = 1;
        const Project snapshot(p);
        Lot* lot = p.activeLot();
        QVERIFY(lot);
        lot->display_name = QStringLiteral("cambiado");
        // The pointer was handed out on detached storage: the snapshot stays as it was.
        QVERIFY(snapshot.poligonos_data.at(1).display_name.isEmpty());
        p.active_lot_index = 2;
        QVERIFY(p.activeLot() == nullptr);
        p.active_lot_index = -1;
        QVERIFY(p.activeLot() == nullptr);
    }

    void detachedSnapshotSharesNothing()
    {
        Project p;
        p.poligonos_data.append(squareLot(0, 0, 1));
        p.lineas_data.append(LineData());
        p.capas.append(LayerDef());
        p.lotizacion_dinamica.roadAxes.append(LotizacionRoadAxis());
        Project snapshot(p);
        QCOMPARE(snapshot.lineas_data.constData(), p.lineas_data.constData());
        snapshot.detachEntityStorage();
        QVERIFY(snapshot.poligonos_data.constData() != p.poligonos_data.constData());
        QVERIFY(snapshot.lineas_data.constData() != p.lineas_data.constData());
        QVERIFY(snapshot.capas.constData() != p.capas.constData());
        QVERIFY(snapshot.lotizacion_dinamica.roadAxes.constData() !=
                p.lotizacion_dinamica.roadAxes.constData());
        // The per-layer schema map gets private (empty) storage even when it had none.
        QVERIFY(snapshot.puntos_csv_schemas_by_layer.isDetached());
    }

    void acknowledgeSavedVersion()
    {
        Project p;
        p.acknowledgeSavedAtCurrentVersion();
        QVERIFY(!p.version_origen_guardado.isEmpty());
        QJsonObject ui{{QStringLiteral("k"), 1}};
        p.setUiState(ui);
        QCOMPARE(p.ui_state, ui);
    }

    void totalBBox_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<Box>("expected");
        QTest::newRow("empty") << 0 << Box{0, 0, 0, 0};
        QTest::newRow("onlyInvisibleLot") << 1 << Box{0, 0, 0, 0};
        QTest::newRow("surveyPointsVisibleOrNot") << 2 << Box{-5, 7, 1, 20};
        QTest::newRow("degenerateDimensionWithText") << 3 << Box{3, 4, 3, 9};
        QTest::newRow("dimensionOffsetLine") << 4 << Box{0, 10, 0, 2};
        QTest::newRow("degenerateOrthoIgnored") << 5 << Box{1, 2, 1, 2};
        QTest::newRow("degenerateCloudTaken") << 6 << Box{4, 4, 6, 6};
        QTest::newRow("contourClassHidden") << 7 << Box{0, 1, 0, 1};
        QTest::newRow("lotAndInvisiblePolyline") << 8 << Box{10, 20, 10, 20};
        QTest::newRow("roadSectionEvenHidden") << 9 << Box{-1, 3, -2, 4};
    }
    void totalBBox()
    {
        QFETCH(int, scenario);
        QFETCH(Box, expected);
        Project p;
        switch (scenario) {
        case 0:
            break;
        case 1:
            p.poligonos_data.append(squareLot(100, 100, 10, false));
            break;
        case 2:
            p.puntos_topograficos.append(surveyPoint(-5, 1, true));
            p.puntos_topograficos.append(surveyPoint(7, 20, false));
            break;
        case 3: {
            DimensionData d;
            d.start = d.end = Vec3{3, 3, 0};
            d.offset = 5;
            d.has_text_position = true;
            d.text_position = Vec3{4, 9, 0};
            p.cotas_data.append(d);
            break;
        }
        case 4: {
            DimensionData d;
            d.start = Vec3{0, 0, 0};
            d.end = Vec3{10, 0, 0};
            d.offset = 2;
            p.cotas_data.append(d);
            break;
        }
        case 5: {
            OrthomosaicLayer o;
            o.min_x = o.max_x = 50;
            o.min_y = 0;
            o.max_y = 60;
            p.ortomosaicos_data.append(o);
            p.puntos_topograficos.append(surveyPoint(1, 1, true));
            p.puntos_topograficos.append(surveyPoint(2, 2, true));
            break;
        }
        case 6: {
            PointCloudLayer c;
            c.min_x = c.max_x = 4;
            c.min_y = c.max_y = 6;
            c.point_count = 1;
            p.point_cloud_layers.append(c);
            PointCloudLayer empty;
            empty.min_x = -100;
            empty.max_x = 100;
            empty.min_y = -100;
            empty.max_y = 100;
            p.point_cloud_layers.append(empty);
            break;
        }
        case 7: {
            TerrainContourLine major;
            major.major = true;
            major.points = {QPointF(0, 0), QPointF(1, 1)};
            TerrainContourLine minor;
            minor.points = {QPointF(-50, -50), QPointF(80, 80)};
            p.terrain_contours.lines = {major, minor};
            p.terrain_contours.minor_visible = false;
            break;
        }
        case 8: {
            p.poligonos_data.append(squareLot(10, 10, 10));
            PolylineData pl;
            pl.points = {Vec3{-500, -500, 0}};
            pl.is_visible = false;
            p.polylines_data.append(pl);
            break;
        }
        case 9: {
            RoadCrossSectionRecord r;
            r.start = QPointF(-1, -2);
            r.end = QPointF(3, 4);
            p.secciones_viales_data.append(r);
            break;
        }
        }
        QCOMPARE(p.totalBBox(), expected);
    }

    void totalBBoxSkipsNonFinite_data()
    {
        QTest::addColumn<double>("badX");
        QTest::addColumn<double>("badY");
        QTest::addColumn<bool>("badFirst");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("nanFirst") << nan << 5.0 << true;
        QTest::newRow("nanLast") << nan << 5.0 << false;
        QTest::newRow("nanNorthFirst") << 5.0 << nan << true;
        QTest::newRow("infinityFirst") << inf << 5.0 << true;
        QTest::newRow("minusInfinityLast") << 5.0 << -inf << false;
    }
    void totalBBoxSkipsNonFinite()
    {
        // A damaged point must not decide the box, whether it is met first or later.
        QFETCH(double, badX);
        QFETCH(double, badY);
        QFETCH(bool, badFirst);
        Project p;
        const SurveyPoint bad = surveyPoint(badX, badY, true);
        if (badFirst)
            p.puntos_topograficos.append(bad);
        p.puntos_topograficos.append(surveyPoint(-5, 1, true));
        p.puntos_topograficos.append(surveyPoint(7, 20, true));
        if (!badFirst)
            p.puntos_topograficos.append(bad);
        QCOMPARE(p.totalBBox(), (Box{-5, 7, 1, 20}));
    }

    void totalBBoxTinNeedsTriangles()
    {
        Project p;
        p.terrain_tin_surface.vertices = {Vec3{1, 2, 3}, Vec3{5, 6, 7}};
        QCOMPARE(p.totalBBox(), (Box{0, 0, 0, 0}));
        p.terrain_tin_surface.triangles = {TerrainTinTriangle{0, 1, 1}};
        QCOMPARE(p.totalBBox(), (Box{1, 5, 2, 6}));
        p.terrain_tin_surface.is_visible = false;
        QCOMPARE(p.totalBBox(), (Box{0, 0, 0, 0}));
    }
};

QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
