#pragma once

#include <QString>

namespace Corva {

// One step of the work shown by a progress sheet.
struct ProgressSheetStep
{
    QString title;
    // The changing detail line shown while the step is current.
    QString detail;
    // Share of the overall progress; negative weights count as 0.
    double weight = 1.0;
};

} // namespace Corva
