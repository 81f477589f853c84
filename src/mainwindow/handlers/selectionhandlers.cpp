#include "mainwindow/handlers/selectionhandlers.h"

#include <QStringList>

#include <algorithm>

namespace Corva {

namespace {

template <typename List>
int lastInside(const QList<int>& picked, const List& list)
{
    if (picked.isEmpty()) {
        return -1;
    }
    const int last = picked.constLast();
    return last >= 0 && last < list.size() ? last : -1;
}

void clearActiveEntities(EditSession& session)
{
    DocumentSlot& slot = session.slot();
    slot.selectedLotIndices.clear();
    session.project().active_lot_index = -1;
    slot.activeBaseGeometryIndex = -1;
    slot.activePolylineIndex = -1;
    slot.activeProjectTextIndex = -1;
}

} // namespace

int BoxSelection::total() const
{
    return int(lots.size() + surveyPoints.size() + polylines.size() + baseGeometries.size() +
               texts.size() + dimensions.size() + supportPointCallouts.size());
}

QString boxSelectionMessage(const BoxSelection& s)
{
    const int total = s.total();
    if (total == 0) {
        return QStringLiteral("Selección vacía");
    }
    QStringList parts;
    auto add = [&parts](qsizetype n, const char* pattern) {
        if (n > 0) {
            parts.append(QString::fromUtf8(pattern).arg(n));
        }
    };
    add(s.lots.size(), "%1 lote(s)");
    add(s.surveyPoints.size(), "%1 punto(s)");
    add(s.polylines.size(), "%1 polilínea(s)");
    add(s.baseGeometries.size(), "%1 geometría(s)");
    add(s.texts.size(), "%1 texto(s)");
    add(s.dimensions.size(), "%1 cota(s)");
    add(s.supportPointCallouts.size(), "%1 punto(s) de apoyo");
    return QStringLiteral("Seleccionados: %1 — %2").arg(total).arg(parts.join(QStringLiteral(", ")));
}

bool handleBoxSelection(EditSession& session, const BoxSelection& s)
{
    Project& project = session.project();
    DocumentSlot& slot = session.slot();
    slot.selectedLotIndices.clear();
    for (int index : s.lots) {
        if (index >= 0 && index < project.poligonos_data.size()) {
            slot.selectedLotIndices.insert(index);
        }
    }
    project.active_lot_index = lastInside(s.lots, project.poligonos_data);
    slot.activeBaseGeometryIndex = lastInside(s.baseGeometries, project.lineas_data);
    slot.activePolylineIndex = lastInside(s.polylines, project.polylines_data);
    slot.activeProjectTextIndex = lastInside(s.texts, project.textos_cad_data);
    slot.activeDimensionIndex = lastInside(s.dimensions, project.cotas_data);

    CanvasSelectionState& canvas = session.canvas;
    canvas.lots.active = project.active_lot_index;
    canvas.baseGeometries.active = slot.activeBaseGeometryIndex;
    canvas.polylines.active = slot.activePolylineIndex;
    canvas.projectTexts.active = slot.activeProjectTextIndex;
    canvas.dimensions.selected = QSet<int>(s.dimensions.cbegin(), s.dimensions.cend());
    canvas.dimensions.active = slot.activeDimensionIndex;
    session.host().canvasSelectionChanged();
    if (!s.surveyPoints.isEmpty()) {
        session.host().selectCsvAttributeRow(s.surveyPoints.constFirst());
    }
    session.host().refreshCadTextFormatBar();
    session.host().refreshEntityTree();
    session.host().refreshMainCanvasLayerCombo();
    session.status(boxSelectionMessage(s), s.total() > 0 ? 4000 : 2000);
    return s.texts.size() == 1 && s.total() == 1 && slot.activeProjectTextIndex >= 0;
}

void handleDimensionClicked(EditSession& session, int index)
{
    Project& project = session.project();
    if (index < 0 || index >= project.cotas_data.size()) {
        session.canvas.dimensions.selected.clear();
        session.canvas.dimensions.active = -1;
        session.slot().activeDimensionIndex = -1;
        session.host().canvasSelectionChanged();
        session.host().refreshMainCanvasLayerCombo();
        return;
    }
    QList<int> selection(session.canvas.dimensions.selected.cbegin(),
                         session.canvas.dimensions.selected.cend());
    std::sort(selection.begin(), selection.end());
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [&](int i) { return i < 0 || i >= project.cotas_data.size(); }),
                    selection.end());
    if (!selection.contains(index)) {
        selection.append(index);
    }
    session.slot().activeDimensionIndex = index;
    clearActiveEntities(session);
    session.selectOnlyOnCanvas(EntityKind::Dimension, index);
    session.canvas.dimensions.selected = QSet<int>(selection.cbegin(), selection.cend());
    session.host().canvasSelectionChanged();
    session.host().refreshCadTextFormatBar();
    session.host().refreshMainCanvasLayerCombo();
}

void handleSupportPointCalloutClicked(EditSession& session, int index)
{
    const Project& project = session.project();
    if (index < 0 || index >= project.support_point_callouts_data.size()) {
        session.host().refreshMainCanvasLayerCombo();
        return;
    }
    clearActiveEntities(session);
    session.slot().activeDimensionIndex = -1;
    session.selectOnlyOnCanvas(EntityKind::SupportPointCallout, index);
    session.canvas.dimensions.active = -1;
    session.host().refreshCadTextFormatBar();
    session.host().refreshMainCanvasLayerCombo();
    const SupportPointCallout& callout = project.support_point_callouts_data.at(index);
    const QString name = callout.name.trimmed().isEmpty()
                             ? QStringLiteral("PA-%1").arg(index + 1)
                             : callout.name.trimmed();
    session.status(QStringLiteral("Punto de apoyo activo: %1 | E=%2 N=%3 Z=%4")
                       .arg(name)
                       .arg(callout.point.x, 0, 'f', 4)
                       .arg(callout.point.y, 0, 'f', 4)
                       .arg(callout.point.z, 0, 'f', 3),
                   4500);
}

} // namespace Corva
