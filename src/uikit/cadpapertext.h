#pragma once

#include <QList>

namespace Corva::CadPaperText {

// One laid-out line of a CAD text as the inline editors and the spelling marks see it: the
// index in the whole text of its first character, the x of every caret position of the line
// (origin included, in the painter's coordinates), the top of the caret and its height. The
// CAD text engine produces these; they live here because the spelling marks sit below it.
struct CursorLine
{
    int sourceStart = 0;
    QList<double> pens;
    double top = 0.0;
    double height = 0.0;
};

} // namespace Corva::CadPaperText
