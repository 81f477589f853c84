#pragma once

#include <QApplication>
#include <QMainWindow>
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

    // The window receives openFile(QString) calls through the meta-object system.
    void setMainWindow(QMainWindow* window);
    QString pendingOpenPath() const { return m_pendingOpenPath; }

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QMainWindow> m_mainWindow;
    QString m_pendingOpenPath;
};

} // namespace Corva
