#pragma once

#include "model/entities/dimension/dimensionlinesarrows.h"
#include "model/entities/dimension/dimensiontextunits.h"

#include <QString>

namespace Corva {

// One named dimension style (key "cotas_styles"). Member names are the keys of the project
// file. Ids are unique in the project ignoring letter case once the project has repaired its
// list.
struct DimensionStyleData
{
    QString id;
    QString name;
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
    // Layer of the dimensions drawn with the style.
    QString layer = QStringLiteral("COTAS");
    // Factor on the style's sizes when it is applied to a dimension.
    double overall_scale = 1.0;
};

} // namespace Corva
