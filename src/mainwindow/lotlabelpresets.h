#pragma once

#include "model/lot/lotlabelfonts.h"

#include <QColor>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>

namespace Corva {

// A named set of lot label fonts (and optional colours) the user picks from; the built-in
// "corvantis-arial" preset always exists.
struct LotLabelFontPreset
{
    QString id;
    QString name;
    LotLabelFonts fonts;
    QHash<QString, QColor> colors;
    bool builtIn = false;
};

LotLabelFontPreset builtInLotLabelFontPreset();

// The built-in preset first, then every stored preset with an id and a name (both trimmed,
// not empty) whose id is not seen yet; a stored preset reusing the built-in id is ignored.
QList<LotLabelFontPreset> lotLabelFontPresetsFromJson(const QJsonArray& array);

// An empty id means the built-in preset; an exact id match, else the first built-in preset,
// else a fresh built-in one.
LotLabelFontPreset lotLabelFontPresetById(const QList<LotLabelFontPreset>& presets,
                                          const QString& id);
LotLabelFonts lotLabelFontPresetFonts(const QList<LotLabelFontPreset>& presets,
                                      const QString& id);

} // namespace Corva
