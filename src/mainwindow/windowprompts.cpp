#include "mainwindow/windowprompts.h"

#include "uikit/dialogtitlebar.h"
#include "uikit/msgbox.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corva {

QMessageBox::StandardButton WindowPrompts::question(const QString& title, const QString& text,
                                                    QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton)
{
    return MsgBox::question(m_parent, title, text, buttons, defaultButton);
}

void WindowPrompts::warning(const QString& title, const QString& text)
{
    MsgBox::warning(m_parent, title, text);
}

void WindowPrompts::critical(const QString& title, const QString& text)
{
    MsgBox::critical(m_parent, title, text);
}

QString WindowPrompts::saveFileName(const QString& caption, const QString& filter)
{
    return QFileDialog::getSaveFileName(m_parent, caption, QString(), filter);
}

QDialog* buildCloseDocumentsDialog(QWidget* parent, const QStringList& names,
                                   const QList<bool>& checked)
{
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("closeDocumentsDialog"));
    QWidget* body = applyCorvantisTitleBar(dialog, QStringLiteral("Cambios sin guardar"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(18, 8, 18, 14);
    layout->setSpacing(8);
    auto* label = new QLabel(
        names.size() == 1
            ? QStringLiteral("Este proyecto tiene cambios sin guardar. Márquelo si quiere "
                             "guardarlo antes de cerrarlo.")
            : QStringLiteral("Estos proyectos tienen cambios sin guardar. Marque los que quiere "
                             "guardar antes de cerrarlos."),
        body);
    label->setWordWrap(true);
    label->setMinimumWidth(340);
    layout->addWidget(label);
    QList<QCheckBox*> boxes;
    for (int i = 0; i < names.size(); ++i) {
        auto* box = new QCheckBox(names.at(i), body);
        box->setChecked(i < checked.size() ? checked.at(i) : true);
        layout->addWidget(box);
        boxes << box;
    }
    layout->addSpacing(4);
    auto* buttons = new QDialogButtonBox(body);
    QPushButton* save =
        buttons->addButton(QStringLiteral("Guardar seleccionados"), QDialogButtonBox::AcceptRole);
    QPushButton* discard =
        buttons->addButton(QStringLiteral("No guardar"), QDialogButtonBox::DestructiveRole);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    save->setDefault(true);
    layout->addWidget(buttons);
    const auto refresh = [save, boxes] {
        bool any = false;
        for (QCheckBox* box : boxes) {
            any = any || box->isChecked();
        }
        save->setEnabled(any);
    };
    for (QCheckBox* box : boxes) {
        QObject::connect(box, &QCheckBox::toggled, dialog, refresh);
    }
    refresh();
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
    QObject::connect(discard, &QPushButton::clicked, dialog, [dialog] { dialog->done(2); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(0); });
    return dialog;
}

int WindowPrompts::promptCloseDocuments(const QStringList& names, QList<bool>* checked)
{
    QDialog* dialog = buildCloseDocumentsDialog(m_parent, names, checked ? *checked : QList<bool>());
    const int result = dialog->exec();
    if (checked) {
        const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
        checked->resize(boxes.size());
        for (int i = 0; i < boxes.size(); ++i) {
            (*checked)[i] = boxes.at(i)->isChecked();
        }
    }
    delete dialog;
    return result;
}

} // namespace Corva
