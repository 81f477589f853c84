#pragma once

#include "app/startup/mainwindow.h"

#include <QApplication>
#include <QPointer>
#include <QString>

namespace Corva {

// The application object: hands the operating system's file-open requests to the main
// window at whatever stage of start-up they arrive. Before a window is set only the last
// request is remembered.
class CorvantisApplication : public QApplication
{
    Q_OBJECT
public:
    CorvantisApplication(int& argc, char** argv);
    ~CorvantisApplication() override;

    void setMainWindow(MainWindow* window);
    QString pendingOpenPath() const { return m_pendingOpenPath; }

protected:
    bool event(QEvent* event) override;

private:
    QPointer<MainWindow> m_mainWindow;
    QString m_pendingOpenPath;
};

} // namespace Corva
