#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace Corva {

// Colour ramps of elevation rasters and contour colouring (stored by name, presetName).
enum class ColormapPreset : int {
    Terrain = 0,
    Turbo = 1,
    Viridis = 2,
    Magma = 3,
    Plasma = 4,
    Grayscale = 5,
    Custom = 6,
};

// "Turbo", "Viridis", "Magma", "Plasma", "Grayscale", "Custom" for 1..6, else "Terrain".
QString presetName(ColormapPreset preset);

struct TerrainColormapStop
{
    // Position along the ramp, 0..1.
    double t = 0.0;
    QColor color;

    friend bool operator==(const TerrainColormapStop&, const TerrainColormapStop&) = default;
};

// Display style of contours and the TIN (key "terrain_contour_style"). The layer registry
// keeps major/minor colour and width equal to the layers "CURVAS_INDICE"/"CURVAS_NORMALES".
struct TerrainContourStyle
{
    QColor major_color = QColor(255, 235, 59);
    QColor minor_color = QColor(76, 175, 80);
    QColor tin_color = QColor(80, 100, 120);
    QColor label_text_color = QColor(Qt::black);
    QColor label_mask_color = QColor(Qt::white);
    double major_width = 0.4;
    double minor_width = 0.15;
    double tin_width = 0.85;
    double label_font_size = 1.0;
    double label_mask_alpha = 0.88;
    bool show_labels = true;
    // 0 "major_only", 1 "minor_only", 2 "all_visible", 3 "none".
    int label_mode = 0;
    // 0 "automatic", 1 "guide".
    int label_placement_mode = 0;
    ColormapPreset colormap_preset = ColormapPreset::Terrain;
    bool colormap_enabled = false;
    double colormap_min_elev = 0.0;
    double colormap_max_elev = 0.0;
    QList<TerrainColormapStop> colormap_custom_stops;

    friend bool operator==(const TerrainContourStyle&, const TerrainContourStyle&) = default;
};

} // namespace Corva
