#pragma once

#include "mainwindow/documents/documenthost.h"

class QWidget;

namespace Corva {

// The document questions as the application's message cards, the save dialog and the
// checklist of documents with unsaved changes.
class WindowPrompts : public DocumentPrompts
{
public:
    explicit WindowPrompts(QWidget* parent) : m_parent(parent) {}

    QMessageBox::StandardButton question(const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton) override;
    void warning(const QString& title, const QString& text) override;
    void critical(const QString& title, const QString& text) override;
    QString saveFileName(const QString& caption, const QString& filter) override;
    int promptCloseDocuments(const QStringList& names, QList<bool>* checked) override;

private:
    QWidget* m_parent;
};

// The checklist dialog of closing several documents ("closeDocumentsDialog"), built and not
// shown; result() after exec is 0 cancel, 1 save the checked ones, 2 save none.
class QDialog* buildCloseDocumentsDialog(QWidget* parent, const QStringList& names,
                                         const QList<bool>& checked);

} // namespace Corva
