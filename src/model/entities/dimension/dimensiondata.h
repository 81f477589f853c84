#pragma once

#include "core/vec3.h"
#include "model/entities/dimension/dimensionlinesarrows.h"
#include "model/entities/dimension/dimensiontextunits.h"

#include <QString>

namespace Corva {

// One aligned dimension of the project (key "cotas_data"). Member names are the keys of the
// project file; the two sub-records are stored among the dimension's own keys. A dimension
// carries its own copy of every style value so that it can override single values.
struct DimensionData
{
    QString id;
    QString display_name;
    Vec3 start;
    Vec3 end;
    // Signed distance of the dimension line from the measured segment, positive to the left
    // looking from start to end. Within 1e-9 of 0 (or not finite) the drawing uses twice the
    // text height, at least 1.
    double offset = 0.0;
    bool has_text_position = false;
    Vec3 text_position;
    // Shown instead of the measured value when not blank.
    QString text_override;
    double text_height = 2.5;
    double text_offset = 0.625;
    double extension_offset = 0.625;
    double extension_extend = 1.25;
    DimensionLinesArrows lines_arrows;
    DimensionTextUnits text_units;
    bool text_only = false;
    bool suppress_extension_line_1 = false;
    bool suppress_extension_line_2 = false;
    bool suppress_dimension_line_1 = false;
    bool suppress_dimension_line_2 = false;
    QString color_hex = QStringLiteral("#000000");
    QString layer = QStringLiteral("COTAS");
    bool is_visible = true;
    // Id of the style the dimension follows, compared exactly; empty = none.
    QString style_id;
};

} // namespace Corva
