#pragma once

#include <QMainWindow>
#include <QString>

namespace Corva {

// The program's main window as far as start-up needs it: built hidden, it reveals itself on
// the first turn of the event loop (maximised when start-up asked for it) and takes file
// open requests, holding back the last one until it is shown.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Written by the program entry before the event loop starts.
    bool startMaximized = false;

    void openFile(const QString& path);
    void revealAfterStartup();

    bool isRevealPending() const { return m_revealPending; }
    QString heldBackPath() const { return m_heldBackPath; }

signals:
    // A file the window was asked to open, once it is shown.
    void fileOpenRequested(const QString& path);

private:
    bool m_revealPending = true;
    QString m_heldBackPath;
};

} // namespace Corva
