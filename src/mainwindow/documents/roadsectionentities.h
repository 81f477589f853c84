#pragma once

#include <QSet>
#include <QString>

namespace Corva {

class Project;
struct RoadCrossSectionRecord;

// A placed road cross section draws itself with ordinary base geometries and CAD texts; these
// belong to the section as an inventory: they are recognised, refused for direct edits and
// removed with the section. Ids are compared exactly after trimming the entity's id.

// Whether the section's marker lists the id (trimmed, case-sensitive).
bool roadSectionMarkerOwnsLineId(const RoadCrossSectionRecord& section, const QString& id);
bool roadSectionMarkerOwnsTextId(const RoadCrossSectionRecord& section, const QString& id);

// Id of the section that owns base geometry / text `index`, else empty.
QString roadCrossSectionIdForBaseGeometryIndex(const Project& project, int index);
QString roadCrossSectionIdForProjectTextIndex(const Project& project, int index);
// Part of a section: marked with the source type "road_cross_section" (any case) or owned.
bool isRoadCrossSectionBaseGeometryIndex(const Project& project, int index);
bool isRoadCrossSectionProjectTextIndex(const Project& project, int index);
bool selectionContainsRoadCrossSectionEntities(const Project& project, const QSet<int>& bases,
                                               const QSet<int>& texts);

// The refusal shown when an edit targets section entities.
QString roadCrossSectionEditBlockedMessage();

// Removes the section and its line, labels and marker entities. False for an unknown id.
// Neither marks the project modified nor takes an undo step: the callers do.
bool removeRoadCrossSectionById(Project& project, const QString& id);
// Removes every section that references any of the ids; true when one was removed.
bool removeRoadCrossSectionsReferencingEntities(Project& project, const QSet<QString>& lineIds,
                                                const QSet<QString>& textIds);

} // namespace Corva
