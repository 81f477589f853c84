#pragma once

#include "mainwindow/handlers/editsession.h"

#include <QList>
#include <QString>

namespace Corva {

// Picks of the selection tool: the picked entity becomes the window's active entity of its
// kind. None of them changes the project, takes an undo step or marks it modified.

// A box (window or crossing) selection, lists in the canvas's order.
struct BoxSelection
{
    QList<int> lots;
    QList<int> surveyPoints;
    QList<int> polylines;
    QList<int> baseGeometries;
    QList<int> texts;
    QList<int> dimensions;
    QList<int> supportPointCallouts;

    int total() const;
};

// "Seleccionados: n — 2 lote(s), 1 texto(s)", or "Selección vacía".
QString boxSelectionMessage(const BoxSelection& selection);
// Window state from a box selection: the lots inside their list become the selected-lot set,
// the last listed entity of each kind (when inside its list) the active one. Returns whether
// exactly one text was selected and nothing else (the text panel then shows it).
bool handleBoxSelection(EditSession& session, const BoxSelection& selection);

// A dimension pick adds the dimension to the dimension selection and makes it active.
void handleDimensionClicked(EditSession& session, int index);
// A callout pick makes the callout the only selection.
void handleSupportPointCalloutClicked(EditSession& session, int index);

} // namespace Corva
