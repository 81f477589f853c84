#pragma once

#include <QJsonArray>

#include <functional>
#include <optional>

namespace Corva {

// The starter lot-label font presets belong to the annotation styles, which register the
// merge here; the settings store only decides when it runs.
using LotLabelPresetSeeder = std::function<QJsonArray(const QJsonArray&)>;
void setLotLabelPresetSeeder(LotLabelPresetSeeder seeder);

// The stored presets with the starter presets merged in, or nothing while no seeder is
// registered (the caller then keeps its array and its seeding level as they are).
std::optional<QJsonArray> seedStarterLotLabelFontPresets(const QJsonArray& presets);

} // namespace Corva
