#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace Corva::Ui {

// The stock dialogs the spelling menu opens, reachable for tests. Each empty member
// falls back to the Qt dialog: QInputDialog::getItem, QFileDialog::getSaveFileName and
// QMessageBox::warning.
struct SpellingChoosers
{
    // The chosen item, or nothing when cancelled.
    std::function<std::optional<QString>(QWidget* parent, const QString& title,
                                         const QString& label, const QStringList& items)>
        chooseItem;
    // The chosen path, or an empty string when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& proposedName,
                          const QString& filter)>
        chooseSavePath;
    std::function<void(QWidget* parent, const QString& title, const QString& text)> warn;
};

SpellingChoosers& spellingChoosersRef();

} // namespace Corva::Ui
