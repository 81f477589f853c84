#pragma once

#include "core/vec3.h"
#include "mainwindow/handlers/editsession.h"
#include "model/entities/dimension/dimensiondata.h"

#include <QString>

namespace Corva {

// In-place edits of dimensions and CAD texts from the canvas. Unchanged values end a handler
// without an undo step; indices outside their lists are ignored.

void handleDimensionEdited(EditSession& session, int index, const DimensionData& edited);
// The inline editor's content (`isNew` ends the creation of a placed text: blank content
// cancels it without a trace in the history).
void handleProjectTextContentEdited(EditSession& session, int index, const QString& content,
                                    bool isNew, double width);
void handleProjectTextDeleteRequested(EditSession& session, int index);
void handleProjectTextMoved(EditSession& session, int index, const Vec3& position);
void handleProjectTextWidthChanged(EditSession& session, int index, double width,
                                   const QString& content);

// Turns a text into a paragraph text anchored at its top without moving it on the drawing:
// the attachment point goes to the top row of its column and the insertion point to the top
// of the text.
void convertProjectTextToTopBox(TextData& text, const QString& content);

} // namespace Corva
