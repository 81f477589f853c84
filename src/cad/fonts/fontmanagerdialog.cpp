#include "cad/fonts/fontmanagerdialog.h"

#include "cad/fonts/fontmanager.h"
#include "cad/fonts/fontmanagerview.h"
#include "uikit/dialogtitlebar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Corva {

FontManagerDialogChoosers& fontManagerDialogChoosersRef()
{
    static FontManagerDialogChoosers choosers;
    return choosers;
}

} // namespace Corva

namespace {

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QStringList chooseFiles(QWidget* parent)
{
    if (const auto& chooser = Corva::fontManagerDialogChoosersRef().chooseFiles) {
        return chooser(parent);
    }
    return QFileDialog::getOpenFileNames(
        parent, QStringLiteral("Cargar fuentes"), QString(),
        QStringLiteral("Fuentes compatibles (*.ttf *.otf *.ttc *.TTF *.OTF *.TTC)"));
}

QString chooseFolder(QWidget* parent)
{
    if (const auto& chooser = Corva::fontManagerDialogChoosersRef().chooseFolder) {
        return chooser(parent);
    }
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Carpeta de fuentes"),
                                             QString(), QFileDialog::ShowDirsOnly);
}

} // namespace

FontManagerDialog::FontManagerDialog(const QStringList& fonts, QWidget* parent,
                                     Corva::FontManager* fontManager)
    : QDialog(parent),
      manager(fontManager ? fontManager : Corva::FontManager::instance()),
      projectFonts(Corva::FontManagerView::uniqueNames(fonts))
{
    setObjectName(QStringLiteral("fontManagerDialog"));
    resize(940, 670);
    setMinimumSize(700, 490);
    QWidget* content = Corva::applyCorvantisTitleBar(this, QStringLiteral("Gestor de fuentes"));
    auto* layout = new QVBoxLayout(content ? content : this);

    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("fontManagerSummary"));
    summaryLabel->setWordWrap(true);
    layout->addWidget(summaryLabel);
    layout->addWidget(note(QStringLiteral("Fuentes compartidas por Modelo, Layout Designer y PDF. "
                                          "Carga archivos TTF, OTF y TTC disponibles en este equipo."),
                           this));
    autoDiscoveryCheck =
        new QCheckBox(QStringLiteral("Detectar automáticamente fuentes de AutoCAD al iniciar"), this);
    autoDiscoveryCheck->setChecked(manager->automaticDiscovery());
    layout->addWidget(autoDiscoveryCheck);
    auto* buttons = new QHBoxLayout;
    auto* loadFiles = new QPushButton(QStringLiteral("Cargar archivos…"), this);
    auto* addFolder = new QPushButton(QStringLiteral("Agregar carpeta…"), this);
    auto* rescan = new QPushButton(QStringLiteral("Volver a detectar"), this);
    buttons->addWidget(loadFiles);
    buttons->addWidget(addFolder);
    buttons->addWidget(rescan);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* tabs = new QTabWidget(this);
    tabs->tabBar()->setElideMode(Qt::ElideNone);
    tabs->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { min-width: 80px; max-width: 200px; padding: 7px 12px; }"));
    layout->addWidget(tabs, 1);

    auto* available = new QWidget(tabs);
    auto* availableLayout = new QVBoxLayout(available);
    searchEdit = new QLineEdit(available);
    searchEdit->setObjectName(QStringLiteral("fontFamilySearch"));
    searchEdit->setPlaceholderText(QStringLiteral("Buscar familia de fuente…"));
    availableLayout->addWidget(searchEdit);
    familiesTable = makeTable({QStringLiteral("Familia"), QStringLiteral("Origen")},
                              QStringLiteral("fontFamilies"));
    availableLayout->addWidget(familiesTable, 1);
    auto* sampleRow = new QHBoxLayout;
    sampleEdit = new QLineEdit(
        QStringLiteral("PLANO PERIMÉTRICO · ÁÉÍÓÚ ñ · 0123456789 · m²"), available);
    styleCombo = new QComboBox(available);
    sampleRow->addWidget(sampleEdit, 1);
    sampleRow->addWidget(styleCombo);
    availableLayout->addLayout(sampleRow);
    previewLabel = new QLabel(available);
    previewLabel->setMinimumHeight(80);
    previewLabel->setWordWrap(true);
    previewLabel->setTextFormat(Qt::PlainText);
    previewLabel->setStyleSheet(QStringLiteral(
        "QLabel { background: white; color: #17251c; padding: 10px; border: 1px solid #aab6ae; }"));
    availableLayout->addWidget(previewLabel);
    tabs->addTab(available, QStringLiteral("Disponibles"));

    auto* projectPage = new QWidget(tabs);
    auto* projectLayout = new QVBoxLayout(projectPage);
    projectLayout->addWidget(note(
        QStringLiteral("Se conserva la fuente solicitada al exportar DXF. Si falta, la sustituta se "
                       "utiliza en Modelo, Layout y PDF. Los textos CAD con fuente SHX se dibujan "
                       "con los trazos del archivo .shx si está en el equipo (carpetas de fuentes o "
                       "AutoCAD instalado); si no, con la sustituta."),
        projectPage));
    projectTable = makeTable({QStringLiteral("Fuente solicitada"), QStringLiteral("Fuente utilizada"),
                              QStringLiteral("Estado")},
                             QStringLiteral("projectFontStatus"));
    projectLayout->addWidget(projectTable, 1);
    auto* substituteRow = new QHBoxLayout;
    substituteRow->addWidget(new QLabel(QStringLiteral("Cuando falte, utilizar:"), projectPage));
    substituteCombo = new QFontComboBox(projectPage);
    substituteRow->addWidget(substituteCombo, 1);
    auto* assign = new QPushButton(QStringLiteral("Asignar sustituta"), projectPage);
    auto* automatic = new QPushButton(QStringLiteral("Automática"), projectPage);
    substituteRow->addWidget(assign);
    substituteRow->addWidget(automatic);
    projectLayout->addLayout(substituteRow);
    tabs->addTab(projectPage, QStringLiteral("Proyecto"));

    auto* sourcesPage = new QWidget(tabs);
    auto* sourcesLayout = new QVBoxLayout(sourcesPage);
    sourcesLayout->addWidget(note(
        QStringLiteral("Las carpetas agregadas se recuerdan y se revisan al iniciar. Quitar una "
                       "ubicación descarga sus fuentes de Corvantis; los archivos permanecen en el "
                       "equipo."),
        sourcesPage));
    sourcesTable = makeTable(
        {QStringLiteral("Ubicación"), QStringLiteral("Origen"), QStringLiteral("Estado")},
        QStringLiteral("fontSources"));
    sourcesTable->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    sourcesLayout->addWidget(sourcesTable, 1);
    removeSourceButton = new QPushButton(QStringLiteral("Quitar ubicación seleccionada"), sourcesPage);
    removeSourceButton->setEnabled(false);
    sourcesLayout->addWidget(removeSourceButton);
    tabs->addTab(sourcesPage, QStringLiteral("Ubicaciones"));

    auto* filesPage = new QWidget(tabs);
    auto* filesLayout = new QVBoxLayout(filesPage);
    filesTable = makeTable(
        {QStringLiteral("Archivo"), QStringLiteral("Familias"), QStringLiteral("Estado")},
        QStringLiteral("fontFiles"));
    filesLayout->addWidget(filesTable, 1);
    tabs->addTab(filesPage, QStringLiteral("Archivos"));

    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(box);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(loadFiles, &QPushButton::clicked, this, [this] {
        const QStringList files = chooseFiles(this);
        if (!files.isEmpty()) {
            manager->addSources(files);
        }
    });
    connect(addFolder, &QPushButton::clicked, this, [this] {
        const QString folder = chooseFolder(this);
        if (!folder.isEmpty()) {
            manager->addSources({folder});
        }
    });
    connect(rescan, &QPushButton::clicked, manager, &Corva::FontManager::rescan);
    connect(autoDiscoveryCheck, &QCheckBox::toggled, manager,
            &Corva::FontManager::setAutomaticDiscovery);
    connect(searchEdit, &QLineEdit::textChanged, this, &FontManagerDialog::filterFamilies);
    connect(sampleEdit, &QLineEdit::textChanged, this, &FontManagerDialog::updatePreview);
    connect(styleCombo, &QComboBox::currentTextChanged, this, &FontManagerDialog::updatePreview);
    connect(familiesTable, &QTreeWidget::currentItemChanged, this, &FontManagerDialog::familyChanged);
    connect(projectTable, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) {
            substituteCombo->setCurrentFont(QFont(item->text(1)));
        }
    });
    connect(assign, &QPushButton::clicked, this, [this] { assignSubstitute(false); });
    connect(automatic, &QPushButton::clicked, this, [this] { assignSubstitute(true); });
    connect(sourcesTable, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        removeSourceButton->setEnabled(item && !item->data(0, Qt::UserRole).toBool());
    });
    connect(removeSourceButton, &QPushButton::clicked, this, &FontManagerDialog::removeSelectedSource);

    connect(manager, &Corva::FontManager::catalogChanged, this, &FontManagerDialog::refresh);
    connect(manager, &Corva::FontManager::scanStateChanged, this, &FontManagerDialog::refresh);
    manager->initialize();
    refresh();
}

FontManagerDialog::~FontManagerDialog() = default;

QStringList FontManagerDialog::fontsForProject(const Corva::Project* project)
{
    return Corva::FontManagerView::projectFonts(project);
}

QTreeWidget* FontManagerDialog::makeTable(const QStringList& headers, const QString& objectName)
{
    auto* table = new QTreeWidget(this);
    table->setObjectName(objectName);
    table->setRootIsDecorated(false);
    table->setAlternatingRowColors(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHeaderLabels(headers);
    table->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->header()->setStretchLastSection(true);
    table->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: #edf5ef; color: #204c32; padding: 5px 8px; border: "
        "none; }QTreeWidget::item { min-height: 24px; padding: 2px 5px; }"));
    return table;
}

void FontManagerDialog::refresh()
{
    const QString rememberedFamily =
        familiesTable->currentItem() ? familiesTable->currentItem()->text(0) : QString();
    const QString rememberedProject =
        projectTable->currentItem() ? projectTable->currentItem()->text(0) : QString();
    const Corva::FontManagerView::Contents contents =
        Corva::FontManagerView::build(*manager, projectFonts);

    filesTable->clear();
    for (const auto& row : contents.files) {
        auto* item = new QTreeWidgetItem(filesTable, {row.fileName, row.families, row.status});
        item->setToolTip(0, row.path);
    }

    {
        const QSignalBlocker blocker(familiesTable);
        familiesTable->clear();
        for (const auto& row : contents.families) {
            auto* item = new QTreeWidgetItem(familiesTable, {row.family, row.origin});
            item->setToolTip(1, row.tooltip);
            if (row.family == rememberedFamily) {
                familiesTable->setCurrentItem(item);
            }
        }
    }
    familiesTable->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    filterFamilies();
    if (!familiesTable->currentItem() && familiesTable->topLevelItemCount() > 0) {
        familiesTable->setCurrentItem(familiesTable->topLevelItem(0));
    } else {
        familyChanged();
    }

    projectTable->clear();
    for (const auto& row : contents.project) {
        auto* item = new QTreeWidgetItem(projectTable, {row.requested, row.used, row.status});
        if (row.requested == rememberedProject) {
            projectTable->setCurrentItem(item);
        }
    }
    if (!projectTable->currentItem() && projectTable->topLevelItemCount() > 0) {
        projectTable->setCurrentItem(projectTable->topLevelItem(0));
    }

    sourcesTable->clear();
    for (const auto& row : contents.sources) {
        auto* item = new QTreeWidgetItem(sourcesTable, {row.path, row.origin, row.state});
        item->setData(0, Qt::UserRole, row.automatic);
        item->setToolTip(0, row.path);
    }
    removeSourceButton->setEnabled(false);

    {
        const QSignalBlocker blocker(autoDiscoveryCheck);
        autoDiscoveryCheck->setChecked(manager->automaticDiscovery());
    }
    summaryLabel->setText(contents.summary);
}

void FontManagerDialog::filterFamilies()
{
    const QString search = searchEdit->text();
    for (int i = 0; i < familiesTable->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = familiesTable->topLevelItem(i);
        item->setHidden(!Corva::FontManagerView::familyMatches(item->text(0), search));
    }
}

void FontManagerDialog::familyChanged()
{
    {
        const QSignalBlocker blocker(styleCombo);
        styleCombo->clear();
        if (QTreeWidgetItem* item = familiesTable->currentItem()) {
            styleCombo->addItems(QFontDatabase::styles(item->text(0)));
        }
    }
    updatePreview();
}

void FontManagerDialog::updatePreview()
{
    if (QTreeWidgetItem* item = familiesTable->currentItem()) {
        const QFont font = QFontDatabase::font(item->text(0), styleCombo->currentText(), 20);
        previewLabel->setFont(font);
        previewLabel->setStyleSheet(Corva::FontManagerView::previewStyleSheet(font));
    }
    previewLabel->setText(sampleEdit->text());
}

void FontManagerDialog::assignSubstitute(bool automatic)
{
    QTreeWidgetItem* item = projectTable->currentItem();
    if (!item) {
        return;
    }
    const QString requested = item->text(0);
    if (automatic) {
        manager->clearSubstitution(requested);
    } else {
        manager->setSubstitution(requested, substituteCombo->currentFont().family());
    }
}

void FontManagerDialog::removeSelectedSource()
{
    QTreeWidgetItem* item = sourcesTable->currentItem();
    if (item && !item->data(0, Qt::UserRole).toBool()) {
        manager->removeSource(item->text(0));
    }
}
