#pragma once

#include "core/vec3.h"

#include <QMetaType>
#include <QString>

namespace Corva {

// The callout placed on one geodetic support point (key "support_point_callouts_data").
// Member names are the keys of the project file.
struct SupportPointCallout
{
    QString id;
    QString name;
    Vec3 point;
    // Position of the callout box.
    Vec3 label_pos;
    // "geodesico", "bm" or "ninguno".
    QString symbol_style = QStringLiteral("geodesico");
    // "biselada" or "rectangular".
    QString box_style = QStringLiteral("biselada");
    QString font_family = QStringLiteral("Arial");
    double text_height = 0.7;
    double symbol_size = 0.0;
    double scale = 1.0;
    QString text_color_hex = QStringLiteral("#000000");
    QString leader_color_hex = QStringLiteral("#000000");
    QString box_color_hex = QStringLiteral("#000000");
    QString symbol_color_hex = QStringLiteral("#C00000");
    int coord_decimals = 4;
    int elev_decimals = 3;
    bool show_coordinates = true;
    bool show_elevation = true;
    // "manual", "ellipsoidal" or "orthometric".
    QString elevation_mode = QStringLiteral("manual");
    bool has_orthometric_height = false;
    double orthometric_height = 0.0;
    bool has_ellipsoidal_height = false;
    double ellipsoidal_height = 0.0;
    QString layer = QStringLiteral("Puntos de apoyo");
    bool is_visible = true;
};

} // namespace Corva

Q_DECLARE_METATYPE(Corva::SupportPointCallout)
