#pragma once

#include "uikit/progresssheet.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace Corva {

// How the rasters of a project being opened report to the open's progress sheet: one step
// per raster, or one shared step for four and more. A raster that fails never fails the
// open; the texts of the sheet's error finish come from here.
class ProjectOpenProgress
{
public:
    enum class Kind { Orthomosaic = 0, ElevationModel = 1, PointCloud = 2 };

    struct Raster
    {
        Kind kind = Kind::Orthomosaic;
        int index = 0;
        QString path;
        int step = -1;
    };

    QPointer<ProgressSheet> sheet;
    QList<Raster> rasters;
    bool grouped = false;
    int viewStep = -1;
    int finishedCount = 0;
    int failedCount = 0;
    QStringList failedNames;
    QStringList failureDetails;
    QList<Kind> failedKinds;

    // False only when the user asked to cancel: the caller skips the raster and ends it as
    // failed with "Carga cancelada al abrir el proyecto.".
    bool beginRaster(Kind kind, int index);
    void endRaster(Kind kind, int index, bool success, const QString& errorText);
    void enterView();
    QString failureTitle() const;
    QString failureMessage() const;

private:
    const Raster* find(Kind kind, int index) const;
};

} // namespace Corva
