#include "model/maps/terrain/terraincontourstyle.h"

namespace Corva {

QString presetName(ColormapPreset preset)
{
    switch (preset) {
    case ColormapPreset::Turbo:
        return QStringLiteral("Turbo");
    case ColormapPreset::Viridis:
        return QStringLiteral("Viridis");
    case ColormapPreset::Magma:
        return QStringLiteral("Magma");
    case ColormapPreset::Plasma:
        return QStringLiteral("Plasma");
    case ColormapPreset::Grayscale:
        return QStringLiteral("Grayscale");
    case ColormapPreset::Custom:
        return QStringLiteral("Custom");
    case ColormapPreset::Terrain:
        break;
    }
    return QStringLiteral("Terrain");
}

} // namespace Corva
