#pragma once

#include <QRect>
#include <QSizeF>

class QScreen;

namespace Corva::Ui {

// The window kind a profile is for.
enum class UiSurface : int {
    MainWindow = 0,
    LayoutDesigner = 1,
};

// A screen's measurement and classification.
struct ScreenInspection
{
    QRect availableGeometry; // null without a screen
    double logicalDpi = 96.0;
    double physicalDpi = 96.0;
    double devicePixelRatio = 1.0; // 1..4
    double diagonalInches = 0.0;   // 0 when the physical size is not plausible
    bool hasPhysicalSize = false;
    bool compact = false;          // small for the interface
    bool tight = false;            // very small available area
    bool denseLaptopPanel = false; // physically small panel with many pixels
};

// The automatic interface profile of a screen.
struct UiProfile
{
    int scalePercent = 100; // automatic values: multiples of 5 in 85..130
    int leftPanelWidth = 448;
    int rowExtraPixels = 0;
    int minLeftPanelWidth = 300;
    int maxLeftPanelWidth = 680;
    bool compact = false;
    ScreenInspection screen;
};

// What a screen reports; separated from QScreen so the classification can be checked with
// any numbers.
struct ScreenValues
{
    QRect availableGeometry;
    double logicalDpi = 96.0;
    double physicalDpi = 96.0;
    double devicePixelRatio = 1.0;
    QSizeF physicalSizeMm;
};

ScreenInspection inspectScreenValues(const ScreenValues& values);
UiProfile autoProfileFromInspection(const ScreenInspection& inspection, UiSurface surface);

// A null screen means the primary screen; without any screen the defaults are used.
ScreenInspection inspectScreen(QScreen* screen);
UiProfile autoProfileForScreen(QScreen* screen, UiSurface surface);

} // namespace Corva::Ui
