#pragma once

#include "model/entities/textdata.h"

#include <QColor>
#include <QJsonObject>

#include <array>

namespace Corva {

// The colours in which the model canvas draws the parts of lots, in the order of their keys.
enum class LotElementColor : int {
    Poligono,
    Circulos,
    Vertices,
    Distancias,
    Rumbos,
    Angulos,
    Etiquetas,
    Propietario,
    NombreLote,
    Area,
    Perimetro,
    Contexto,
    Grilla,
    Manzana,
};
inline constexpr int kLotElementColorCount = 14;

// The project UI key of one lot element colour ("lot_el_poligono" ...).
QString lotElementColorKey(LotElementColor element);

// What the model canvas keeps per project for drawing lots: the element colours, the paper
// lineweights of lot outlines and context lots (millimetres) and the theme. The window owns
// one; the canvas reads and writes it through the window.
struct CanvasStyleState
{
    // An invalid interior-angle colour means the bearing colour is used.
    std::array<QColor, kLotElementColorCount> colors;
    double poligonoPaperLineweightMm = 0.7;
    double contextoPaperLineweightMm = 0.25;
    bool lightTheme = false;

    QColor color(LotElementColor element) const { return colors[static_cast<int>(element)]; }
    void setColor(LotElementColor element, const QColor& c) { colors[static_cast<int>(element)] = c; }
};

// Writes the fourteen colours, the two paper lineweights and "canvas_theme" into state. The
// interior-angle key always holds a real colour: the bearing colour when no angle colour is set.
void writeCanvasStyleKeys(const CanvasStyleState& canvas, QJsonObject& state);

// Applies the canvas keys: a colour only when present and readable (the interior-angle colour
// is cleared first so that a missing one follows the bearings), the paper lineweights snapped
// to the standard DXF lineweights (a negative, non-finite or non-number value gives the
// default) and the theme only when the key is present ("light" exactly is the light theme).
void applyCanvasStyleKeys(const QJsonObject& state, CanvasStyleState& canvas);

// A paper lineweight in millimetres snapped to the nearest standard DXF lineweight, 0..2.11.
double snappedPaperLineweightMm(const QJsonValue& value, double fallbackMm);

// The default CAD text style normalised for storage: font and layer never empty, sizes and
// factors positive and bounded, a known alignment, a valid colour name or none, an
// attachment point 1..9.
TextData normalizedDefaultCadTextStyle(TextData style);

// "default_cad_text_style": the normalised style's twelve fields and, when the text carries any
// of the CAD style properties, "cad_style" with only those.
QJsonObject defaultCadTextStyleToJson(const TextData& style);

// Reads a stored "default_cad_text_style" over the current style; only values of the matching
// JSON type replace a field; the result is normalised. A value that is not an object leaves
// the style unchanged.
void applyDefaultCadTextStyleJson(const QJsonValue& value, TextData& style);

} // namespace Corva
