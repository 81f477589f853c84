#pragma once

namespace Corva {

// Snapping defaults of one canvas (model canvas or layout designer).
struct SnapPreferences
{
    bool showGrid = false;
    bool snapGrid = false;
    bool enabled = true;
    bool vertices = true;
    bool segments = false;
    bool midpoints = false;
    bool intersections = false;
    bool perpendicular = false;
    bool extension = false;

    friend bool operator==(const SnapPreferences&, const SnapPreferences&) = default;
};

} // namespace Corva
