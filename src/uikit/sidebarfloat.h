#pragma once

#include <QImage>

namespace Corva::Ui {

// Frosted-glass helpers shared by the translucent surfaces (progress sheet, command
// bubble, sidebar panels, start page).
class SidebarFloat
{
public:
    // Reduces the image by `factor` (each side at least 1 pixel), then runs three
    // passes of a (2 radius + 1) box filter, horizontal then vertical, with edge
    // clamping and truncating integer averages. The result keeps the reduced size;
    // callers draw it scaled up. A null image gives a null image.
    static QImage boxBlurReduced(const QImage& image, int factor, int radius);
};

} // namespace Corva::Ui
