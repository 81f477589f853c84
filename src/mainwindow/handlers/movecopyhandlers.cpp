#include "mainwindow/handlers/movecopyhandlers.h"

#include "cad/edit/entityids.h"
#include "mainwindow/documents/roadsectionentities.h"
#include "model/entities/dxfhatch.h"
#include "model/entities/dxfleader.h"
#include "model/entities/modelhatch.h"
#include "model/entities/modelleader.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Corva {

ModelEditSelection TransformSelection::toModelEditSelection() const
{
    ModelEditSelection selection;
    selection.lots = (*this)[EntityKind::Lot];
    selection.baseGeometries = (*this)[EntityKind::BaseGeometry];
    selection.polylines = (*this)[EntityKind::Polyline];
    selection.surveyPoints = (*this)[EntityKind::SurveyPoint];
    selection.texts = (*this)[EntityKind::Text];
    selection.dimensions = (*this)[EntityKind::Dimension];
    selection.supportPointCallouts = (*this)[EntityKind::SupportPointCallout];
    return selection;
}

namespace {

// The main window's current index of a kind; -1 for kinds that have none.
int currentIndex(EditSession& session, EntityKind kind)
{
    const DocumentSlot& slot = session.slot();
    switch (kind) {
    case EntityKind::Lot:
        return session.project().active_lot_index;
    case EntityKind::BaseGeometry:
        return slot.activeBaseGeometryIndex;
    case EntityKind::Polyline:
        return slot.activePolylineIndex;
    case EntityKind::Text:
        return slot.activeProjectTextIndex;
    case EntityKind::Dimension:
        return slot.activeDimensionIndex;
    case EntityKind::SurveyPoint:
    case EntityKind::SupportPointCallout:
        break;
    }
    return -1;
}

void setCurrentIndex(EditSession& session, EntityKind kind, int index)
{
    DocumentSlot& slot = session.slot();
    switch (kind) {
    case EntityKind::Lot:
        session.project().active_lot_index = index;
        break;
    case EntityKind::BaseGeometry:
        slot.activeBaseGeometryIndex = index;
        break;
    case EntityKind::Polyline:
        slot.activePolylineIndex = index;
        break;
    case EntityKind::Text:
        slot.activeProjectTextIndex = index;
        break;
    case EntityKind::Dimension:
        slot.activeDimensionIndex = index;
        break;
    case EntityKind::SurveyPoint:
    case EntityKind::SupportPointCallout:
        break;
    }
}

constexpr std::array<EntityKind, 5> kKindsWithCurrent{EntityKind::Lot, EntityKind::BaseGeometry,
                                                      EntityKind::Polyline, EntityKind::Text,
                                                      EntityKind::Dimension};

QList<int> sortedList(const QSet<int>& set)
{
    QList<int> list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    return list;
}

QList<int> collectKind(EditSession& session, EntityKind kind, bool useCopySource, bool useCurrent)
{
    if (useCopySource) {
        const QSet<int>& source = session.copySource[std::size_t(int(toCopySourceKind(kind)))];
        if (!source.isEmpty()) {
            return sortedList(source);
        }
    }
    const QSet<int>& selected = session.canvasSelection(kind);
    if (!selected.isEmpty()) {
        return sortedList(selected);
    }
    if (useCurrent) {
        const int current = currentIndex(session, kind);
        if (current >= 0) {
            return {current};
        }
    }
    return {};
}

template <typename List>
bool validIndex(const List& list, int index)
{
    return index >= 0 && index < list.size();
}

void translate(Vec3& p, double dx, double dy)
{
    p.x += dx;
    p.y += dy;
}

void handSelectionToCanvas(EditSession& session, const TransformSelection& selection)
{
    for (int k = 0; k < kEntityKindCount; ++k) {
        const EntityKind kind = EntityKind(k);
        const QList<int>& list = selection[kind];
        session.canvasSelection(kind) = QSet<int>(list.cbegin(), list.cend());
    }
}

} // namespace

TransformSelection collectTransformSelection(EditSession& session, bool useCopySource,
                                             bool useCurrent)
{
    TransformSelection selection;
    for (int k = 0; k < kEntityKindCount; ++k) {
        const EntityKind kind = EntityKind(k);
        selection[kind] = collectKind(session, kind, useCopySource, useCurrent);
    }
    return selection;
}

bool refuseRoadCrossSectionEdit(EditSession& session, const TransformSelection& selection)
{
    const Project& project = session.project();
    bool blocked = false;
    for (int index : selection[EntityKind::BaseGeometry]) {
        blocked = blocked || isRoadCrossSectionBaseGeometryIndex(project, index);
    }
    for (int index : selection[EntityKind::Text]) {
        blocked = blocked || isRoadCrossSectionProjectTextIndex(project, index);
    }
    if (blocked) {
        session.status(roadCrossSectionEditBlockedMessage(), 5000);
    }
    return blocked;
}

void handleMoveEntities(EditSession& session, double dx, double dy)
{
    const bool pastePending = session.pendingPaste.active;
    if (!pastePending) {
        if (std::abs(dx) < 1e-12 && std::abs(dy) < 1e-12) {
            session.status(QStringLiteral("Movimiento cancelado (sin desplazamiento)"), 2000);
            return;
        }
        const QString reference = session.host().selectedRasterReferenceId();
        if (!reference.isEmpty()) {
            session.host().transformCanvasReference(reference,
                                                    QTransform::fromTranslate(dx, dy));
            return;
        }
    }
    // A nudge moves only what is explicitly selected.
    const bool useCurrent = !session.nudgeInProgress;
    const TransformSelection selection = collectTransformSelection(session, false, useCurrent);
    if (refuseRoadCrossSectionEdit(session, selection)) {
        return;
    }
    const bool openTransaction = !session.nudgeBurst && !pastePending;
    if (session.nudgeBurst) {
        session.advanceLiveRevision();
    }
    UndoTransactionScope transaction(session, openTransaction);

    Project& project = session.project();
    const ModelEditResult moved =
        ModelEditService::moveSelection(project, selection.toModelEditSelection(), dx, dy);
    if (moved.count <= 0) {
        if (openTransaction) {
            transaction.rollback();
        } else {
            session.host().updateMenuStates();
        }
        session.finishPastePlacement();
        session.status(QStringLiteral("kmove: sin entidades seleccionadas"), 3000);
        return;
    }

    if (pastePending) {
        for (int index : selection[EntityKind::Lot]) {
            if (!validIndex(project.poligonos_data, index)) {
                continue;
            }
            project.poligonos_data[index].linderos.clear();
            if (session.refreshLotNeighbours) {
                session.refreshLotNeighbours(project, index);
            }
        }
    }
    // Every kind may have moved: all revision counters advance, so that no per-kind cache
    // (texts, dimensions, points, callouts) keeps drawing the old positions.
    project.markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();
    if (!selection[EntityKind::SurveyPoint].isEmpty()) {
        session.host().scheduleCsvAttributeTableSync();
    }
    handSelectionToCanvas(session, selection);
    for (EntityKind kind : kKindsWithCurrent) {
        const int current = currentIndex(session, kind);
        if (current >= 0) {
            session.canvasKind(kind)->active = current;
        }
    }
    session.host().canvasSelectionChanged();
    session.host().refreshEntityTree();
    session.host().refreshLayersTab();
    session.host().updateWindowTitle();
    const QString numbers = QStringLiteral("%1 entidades (ΔX=%2, ΔY=%3)")
                                .arg(moved.count)
                                .arg(dx, 0, 'f', 3)
                                .arg(dy, 0, 'f', 3);
    if (pastePending) {
        session.finishPastePlacement();
        session.host().setToolMode(HandlerToolMode::Select);
        session.status(QStringLiteral("Pegado colocado: ") + numbers, 4000);
    } else {
        session.status(QStringLiteral("Movidas ") + numbers, 4000);
    }
}

void handleMoveEntitiesCanceled(EditSession& session)
{
    session.cancelPendingPastePlacement();
}

void handleCopyEntities(EditSession& session, double dx, double dy)
{
    const TransformSelection selection = collectTransformSelection(session, true, true);
    if (refuseRoadCrossSectionEdit(session, selection)) {
        return;
    }
    UndoTransactionScope transaction(session);
    Project& project = session.project();
    const QTransform shift = QTransform::fromTranslate(dx, dy);
    TransformSelection created;
    const bool checkCopyIds = !uniqueCopyIdsDisabled();

    for (int index : selection[EntityKind::Lot]) {
        if (!validIndex(project.poligonos_data, index)) {
            continue;
        }
        const Lot& source = project.poligonos_data.at(index);
        const QString base = source.display_name.isEmpty()
                                 ? QObject::tr("Lote %1").arg(index + 1)
                                 : stripDuplicateSuffix(source.display_name);
        const QString name = makeUniqueLotNameForLotPolicy(project.poligonos_data,
                                                           project.modo_operacion, source, base);
        Lot copy = cloneLotForDuplication(source, name);
        QList<Vertex> ring = copy.vertices;
        for (Vertex& v : ring) {
            translate(v.pos, dx, dy);
            v.pos_pre_conversion.reset();
        }
        copy.setVertices(ring);
        copy.metrics_dirty = true;
        const int added = project.addLot(copy);
        if (added >= 0) {
            created[EntityKind::Lot].append(added);
        }
    }

    const QList<int>& lines = selection[EntityKind::BaseGeometry];
    if (!lines.isEmpty()) {
        std::optional<BaseGeometryIds::LineIdBatch> batch;
        if (session.batchCopyIds) {
            batch.emplace(project.lineas_data, &project.poligonos_data);
        }
        for (int index : lines) {
            if (!validIndex(project.lineas_data, index)) {
                continue;
            }
            LineData copy = project.lineas_data.at(index);
            copy.id = batch ? batch->next(project.lineas_data, QStringLiteral("BG_COPY"))
                            : BaseGeometryIds::uniqueLineId(project.lineas_data,
                                                            &project.poligonos_data,
                                                            QStringLiteral("BG_COPY"));
            copy.display_name = copyDisplayName(copy.display_name);
            if (!copy.leader.isEmpty()) {
                copy.leader = DxfLeader::transformed(ModelLeader::data(copy), shift);
            }
            if (!copy.hatch.isEmpty()) {
                copy.hatch = DxfHatch::transformed(ModelHatch::data(copy), shift);
            }
            for (Vertex& v : copy.vertices) {
                translate(v.pos, dx, dy);
                v.pos_pre_conversion.reset();
            }
            project.lineas_data.append(copy);
            created[EntityKind::BaseGeometry].append(int(project.lineas_data.size()) - 1);
        }
    }

    auto idsOf = [](const auto& list) {
        QStringList ids;
        ids.reserve(list.size());
        for (const auto& record : list) {
            ids.append(record.id);
        }
        return ids;
    };

    const QList<int>& polylines = selection[EntityKind::Polyline];
    CopyIdAllocator polylineIds(QStringLiteral("PL_COPY_%1"), int(project.polylines_data.size()),
                                idsOf(project.polylines_data),
                                checkCopyIds && !polylines.isEmpty());
    for (int index : polylines) {
        if (!validIndex(project.polylines_data, index)) {
            continue;
        }
        PolylineData copy = project.polylines_data.at(index);
        copy.id = polylineIds.next();
        copy.display_name = copyDisplayName(copy.display_name);
        for (Vec3& p : copy.points) {
            translate(p, dx, dy);
        }
        project.polylines_data.append(copy);
        created[EntityKind::Polyline].append(int(project.polylines_data.size()) - 1);
    }

    const QList<int>& points = selection[EntityKind::SurveyPoint];
    if (!points.isEmpty()) {
        SurveyPointCopyNamer namer(project.puntos_topograficos);
        for (int index : points) {
            if (!validIndex(project.puntos_topograficos, index)) {
                continue;
            }
            SurveyPoint copy = project.puntos_topograficos.at(index);
            copy.regenerateUuid();
            copy.origin_type.clear();
            copy.session_id.clear();
            copy.point_id.clear();
            copy.nombre = namer.next(copy.nombre, int(project.puntos_topograficos.size()));
            translate(copy.pos, dx, dy);
            updateSurveyPointGeographicFromProject(project, copy);
            project.puntos_topograficos.append(copy);
            created[EntityKind::SurveyPoint].append(int(project.puntos_topograficos.size()) - 1);
        }
    }

    const QList<int>& texts = selection[EntityKind::Text];
    CopyIdAllocator textIds(QStringLiteral("TXT_COPY_%1"), int(project.textos_cad_data.size()),
                            idsOf(project.textos_cad_data), checkCopyIds && !texts.isEmpty());
    for (int index : texts) {
        if (!validIndex(project.textos_cad_data, index)) {
            continue;
        }
        TextData copy = project.textos_cad_data.at(index);
        copy.id = textIds.next();
        translate(copy.pos, dx, dy);
        project.textos_cad_data.append(copy);
        created[EntityKind::Text].append(int(project.textos_cad_data.size()) - 1);
    }

    const QList<int>& dimensions = selection[EntityKind::Dimension];
    CopyIdAllocator dimensionIds(QStringLiteral("DIM_COPY_%1"), int(project.cotas_data.size()),
                                 idsOf(project.cotas_data),
                                 checkCopyIds && !dimensions.isEmpty());
    for (int index : dimensions) {
        if (!validIndex(project.cotas_data, index)) {
            continue;
        }
        DimensionData copy = project.cotas_data.at(index);
        copy.id = dimensionIds.next();
        copy.display_name = copyDisplayName(copy.display_name);
        translate(copy.start, dx, dy);
        translate(copy.end, dx, dy);
        if (copy.has_text_position) {
            translate(copy.text_position, dx, dy);
        }
        project.cotas_data.append(copy);
        created[EntityKind::Dimension].append(int(project.cotas_data.size()) - 1);
    }

    const QList<int>& callouts = selection[EntityKind::SupportPointCallout];
    CopyIdAllocator calloutIds(QStringLiteral("SP_COPY_%1"),
                               int(project.support_point_callouts_data.size()),
                               idsOf(project.support_point_callouts_data),
                               checkCopyIds && !callouts.isEmpty());
    for (int index : callouts) {
        if (!validIndex(project.support_point_callouts_data, index)) {
            continue;
        }
        SupportPointCallout copy = project.support_point_callouts_data.at(index);
        copy.id = calloutIds.next();
        copy.name = copyDisplayName(copy.name);
        translate(copy.point, dx, dy);
        translate(copy.label_pos, dx, dy);
        project.support_point_callouts_data.append(copy);
        created[EntityKind::SupportPointCallout].append(
            int(project.support_point_callouts_data.size()) - 1);
    }

    int total = 0;
    for (const QList<int>& list : created.lists) {
        total += int(list.size());
    }
    if (total == 0) {
        transaction.rollback();
        session.status(QStringLiteral("kcopy: sin entidades seleccionadas"), 3000);
        return;
    }

    for (int index : created[EntityKind::Lot]) {
        project.poligonos_data[index].linderos.clear();
        if (session.refreshLotNeighbours) {
            session.refreshLotNeighbours(project, index);
        }
    }
    const QList<int>& newLots = created[EntityKind::Lot];
    session.slot().selectedLotIndices = QSet<int>(newLots.cbegin(), newLots.cend());
    for (EntityKind kind : kKindsWithCurrent) {
        const QList<int>& list = created[kind];
        setCurrentIndex(session, kind, list.isEmpty() ? -1 : list.constLast());
    }
    project.markDirty(ModelChange::All);
    session.host().refreshCanvasFromProject();
    handSelectionToCanvas(session, created);
    for (EntityKind kind : kKindsWithCurrent) {
        session.canvasKind(kind)->active = currentIndex(session, kind);
    }
    session.host().canvasSelectionChanged();
    session.host().refreshEntityTree();
    session.host().refreshLayersTab();
    session.host().refreshPropertiesFromSelection();
    session.host().updateWindowTitle();
    session.status(QStringLiteral("Copiadas %1 entidades (DX=%2, DY=%3)")
                       .arg(total)
                       .arg(dx, 0, 'f', 3)
                       .arg(dy, 0, 'f', 3),
                   4000);
}

} // namespace Corva
