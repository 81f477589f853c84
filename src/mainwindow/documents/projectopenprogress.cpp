#include "mainwindow/documents/projectopenprogress.h"

#include <QFileInfo>

namespace Corva {

const ProjectOpenProgress::Raster* ProjectOpenProgress::find(Kind kind, int index) const
{
    for (const Raster& raster : rasters) {
        if (raster.kind == kind && raster.index == index) {
            return &raster;
        }
    }
    return nullptr;
}

bool ProjectOpenProgress::beginRaster(Kind kind, int index)
{
    const Raster* raster = find(kind, index);
    if (!sheet || !raster) {
        return true;
    }
    if (sheet->cancelRequested()) {
        return false;
    }
    if (grouped) {
        if (sheet->currentStep() != raster->step) {
            sheet->startStep(raster->step, QString());
        }
        const int count = int(rasters.size());
        sheet->setStepDetail(QStringLiteral("%1 · %2/%3")
                                 .arg(QFileInfo(raster->path).fileName())
                                 .arg(finishedCount + 1)
                                 .arg(count));
        sheet->setStepProgress(double(finishedCount) / double(count < 2 ? 1 : count));
    } else {
        sheet->startStep(raster->step, QString());
    }
    return true;
}

void ProjectOpenProgress::endRaster(Kind kind, int index, bool success, const QString& errorText)
{
    const Raster* raster = find(kind, index);
    if (!sheet || !raster) {
        return;
    }
    ++finishedCount;
    if (!success) {
        const bool cancelled = sheet->cancelRequested();
        if (!grouped) {
            sheet->failStep(raster->step, cancelled ? QStringLiteral("cancelado · se abrió sin él")
                                                    : QStringLiteral("falló · se abrió sin él"));
        }
        if (!cancelled) {
            ++failedCount;
            const QString name = QFileInfo(raster->path).fileName();
            const QString error = errorText.trimmed();
            failedKinds.append(kind);
            failedNames.append(name);
            failureDetails.append(error.isEmpty() ? name : name + QStringLiteral(": ") + error);
        }
    }
    if (finishedCount >= rasters.size()) {
        if (grouped && failedCount > 0 && !rasters.isEmpty()) {
            sheet->failStep(rasters.first().step,
                            QStringLiteral("%1 de %2 fallaron · se abrió sin ellos")
                                .arg(failedCount)
                                .arg(rasters.size()));
        }
        enterView();
    }
}

void ProjectOpenProgress::enterView()
{
    if (sheet && viewStep >= 0 && sheet->currentStep() < viewStep) {
        sheet->startStep(viewStep, QString());
    }
}

QString ProjectOpenProgress::failureTitle() const
{
    if (failedKinds.size() == 1) {
        switch (failedKinds.first()) {
        case Kind::Orthomosaic:
            return QStringLiteral("El ortomosaico no se pudo leer");
        case Kind::ElevationModel:
            return QStringLiteral("El modelo de elevación no se pudo leer");
        case Kind::PointCloud:
            return QStringLiteral("La nube de puntos no se pudo leer");
        }
    }
    return QStringLiteral("%1 ráster no se pudieron leer").arg(failedKinds.size());
}

QString ProjectOpenProgress::failureMessage() const
{
    if (failedNames.size() == 1) {
        return QStringLiteral("%1 no se pudo leer. El proyecto se abrió sin él; puedes volver a "
                              "cargarlo desde Capas.")
            .arg(failedNames.first());
    }
    return QStringLiteral("%1 no se pudieron leer. El proyecto se abrió sin ellos; puedes volver "
                          "a cargarlos desde Capas.")
        .arg(failedNames.join(QStringLiteral(", ")));
}

} // namespace Corva
