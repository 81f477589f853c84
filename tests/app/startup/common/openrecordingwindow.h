#pragma once

#include <QMainWindow>
#include <QString>

// What the start-up sequence needs of a main window: an invokable openFile. This one only
// reports the calls.
class OpenRecordingWindow : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(bool startMaximized MEMBER startMaximized)
public:
    bool startMaximized = false;
    Q_INVOKABLE void openFile(const QString& path) { emit fileOpenRequested(path); }

signals:
    void fileOpenRequested(const QString& path);
};
