#pragma once

#include "model/entities/geodeticsupportpointdata.h"
#include "model/project/projectdataattachment.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// The project's case-file data that is not geometry: general report fields, the Word template
// of the case file, the documented geodetic support points and the attached documents. The
// project file keeps its JSON under "project_data" and leaves the key out when it is empty.
struct ProjectDataStore
{
    QJsonObject general_fields; // keyed by field name; not looked into here
    QString expediente_template_path;
    QList<GeodeticSupportPointData> geodetic_support_points;
    QList<ProjectDataAttachment> attachments;

    // No field, a blank template path and no points or attachments. An attachment list of only
    // empty attachments still counts as content.
    bool isEmpty() const;
    // Optional keys are left out when empty; empty attachments are dropped.
    QJsonObject toJson() const;
    // Never fails; elements that are not objects are skipped, empty attachments dropped.
    static ProjectDataStore fromJson(const QJsonObject& object);
};

} // namespace Corva
