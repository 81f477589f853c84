#pragma once

#include <QJsonObject>
#include <QString>

// The entity and background sections of the project file that follow the survey points and
// road and callout records in the document: survey CSV schemas, polylines and the
// urban-layout session, CAD texts, dimension styles and dimensions, image layers, elevation
// rasters, point clouds and the four terrain sections. The document frame calls these between
// its own entity steps; `projectFilePath` is the base of stored relative paths.
namespace Corva {

class Project;

void writeEntitySectionsAfterCallouts(QJsonObject& root, const Project& project,
                                      const QString& projectFilePath);
// Reads into a project the load has just cleared. Terrain settings and style keep the cleared
// project's values where the file has none; the layer table, read later, may overwrite the
// contour colours and widths.
void readEntitySectionsAfterCallouts(const QJsonObject& root, Project& project,
                                     const QString& projectFilePath);

} // namespace Corva
