#pragma once

#include "geo/measurecontext.h"
#include "geo/measurefunctions.h"
#include "geo/measuremode.h"
#include "model/lot/lot.h"

#include <QList>
#include <QMap>
#include <QString>

namespace Corva {

class Project;
struct FormatConfig;

// Turning the open project's coordinate system and measurement mode into the process-wide
// measurement, and the figures that depend on it. The window that owns the project calls these
// on the GUI thread and applies the returned texts to its widgets.

// Planar mode: the default (planar) context; otherwise the context of the coordinate system.
MeasureContext projectMeasureContext(const Project& project);
// The lot's figures measured with a fresh context of the project (never the published one).
double reportedLotArea(const Project& project, const Lot& lot);
double reportedLotPerimeter(const Project& project, const Lot& lot);
double reportedLotRoundedPerimeter(const Project& project, const Lot& lot, int decimals);
SegmentLengthFn reportedSegmentLengthFn(const Project& project);

// What the status bar shows about the measurement.
struct MeasureIndicator
{
    QString text;
    QString toolTip;
    bool visible = false;
};

// Publishes the project's context (ActiveMeasure::publish) and returns the status indicator.
MeasureIndicator publishMeasureContext(const Project& project);

// Recomputes the lengths of one boundary map in place with `fn` (the published function for
// stored figures): each boundary's path and every sub-section that lies on it in order.
void refreshLinderoLengths(const Lot& lot, QMap<QString, LinderoInfo>& linderos, int decimals,
                           const SegmentLengthFn& fn);
// Replaces every positive report area and perimeter with the published measurement and
// refreshes both boundary maps of every lot.
void refreshStoredReportedFigures(Project& project, int distanceDecimals);

// After a project is loaded and its context published: boundary lengths of lots with a bulged
// side are measured again with the published function (arc lengths of older files were chords).
void refreshArcLinderoLengthsAfterLoad(Project& project, int distanceDecimals);

// Switches the measurement mode: stores it, publishes, refreshes the stored figures and marks
// the whole project changed. Returns the banner message, or an empty text when the mode was
// already in force (then nothing changes).
QString applyProjectMeasureMode(Project& project, MeasureMode mode, int distanceDecimals);

// The technical data table of the side panel for the active lot (no rows, area 0 and perimeter
// 0 without one).
struct CdtPanelData
{
    QList<Lot::CDTRow> rows;
    double area = 0.0;
    double perimeter = 0.0;
    QString lotUuid;
};
CdtPanelData buildCdtPanelData(const Project& project, const FormatConfig& format);

} // namespace Corva
