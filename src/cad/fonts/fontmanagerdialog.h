#pragma once

// The window in which the user sees and manages the fonts CAD text is drawn with: the
// families available, how each font of the project resolves, the folders scanned and the
// files loaded. A thin view over Corva::FontManager; what it shows is computed by
// FontManagerView, and the file and folder dialogs go through injectable choosers so tests
// never block.

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace Corva {

class FontManager;
class Project;

struct FontManagerDialogChoosers
{
    // Font files chosen, empty when cancelled.
    std::function<QStringList(QWidget* parent)> chooseFiles;
    // A folder, or an empty string when cancelled.
    std::function<QString(QWidget* parent)> chooseFolder;
};

FontManagerDialogChoosers& fontManagerDialogChoosersRef();

} // namespace Corva

class FontManagerDialog : public QDialog
{
    Q_OBJECT
public:
    // `manager` null means the program's font manager.
    explicit FontManagerDialog(const QStringList& projectFonts, QWidget* parent = nullptr,
                               Corva::FontManager* manager = nullptr);
    ~FontManagerDialog() override;

    static QStringList fontsForProject(const Corva::Project* project);

    void refresh();
    void filterFamilies();
    void updatePreview();

private:
    QTreeWidget* makeTable(const QStringList& headers, const QString& objectName);
    void familyChanged();
    void assignSubstitute(bool automatic);
    void removeSelectedSource();

    Corva::FontManager* manager;
    QStringList projectFonts;
    QLabel* summaryLabel = nullptr;
    QLabel* previewLabel = nullptr;
    QLineEdit* searchEdit = nullptr;
    QLineEdit* sampleEdit = nullptr;
    QComboBox* styleCombo = nullptr;
    QCheckBox* autoDiscoveryCheck = nullptr;
    QTreeWidget* familiesTable = nullptr;
    QTreeWidget* projectTable = nullptr;
    QTreeWidget* sourcesTable = nullptr;
    QTreeWidget* filesTable = nullptr;
    QFontComboBox* substituteCombo = nullptr;
    QPushButton* removeSourceButton = nullptr;
};
