#pragma once

#include <QLineEdit>

namespace Corva::Ui {

// A line edit that marks misspelt words with a dotted red line and offers the spelling
// entries in its context menu. Password and read-only fields are never examined.
class SpellCheckLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SpellCheckLineEdit(QWidget* parent = nullptr);
    explicit SpellCheckLineEdit(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void connectChecker();
};

} // namespace Corva::Ui
