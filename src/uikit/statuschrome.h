#pragma once

#include <QFont>

namespace Corva::Ui {

class StatusChrome
{
public:
    // The monospace UI font, `size` logical pixels high: whole sizes set the pixel
    // size, others a point size converted with the primary screen's DPI.
    static QFont monoFont(double size);
};

} // namespace Corva::Ui
