#include "app/lotlabelpresetseeding.h"

namespace Corva {

namespace {

LotLabelPresetSeeder& seederStorage()
{
    static LotLabelPresetSeeder seeder;
    return seeder;
}

} // namespace

void setLotLabelPresetSeeder(LotLabelPresetSeeder seeder)
{
    seederStorage() = std::move(seeder);
}

std::optional<QJsonArray> seedStarterLotLabelFontPresets(const QJsonArray& presets)
{
    const LotLabelPresetSeeder& seeder = seederStorage();
    if (!seeder) {
        return std::nullopt;
    }
    return seeder(presets);
}

} // namespace Corva
