#pragma once

#include "core/vec3.h"

#include <QJsonObject>
#include <QString>

namespace Corva {

// One CAD text of the project (key "textos_cad_data"). Member names are the keys of the
// project file.
struct TextData
{
    QString id;
    QString content;
    // Insertion point.
    Vec3 pos;
    double height = 2.5;
    // Width of the text box in drawing units; 0 = none.
    double width = 0.0;
    double line_spacing_factor = 1.0;
    // Degrees, counter-clockwise.
    double rotation = 0.0;
    double width_factor = 1.0;
    QString font_family = QStringLiteral("Arial");
    // "left", "center" or "right"; anything else counts as "left".
    QString alignment = QStringLiteral("left");
    bool bold = false;
    bool italic = false;
    // "#RRGGBB"; empty = the layer's colour.
    QString color_hex;
    QString source_type = QStringLiteral("manual");
    QString layer = QStringLiteral("Textos");
    bool is_visible = true;
    // DXF MTEXT attachment point 1..9 (1 top left ... 7 bottom left ... 9 bottom right).
    int attachment_point = 7;
    // CAD text properties written and read by the CAD text layout; empty = a plain text.
    QJsonObject cad_text_data;
};

} // namespace Corva
