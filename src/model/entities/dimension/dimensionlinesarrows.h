#pragma once

#include "model/entities/dimension/dimarrowkind.h"

#include <QString>

namespace Corva {

// Arrows, line colours, line weights and linetypes of a dimension or a dimension style.
// Member names are the keys of the project file (stored among the owner's own keys).
struct DimensionLinesArrows
{
    DimArrowKind arrow_1 = DimArrowKind::Oblique;
    DimArrowKind arrow_2 = DimArrowKind::Oblique;
    double arrow_size = 0.75;
    QString dim_line_color = QStringLiteral("BYBLOCK");
    QString ext_line_color = QStringLiteral("BYBLOCK");
    // Hundredths of a millimetre; -1 by layer, -2 by block, -3 default.
    int dim_line_lineweight = -2;
    int ext_line_lineweight = -2;
    QString dim_line_linetype = QStringLiteral("BYBLOCK");
    QString ext_line_1_linetype = QStringLiteral("BYBLOCK");
    QString ext_line_2_linetype = QStringLiteral("BYBLOCK");
    double dim_line_extend = 0.0;
    bool ext_line_fixed = false;
    double ext_line_fixed_length = 1.0;

    friend bool operator==(const DimensionLinesArrows&, const DimensionLinesArrows&) = default;
};

} // namespace Corva
