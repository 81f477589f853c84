#pragma once

#include <QString>

namespace Corva {

// Basemap settings handed to new projects. `enabled` never persists: a new project starts
// with its basemap off whatever the last one did.
struct BasemapConfig
{
    bool enabled = false;
    QString provider = QStringLiteral("bing_aerial"); // tile-provider id, case as written
    double opacity = 1.0;                             // 0..1
    int pdfPrefetchTimeoutMs = 5000;                  // at least 1000
    bool warnOnApproximateDatum = true;

    friend bool operator==(const BasemapConfig&, const BasemapConfig&) = default;
};

} // namespace Corva
