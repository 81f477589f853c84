#include "mainwindow/documents/projectopenprogress.h"

#include <QTest>
#include <QWidget>

using namespace Corva;
using Kind = ProjectOpenProgress::Kind;

class TestProjectOpenProgress : public QObject
{
    Q_OBJECT

private slots:
    void separateSteps();
    void groupedSteps();
    void cancelIsNotAFailure();

private:
    // A sheet with step 0, `count` raster steps (or one shared) and the view step.
    ProjectOpenProgress make(QWidget& host, QList<ProjectOpenProgress::Raster> rasters)
    {
        ProjectOpenProgress progress;
        auto* sheet = new ProgressSheet(&host, ProgressSheet::Regular);
        progress.sheet = sheet;
        progress.grouped = rasters.size() >= 4;
        QList<ProgressSheetStep> steps{{"Leyendo archivo", "", 0.3},
                                       {"Lotes y geometría base", "", 0.08},
                                       {"Capas y estilos", "", 0.05}};
        for (int i = 0; i < rasters.size(); ++i) {
            rasters[i].step = progress.grouped ? 3 : 3 + i;
            if (!progress.grouped || i == 0) {
                steps.append({"Ráster", rasters[i].path, 0.1});
            }
        }
        progress.rasters = rasters;
        progress.viewStep = int(steps.size());
        steps.append({"Vista y láminas", "", 0.12});
        sheet->setSteps(steps);
        return progress;
    }
};

void TestProjectOpenProgress::separateSteps()
{
    QWidget host;
    ProjectOpenProgress p = make(host, {{Kind::Orthomosaic, 0, "/d/orto.tif", -1},
                                        {Kind::ElevationModel, 0, "/d/dem.tif", -1},
                                        {Kind::PointCloud, 0, "/d/nube.laz", -1}});
    QVERIFY(p.beginRaster(Kind::Orthomosaic, 0));
    QCOMPARE(p.sheet->currentStep(), 3);
    p.endRaster(Kind::Orthomosaic, 0, false, "  formato desconocido ");
    QVERIFY(p.beginRaster(Kind::ElevationModel, 0));
    p.endRaster(Kind::ElevationModel, 0, true, QString());
    QVERIFY(p.beginRaster(Kind::PointCloud, 0));
    p.endRaster(Kind::PointCloud, 0, false, "   ");
    QCOMPARE(p.sheet->currentStep(), p.viewStep);
    QCOMPARE(p.failureTitle(), QStringLiteral("2 ráster no se pudieron leer"));
    QCOMPARE(p.failureMessage(),
             QStringLiteral("orto.tif, nube.laz no se pudieron leer. El proyecto se abrió sin "
                            "ellos; puedes volver a cargarlos desde Capas."));
    QCOMPARE(p.failureDetails,
             (QStringList{"orto.tif: formato desconocido", "nube.laz"}));
    // An unknown raster is ignored.
    QVERIFY(p.beginRaster(Kind::PointCloud, 7));
    p.endRaster(Kind::PointCloud, 7, false, "x");
    QCOMPARE(p.failedCount, 2);
}

void TestProjectOpenProgress::groupedSteps()
{
    QWidget host;
    QList<ProjectOpenProgress::Raster> rasters;
    for (int i = 0; i < 5; ++i) {
        rasters.append({Kind::PointCloud, i, QStringLiteral("/d/n%1.laz").arg(i), -1});
    }
    ProjectOpenProgress p = make(host, rasters);
    QVERIFY(p.grouped);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(p.beginRaster(Kind::PointCloud, i));
        QCOMPARE(p.sheet->currentStep(), 3);
        QCOMPARE(p.sheet->currentDetail(), QStringLiteral("n%1.laz · %2/5").arg(i).arg(i + 1));
        p.endRaster(Kind::PointCloud, i, i != 2, "sin memoria");
    }
    QCOMPARE(p.failureTitle(), QStringLiteral("La nube de puntos no se pudo leer"));
    QCOMPARE(p.failureMessage(),
             QStringLiteral("n2.laz no se pudo leer. El proyecto se abrió sin él; puedes volver a "
                            "cargarlo desde Capas."));
    QCOMPARE(p.sheet->currentStep(), p.viewStep);
}

void TestProjectOpenProgress::cancelIsNotAFailure()
{
    QWidget host;
    ProjectOpenProgress p = make(host, {{Kind::Orthomosaic, 0, "/d/a.tif", -1},
                                        {Kind::Orthomosaic, 1, "/d/b.tif", -1}});
    QVERIFY(p.beginRaster(Kind::Orthomosaic, 0));
    p.endRaster(Kind::Orthomosaic, 0, true, QString());
    p.sheet->requestCancel();
    QVERIFY(!p.beginRaster(Kind::Orthomosaic, 1));
    p.endRaster(Kind::Orthomosaic, 1, false, "Carga cancelada al abrir el proyecto.");
    QCOMPARE(p.failedCount, 0);
    QVERIFY(p.failedNames.isEmpty());
}

QTEST_MAIN(TestProjectOpenProgress)
#include "tst_projectopenprogress.moc"
