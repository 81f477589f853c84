#pragma once

#include "core/vec3.h"
#include "mainwindow/handlers/editsession.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>

#include <memory>

namespace Corva {

// "Selección CSV: <name or (sin nombre)>[ | <description>] | Este: e | Norte: n".
QString surveyPointSelectionMessage(const SurveyPoint& point, int coordinateDecimals);

// A click on a survey point: selects it on the canvas and in the attribute table.
void handleSurveyPointClicked(EditSession& session, int index, int coordinateDecimals);
// A dragged label: stores its manual offset as one undo step.
void handleSurveyPointLabelOffsetEdited(EditSession& session, int index, const QPointF& offset);
// A moved point: new east, north and elevation, geographic coordinates and CSV text columns,
// as one undo step.
void handleSurveyPointMoved(EditSession& session, int index, const Vec3& position);

// Label slots chosen by the canvas's automatic label placement, gathered over one pass of the
// event loop and applied once to the project they were computed for. Applying them is display
// state: no undo step, the project is not marked modified.
class PendingLabelSlots : public std::enable_shared_from_this<PendingLabelSlots>
{
public:
    explicit PendingLabelSlots(EditSession& session) : m_session(session) {}

    void labelSlotsAssigned(const QList<QPair<QString, int>>& assigned);
    void groupSlotsAssigned(const QList<QPair<QString, int>>& assigned);
    // The posted application; returns how many points changed.
    int apply();
    bool scheduled() const { return m_scheduled; }

private:
    void add(QHash<QString, int>& target, const QList<QPair<QString, int>>& assigned);

    EditSession& m_session;
    std::int64_t m_projectInstance = 0;
    QHash<QString, int> m_labelSlots;
    QHash<QString, int> m_groupSlots;
    bool m_scheduled = false;
};

} // namespace Corva
