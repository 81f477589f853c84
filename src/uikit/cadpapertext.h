#pragma once

#include <QList>

namespace Corva {

// What the spelling marks need of a laid-out CAD text: one line with the index of its
// first character, its caret x positions (one per caret position from that character
// on, in the painter's coordinates), its top and its height.
class CadPaperText
{
public:
    struct CursorLine
    {
        int first = 0;
        QList<double> x;
        double top = 0.0;
        double height = 0.0;
    };
};

} // namespace Corva
