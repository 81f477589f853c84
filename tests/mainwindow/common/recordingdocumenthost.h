#pragma once

#include "mainwindow/documents/documenthost.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace CorvaTest {

// Records what the document core asks of the window.
class RecordingHost : public Corva::DocumentHost
{
public:
    QStringList statusMessages;
    QStringList banners;
    QStringList recent;
    int syncs = 0;
    int titleUpdates = 0;
    int tabRefreshes = 0;
    QJsonObject uiStateToBuild; // keys the "widgets" contribute

    void syncUiFromProject() override { ++syncs; }
    void updateWindowTitle() override { ++titleUpdates; }
    void refreshDocumentTabs() override { ++tabRefreshes; }
    QJsonObject buildProjectUiState(const QJsonObject& stored) override
    {
        QJsonObject built = stored;
        for (auto it = uiStateToBuild.begin(); it != uiStateToBuild.end(); ++it) {
            built.insert(it.key(), it.value());
        }
        return built;
    }
    void showStatusMessage(const QString& text, int) override { statusMessages << text; }
    void showBanner(const QString& text, Corva::BannerKind, int, const QString&) override
    {
        banners << text;
    }
    void promoteRecentProject(const QString& path) override { recent.prepend(path); }
    bool modalDialogActive() const override { return false; }
};

// Answers questions from a script and records every card.
class ScriptedPrompts : public Corva::DocumentPrompts
{
public:
    QList<QMessageBox::StandardButton> answers; // taken in order; No when empty
    QStringList questions;
    QStringList warnings;
    QStringList criticals;
    QStringList saveNames; // taken in order; empty (cancel) when none left
    QList<int> closeAnswers;
    QList<QStringList> closeLists;

    QMessageBox::StandardButton question(const QString& title, const QString& text,
                                         QMessageBox::StandardButtons,
                                         QMessageBox::StandardButton) override
    {
        questions << title + QStringLiteral(" | ") + text;
        return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
    }
    void warning(const QString& title, const QString& text) override
    {
        warnings << title + QStringLiteral(" | ") + text;
    }
    void critical(const QString& title, const QString& text) override
    {
        criticals << title + QStringLiteral(" | ") + text;
    }
    QString saveFileName(const QString&, const QString&) override
    {
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
    int promptCloseDocuments(const QStringList& names, QList<bool>*) override
    {
        closeLists << names;
        return closeAnswers.isEmpty() ? 0 : closeAnswers.takeFirst();
    }
};

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(bytes);
    }
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void setModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    if (f.open(QIODevice::ReadWrite)) {
        f.setFileTime(when, QFileDevice::FileModificationTime);
    }
}

} // namespace CorvaTest
