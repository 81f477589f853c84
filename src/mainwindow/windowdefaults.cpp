#include "mainwindow/windowdefaults.h"

#include "app/appconfig.h"
#include "app/lotlabelpresetseeding.h"
#include "mainwindow/lotlabelpresets.h"
#include "model/project/project.h"

namespace Corva {

void seedWindowDefaults(Project& project)
{
    const bool wasModified = project.modified;
    const AppConfig* config = AppConfig::instance();
    project.setCoordSystem(config->defaultCoordSystem);
    BasemapSettings& slot = project.basemap_settings;
    const QString provider = config->lastBasemap.provider.trimmed();
    slot.provider = provider.isEmpty() ? QStringLiteral("bing_aerial") : provider;
    slot.opacity = 1.0;
    slot.pdf_prefetch_timeout_ms = qMax(1000, config->lastBasemap.pdfPrefetchTimeoutMs);
    slot.warn_on_approximate_datum = config->lastBasemap.warnOnApproximateDatum;
    slot.enabled = false;

    // The lot label fonts of the user's default preset; the starter presets are merged in
    // until the configuration records that they were.
    QJsonArray stored = config->lotLabelFontPresets;
    if (config->lotLabelFontPresetsSeeded < 2) {
        if (const std::optional<QJsonArray> seeded = seedStarterLotLabelFontPresets(stored)) {
            stored = *seeded;
        }
    }
    project.lot_label_fonts = lotLabelFontPresetFonts(lotLabelFontPresetsFromJson(stored),
                                                      config->lotLabelFontDefaultPreset);
    if (!wasModified) {
        project.modified = false;
    }
}

} // namespace Corva
