#pragma once

#include "core/vec3.h"
#include "mainwindow/handlers/editsession.h"
#include "model/entities/dimension/dimensiondata.h"
#include "model/entities/textdata.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// The default CAD text property object of a new text: metrics on, not MTEXT, and the vertical
// anchor of the attachment row (0 top, 0.5 middle, 1 bottom; 1 outside 1..9).
QJsonObject newCadTextData(int attachmentPoint);
// The "cad_vertical_anchor" number of the text's properties (1 when absent).
double projectTextVerticalAnchor(const TextData& text);
// Paragraph alignments (1 left, 2 center, 3 right, 4 justify, 5 distribute) from words or
// their first letters separated by anything but letters; unknown words are left out.
QList<int> cadParagraphAlignmentsFromString(const QString& text);
// The trimmed name, or "Sin capa" for an empty name or "0".
QString normalizedEntityLayerName(const QString& layer);
// The stored name of a layer shown as "Sin capa": "0"; any other name unchanged.
QString storedLayerName(const QString& layer);
// Whether the project's layer of that name ("Sin capa" read as "0") exists and is locked.
bool entityLayerLocked(const Project& project, const QString& layer);

// The text a placement creates from the new-text defaults `defaults` at (u, v, z), before the
// layer is resolved; `requestedHeight` counts when finite and positive (the anchor rule).
TextData buildPlacedText(const TextData& defaults, const Vec3& point, double requestedHeight);

// Creates the empty CAD text of a placement (text tool) with a pending creation that the text
// edit handlers commit or roll back. False when the layer is locked (nothing changed).
bool placeProjectText(EditSession& session, const Vec3& point, double requestedHeight);

// Adds a dimension finished by the dimension tool, styled and named, as one undo step, and
// selects it. False when its layer is locked (nothing changed).
bool createDimension(EditSession& session, DimensionData dimension);

} // namespace Corva
