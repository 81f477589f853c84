#pragma once

#include <array>

#include <QList>
#include <QString>
#include <QStringList>

namespace Corva {

// The linetypes the program draws and exports. Layers, base geometries, polylines and lots
// store the value as an int; -1 there means "no own linetype, use the layer's".
enum class CadLinetype : int {
    Continuous = 0,
    AcadIso02W100 = 1,
    AcadIso04W100 = 2,
    Center = 3,
    Hidden = 4,
    AcadIso03W100 = 5,
    AcadIso07W100 = 6,
    Dashed = 7,
};

// Text key of a linetype ("Continuous", "ACAD_ISO02W100", ..., "DASHED"); values outside
// 1..7 give "Continuous".
QString cadLinetypeToString(CadLinetype type);
QString cadLinetypeDisplayName(CadLinetype type);
// The eight display names; list position equals the enumerator value.
QStringList cadLinetypeDisplayNames();

// Reads a linetype as users, layers, settings and JSON write it. Unknown names give Hidden so
// that a custom dashed linetype never silently turns solid. Only the exact spelling "Dashed"
// means the ISO dashed line (older settings wrote it that way); other spellings mean DASHED.
CadLinetype cadLinetypeFromString(const QString& text);

// Reads the linetype name of a DXF/DWG entity or layer; names not listed are solid.
CadLinetype cadLinetypeFromDxfName(const QString& name);

// Dash pattern at linetype scale 1: alternating dash and gap lengths in drawing units
// (millimetres on paper); a dash of 0 is a dot. Empty for Continuous and unknown values.
QList<double> cadLinetypeDashPattern(CadLinetype type);
// The pattern used to paint on screen and on sheets (the same as the DXF pattern).
QList<double> cadLinetypeRenderDashPattern(CadLinetype type);

// The 24 standard DXF line weights in hundredths of a millimetre, ascending; also the DWG
// lineweight index 0..23. Writers, readers and the model all take them from here.
inline constexpr std::array<int, 24> kStandardDxfLineweights = {
    0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// The 24 standard DXF line weights in millimetres, ascending.
QList<double> standardDxfLineweightsMm();

} // namespace Corva
