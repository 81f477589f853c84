#include "uikit/inputdialogs.h"

#include "uikit/dialogrunner.h"
#include "uikit/dialogtitlebar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace Corva {

namespace {

// The common frame: a modal dressed dialog whose content holds the caller's widgets
// above an Ok/Cancel button box.
//
// The dialog lives on the heap behind a guarded pointer (see runGuardedDialog): its parent may
// take it down while it waits, and then it counts as cancelled. Its widgets are read only
// after an accepted run, when they are known to be alive.
struct InputFrame
{
    QPointer<QDialog> dialog;
    QVBoxLayout* layout = nullptr;

    InputFrame(QWidget* parent, const QString& title, int minimumWidth)
        : dialog(new QDialog(parent))
    {
        dialog->setModal(true);
        dialog->setWindowTitle(title);
        dialog->setMinimumWidth(minimumWidth);
        QWidget* content = applyCorvantisTitleBar(dialog, title, nullptr, true);
        layout = new QVBoxLayout(content);
        layout->setContentsMargins(16, 14, 16, 12);
        layout->setSpacing(10);
    }
    ~InputFrame() { delete dialog.data(); }
    InputFrame(const InputFrame&) = delete;
    InputFrame& operator=(const InputFrame&) = delete;

    void addButtons()
    {
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        QObject::connect(box, &QDialogButtonBox::accepted, dialog.data(), &QDialog::accept);
        QObject::connect(box, &QDialogButtonBox::rejected, dialog.data(), &QDialog::reject);
        layout->addWidget(box);
    }

    bool run(bool* ok)
    {
        if (ok)
            *ok = false;
        const bool accepted = Ui::runGuardedDialog(dialog) == QDialog::Accepted;
        if (ok)
            *ok = accepted;
        return accepted;
    }
};

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

QString getText(QWidget* parent, const QString& title, const QString& label,
                QLineEdit::EchoMode echo, const QString& text, bool* ok, Qt::WindowFlags,
                Qt::InputMethodHints hints)
{
    InputFrame frame(parent, title, 360);
    frame.layout->addWidget(wrappedLabel(label, frame.dialog));
    auto* edit = new QLineEdit(text, frame.dialog);
    edit->setEchoMode(echo);
    edit->setInputMethodHints(hints);
    edit->selectAll();
    frame.layout->addWidget(edit);
    frame.addButtons();
    return frame.run(ok) ? edit->text() : text;
}

QString getItem(QWidget* parent, const QString& title, const QString& label,
                const QStringList& items, int current, bool editable, bool* ok, Qt::WindowFlags,
                Qt::InputMethodHints hints)
{
    InputFrame frame(parent, title, 380);
    frame.layout->addWidget(wrappedLabel(label, frame.dialog));
    auto* combo = new QComboBox(frame.dialog);
    combo->addItems(items);
    combo->setEditable(editable);
    combo->setInputMethodHints(hints);
    const int index = items.isEmpty() ? -1 : std::clamp(current, 0, int(items.size()) - 1);
    if (index >= 0)
        combo->setCurrentIndex(index);
    frame.layout->addWidget(combo);
    frame.addButtons();
    if (frame.run(ok))
        return combo->currentText();
    return index >= 0 ? items.at(index) : QString();
}

double getDouble(QWidget* parent, const QString& title, const QString& label, double value,
                 double minimum, double maximum, int decimals, bool* ok, Qt::WindowFlags,
                 double step)
{
    InputFrame frame(parent, title, 340);
    auto* form = new QFormLayout;
    auto* spin = new QDoubleSpinBox(frame.dialog);
    spin->setRange(minimum, maximum);
    spin->setDecimals(decimals);
    spin->setSingleStep(step);
    spin->setValue(value);
    form->addRow(label, spin);
    frame.layout->addLayout(form);
    frame.addButtons();
    return frame.run(ok) ? spin->value() : value;
}

int getInt(QWidget* parent, const QString& title, const QString& label, int value, int minimum,
           int maximum, int step, bool* ok, Qt::WindowFlags)
{
    InputFrame frame(parent, title, 340);
    auto* form = new QFormLayout;
    auto* spin = new QSpinBox(frame.dialog);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setValue(value);
    form->addRow(label, spin);
    frame.layout->addLayout(form);
    frame.addButtons();
    return frame.run(ok) ? spin->value() : value;
}

QColor getColor(const QColor& initial, QWidget* parent, const QString& title,
                QColorDialog::ColorDialogOptions options)
{
    // Heap and guarded for the same reason as the input frame above.
    const QPointer<QDialog> dialog = new QDialog(parent);
    const auto cleanup = qScopeGuard([&dialog] { delete dialog.data(); });
    dialog->setModal(true);
    dialog->setMinimumSize(490, 520);
    const QString shown =
        title.isEmpty() ? QCoreApplication::translate("QObject", "Color del texto") : title;
    dialog->setWindowTitle(shown);
    QWidget* content = applyCorvantisTitleBar(dialog, shown, nullptr, true);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* picker = new QColorDialog(initial, content);
    picker->setObjectName(QStringLiteral("cxColorPicker"));
    picker->setWindowFlags(Qt::Widget);
    picker->setOptions(options | QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    if (initial.isValid())
        picker->setCurrentColor(initial);
    layout->addWidget(picker, 1);

    auto* footer = new QWidget(content);
    footer->setStyleSheet(QStringLiteral("background: #f0f1f2; border-top: 1px solid #e1e3e5;"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    row->addStretch();
    auto* cancel = new QPushButton(QCoreApplication::translate("QObject", "Cancelar"), footer);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setMinimumWidth(80);
    cancel->setStyleSheet(QStringLiteral(
        "QPushButton { background: #ffffff; color: #1d1d1f; border: 1px solid "
        "#d2d2d7;border-radius: 6px; padding: "
        "7px 18px; font-weight: 600; font-size: 9pt; }QPushButton:hover { background: #f0f0f5; }"));
    QObject::connect(cancel, &QPushButton::clicked, dialog.data(), &QDialog::reject);
    auto* accept = new QPushButton(QCoreApplication::translate("QObject", "Aceptar"), footer);
    accept->setCursor(Qt::PointingHandCursor);
    accept->setMinimumWidth(80);
    accept->setDefault(true);
    accept->setStyleSheet(QStringLiteral(
        "QPushButton { background: #1F8A43; color: white; border: none;border-radius: 6px; "
        "padding: 7px 18px; "
        "font-weight: 600; font-size: 9pt; }QPushButton:hover { background: #25A350; }"));
    QObject::connect(accept, &QPushButton::clicked, dialog.data(), &QDialog::accept);
    row->addWidget(cancel);
    row->addWidget(accept);
    layout->addWidget(footer);

    if (Ui::runGuardedDialog(dialog) == QDialog::Accepted)
        return picker->currentColor();
    return QColor();
}

} // namespace Corva
