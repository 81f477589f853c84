#include "app/startup/mainwindow.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include <utility>

namespace Corva {

namespace {

bool isKnownExtension(const QString& suffix)
{
    static const QStringList known = {
        QStringLiteral("dxf"),  QStringLiteral("dwg"),  QStringLiteral("shp"),
        QStringLiteral("gpkg"), QStringLiteral("kml"),  QStringLiteral("kmz"),
        QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("ecw"),
        QStringLiteral("jp2"),  QStringLiteral("json"), QStringLiteral("cvx"),
        QStringLiteral("cvq"),  QStringLiteral("las"),  QStringLiteral("laz"),
        QStringLiteral("ply"),  QStringLiteral("pts"),  QStringLiteral("csv"),
        QStringLiteral("txt")};
    return known.contains(suffix);
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("cvMainWindow"));
    statusBar();
    QTimer::singleShot(0, this, &MainWindow::revealAfterStartup);
}

MainWindow::~MainWindow() = default;

void MainWindow::revealAfterStartup()
{
    if (!m_revealPending) {
        return;
    }
    m_revealPending = false;
    if (startMaximized) {
        showMaximized();
    } else {
        show();
    }
    raise();
    activateWindow();
    if (!m_heldBackPath.isEmpty()) {
        const QString path = std::exchange(m_heldBackPath, QString());
        QPointer<MainWindow> self(this);
        QTimer::singleShot(250, this, [self, path] {
            if (self) {
                self->openFile(path);
            }
        });
    }
}

void MainWindow::openFile(const QString& path)
{
    if (m_revealPending) {
        m_heldBackPath = path;
        return;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!isKnownExtension(suffix)) {
        statusBar()->showMessage(QStringLiteral("Formato no soportado: %1").arg(suffix));
        return;
    }
    qInfo().noquote() << QStringLiteral("[Inicio] Abrir archivo: %1").arg(path);
    emit fileOpenRequested(path);
}

} // namespace Corva
