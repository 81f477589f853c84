#pragma once

// The widget-free pieces of the match-properties (brush) command: which property groups are
// copied and their persistent form, the texts of the status bar and the prompt, the message
// after an application, and the text style taken from a picked label.

#include "cad/edit/matchpropertiesmodel.h"
#include "cad/kit/callout/lotcentralcallout.h"
#include "cad/kit/polyline/polylineannotations.h"

#include <QColor>
#include <QJsonObject>
#include <QPointF>
#include <QString>

class QWidget;

namespace Corva {

namespace MatchProperties {

struct Settings
{
    bool color = true;
    bool layer = true;
    bool linetype = true;
    bool linetypeScale = true;
    bool lineweight = true;
    bool transparency = true;
    bool text = true;
    bool dimension = true;
    bool hatch = true;
    bool leader = true;

    QJsonObject toJson() const;
    // A missing member, or one that is not a JSON boolean, reads as true.
    static Settings fromJson(const QJsonObject& json);
};

struct LabelSource
{
    bool valid = false;
    QString fontFamily;
    double height = 0.0;
    double rotation = 0.0;  // degrees, [0, 360)
    QColor color;
};

QString activeSettingsText(const Settings& settings);
QString destinationStatus(const Settings& settings);
QString appliedMessage(int changed, int locked, int roadSection);

// The angle reduced into [0, 360); 0 for a non-finite angle or one within 1e-9 of a full turn.
double normalizedAngle(double degrees);
// The colour made opaque (RGB only); an invalid colour stays invalid.
QColor opaqueCopy(const QColor& color);

// `xAxis` and `yAxis` are the screen images of the drawing's unit vectors.
LabelSource labelSourceFromPolylineLabel(const PolylineAnnotations::Label& label, const QString& fontFamily,
                                         const QColor& color, const QPointF& xAxis, const QPointF& yAxis);
LabelSource labelSourceFromPointLabel(double height, const QColor& color, const QString& fontFamily);
// The row of the callout nearest to `point` (in the plan's coordinates).
LabelSource labelSourceFromCalloutPlan(const LotCentralCallout::Plan& plan, const QPointF& point,
                                       const QString& fontFamily);

} // namespace MatchProperties

namespace MatchPropertiesUi {

// What the source offers beside each basic property; a null string: the source has none.
struct SourceSummary
{
    QString color;
    QString layer;
    QString linetype;
    QString linetypeScale;
    QString lineweight;
    QString transparency;
};

SourceSummary summaryFor(const MatchProperties::ModelProperties& properties);
// The modal parameters dialog; on accept the settings are saved (and written to `out`).
bool execSettingsDialog(QWidget* parent, const SourceSummary& summary, MatchProperties::Settings* out);

// The settings stored under "match_properties/settings"; the defaults for a missing, broken or
// non-object value.
MatchProperties::Settings loadSettings();
void saveSettings(const MatchProperties::Settings& settings);

} // namespace MatchPropertiesUi

} // namespace Corva
