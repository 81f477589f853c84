#pragma once

#include <QColor>

// Background colours of the model canvas per theme.
namespace CV {
namespace Dark {
inline QColor canvasBg() { return QColor(0x24, 0x2A, 0x2E); }
} // namespace Dark
namespace Light {
inline QColor canvasBg() { return QColor(0xFF, 0xFF, 0xFF); }
} // namespace Light
} // namespace CV
