#pragma once

#include <QColor>
#include <QString>

namespace Corva {

// One external map-service layer of the project ("external_map_layers"); known to the rest of
// the program as Corva::Project::ExternalMapLayer.
struct ExternalMapLayer
{
    QString id;
    QString name;
    QString service_type = QStringLiteral("wms");
    QString url;
    QString layers;
    QString attribution;
    QString wms_crs = QStringLiteral("CRS:84");
    QString wms_version = QStringLiteral("1.3.0");
    bool is_visible = true;
    double opacity = 1.0;
    int draw_order = 0;
    int max_zoom = 20;
    bool transparent = true;
    QString render_quality = QStringLiteral("balanced");

    // --- Query and tint settings (kept by the project file) ---
    bool query_enabled = true;
    QColor highlight_color = QColor(0, 190, 255);
    bool tint_enabled = false;
    QColor tint_color; // invalid = none

    // "fast" or "high" (trimmed, lower-cased), else "balanced".
    QString normalizedRenderQuality() const
    {
        const QString q = render_quality.trimmed().toLower();
        return q == QLatin1String("fast") || q == QLatin1String("high") ? q : QStringLiteral("balanced");
    }
    // "external_layer_" and the trimmed id, or the trimmed name when the id is blank.
    QString providerKey() const
    {
        const QString key = id.trimmed();
        return QStringLiteral("external_layer_") + (key.isEmpty() ? name.trimmed() : key);
    }
};

} // namespace Corva
