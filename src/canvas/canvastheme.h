#pragma once

#include <QColor>

// Background colours of the model canvas per theme.
namespace CV {
namespace Dark {
inline QColor canvasBg() { return QColor(0x24, 0x2A, 0x2E); }
inline QColor axes() { return QColor(0, 128, 0); }
} // namespace Dark
namespace Light {
inline QColor canvasBg() { return QColor(0xFF, 0xFF, 0xFF); }
inline QColor axes() { return QColor(76, 153, 76); }
} // namespace Light
} // namespace CV
