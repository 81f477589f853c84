#include "mainwindow/lotlabelpresets.h"

#include <QJsonObject>
#include <QSet>

namespace Corva {

namespace {

const QString kBuiltInId = QStringLiteral("corvantis-arial");

QHash<QString, QColor> colorsFromJson(const QJsonObject& object)
{
    QHash<QString, QColor> colors;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QColor color = QColor::fromString(it.value().toString());
        if (color.isValid()) {
            colors.insert(it.key(), color);
        }
    }
    return colors;
}

} // namespace

LotLabelFontPreset builtInLotLabelFontPreset()
{
    LotLabelFontPreset preset;
    preset.id = kBuiltInId;
    preset.name = QStringLiteral("Arial Corvantis");
    preset.builtIn = true;
    return preset;
}

QList<LotLabelFontPreset> lotLabelFontPresetsFromJson(const QJsonArray& array)
{
    QList<LotLabelFontPreset> presets{builtInLotLabelFontPreset()};
    QSet<QString> seen{kBuiltInId};
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        LotLabelFontPreset preset;
        preset.id = object.value(QStringLiteral("id")).toString().trimmed();
        preset.name = object.value(QStringLiteral("name")).toString().trimmed();
        if (preset.id.isEmpty() || preset.name.isEmpty() || seen.contains(preset.id)) {
            continue;
        }
        preset.fonts = LotLabelFonts::fromJson(object.value(QStringLiteral("fonts")).toObject());
        preset.colors = colorsFromJson(object.value(QStringLiteral("colors")).toObject());
        seen.insert(preset.id);
        presets.append(preset);
    }
    return presets;
}

LotLabelFontPreset lotLabelFontPresetById(const QList<LotLabelFontPreset>& presets,
                                          const QString& id)
{
    const QString wanted = id.isEmpty() ? kBuiltInId : id;
    for (const LotLabelFontPreset& preset : presets) {
        if (preset.id == wanted) {
            return preset;
        }
    }
    for (const LotLabelFontPreset& preset : presets) {
        if (preset.builtIn) {
            return preset;
        }
    }
    return builtInLotLabelFontPreset();
}

LotLabelFonts lotLabelFontPresetFonts(const QList<LotLabelFontPreset>& presets, const QString& id)
{
    return lotLabelFontPresetById(presets, id).fonts;
}

} // namespace Corva
