#pragma once

#include "cad/kit/polyline/polylineannotations.h"
#include "model/lot/colindantestextcase.h"
#include "model/lot/vertexcirclefill.h"

#include <QJsonObject>
#include <QString>

namespace Corva {

// How boundary sides are named: NORTE, SUR, ESTE, OESTE or FRENTE, DERECHA, IZQUIERDA, FONDO.
enum class BoundaryDisplayMode : int { Cardinal = 0, Frente = 1 };

// "Frente" for Frente, "Cardinal" otherwise.
QString boundaryDisplayModeName(BoundaryDisplayMode mode);
// "Frente" ignoring case is Frente; anything else Cardinal.
BoundaryDisplayMode boundaryDisplayModeFromString(const QString& text);

// Trimmed and lower-cased: "upper", "lower", "title"; anything else keeps the letters as written.
ColindantesTextCaseMode colindantesTextCaseModeFromString(const QString& text);
QString colindantesTextCaseModeName(ColindantesTextCaseMode mode);

// The general panel's naming settings. The setters clean values the way the panel does.
struct GeneralNamingState
{
    QString vertexPrefix = QStringLiteral("P");
    bool alphaVertexNaming = false;
    BoundaryDisplayMode boundaryMode = BoundaryDisplayMode::Cardinal;
    QString colindantesLotPrefix;
    QString colindantesLotSuffix;
    ColindantesTextCaseMode caseMode = ColindantesTextCaseMode::AsWritten;

    // Trimmed, first character only.
    void setVertexPrefix(const QString& prefix);
    // Trimmed, inner runs of white space collapsed to one blank.
    void setColindantesLotPrefix(const QString& prefix);
    void setColindantesLotSuffix(const QString& suffix);
};

// The project defaults of a new project: prefix "P", numbered vertices, no neighbour prefix or
// suffix, letters as written, and the boundary mode the configuration names.
GeneralNamingState defaultGeneralNaming(const QString& configuredBoundaryMode);

void writeGeneralNamingKeys(const GeneralNamingState& general, QJsonObject& state);
// A missing or mistyped prefix, alphabetic flag or mode keeps the current value; the
// neighbour prefix, suffix and case fall back to empty and as-written.
void applyGeneralNamingKeys(const QJsonObject& state, GeneralNamingState& general);

// New projects start with the last used boundary mode: true when the configured string had to
// change (the caller then saves the configuration).
bool syncBoundaryNamingModeToConfig(BoundaryDisplayMode mode, QString& configuredMode);

// The polyline panel's annotation settings: the annotation style the canvas draws with, whose
// alphabetic naming and distance decimals come from elsewhere (the general panel, the number
// formats) and are not stored with these keys.
struct PolylineAnnotationState : PolylineAnnotations::Style
{
    // The panel offers no fill, the line colour (solid without a colour) or white: any valid
    // colour selects white.
    void setVertexCircleFill(const VertexCircleFill& fill);
    // True when the five label sizes equal the automatic ones.
    bool sizesAreAutomatic() const;
};

// Writes the polyline keys; "polyline_alpha_vertex_naming" copies the general panel's flag for
// readers that see only the polyline keys.
void writePolylineKeys(const PolylineAnnotationState& polyline, bool alphaVertexNaming,
                       bool labelSizesAuto, QJsonObject& state);
// Missing or mistyped values keep the current ones; a start vertex below 1 becomes 1; the fill
// is applied only from an object. labelSizesAuto takes the stored bool, or, for states stored
// before that key existed, whether the applied sizes are the automatic ones.
void applyPolylineKeys(const QJsonObject& state, PolylineAnnotationState& polyline,
                       bool& labelSizesAuto);

} // namespace Corva
