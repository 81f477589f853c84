#include "model/project/project.h"

#include <QJsonArray>
#include <QTest>

using namespace Corva;

namespace {

Lot squareLot(const QString& handle, int vertices = 4)
{
    Lot lot;
    lot.handle = handle;
    lot.uuid = handle.isEmpty() ? QStringLiteral("nohandle") : handle;
    const QList<QPointF> ring{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    QList<Vertex> vs;
    for (int i = 0; i < vertices; ++i) {
        Vertex v;
        v.pos = Vec3{ring.at(i).x(), ring.at(i).y(), 0.0};
        v.id = QString::number(i + 1);
        vs.append(v);
    }
    lot.vertices = vs;
    return lot;
}

Project projectOf(const QList<Lot>& lots, int baseGeometries = 0)
{
    Project project;
    project.poligonos_data = lots;
    for (int i = 0; i < baseGeometries; ++i) {
        LineData line;
        line.id = QStringLiteral("L%1").arg(i);
        project.lineas_data.append(line);
    }
    project.modified = false;
    return project;
}

QStringList createdIds(const Project& project,
                       const Project::LotToBaseGeometryConversionResult& result)
{
    QStringList ids;
    for (int index : result.created_base_geometry_indices) {
        ids.append(project.lineas_data.at(index).id);
    }
    return ids;
}

} // namespace

class TstProjectLotConversion : public QObject
{
    Q_OBJECT

private slots:
    void requestedIndices();
    void degenerateLotOnlyChangesNothing();
    void generatedIds_data();
    void generatedIds();
    void copiesRingNameLayerAndStyle();
    void colourRules_data();
    void colourRules();
    void activeLotFollows_data();
    void activeLotFollows();
    void convertedMatrixLotGivesLayerBack();
};

void TstProjectLotConversion::requestedIndices()
{
    Project project = projectOf({squareLot("a"), squareLot("b"), squareLot("c"), squareLot("d")});
    const auto result = project.convertLotsToBaseGeometries({3, 1, 3, 99, -1});
    QCOMPARE(result.requested_lot_indices, (QList<int>{1, 3}));
    QCOMPARE(result.converted_lot_indices, (QList<int>{1, 3}));
    QCOMPARE(result.created_base_geometry_indices, (QList<int>{0, 1}));
    QCOMPARE(result.skipped_invalid_count, 0);
    QCOMPARE(project.poligonos_data.size(), 2);
    QCOMPARE(project.poligonos_data.at(1).handle, QStringLiteral("c"));
    QVERIFY(project.modified);
}

void TstProjectLotConversion::degenerateLotOnlyChangesNothing()
{
    Project project = projectOf({squareLot("a", 2), squareLot("b")});
    const auto result = project.convertLotsToBaseGeometries({0});
    QCOMPARE(result.requested_lot_indices, QList<int>{0});
    QCOMPARE(result.skipped_invalid_count, 1);
    QVERIFY(result.converted_lot_indices.isEmpty());
    QCOMPARE(project.poligonos_data.size(), 2);
    QVERIFY(project.lineas_data.isEmpty());
    QVERIFY(!project.modified);

    QVERIFY(project.convertLotsToBaseGeometries({}).requested_lot_indices.isEmpty());
    QVERIFY(!project.modified);
}

void TstProjectLotConversion::generatedIds_data()
{
    QTest::addColumn<QStringList>("handles");
    QTest::addColumn<int>("baseGeometries");
    QTest::addColumn<QString>("existingId");
    QTest::addColumn<QList<int>>("convert");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("twoWithoutHandleSkipNumbers")
        << QStringList{"", ""} << 5 << "" << QList<int>{0, 1}
        << QStringList{"BG_POLYGON_6", "BG_POLYGON_8"};
    QTest::newRow("sharedHandleTakenByOtherLot")
        << QStringList{"2A", "2A"} << 0 << "" << QList<int>{0, 1}
        << QStringList{"BG_POLYGON_1", "BG_POLYGON_3"};
    QTest::newRow("uniqueHandleKept")
        << QStringList{" 2A ", "3"} << 0 << "" << QList<int>{0} << QStringList{"2A"};
    QTest::newRow("handleTakenByBaseGeometryAnyCase")
        << QStringList{"2A"} << 1 << "2a" << QList<int>{0} << QStringList{"BG_POLYGON_2"};
    QTest::newRow("generatedNumberTaken")
        << QStringList{""} << 1 << "bg_polygon_2" << QList<int>{0} << QStringList{"BG_POLYGON_3"};
}

void TstProjectLotConversion::generatedIds()
{
    QFETCH(QStringList, handles);
    QFETCH(int, baseGeometries);
    QFETCH(QString, existingId);
    QFETCH(QList<int>, convert);
    QFETCH(QStringList, expected);
    QList<Lot> lots;
    for (const QString& handle : handles) {
        lots.append(squareLot(handle));
    }
    Project project = projectOf(lots, baseGeometries);
    if (!existingId.isEmpty()) {
        project.lineas_data.last().id = existingId;
    }
    const auto result = project.convertLotsToBaseGeometries(convert);
    QCOMPARE(createdIds(project, result), expected);
}

void TstProjectLotConversion::copiesRingNameLayerAndStyle()
{
    Lot lot = squareLot("7");
    lot.vertices[1].bulge = 0.25;
    lot.display_name = QStringLiteral("Parque");
    lot.nombre_capa = QStringLiteral(" Sin capa ");
    lot.source_type = QStringLiteral("  ");
    lot.is_visible = false;
    lot.stroke_width = 0.0;
    lot.linetype_override = 2;
    lot.linetype_scale_override = 3.0;
    lot.solid_fill = true;
    lot.fill_color = {10, 20, 30, 40};
    lot.fill_hatch_pattern =
        QJsonObject{{QStringLiteral("pattern"), QStringLiteral("ANSI31")},
                    {QStringLiteral("transform"), QJsonArray{2, 0, 0, 2, 0, 0}}};
    Project project = projectOf({lot});
    project.convertLotsToBaseGeometries({0});
    QCOMPARE(project.lineas_data.size(), 1);
    const LineData& line = project.lineas_data.first();
    QCOMPARE(line.id, QStringLiteral("7"));
    QCOMPARE(line.vertices.size(), 4);
    QCOMPARE(line.vertices.at(1).bulge, 0.25);
    QCOMPARE(line.vertices.at(2).id, QStringLiteral("3"));
    QCOMPARE(line.vertices.at(2).qa_vertex_id, lot.vertices.at(2).qa_vertex_id);
    QCOMPARE(line.display_name, QStringLiteral("Parque"));
    QCOMPARE(line.layer, QStringLiteral("0"));
    QCOMPARE(line.source_type, QStringLiteral("manual_polygon"));
    QCOMPARE(line.geometry_type, QStringLiteral("polygon"));
    QCOMPARE(line.entity_type, QStringLiteral("LWPOLYLINE"));
    QVERIFY(!line.is_visible);
    QCOMPARE(line.stroke_width, 0.0);
    QCOMPARE(line.linetype_override, 2);
    QCOMPARE(line.linetype_scale_override, 3.0);
    QVERIFY(line.has_fill);
    QCOMPARE((QList<int>{line.fill_r, line.fill_g, line.fill_b, line.fill_alpha}),
             (QList<int>{10, 20, 30, 40}));
    QCOMPARE(line.hatch.value(QLatin1String("pattern")).toString(), QStringLiteral("ANSI31"));
    // The ring as boundary, in the hatch's local frame (its transform scales by 2).
    const QJsonArray path = line.hatch.value(QLatin1String("paths"))
                                .toArray()
                                .first()
                                .toObject()
                                .value(QLatin1String("vertices"))
                                .toArray();
    QCOMPARE(path.size(), 4);
    QCOMPARE(path.at(2).toArray(), (QJsonArray{5.0, 5.0, 0.0}));
    QVERIFY(project.poligonos_data.isEmpty());
}

void TstProjectLotConversion::colourRules_data()
{
    QTest::addColumn<QList<int>>("rgb");
    QTest::addColumn<QList<int>>("fill");
    QTest::addColumn<QList<int>>("expectedRgb");
    QTest::addColumn<QList<int>>("expectedFill");
    QTest::newRow("noOwnColour") << QList<int>{-1, -1, -1} << QList<int>{200, 200, 200, 255}
                                 << QList<int>{-1, -1, -1} << QList<int>{200, 200, 200, 255};
    QTest::newRow("oneNegative") << QList<int>{5, -1, 7} << QList<int>{1, 2, 3, 4}
                                 << QList<int>{-1, -1, -1} << QList<int>{1, 2, 3, 4};
    QTest::newRow("overRangeGivesBlack") << QList<int>{300, 5, 5} << QList<int>{1, 2, 3, 256}
                                         << QList<int>{0, 0, 0} << QList<int>{0, 0, 0, 0};
    QTest::newRow("valid") << QList<int>{1, 2, 3} << QList<int>{4, 5, 6, 7} << QList<int>{1, 2, 3}
                           << QList<int>{4, 5, 6, 7};
}

void TstProjectLotConversion::colourRules()
{
    QFETCH(QList<int>, rgb);
    QFETCH(QList<int>, fill);
    QFETCH(QList<int>, expectedRgb);
    QFETCH(QList<int>, expectedFill);
    Lot lot = squareLot("x");
    lot.color_rgb = {rgb[0], rgb[1], rgb[2]};
    lot.fill_color = {fill[0], fill[1], fill[2], fill[3]};
    Project project = projectOf({lot});
    project.convertLotsToBaseGeometries({0});
    const LineData& line = project.lineas_data.first();
    QCOMPARE((QList<int>{line.color_r, line.color_g, line.color_b}), expectedRgb);
    QCOMPARE((QList<int>{line.fill_r, line.fill_g, line.fill_b, line.fill_alpha}), expectedFill);
    QCOMPARE(line.color_aci, -1);
    QVERIFY(line.hatch.isEmpty());
}

void TstProjectLotConversion::activeLotFollows_data()
{
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("expected");
    QTest::newRow("convertedActiveGone") << 0 << -1;
    QTest::newRow("laterActiveShifts") << 2 << 1;
}

void TstProjectLotConversion::activeLotFollows()
{
    QFETCH(int, active);
    QFETCH(int, expected);
    Project project = projectOf({squareLot("a"), squareLot("b"), squareLot("c")});
    project.active_lot_index = active;
    project.convertLotsToBaseGeometries({0});
    QCOMPARE(project.active_lot_index, expected);
}

void TstProjectLotConversion::convertedMatrixLotGivesLayerBack()
{
    Project project = projectOf({squareLot("a"), squareLot("b")});
    project.poligonos_data[0].nombre_capa = QStringLiteral("Parcelas");
    project.poligonos_data[1].nombre_capa = QStringLiteral("Parcelas");
    project.poligonos_data[0].subdivision_role = 1;
    project.poligonos_data[0].display_name = QStringLiteral("Fundo");
    project.detachMatrixLotToManagedLayer(0);
    project.propagateMatrixRename(0);
    QCOMPARE(project.poligonos_data.at(1).report_data.lote_matriz, QStringLiteral("Fundo"));

    project.convertLotsToBaseGeometries({0});
    // The polygon takes the layer the lot is on when converted; that layer stays registered
    // because the polygon now lies on it.
    QCOMPARE(project.lineas_data.first().layer, QStringLiteral("Lote Matriz - Fundo"));
    QVERIFY(project.layerByName(QStringLiteral("Lote Matriz - Fundo")));
    QVERIFY(project.poligonos_data.first().report_data.lote_matriz.isEmpty());
    QVERIFY(!project.datos_lote_matriz.contains(QLatin1String("lote_matriz")));
}

QTEST_APPLESS_MAIN(TstProjectLotConversion)
#include "tst_projectlotconversion.moc"
