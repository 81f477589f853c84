#pragma once

#include "cad/construct/cadbreakatpoint.h"
#include "mainwindow/handlers/editsession.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>

namespace Corva {

// Whether a project layer named exactly `layer` (case included) is locked or hidden.
bool layerLockedOrHiddenExact(const Project& project, const QString& layer);

// Break at point: splits the picked line or polyline in two as one undo step.
void handleBreakAtPoint(EditSession& session, const CadBreakAtPoint::Target& target,
                        const QPointF& point);

// Whether base geometry `index` may be edited by fillet or chamfer; `message` gets the reason.
bool filletTargetEditable(const EditSession& session, int index, QString* message);

// What the fillet and chamfer handler needs of one two-object request; the geometry itself
// (picks, result, status texts) belongs to the CAD geometry engines.
class FilletChamferRequest
{
public:
    virtual ~FilletChamferRequest() = default;
    virtual int firstLineIndex() const = 0;
    virtual int secondLineIndex() const = 0;
    // Both picks still match the project's lines.
    virtual bool picksCurrent(const QList<LineData>& lines) const = 0;
    // Computes the result; 0 for success, else a status for statusMessage.
    virtual int compute() = 0;
    virtual QString statusMessage(int status) const = 0;
    // The computed result modifies neither line, adds no connector and removes no line.
    virtual bool resultChangesNothing() const = 0;
    // Writes the result into the lines (connector on `currentLayer` unless both lines share
    // one); false when it cannot.
    virtual bool applyTo(QList<LineData>& lines, const QString& currentLayer) = 0;
};

struct FilletStepOutcome
{
    bool success = false;
    QString message;
};

// The two-object fillet and chamfer steps of one command run. Each applied step is one undo
// step, and the command's own undo takes back only a step it applied: never an earlier edit
// made outside the command.
class FilletChamferSession
{
public:
    explicit FilletChamferSession(EditSession& session) : m_session(session) {}

    FilletStepOutcome apply(FilletChamferRequest& request);
    // Undoes the command's last applied step when it is still the newest undo step; false
    // (with a status message) otherwise.
    bool undoLastStep();
    int appliedSteps() const { return int(m_tokens.size()); }
    // The command ended: its steps stay in the history as ordinary undo steps.
    void finish() { m_tokens.clear(); }

private:
    EditSession& m_session;
    QList<std::uint64_t> m_tokens;
};

} // namespace Corva
