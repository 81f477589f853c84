#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Corva {

class Lot;
class Project;
struct CoordSystemParams;
struct ExternalMapLayer;

// The "project_crs" object of a coordinate system as the document and every layout design
// carry it: zone, hemisphere, datum, projection and coordinate mode.
QJsonObject projectCrsJson(const CoordSystemParams& cs);

// The stored text of a file outside the document: relative to the project file's folder when
// the file lies inside that folder tree, absolute otherwise; blank gives empty.
QString projectExternalPathToJson(const QString& projectFilePath, const QString& filePath);
// The reverse: a relative text is made absolute against the project file's folder.
QString projectExternalPathFromJson(const QString& projectFilePath, const QString& stored);

QJsonObject externalMapLayerToJson(const ExternalMapLayer& layer);
ExternalMapLayer externalMapLayerFromJson(const QJsonObject& object);

// Lot references of layout designs ("UUID:", "H:", "ID:", "OBJ:", and the older "IDX:",
// "INDEX:") and their migration to the canonical key of each lot.
struct LotReferenceMigration
{
    QStringList from;
    QStringList to;
};
QString canonicalLotKey(const Lot& lot, int index);
QString stableLotReference(const Lot& lot, int index);
void appendLayoutLotReferenceMigration(const QList<Lot>& lots, LotReferenceMigration& table);
QJsonObject layoutDesignWithCanonicalLotVariantRefs(const QJsonObject& design,
                                                    const LotReferenceMigration& table);
QJsonObject layoutDesignWithoutOrphanLotVariants(const QJsonObject& design,
                                                 const QSet<QString>& valid);
void removeLegacyCentroidTextRotationStyleKeys(QJsonObject& object);
QJsonObject layoutDesignWithoutLegacyCentroidTextRotationStyles(const QJsonObject& design);

// Gives every entry a valid, unique, lower-case brace-less UUID layout id; the first of two
// entries with the same id keeps it. A null list does nothing.
struct LayoutEntry;
void repairLayoutEntryIds(QList<LayoutEntry>* entries);

// The annotation style of every lot of the project, by lot uuid (a later lot with the same
// uuid wins), as annotation profiles store them under "lots".
QJsonObject lotAnnotationStylesByUuid(const Project& project);

// The document sections that the frame hands out, each writing its keys into the root object
// or reading them from it, in the frame's order.
namespace ProjectSections {

void writeMapAndViewer(QJsonObject& root, const Project& project);
void readMapAndViewer(const QJsonObject& root, Project& project);
void writeLayouts(QJsonObject& root, const Project& project);
void readLayouts(const QJsonObject& root, Project& project);
void writePresentation(QJsonObject& root, const Project& project);
void readPresentation(const QJsonObject& root, Project& project);

} // namespace ProjectSections

} // namespace Corva
