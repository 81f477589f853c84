// Subdivision roles and the matrix (parent) lot.
//
// While a lot is the matrix lot (subdivision_role 1) it is drawn behind the other lots and sits
// on a managed layer of its own whose annotation sub-layers are hidden, so that the parent's
// outline shows under its subdivision without its labels. The parent is also described in
// datos_lote_matriz and repeated in every lot's report data: urban property under
// "lote_matriz"/"lote_matriz_ref", rural property as the cadastral unit under "uc"/"uc_ref";
// writing one pair always removes the other.

#include "model/layers/layername.h"
#include "model/lot/prediotype.h"
#include "model/project/project.h"
#include "model/layers/semanticlayercatalog.h"

#include <QSet>

namespace Corva {

namespace {

constexpr int kRoleNone = 0;
constexpr int kRoleMatrix = 1;
constexpr int kRoleRemainder = 3;

bool sameLayer(const QString& a, const QString& b)
{
    return QString::compare(canonicalPhysicalLayerName(a), canonicalPhysicalLayerName(b),
                            Qt::CaseInsensitive) == 0;
}

QString foldedLayer(const QString& name)
{
    return canonicalPhysicalLayerName(name).toCaseFolded();
}

// Whether any entity that can sit on a layer still uses `layer`.
bool layerInUse(const Project& project, const QString& layer)
{
    for (const Lot& e : project.poligonos_data) {
        if (sameLayer(e.nombre_capa, layer)) {
            return true;
        }
    }
    for (const LineData& e : project.lineas_data) {
        if (sameLayer(e.layer, layer)) {
            return true;
        }
    }
    for (const PolylineData& e : project.polylines_data) {
        if (sameLayer(e.layer, layer)) {
            return true;
        }
    }
    for (const TextData& e : project.textos_cad_data) {
        if (sameLayer(e.layer, layer)) {
            return true;
        }
    }
    // Dimensions live on layers too; deleting a layer under them would leave them on a layer
    // the registry no longer knows.
    for (const DimensionData& e : project.cotas_data) {
        if (sameLayer(e.layer, layer)) {
            return true;
        }
    }
    for (const SupportPointCallout& e : project.support_point_callouts_data) {
        if (sameLayer(e.layer, layer)) {
            return true;
        }
    }
    for (const SurveyPoint& e : project.puntos_topograficos) {
        if (sameLayer(e.layer, layer)) {
            return true;
        }
    }
    return false;
}

void writeParentPair(QJsonObject& data, bool rural, const QString& name, const QString& ref)
{
    const QString nameKey = rural ? QStringLiteral("uc") : QStringLiteral("lote_matriz");
    const QString refKey = rural ? QStringLiteral("uc_ref") : QStringLiteral("lote_matriz_ref");
    const QString otherName = rural ? QStringLiteral("lote_matriz") : QStringLiteral("uc");
    const QString otherRef = rural ? QStringLiteral("lote_matriz_ref") : QStringLiteral("uc_ref");
    data.insert(nameKey, name);
    data.insert(refKey, ref);
    data.remove(otherName);
    data.remove(otherRef);
}

QString jsonText(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().trimmed();
}

// A matrix lot that stops being one gets its layer back and returns to the normal drawing order.
void demoteMatrixLot(Project& project, int index)
{
    project.restoreMatrixLotLayer(index);
    Lot& lot = project.poligonos_data[index];
    lot.subdivision_role = kRoleNone;
    lot._sent_to_background = false;
}

} // namespace

int Project::matrixLotIndex() const
{
    for (qsizetype i = 0; i < poligonos_data.size(); ++i) {
        if (poligonos_data.at(i).subdivision_role == kRoleMatrix) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Project::detachMatrixLotToManagedLayer(int index)
{
    if (index < 0 || index >= poligonos_data.size() ||
        poligonos_data.at(index).hasMatrixLayerTracking()) {
        return;
    }
    const QString previous = canonicalPhysicalLayerName(poligonos_data.at(index).nombre_capa);
    const QString previousHost = normalizedSemanticHostLayerName(previous);

    int onPrevious = 0;
    for (const Lot& lot : std::as_const(poligonos_data)) {
        if (sameLayer(lot.nombre_capa, previous)) {
            ++onPrevious;
        }
    }
    const bool shared = onPrevious > 1;

    // Copied, not pointed to: adding layers below may move the registry's storage.
    const LayerDef* sourcePtr = layerByName(previous);
    const std::optional<LayerDef> source =
        sourcePtr ? std::optional<LayerDef>(*sourcePtr) : std::nullopt;

    QString managed = previous;
    if (shared) {
        const QString displayName = poligonos_data.at(index).display_name.simplified();
        const QString base =
            displayName.isEmpty() ? QStringLiteral("Lote %1").arg(index + 1) : displayName;
        const QString candidate =
            canonicalPhysicalLayerName(QStringLiteral("Lote Matriz - %1").arg(base));
        QSet<QString> taken;
        for (const QString& name : collectLayerNames()) {
            taken.insert(foldedLayer(name));
        }
        for (const LayerDef& layer : std::as_const(capas)) {
            taken.insert(foldedLayer(layer.name));
        }
        managed = candidate;
        // Terminates: at most taken.size() names can be taken.
        for (int n = 2; taken.contains(foldedLayer(managed)); ++n) {
            managed = QStringLiteral("%1 %2").arg(candidate).arg(n);
        }
        LayerDef* created = addLayer(managed, source ? source->color : QColor());
        if (created && source) {
            created->color = source->color;
            created->visible = source->visible;
            created->linetype = source->linetype;
            created->linetype_scale = source->linetype_scale;
            created->stroke_width = source->stroke_width;
        }
        poligonos_data[index].nombre_capa = managed;
    } else {
        addLayer(previous, QColor());
    }

    const QString host = normalizedSemanticHostLayerName(managed);
    QMap<QString, bool> visibilityBefore;
    for (const QString& key : semanticLayerKeys()) {
        const SemanticLayerState* sourceSub = semanticLayer(previousHost, key);
        const std::optional<SemanticLayerState> sourceState =
            sourceSub ? std::optional<SemanticLayerState>(*sourceSub) : std::nullopt;
        SemanticLayerState* target = ensureSemanticLayer(host, key);
        if (!target) {
            continue;
        }
        if (sourceState) {
            if (sourceState->color.isValid()) {
                target->color = sourceState->color;
            }
            target->locked = sourceState->locked;
        }
        visibilityBefore.insert(key, target->visible);
        target->visible = false;
    }

    Lot& lot = poligonos_data[index];
    lot.matrix_original_layer = previous;
    lot.matrix_managed_layer = managed;
    lot.matrix_layer_auto_created = shared;
    lot.matrix_semantic_visibility_before = visibilityBefore;
    markChanged();
}

void Project::restoreMatrixLotLayer(int index)
{
    if (index < 0 || index >= poligonos_data.size() ||
        !poligonos_data.at(index).hasMatrixLayerTracking()) {
        return;
    }
    const Lot& tracked = poligonos_data.at(index);
    // A blank original layer is unknown rather than the default layer: the lot then stays put.
    const QString original = tracked.matrix_original_layer.trimmed().isEmpty()
                                 ? QString()
                                 : canonicalPhysicalLayerName(tracked.matrix_original_layer);
    const QString managed = canonicalPhysicalLayerName(
        tracked.matrix_managed_layer.trimmed().isEmpty() ? tracked.nombre_capa
                                                         : tracked.matrix_managed_layer);
    const bool autoCreated = tracked.matrix_layer_auto_created;
    const QMap<QString, bool> recorded = tracked.matrix_semantic_visibility_before;

    if (!original.isEmpty()) {
        addLayer(original, QColor());
        poligonos_data[index].nombre_capa = original;
    }

    const QString host = normalizedSemanticHostLayerName(managed);
    bool anyVisible = false;
    for (auto it = recorded.constBegin(); it != recorded.constEnd(); ++it) {
        anyVisible = anyVisible || it.value();
        const QString key = normalizedSemanticLayerKey(it.key());
        if (key.isEmpty()) {
            continue;
        }
        if (SemanticLayerState* sub = ensureSemanticLayer(host, key)) {
            sub->visible = it.value();
        }
    }
    if (!recorded.isEmpty()) {
        for (const QString& key : semanticLayerKeys()) {
            if (recorded.contains(key)) {
                continue;
            }
            if (SemanticLayerState* sub = ensureSemanticLayer(host, key)) {
                sub->visible = anyVisible;
            }
        }
    }

    poligonos_data[index].clearMatrixLayerTracking();

    if (autoCreated && !managed.isEmpty() && !layerInUse(*this, managed)) {
        for (qsizetype i = capas.size() - 1; i >= 0; --i) {
            if (sameLayer(capas.at(i).name, managed)) {
                capas.removeAt(i);
                break;
            }
        }
        removeSemanticLayersForHost(managed);
    }
    markChanged();
}

int Project::assignMatrixByRef(const QString& ref)
{
    const int found = findLotIndexByStableRef(ref);
    if (found < 0) {
        return -1;
    }
    // Assigning the lot that already is the detached matrix lot at the front changes nothing
    // and marks nothing.
    bool changed = false;
    for (qsizetype i = 0; i < poligonos_data.size(); ++i) {
        if (i != found && poligonos_data.at(i).subdivision_role == kRoleMatrix) {
            demoteMatrixLot(*this, static_cast<int>(i));
            changed = true;
        }
    }
    const Lot& chosen = poligonos_data.at(found);
    if (chosen.subdivision_role != kRoleMatrix || !chosen._sent_to_background ||
        !chosen.hasMatrixLayerTracking() || found != 0) {
        changed = true;
    }
    poligonos_data[found].subdivision_role = kRoleMatrix;
    poligonos_data[found]._sent_to_background = true;
    detachMatrixLotToManagedLayer(found);
    if (found != 0) {
        moveLot(found, 0);
    }
    if (changed) {
        markChanged();
    }
    return 0;
}

void Project::clearMatrixRole()
{
    bool any = false;
    for (qsizetype i = 0; i < poligonos_data.size(); ++i) {
        if (poligonos_data.at(i).subdivision_role != kRoleMatrix) {
            continue;
        }
        any = true;
        demoteMatrixLot(*this, static_cast<int>(i));
    }
    if (any) {
        markChanged();
    }
}

void Project::propagateMatrixRename(int index)
{
    if (index < 0 || index >= poligonos_data.size()) {
        return;
    }
    const Lot& matrix = poligonos_data.at(index);
    const QString name = matrix.display_name.trimmed();
    if (matrix.subdivision_role != kRoleMatrix || name.isEmpty()) {
        return;
    }
    const QString ref = stableLotRef(index);
    QString type = matrix.report_data.tipo_predio.trimmed();
    if (type.isEmpty()) {
        type = jsonText(datos_lote_matriz, "tipo_predio");
    }
    const bool rural = isRuralPredioType(type);

    const QJsonObject dataBefore = datos_lote_matriz;
    writeParentPair(datos_lote_matriz, rural, name, ref);
    bool changed = datos_lote_matriz != dataBefore;
    for (qsizetype i = 0; i < poligonos_data.size(); ++i) {
        ReportData wanted = poligonos_data.at(i).report_data;
        if (rural) {
            wanted.uc = name;
            wanted.uc_ref = ref;
            wanted.lote_matriz.clear();
            wanted.lote_matriz_ref.clear();
        } else {
            wanted.lote_matriz = name;
            wanted.lote_matriz_ref = ref;
            wanted.uc.clear();
            wanted.uc_ref.clear();
        }
        if (!(wanted == poligonos_data.at(i).report_data)) {
            poligonos_data[i].report_data = wanted;
            changed = true;
        }
    }
    // A rename that repeats what every lot already says is no edit.
    if (changed) {
        markChanged();
    }
}

void Project::addSubdivisionAutoLayoutsDismissedRole(const QString& role)
{
    const QString trimmed = role.trimmed();
    if (trimmed.isEmpty() || subdivision_auto_layouts_dismissed.contains(trimmed)) {
        return;
    }
    subdivision_auto_layouts_dismissed.append(trimmed);
    markChanged();
}

void Project::normalizeSubdivisionRoles()
{
    if (poligonos_data.isEmpty()) {
        return;
    }

    if (modo_operacion == ProjectOperationMode::Lotizacion) {
        // The parent lot is described by datos_lote_matriz alone in an urban layout.
        bool changed = false;
        QString ref = jsonText(datos_lote_matriz, "lote_matriz_ref");
        if (ref.isEmpty()) {
            ref = jsonText(datos_lote_matriz, "uc_ref");
        }
        QString name = jsonText(datos_lote_matriz, "lote_matriz");
        if (name.isEmpty()) {
            name = jsonText(datos_lote_matriz, "uc");
        }
        const int matrix = matrixLotIndex();
        if (ref.isEmpty() && name.isEmpty() && matrix >= 0) {
            const Lot& lot = poligonos_data.at(matrix);
            QString type = lot.report_data.tipo_predio.trimmed();
            if (type.isEmpty()) {
                type = QStringLiteral("Urbano");
            }
            const bool rural = isRuralPredioType(type);
            QString lotName = lot.display_name.trimmed();
            if (lotName.isEmpty()) {
                lotName = QStringLiteral("Lote %1").arg(matrix + 1);
            }
            datos_lote_matriz.insert(QStringLiteral("tipo_predio"),
                                     rural ? QStringLiteral("Agrícola") : QStringLiteral("Urbano"));
            writeParentPair(datos_lote_matriz, rural, lotName, stableLotRef(matrix));
            changed = true;
        }
        for (qsizetype i = 0; i < poligonos_data.size(); ++i) {
            if (poligonos_data.at(i).subdivision_role != kRoleMatrix) {
                continue;
            }
            demoteMatrixLot(*this, static_cast<int>(i));
            changed = true;
        }
        if (changed) {
            markChanged();
        }
        return;
    }

    // Perimetric and subdivision modes. Role changes made here are edits of their own: they
    // mark the project even where no layer had to be restored.
    bool changed = false;
    bool seenRemainder = false;
    bool seenMatrix = false;
    for (qsizetype i = 0; i < poligonos_data.size(); ++i) {
        const int role = poligonos_data.at(i).subdivision_role;
        if (role == kRoleRemainder) {
            if (seenRemainder) {
                poligonos_data[i].subdivision_role = kRoleNone;
                changed = true;
            }
            seenRemainder = true;
        } else if (role == kRoleMatrix) {
            if (seenMatrix) {
                demoteMatrixLot(*this, static_cast<int>(i));
                changed = true;
            }
            seenMatrix = true;
        }
    }

    if (!seenMatrix && !datos_lote_matriz.isEmpty()) {
        const bool rural = isRuralPredioType(jsonText(datos_lote_matriz, "tipo_predio"));
        const QString ref = jsonText(datos_lote_matriz, rural ? "uc_ref" : "lote_matriz_ref");
        const QString name = jsonText(datos_lote_matriz, rural ? "uc" : "lote_matriz").toLower();
        int found = findLotIndexByStableRef(ref);
        if (found < 0 && !name.isEmpty()) {
            for (qsizetype i = 0; i < poligonos_data.size() && found < 0; ++i) {
                const Lot& lot = poligonos_data.at(i);
                if (lot.display_name.trimmed().toLower() == name ||
                    lot.report_data.sublote.trimmed().toLower() == name) {
                    found = static_cast<int>(i);
                }
            }
        }
        if (found >= 0) {
            poligonos_data[found].subdivision_role = kRoleMatrix;
            poligonos_data[found]._sent_to_background = true;
            detachMatrixLotToManagedLayer(found);
            changed = true;
        }
    }

    for (qsizetype i = 0; i < poligonos_data.size(); ++i) {
        if (poligonos_data.at(i).subdivision_role != kRoleMatrix) {
            continue;
        }
        if (!poligonos_data.at(i)._sent_to_background) {
            poligonos_data[i]._sent_to_background = true;
            changed = true;
        }
        detachMatrixLotToManagedLayer(static_cast<int>(i));
    }

    // Lots drawn first lie underneath: the matrix lot and lots sent to the back go first.
    const auto underneath = [](const Lot& lot) {
        return lot._sent_to_background || lot.subdivision_role == kRoleMatrix;
    };
    bool seenFront = false;
    bool outOfOrder = false;
    for (const Lot& lot : std::as_const(poligonos_data)) {
        if (!underneath(lot)) {
            seenFront = true;
        } else if (seenFront) {
            outOfOrder = true;
            break;
        }
    }
    if (outOfOrder) {
        QList<int> order;
        for (qsizetype i = 0; i < poligonos_data.size(); ++i) {
            if (underneath(poligonos_data.at(i))) {
                order.append(static_cast<int>(i));
            }
        }
        for (qsizetype i = 0; i < poligonos_data.size(); ++i) {
            if (!underneath(poligonos_data.at(i))) {
                order.append(static_cast<int>(i));
            }
        }
        reorderLots(order);
    }
    if (changed) {
        markChanged();
    }
}

} // namespace Corva
