#include "common/recordingdocumenthost.h"

#include "mainwindow/mainwindow.h"
#include "mainwindow/windowprompts.h"
#include "model/project/project.h"

#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace CorvaTest;

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void constructsHiddenAndRevealsOnce();
    void cancellingPendingInteractionsTellsTheUser();
    void openFileHeldBackUntilReveal();
    void unsupportedExtension_data();
    void unsupportedExtension();
    void opensProjectsInTabs();
    void closeDocumentsChecklist();
    void tabContextMenu();
    void installerOnlyFromVerifiedDownload();
    void measureModeIsOneUndoableStep();
    void firstSyncAddsOneLayout();

private:
    QTemporaryDir m_dir;
    QString writeProject(const QString& name, int lots)
    {
        Corva::Project p;
        for (int i = 0; i < lots; ++i) {
            Corva::Lot lot;
            lot.display_name = QStringLiteral("L%1").arg(i + 1);
            for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) {
                Corva::Vertex v;
                v.pos = Corva::Vec3{x + 20.0 * i, y, 0.0};
                lot.vertices.append(v);
            }
            p.poligonos_data.append(lot);
        }
        const QString path = m_dir.filePath(name);
        p.saveToJson(path);
        return path;
    }
};

void TestMainWindow::initTestCase()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.4"));
    QVERIFY(m_dir.isValid());
}

void TestMainWindow::constructsHiddenAndRevealsOnce()
{
    MainWindow window;
    QVERIFY(!window.isVisible());
    QVERIFY(window.isRevealPending());
    QCOMPARE(window.windowTitle(), QStringLiteral("Corvantis Pro 1.4.4"));
    QVERIFY(!window.project().modified); // seeding defaults never makes a new project dirty
    QTRY_VERIFY(!window.isRevealPending());
    QVERIFY(window.isVisible());
    window.hide();
    window.revealAfterStartup();
    QVERIFY(!window.isVisible());
}

void TestMainWindow::openFileHeldBackUntilReveal()
{
    const QString first = writeProject("primero.cvx", 1);
    const QString second = writeProject("segundo.cvx", 2);
    ScriptedPrompts prompts;
    MainWindow window;
    window.setPrompts(&prompts);
    window.openFile(first);
    window.openFile(second);
    QCOMPARE(window.pendingStartupFile(), second);
    QTRY_COMPARE_WITH_TIMEOUT(window.project().project_file_path, second, 5000);
    QCOMPARE(window.documents().documentIds.size(), 1);
    QCOMPARE(window.windowTitle(), QStringLiteral("Corvantis Pro 1.4.4 — segundo.cvx"));
    auto* lots = window.findChild<QTreeWidget*>(QStringLiteral("lotList"));
    QVERIFY(lots);
    QCOMPARE(lots->topLevelItemCount(), 2);
    QCOMPARE(lots->topLevelItem(0)->text(2), QStringLiteral("100,00"));
}

void TestMainWindow::unsupportedExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown") << "plano.xyz" << "Formato no soportado: xyz";
    QTest::newRow("no extension") << "plano" << "Formato no soportado: ";
}

void TestMainWindow::unsupportedExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    MainWindow window;
    window.revealAfterStartup();
    window.openFile(m_dir.filePath(name));
    QCOMPARE(window.bannerText(), expected);
    QCOMPARE(MainWindow::extensionOf("/a/B.DXF"), QStringLiteral("dxf"));
}

void TestMainWindow::opensProjectsInTabs()
{
    const QString a = writeProject("a.cvx", 1);
    const QString b = writeProject("b.cvx", 3);
    ScriptedPrompts prompts;
    MainWindow window;
    window.setPrompts(&prompts);
    window.revealAfterStartup();
    QCOMPARE(window.openProjectPaths({a, b}), 2);
    auto* tabs = window.findChild<QTabBar*>(QStringLiteral("documentTabBar"));
    QVERIFY(tabs);
    QTRY_COMPARE(tabs->count(), 2);
    QVERIFY(tabs->isVisible());
    QCOMPARE(tabs->tabText(0), QStringLiteral("a"));
    QCOMPARE(tabs->currentIndex(), 1);
    window.project().markDirty(Corva::ModelChange::All);
    window.updateWindowTitle();
    QCOMPARE(tabs->tabText(1), QStringLiteral("b •"));
    QVERIFY(window.windowTitle().endsWith(QStringLiteral("b.cvx *")));
}

void TestMainWindow::tabContextMenu()
{
    ScriptedPrompts prompts;
    MainWindow window;
    window.setPrompts(&prompts);
    const QString id = window.documents().activeDocumentId();
    QMenu menu;
    QVERIFY(!window.populateDocumentTabContextMenu(&menu, QStringLiteral("desconocido")));
    QVERIFY(window.populateDocumentTabContextMenu(&menu, id));
    QStringList texts;
    QStringList disabled;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
            if (!action->isEnabled()) {
                disabled << action->text();
            }
        }
    }
    QCOMPARE(texts.size(), 9);
    QCOMPARE(texts.first(), QStringLiteral("Nuevo proyecto"));
    // A single untitled document: nothing else to close, no path to copy or show.
    QCOMPARE(disabled, (QStringList{"Cerrar los demás", "Copiar ruta", "Mostrar en la carpeta"}));
}

void TestMainWindow::closeDocumentsChecklist()
{
    QWidget parent;
    std::unique_ptr<QDialog> dialog(Corva::buildCloseDocumentsDialog(
        &parent, {QStringLiteral("a"), QStringLiteral("b (quedó vacío: no se puede guardar así)")},
        {true, false}));
    QCOMPARE(dialog->objectName(), QStringLiteral("closeDocumentsDialog"));
    const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes.at(0)->isChecked());
    QVERIFY(!boxes.at(1)->isChecked());
    QPushButton* save = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Guardar seleccionados")) {
            save = button;
        }
    }
    QVERIFY(save);
    QVERIFY(save->isEnabled());
    boxes.at(0)->setChecked(false);
    QVERIFY(!save->isEnabled());
}

void TestMainWindow::installerOnlyFromVerifiedDownload()
{
    ScriptedPrompts prompts;
    MainWindow window;
    window.setPrompts(&prompts);
    QStringList launched;
    window.installerLauncher = [&launched](const QString& path, QString*) {
        launched << path;
        return true;
    };
    const QString installer = m_dir.filePath("Corvantis-1.5.0.pkg");
    const QString other = m_dir.filePath("otro.pkg");
    writeFile(installer, "instalador verificado");
    writeFile(other, "cualquier cosa");

    window.installDownloadedUpdate(installer); // nothing was downloaded and verified
    QVERIFY(launched.isEmpty());
    QCOMPARE(prompts.warnings.size(), 1);

    window.handleUpdateDownloadFinished(installer);
    window.installDownloadedUpdate(other); // not the verified file
    QVERIFY(launched.isEmpty());
    writeFile(installer, "instalador cambiado"); // changed after the check
    window.installDownloadedUpdate(installer);
    QVERIFY(launched.isEmpty());
    QCOMPARE(prompts.warnings.size(), 3);
    QVERIFY(prompts.warnings.last().contains(QStringLiteral("cambió")));

    window.handleUpdateDownloadFinished(installer);
    window.installDownloadedUpdate(installer);
    QCOMPARE(launched, QStringList{installer});
}

void TestMainWindow::measureModeIsOneUndoableStep()
{
    ScriptedPrompts prompts;
    MainWindow window;
    window.setPrompts(&prompts);
    window.revealAfterStartup();
    QVERIFY(window.openProjectPathInTab(writeProject("medidas.cvx", 1), false));
    QCOMPARE(window.documents().applyProjectMeasureMode(Corva::MeasureMode::Planar), QString());
    QVERIFY(window.documents().active.undoHistory.isEmpty()); // same mode: nothing
    const QString message =
        window.documents().applyProjectMeasureMode(Corva::MeasureMode::Geodesic);
    QVERIFY(!message.isEmpty());
    QCOMPARE(window.bannerText(), message);
    QCOMPARE(window.project().measurement_mode, int(Corva::MeasureMode::Geodesic));
    QVERIFY(window.project().modified);
    QCOMPARE(window.documents().active.undoHistory.size(), 1);
    window.onUndo();
    QCOMPARE(window.project().measurement_mode, int(Corva::MeasureMode::Planar));
    QVERIFY(!window.project().modified);
}

void TestMainWindow::firstSyncAddsOneLayout()
{
    MainWindow window;
    QCOMPARE(window.project().layout_designs.size(), 1);
    const Corva::LayoutEntry& entry = window.project().layout_designs.first();
    QCOMPARE(entry.name, QStringLiteral("Layout 1"));
    QVERIFY(!entry.layout_id.contains(QLatin1Char('{')));
    QCOMPARE(entry.layout_id, entry.layout_id.toLower());
    window.syncUiFromProject();
    QCOMPARE(window.project().layout_designs.size(), 1);
    QVERIFY(!window.project().modified);
    QVERIFY(window.documents().activeDocumentIsPristineEmpty());
}

void TestMainWindow::cancellingPendingInteractionsTellsTheUser()
{
    MainWindow window;
    window.pendingInteractions().join = true;
    window.pendingInteractions().layerContextAction = true;
    QCOMPARE(window.cancelAllPendingInteractions(QStringLiteral("Cambio de documento")), 2);
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Cambio de documento: se canceló el comando en curso."));
    window.statusBar()->clearMessage();
    QCOMPARE(window.cancelAllPendingInteractions(QStringLiteral("Cambio de documento")), 0);
    QVERIFY(window.statusBar()->currentMessage().isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
