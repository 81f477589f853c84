#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;

namespace Corva {

// A title bar that moves its dialog's window when dragged with the left button.
class DraggableDialogTitleBar : public QWidget
{
    Q_OBJECT

public:
    DraggableDialogTitleBar(QDialog* dialog, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<QDialog> m_dialog;
};

} // namespace Corva
