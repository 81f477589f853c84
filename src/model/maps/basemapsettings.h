#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

namespace Corva {

// The project's background map; known to the rest of the program as
// Corva::Project::BasemapSettings.
struct BasemapSettings
{
    bool enabled = false;
    // Tile provider key.
    QString provider = QStringLiteral("bing_aerial");
    double opacity = 1.0;
    // How long PDF export waits while prefetching basemap tiles, milliseconds.
    int pdf_prefetch_timeout_ms = 5000;
    bool warn_on_approximate_datum = true;
    bool tint_enabled = false;
    // Invalid = no tint colour.
    QColor tint_color;

    // "tint_color" is written as a colour name, only when valid.
    QJsonObject toJson() const;
    // Missing or mistyped keys keep their defaults; non-finite numbers are refused.
    static BasemapSettings fromJson(const QJsonObject& object);

    friend bool operator==(const BasemapSettings&, const BasemapSettings&) = default;
};

} // namespace Corva
