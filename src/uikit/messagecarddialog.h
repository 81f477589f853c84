#pragma once

#include "app/menutheme.h"

#include <QDialog>

namespace Corva {

// The frameless, rounded card of a message. It keeps the menu theme that was current
// when it was built, even if the theme changes while it is open.
class MessageCardDialog : public QDialog
{
    Q_OBJECT

public:
    MessageCardDialog(QWidget* parent, MenuTheme theme);
    ~MessageCardDialog() override;

    MenuTheme theme() const { return m_theme; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    MenuTheme m_theme;
};

} // namespace Corva
