#pragma once

#include "model/entities/cadlinetype.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QString>

// Layer styles of a sheet export: DXF linetypes, lineweights, linetype scales and colours of
// the paper layers ("paper_layers" of the design) and of the project's model layers
// ("project_layers", called physical layers here). Every map is keyed by the normalised DXF
// layer name, and every lookup normalises its argument the same way.

// The export context's layer-style maps (the exporter driver fills them once per export).
struct DxfLayerStyleMaps
{
    QHash<QString, Corva::CadLinetype> paperLinetypes;
    QHash<QString, Corva::CadLinetype> physicalLinetypes;
    QHash<QString, double> physicalLineweightsMm;
    QHash<QString, double> physicalLinetypeScales;
};

// The DXF name of a linetype ("Continuous" for values outside 1..7).
QString dxfLinetypeName(Corva::CadLinetype linetype);

Corva::CadLinetype resolvedPaperLayerLinetype(const DxfLayerStyleMaps& context, const QString& layer);
Corva::CadLinetype resolvedPhysicalLayerLinetype(const DxfLayerStyleMaps& context, const QString& layer);
// 1 when the layer has no scale of its own.
double resolvedPhysicalLayerLinetypeScale(const DxfLayerStyleMaps& context, const QString& layer);
// The layer's stroke width as a standard lineweight code, or -3 ("Default") for 0.01 mm or
// less or a width that is not finite.
int resolvedPhysicalLayerLineWeightCode(const DxfLayerStyleMaps& context, const QString& layer);
// "project_layers" name -> colour; later entries with the same normalised name win; entries
// whose colour does not parse add nothing.
QHash<QString, QColor> buildPhysicalLayerColors(const QJsonObject& projectPayload);

// A model polyline's DXF linetype name: its "linetype_override" (negative: its layer's).
QString modelPolylineDxfLinetype(const DxfLayerStyleMaps& context, const QJsonObject& polyline,
                                 const QString& layer);
// A model polyline's linetype scale: a positive finite "linetype_scale_override" clamped to
// 0.05..100, else its layer's scale.
double modelPolylineLinetypeScale(const DxfLayerStyleMaps& context, const QJsonObject& polyline,
                                  const QString& layer);
