#include "app/uiprofile.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace Corva::Ui {

namespace {

bool plausibleDpi(double dpi)
{
    return std::isfinite(dpi) && dpi >= 50.0 && dpi <= 360.0;
}

} // namespace

ScreenInspection inspectScreenValues(const ScreenValues& v)
{
    ScreenInspection s;
    s.availableGeometry = v.availableGeometry;
    const int w = s.availableGeometry.width();
    const int h = s.availableGeometry.height();
    s.logicalDpi = plausibleDpi(v.logicalDpi) ? v.logicalDpi : 96.0;
    s.physicalDpi = plausibleDpi(v.physicalDpi) ? v.physicalDpi : s.logicalDpi;
    const double ratio = std::isfinite(v.devicePixelRatio) ? v.devicePixelRatio : 1.0;
    s.devicePixelRatio = std::clamp(ratio, 1.0, 4.0);

    const double mmW = v.physicalSizeMm.width();
    const double mmH = v.physicalSizeMm.height();
    s.hasPhysicalSize = mmW >= 180.0 && mmW <= 1800.0 && mmH >= 100.0 && mmH <= 1100.0;
    if (s.hasPhysicalSize) {
        s.diagonalInches = std::sqrt(mmW * mmW + mmH * mmH) / 25.4;
    }
    const bool smallPanel = s.hasPhysicalSize && s.diagonalInches > 0.0;
    s.tight = w <= 1280 || h <= 760;
    s.compact =
        w < 1367 || h < 821 || (smallPanel && s.diagonalInches <= 14.5 && std::min(w, h) <= 900);
    s.denseLaptopPanel = smallPanel && s.diagonalInches <= 15.6 && std::max(w, h) >= 1600;
    return s;
}

UiProfile autoProfileFromInspection(const ScreenInspection& s, UiSurface surface)
{
    const int w = s.availableGeometry.width();
    const int h = s.availableGeometry.height();
    const int longSide = std::max(w, h);
    const int shortSide = std::min(w, h);
    const double factor = std::clamp(s.logicalDpi / 96.0, 0.85, 1.75);

    double value = 100.0;
    int step = 0;
    if (w <= 1180 || h <= 700) {
        value = 88.0;
        step = -3;
    } else if (s.tight) {
        value = 90.0;
        step = -2;
    } else if (s.compact) {
        value = 95.0;
        step = -1;
    } else if (w >= 2200 || h >= 1400) {
        value = 105.0;
        step = 1;
    }
    if (!s.compact && factor > 1.1) {
        value += std::min((factor - 1.0) * 20.0, 10.0);
    }
    if (s.denseLaptopPanel && longSide >= 1600 && shortSide >= 900) {
        value += 8.0;
    }
    if (!s.compact && s.physicalDpi > 125.0 && longSide >= 1800) {
        value += std::min((s.physicalDpi - 110.0) / 8.0, 12.0);
    }
    if (surface == UiSurface::LayoutDesigner && s.compact) {
        value -= 2.0;
    }
    // Nearest integer with halves away from zero, then the nearest multiple of five.
    int p = static_cast<int>(std::round(value));
    p = 5 * static_cast<int>(std::round(p / 5.0));

    UiProfile profile;
    profile.scalePercent = std::clamp(p, 85, 130);
    profile.rowExtraPixels =
        step + ((s.denseLaptopPanel && !s.compact) ? 1 : 0) + (p > 114 ? 3 : (p > 104 ? 1 : 0));
    profile.leftPanelWidth = 448;
    profile.minLeftPanelWidth = 300;
    profile.maxLeftPanelWidth = 680;
    profile.compact = s.compact;
    profile.screen = s;
    return profile;
}

ScreenInspection inspectScreen(QScreen* screen)
{
    if (!screen && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        screen = QGuiApplication::primaryScreen();
    }
    if (!screen) {
        return ScreenInspection();
    }
    ScreenValues v;
    v.availableGeometry = screen->availableGeometry();
    v.logicalDpi = screen->logicalDotsPerInch();
    v.physicalDpi = screen->physicalDotsPerInch();
    v.devicePixelRatio = screen->devicePixelRatio();
    v.physicalSizeMm = screen->physicalSize();
    return inspectScreenValues(v);
}

UiProfile autoProfileForScreen(QScreen* screen, UiSurface surface)
{
    return autoProfileFromInspection(inspectScreen(screen), surface);
}

} // namespace Corva::Ui
