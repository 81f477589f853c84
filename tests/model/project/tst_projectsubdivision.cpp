#include "model/layers/layername.h"
#include "model/project/project.h"
#include "model/layers/semanticlayercatalog.h"

#include <QTest>

using namespace Corva;

namespace {

Lot lotOn(const QString& layer, const QString& name = QString())
{
    Lot lot;
    lot.nombre_capa = layer;
    lot.display_name = name;
    lot.uuid = name.isEmpty() ? layer : name;
    return lot;
}

// Lots on "Parcelas" (a styled layer), the first named "Fundo Norte".
Project sharedLayerProject(int lots)
{
    Project project;
    LayerDef* layer = project.addLayer(QStringLiteral("Parcelas"), QColor(10, 120, 30));
    layer->visible = true;
    layer->locked = true;
    layer->linetype = CadLinetype::Dashed;
    layer->linetype_scale = 2.5;
    layer->stroke_width = 0.35;
    for (int i = 0; i < lots; ++i) {
        project.poligonos_data.append(
            lotOn(QStringLiteral("Parcelas"), i == 0 ? QStringLiteral("Fundo Norte") : QString()));
    }
    project.modified = false;
    return project;
}

bool subLayerVisible(const Project& project, const QString& layer, const QString& key)
{
    const SemanticLayerState* state =
        project.semanticLayer(normalizedSemanticHostLayerName(layer), key);
    return state ? state->visible : true;
}

} // namespace

class TstProjectSubdivision : public QObject
{
    Q_OBJECT

private slots:
    void aloneOnLayerHidesItsOwnSubLayers();
    void sharedLayerGetsManagedLayer_data();
    void sharedLayerGetsManagedLayer();
    void restoreKeepsManagedLayerInUse_data();
    void restoreKeepsManagedLayerInUse();
    void restoreWithUnknownOriginalLayer_data();
    void restoreWithUnknownOriginalLayer();
    void assignMovesMatrixToFront();
    void assignUnknownReferenceChangesNothing();
    void renamePropagatesByPropertyType_data();
    void renamePropagatesByPropertyType();
    void urbanLayoutModeMovesMatrixToData();
    void subdivisionModeFindsMatrixFromData_data();
    void subdivisionModeFindsMatrixFromData();
    void rolesMadeUnique();
    void normalizeWithNothingToDoMarksNothing();
    void removingMatrixLotClearsParentData();
    void clearMatrixRoleMarksOnlyWhenAny();
    void dismissedRoles();
};

void TstProjectSubdivision::aloneOnLayerHidesItsOwnSubLayers()
{
    Project project;
    project.addLayer(QStringLiteral("Matriz"), QColor(1, 2, 3));
    project.poligonos_data.append(lotOn(QStringLiteral("Matriz"), QStringLiteral("A")));
    project.poligonos_data.append(lotOn(QStringLiteral("Otros"), QStringLiteral("B")));
    project.ensureSemanticLayer(QStringLiteral("Matriz"), QStringLiteral("vertex_labels"))
        ->visible = false;

    project.detachMatrixLotToManagedLayer(0);
    const Lot& lot = project.poligonos_data.at(0);
    QCOMPARE(lot.nombre_capa, QStringLiteral("Matriz"));
    QVERIFY(!lot.matrix_layer_auto_created);
    QCOMPARE(lot.matrix_managed_layer, QStringLiteral("Matriz"));
    QCOMPARE(lot.matrix_semantic_visibility_before.value(QStringLiteral("vertex_labels"), true),
             false);
    QCOMPARE(lot.matrix_semantic_visibility_before.value(QStringLiteral("area_labels"), false),
             true);
    for (const QString& key : semanticLayerKeys()) {
        QVERIFY2(!subLayerVisible(project, QStringLiteral("Matriz"), key), qPrintable(key));
    }
    QVERIFY(project.modified);

    const qsizetype layers = project.capas.size();
    project.restoreMatrixLotLayer(0);
    QVERIFY(!project.poligonos_data.at(0).hasMatrixLayerTracking());
    QVERIFY(!subLayerVisible(project, QStringLiteral("Matriz"), QStringLiteral("vertex_labels")));
    QVERIFY(subLayerVisible(project, QStringLiteral("Matriz"), QStringLiteral("area_labels")));
    QCOMPARE(project.capas.size(), layers);
    QVERIFY(project.layerByName(QStringLiteral("Matriz")));
}

void TstProjectSubdivision::sharedLayerGetsManagedLayer_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("takenName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("named") << 0 << ""
                           << "Lote Matriz - Fundo Norte";
    QTest::newRow("nameTakenAnyCase") << 0 << "LOTE MATRIZ - fundo norte"
                                      << "Lote Matriz - Fundo Norte 2";
    QTest::newRow("unnamedUsesPosition") << 4 << ""
                                         << "Lote Matriz - Lote 5";
}

void TstProjectSubdivision::sharedLayerGetsManagedLayer()
{
    QFETCH(int, index);
    QFETCH(QString, takenName);
    QFETCH(QString, expected);
    Project project = sharedLayerProject(5);
    if (!takenName.isEmpty()) {
        project.addLayer(takenName, QColor());
    }
    project.detachMatrixLotToManagedLayer(index);
    const Lot& lot = project.poligonos_data.at(index);
    QCOMPARE(lot.nombre_capa, expected);
    QCOMPARE(lot.matrix_original_layer, QStringLiteral("Parcelas"));
    QCOMPARE(lot.matrix_managed_layer, expected);
    QVERIFY(lot.matrix_layer_auto_created);

    const LayerDef* managed = project.layerByName(expected);
    QVERIFY(managed);
    QCOMPARE(managed->color, QColor(10, 120, 30));
    QCOMPARE(managed->linetype, CadLinetype::Dashed);
    QCOMPARE(managed->linetype_scale, 2.5);
    QCOMPARE(managed->stroke_width, 0.35);
    QVERIFY(!managed->locked);
    for (const QString& key : semanticLayerKeys()) {
        QVERIFY(!subLayerVisible(project, expected, key));
        QVERIFY(subLayerVisible(project, QStringLiteral("Parcelas"), key));
    }

    project.restoreMatrixLotLayer(index);
    QCOMPARE(project.poligonos_data.at(index).nombre_capa, QStringLiteral("Parcelas"));
    QVERIFY(!project.layerByName(expected));
    QVERIFY(!project.semanticLayer(normalizedSemanticHostLayerName(expected),
                                   QStringLiteral("area_labels")));
}

void TstProjectSubdivision::restoreKeepsManagedLayerInUse_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("dimension") << "dimension";
    QTest::newRow("baseGeometry") << "line";
    QTest::newRow("surveyPoint") << "survey";
    QTest::newRow("cadText") << "text";
    QTest::newRow("polyline") << "polyline";
    QTest::newRow("supportPointCallout") << "callout";
    QTest::newRow("otherLot") << "lot";
}

void TstProjectSubdivision::restoreKeepsManagedLayerInUse()
{
    QFETCH(QString, kind);
    Project project = sharedLayerProject(2);
    project.detachMatrixLotToManagedLayer(0);
    const QString managed = project.poligonos_data.at(0).matrix_managed_layer;
    const QString onIt = QStringLiteral(" ") + managed.toUpper();
    if (kind == QLatin1String("dimension")) {
        DimensionData dimension;
        dimension.layer = onIt;
        project.cotas_data.append(dimension);
    } else if (kind == QLatin1String("line")) {
        LineData line;
        line.layer = onIt;
        project.lineas_data.append(line);
    } else if (kind == QLatin1String("survey")) {
        SurveyPoint point;
        point.layer = onIt;
        project.puntos_topograficos.append(point);
    } else if (kind == QLatin1String("polyline")) {
        PolylineData polyline;
        polyline.layer = onIt;
        project.polylines_data.append(polyline);
    } else if (kind == QLatin1String("callout")) {
        SupportPointCallout callout;
        callout.layer = onIt;
        project.support_point_callouts_data.append(callout);
    } else if (kind == QLatin1String("lot")) {
        project.poligonos_data.append(lotOn(onIt, QStringLiteral("Vecino")));
    } else {
        TextData text;
        text.layer = onIt;
        project.textos_cad_data.append(text);
    }
    project.restoreMatrixLotLayer(0);
    QCOMPARE(project.poligonos_data.at(0).nombre_capa, QStringLiteral("Parcelas"));
    QVERIFY(project.layerByName(managed));
}

void TstProjectSubdivision::restoreWithUnknownOriginalLayer_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("expectedLayer");
    // A tracking record that does not name the lot's previous layer leaves the lot where it
    // is instead of moving it to the default layer; "0" itself is a known layer.
    QTest::newRow("emptyStays") << ""
                                << "Lote Matriz - A";
    QTest::newRow("blanksStay") << "   "
                                << "Lote Matriz - A";
    QTest::newRow("defaultLayerNamed") << "0"
                                       << "0";
    QTest::newRow("sinCapaNamed") << " sin capa "
                                  << "0";
}

void TstProjectSubdivision::restoreWithUnknownOriginalLayer()
{
    QFETCH(QString, original);
    QFETCH(QString, expectedLayer);
    Project project;
    project.addLayer(QStringLiteral("Lote Matriz - A"), QColor());
    Lot lot = lotOn(QStringLiteral("Lote Matriz - A"), QStringLiteral("A"));
    lot.matrix_original_layer = original;
    lot.matrix_managed_layer = QStringLiteral("Lote Matriz - A");
    lot.matrix_layer_auto_created = true;
    lot.matrix_semantic_visibility_before.insert(QStringLiteral("area_labels"), true);
    project.poligonos_data.append(lot);
    project.modified = false;

    project.restoreMatrixLotLayer(0);
    const Lot& restored = project.poligonos_data.at(0);
    QCOMPARE(restored.nombre_capa, expectedLayer);
    QVERIFY(!restored.hasMatrixLayerTracking());
    QVERIFY(project.modified);
    // The managed layer goes only when nothing is left on it.
    QCOMPARE(project.layerByName(QStringLiteral("Lote Matriz - A")) != nullptr,
             expectedLayer == QLatin1String("Lote Matriz - A"));
}

void TstProjectSubdivision::assignMovesMatrixToFront()
{
    Project project = sharedLayerProject(4);
    project.poligonos_data[3].handle = QStringLiteral("3F");
    project.poligonos_data[1].subdivision_role = 1;
    project.poligonos_data[1]._sent_to_background = true;
    project.detachMatrixLotToManagedLayer(1);
    project.poligonos_data[1].uuid = QStringLiteral("old-matrix");
    project.poligonos_data[3].uuid = QStringLiteral("new-matrix");

    QCOMPARE(project.assignMatrixByRef(QStringLiteral(" h:3f ")), 0);
    const Lot& matrix = project.poligonos_data.at(0);
    QCOMPARE(matrix.uuid, QStringLiteral("new-matrix"));
    QCOMPARE(matrix.subdivision_role, 1);
    QVERIFY(matrix._sent_to_background);
    QVERIFY(matrix.hasMatrixLayerTracking());
    QCOMPARE(project.matrixLotIndex(), 0);

    const Lot& former = project.poligonos_data.at(2); // the former lot 1, shifted by the move
    QCOMPARE(former.uuid, QStringLiteral("old-matrix"));
    QCOMPARE(former.subdivision_role, 0);
    QVERIFY(!former._sent_to_background);
    QVERIFY(!former.hasMatrixLayerTracking());
    QCOMPARE(former.nombre_capa, QStringLiteral("Parcelas"));

    project.modified = false;
    QCOMPARE(project.assignMatrixByRef(QStringLiteral("UUID:new-matrix")), 0);
    QVERIFY(!project.modified);
}

void TstProjectSubdivision::assignUnknownReferenceChangesNothing()
{
    Project project = sharedLayerProject(2);
    QCOMPARE(project.assignMatrixByRef(QStringLiteral("H:nada")), -1);
    QCOMPARE(project.assignMatrixByRef(QStringLiteral("  ")), -1);
    QVERIFY(!project.modified);
    QCOMPARE(project.matrixLotIndex(), -1);
}

void TstProjectSubdivision::renamePropagatesByPropertyType_data()
{
    QTest::addColumn<QString>("lotType");
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<bool>("rural");
    QTest::newRow("rusticoLowerCase") << "rústico"
                                      << "Urbano" << true;
    QTest::newRow("agricola") << "Agrícola"
                              << "" << true;
    QTest::newRow("urbano") << "Urbano"
                            << "Agrícola" << false;
    QTest::newRow("emptyLotTypeUsesData") << ""
                                          << "Rural" << true;
    QTest::newRow("bothEmptyIsUrban") << ""
                                      << "" << false;
}

void TstProjectSubdivision::renamePropagatesByPropertyType()
{
    QFETCH(QString, lotType);
    QFETCH(QString, dataType);
    QFETCH(bool, rural);
    Project project = sharedLayerProject(3);
    project.poligonos_data[1].subdivision_role = 1;
    project.poligonos_data[1].display_name = QStringLiteral(" Fundo Sur ");
    project.poligonos_data[1].id_lote = QStringLiteral("FS");
    project.poligonos_data[1].report_data.tipo_predio = lotType;
    project.datos_lote_matriz.insert(QStringLiteral("tipo_predio"), dataType);
    project.datos_lote_matriz.insert(QStringLiteral("uc"), QStringLiteral("viejo"));
    project.datos_lote_matriz.insert(QStringLiteral("lote_matriz"), QStringLiteral("viejo"));
    project.poligonos_data[2].report_data.lote_matriz = QStringLiteral("viejo");
    project.poligonos_data[2].report_data.uc = QStringLiteral("viejo");

    project.propagateMatrixRename(1);
    const QString nameKey = rural ? QStringLiteral("uc") : QStringLiteral("lote_matriz");
    const QString otherKey = rural ? QStringLiteral("lote_matriz") : QStringLiteral("uc");
    QCOMPARE(project.datos_lote_matriz.value(nameKey).toString(), QStringLiteral("Fundo Sur"));
    QCOMPARE(project.datos_lote_matriz.value(nameKey + QStringLiteral("_ref")).toString(),
             QStringLiteral("ID:FS"));
    QVERIFY(!project.datos_lote_matriz.contains(otherKey));
    QVERIFY(!project.datos_lote_matriz.contains(otherKey + QStringLiteral("_ref")));
    for (const Lot& lot : project.poligonos_data) {
        const ReportData& data = lot.report_data;
        QCOMPARE(rural ? data.uc : data.lote_matriz, QStringLiteral("Fundo Sur"));
        QCOMPARE(rural ? data.uc_ref : data.lote_matriz_ref, QStringLiteral("ID:FS"));
        QVERIFY((rural ? data.lote_matriz : data.uc).isEmpty());
    }
    QVERIFY(project.modified);
    project.modified = false;
    project.propagateMatrixRename(1);
    QVERIFY(!project.modified);
}

void TstProjectSubdivision::urbanLayoutModeMovesMatrixToData()
{
    Project project = sharedLayerProject(3);
    project.modo_operacion = ProjectOperationMode::Lotizacion;
    project.poligonos_data[2].subdivision_role = 1;
    project.poligonos_data[2]._sent_to_background = true;
    project.poligonos_data[2].report_data.tipo_predio = QStringLiteral("Agrícola");
    project.poligonos_data[2].uuid = QStringLiteral("m-uuid");
    project.detachMatrixLotToManagedLayer(2);
    project.modified = false;

    project.normalizeSubdivisionRoles();
    QCOMPARE(project.datos_lote_matriz.value(QLatin1String("uc")).toString(),
             QStringLiteral("Lote 3"));
    QCOMPARE(project.datos_lote_matriz.value(QLatin1String("uc_ref")).toString(),
             QStringLiteral("UUID:m-uuid"));
    QCOMPARE(project.datos_lote_matriz.value(QLatin1String("tipo_predio")).toString(),
             QStringLiteral("Agrícola"));
    QVERIFY(!project.datos_lote_matriz.contains(QLatin1String("lote_matriz")));
    const Lot& lot = project.poligonos_data.at(2);
    QCOMPARE(lot.subdivision_role, 0);
    QVERIFY(!lot._sent_to_background);
    QCOMPARE(lot.nombre_capa, QStringLiteral("Parcelas"));
    QVERIFY(project.modified);
}

void TstProjectSubdivision::subdivisionModeFindsMatrixFromData_data()
{
    QTest::addColumn<QString>("dataJsonKey");
    QTest::addColumn<QString>("dataValue");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("expectedUuidIndex");
    QTest::newRow("bySubLot") << "lote_matriz"
                              << " lote 12 "
                              << "Urbano" << 2;
    QTest::newRow("byReference") << "lote_matriz_ref"
                                 << "uuid:L1"
                                 << "Urbano" << 1;
    QTest::newRow("ruralByUc") << "uc"
                               << "LOTE 12"
                               << "Agrícola" << 2;
    QTest::newRow("urbanIgnoresUc") << "uc"
                                    << "LOTE 12"
                                    << "Urbano" << -1;
}

void TstProjectSubdivision::subdivisionModeFindsMatrixFromData()
{
    QFETCH(QString, dataJsonKey);
    QFETCH(QString, dataValue);
    QFETCH(QString, type);
    QFETCH(int, expectedUuidIndex);
    Project project = sharedLayerProject(3);
    project.modo_operacion = ProjectOperationMode::Subdivision;
    for (int i = 0; i < 3; ++i) {
        project.poligonos_data[i].uuid = QStringLiteral("L%1").arg(i);
    }
    project.poligonos_data[2].report_data.sublote = QStringLiteral("LOTE 12");
    project.datos_lote_matriz.insert(dataJsonKey, dataValue);
    project.datos_lote_matriz.insert(QStringLiteral("tipo_predio"), type);

    project.normalizeSubdivisionRoles();
    if (expectedUuidIndex < 0) {
        QCOMPARE(project.matrixLotIndex(), -1);
        return;
    }
    // The matrix lot is moved under the others.
    QCOMPARE(project.matrixLotIndex(), 0);
    const Lot& matrix = project.poligonos_data.at(0);
    QCOMPARE(matrix.uuid, QStringLiteral("L%1").arg(expectedUuidIndex));
    QVERIFY(matrix._sent_to_background);
    QVERIFY(matrix.hasMatrixLayerTracking());
}

void TstProjectSubdivision::rolesMadeUnique()
{
    Project project = sharedLayerProject(4);
    project.modo_operacion = ProjectOperationMode::Subdivision;
    project.poligonos_data[0].subdivision_role = 3;
    project.poligonos_data[1].subdivision_role = 1;
    project.poligonos_data[2].subdivision_role = 3;
    project.poligonos_data[3].subdivision_role = 1;
    project.poligonos_data[3]._sent_to_background = true;
    project.poligonos_data[3].uuid = QStringLiteral("second-matrix");
    project.detachMatrixLotToManagedLayer(3);

    project.normalizeSubdivisionRoles();
    QList<int> roles;
    for (const Lot& lot : project.poligonos_data) {
        roles.append(lot.subdivision_role);
    }
    QCOMPARE(roles.count(1), 1);
    QCOMPARE(roles.count(3), 1);
    QCOMPARE(project.matrixLotIndex(), 0);
    for (const Lot& lot : project.poligonos_data) {
        if (lot.uuid == QLatin1String("second-matrix")) {
            QCOMPARE(lot.subdivision_role, 0);
            QVERIFY(!lot._sent_to_background);
            QCOMPARE(lot.nombre_capa, QStringLiteral("Parcelas"));
        }
    }

    // A duplicate role alone, with no layer to restore, is still a change of the project.
    Project plain = sharedLayerProject(2);
    plain.poligonos_data[0].subdivision_role = 3;
    plain.poligonos_data[1].subdivision_role = 3;
    plain.modified = false;
    plain.normalizeSubdivisionRoles();
    QCOMPARE(plain.poligonos_data.at(1).subdivision_role, 0);
    QVERIFY(plain.modified);
}

void TstProjectSubdivision::normalizeWithNothingToDoMarksNothing()
{
    Project project = sharedLayerProject(3);
    project.modo_operacion = ProjectOperationMode::Subdivision;
    project.poligonos_data[0].subdivision_role = 1;
    project.poligonos_data[0]._sent_to_background = true;
    project.detachMatrixLotToManagedLayer(0);
    project.poligonos_data[2].subdivision_role = 3;
    project.modified = false;
    const qint64 revision = project.runtime_state.revision;
    project.normalizeSubdivisionRoles();
    QVERIFY(!project.modified);
    QCOMPARE(project.runtime_state.revision, revision);
}

void TstProjectSubdivision::removingMatrixLotClearsParentData()
{
    Project project = sharedLayerProject(3);
    project.poligonos_data[0].subdivision_role = 1;
    project.poligonos_data[0].display_name = QStringLiteral("Fundo");
    project.detachMatrixLotToManagedLayer(0);
    const QString managed = project.poligonos_data.at(0).matrix_managed_layer;
    project.propagateMatrixRename(0);
    project.datos_lote_matriz.insert(QStringLiteral("tipo_predio"), QStringLiteral("Urbano"));

    project.removeLot(0);
    QVERIFY(!project.layerByName(managed));
    QCOMPARE(project.datos_lote_matriz,
             (QJsonObject{{QStringLiteral("tipo_predio"), QStringLiteral("Urbano")}}));
    for (const Lot& lot : project.poligonos_data) {
        QVERIFY(lot.report_data.lote_matriz.isEmpty());
        QVERIFY(lot.report_data.lote_matriz_ref.isEmpty());
    }
}

void TstProjectSubdivision::clearMatrixRoleMarksOnlyWhenAny()
{
    Project project = sharedLayerProject(2);
    project.clearMatrixRole();
    QVERIFY(!project.modified);
    project.poligonos_data[1].subdivision_role = 1;
    project.poligonos_data[1]._sent_to_background = true;
    project.clearMatrixRole();
    QVERIFY(project.modified);
    QCOMPARE(project.poligonos_data.at(1).subdivision_role, 0);
    QVERIFY(!project.poligonos_data.at(1)._sent_to_background);
}

void TstProjectSubdivision::dismissedRoles()
{
    Project project;
    project.modified = false;
    project.addSubdivisionAutoLayoutsDismissedRole(QStringLiteral("  matriz "));
    QCOMPARE(project.subdivision_auto_layouts_dismissed, QStringList{QStringLiteral("matriz")});
    QVERIFY(project.modified);
    project.modified = false;
    project.addSubdivisionAutoLayoutsDismissedRole(QStringLiteral("matriz"));
    project.addSubdivisionAutoLayoutsDismissedRole(QStringLiteral("   "));
    QVERIFY(!project.modified);
    project.addSubdivisionAutoLayoutsDismissedRole(QStringLiteral("Matriz"));
    QCOMPARE(project.subdivision_auto_layouts_dismissed.size(), 2);
}

QTEST_APPLESS_MAIN(TstProjectSubdivision)
#include "tst_projectsubdivision.moc"
