#pragma once

// The properties match-properties reads from a source entity. Only the fields the settings
// dialog summarises exist so far; extraction and application come with the modify commands.

#include <QColor>
#include <QString>

namespace Corva::MatchProperties {

struct ModelProperties
{
    bool valid = false;
    QString layer;
    bool hasColor = false;
    int colorMode = 0;  // 0 by layer, 1 explicit colour, 2 colour index in `aci`
    QColor color;
    int aci = -1;
    bool hasLineStyle = false;
    int linetype = -1;  // a CadLinetype value; negative: by layer
    double linetypeScale = 0.0;
    double lineweight = 0.0;  // millimetres; 0 = default weight
    bool hasFill = false;
    bool fillEnabled = false;
    QColor fillColor;
    bool fillUsesEntityColor = false;
    int fillAlpha = 255;
};

} // namespace Corva::MatchProperties
