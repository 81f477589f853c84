#pragma once

#include <QMainWindow>
#include <QString>

namespace Corva {

// A stand-in main window with what start-up needs of one: built hidden, it reveals itself on
// the first turn of the event loop (maximised when start-up asked for it) and takes file
// open requests, holding back the last one until it is shown. The program uses the real
// window of the mainwindow area; this one keeps the start-up sequence testable below it.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(bool startMaximized MEMBER startMaximized)
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Written by the program entry before the event loop starts.
    bool startMaximized = false;

    Q_INVOKABLE void openFile(const QString& path);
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
