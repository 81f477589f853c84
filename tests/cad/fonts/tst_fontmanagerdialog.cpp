// Font manager dialog: the rows and summary it shows (plain logic) and an offscreen smoke test
// of the widget over a font manager of its own.

#include "cad/fonts/fontmanager.h"
#include "cad/fonts/fontmanagerdialog.h"
#include "cad/fonts/fontmanagerview.h"
#include "common/fontbytes.h"
#include "model/project/project.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using Corva::FontManager;
namespace View = Corva::FontManagerView;

class TestFontManagerDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void uniqueNamesKeepsLastSpelling();
    void projectFontsCollectsEverySource();
    void familyOriginCountsRegisteredFiles();
    void summaryWhileScanning();
    void dialogSmoke();

private:
    QTemporaryDir m_dir;
    FontManager* m_manager = nullptr;
};

void TestFontManagerDialog::initTestCase()
{
    const QString fonts = m_dir.filePath(QStringLiteral("fuentes"));
    QVERIFY(QDir().mkpath(fonts));
    const QString dejavu = QString::fromLatin1(FontBytes::dejavuDir());
    QVERIFY(QFile::copy(dejavu + QStringLiteral("DejaVuSansMono.ttf"), fonts + QStringLiteral("/m1.ttf")));
    QVERIFY(QFile::copy(dejavu + QStringLiteral("DejaVuSansMono-Bold.ttf"), fonts + QStringLiteral("/m2.ttf")));
    QVERIFY(QFile::copy(dejavu + QStringLiteral("DejaVuSerif.ttf"), fonts + QStringLiteral("/serif.ttf")));
    QVERIFY(FontBytes::writeFile(fonts + QStringLiteral("/romans.shx"), "AutoCAD-86 shapes 1.0"));
    m_manager = new FontManager(m_dir.filePath(QStringLiteral("font-manager.json")), this);
    m_manager->setAutomaticRoots({});
    m_manager->addSources({fonts});
    QTRY_VERIFY_WITH_TIMEOUT(!m_manager->isScanning(), 20000);
}

void TestFontManagerDialog::uniqueNamesKeepsLastSpelling()
{
    QCOMPARE(View::uniqueNames({QStringLiteral("Arial"), QStringLiteral("  arial "),
                                QStringLiteral("ARIAL"), QStringLiteral("  "), QStringLiteral("b")}),
             QStringList({QStringLiteral("ARIAL"), QStringLiteral("b")}));
}

void TestFontManagerDialog::projectFontsCollectsEverySource()
{
    QVERIFY(View::projectFonts(nullptr).isEmpty());
    Corva::Project project;
    QVERIFY(FontManagerDialog::fontsForProject(&project).isEmpty());

    Corva::TextData text;
    text.font_family = QStringLiteral("Times New Roman");
    project.textos_cad_data.append(text);
    Corva::Project::LineData line;
    line.leader.insert(QStringLiteral("text_font_family"), QStringLiteral("isocp.shx"));
    project.lineas_data.append(line);
    project.cotas_data.append(Corva::DimensionData());
    Corva::SupportPointCallout callout;
    callout.font_family = QStringLiteral("Calibri");
    project.support_point_callouts_data.append(callout);
    Corva::LayoutEntry layout;
    layout.data.insert(QStringLiteral("elements"),
                       QJsonArray({QJsonObject({{QStringLiteral("font_family"), QStringLiteral("times new roman")}})}));
    project.layout_designs.append(layout);
    QCOMPARE(FontManagerDialog::fontsForProject(&project),
             QStringList({QStringLiteral("Arial"), QStringLiteral("Calibri"),
                          QStringLiteral("isocp.shx"), QStringLiteral("times new roman")}));
}

void TestFontManagerDialog::familyOriginCountsRegisteredFiles()
{
    const View::Contents contents =
        View::build(*m_manager, {QStringLiteral("romans.shx"), QStringLiteral("DejaVu Serif"),
                                 QStringLiteral("Fuente Inexistente")});
    QMap<QString, View::FamilyRow> families;
    for (const View::FamilyRow& row : contents.families) {
        families.insert(row.family, row);
    }
    QCOMPARE(families.value(QStringLiteral("DejaVu Sans Mono")).origin,
             QStringLiteral("2 archivos de fuente"));
    QCOMPARE(families.value(QStringLiteral("DejaVu Sans Mono")).tooltip.split(QLatin1Char('\n')).size(), 2);
    QCOMPARE(families.value(QStringLiteral("DejaVu Serif")).origin, QStringLiteral("serif.ttf"));
    QCOMPARE(families.value(QStringLiteral("Liberation Sans")).origin, QStringLiteral("Sistema"));
    QCOMPARE(contents.loadedFiles, 3);
    QCOMPARE(contents.shxOrIncompatible, 1);
    QCOMPARE(contents.unresolved, 2);
    QCOMPARE(contents.project.size(), 3);
    QCOMPARE(contents.project.at(1).status, QStringLiteral("Disponible"));
    QVERIFY(contents.summary.startsWith(QStringLiteral("Familias: %1 · Archivos cargados: 3 · SHX / no "
                                                       "compatibles: 1 · Por resolver en el proyecto: 2")
                                            .arg(contents.families.size())));
    QVERIFY(View::familyMatches(QStringLiteral("Arial Narrow"), QStringLiteral("ari")));
    QVERIFY(!View::familyMatches(QStringLiteral("Times New Roman"), QStringLiteral("ari")));
    QCOMPARE(View::previewStyleSheet(QFont(QStringLiteral("O'Neil\\Sans"))).section(QLatin1Char(';'), 4, 4),
             QStringLiteral(" font-family: 'O\\'Neil\\\\Sans'"));
}

void TestFontManagerDialog::summaryWhileScanning()
{
    m_manager->rescan();
    QVERIFY(m_manager->isScanning());
    const View::Contents contents = View::build(*m_manager, {});
    QCOMPARE(contents.summary, QStringLiteral("Detectando y cargando fuentes…"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_manager->isScanning(), 20000);
}

void TestFontManagerDialog::dialogSmoke()
{
    QString chosenFolder = m_dir.filePath(QStringLiteral("otra"));
    QVERIFY(QDir().mkpath(chosenFolder));
    Corva::fontManagerDialogChoosersRef().chooseFolder = [&](QWidget*) { return chosenFolder; };
    Corva::fontManagerDialogChoosersRef().chooseFiles = [](QWidget*) { return QStringList(); };

    FontManagerDialog dialog({QStringLiteral("romans.shx"), QStringLiteral(" DejaVu Serif ")},
                             nullptr, m_manager);
    dialog.show();
    QCOMPARE(dialog.objectName(), QStringLiteral("fontManagerDialog"));
    auto* families = dialog.findChild<QTreeWidget*>(QStringLiteral("fontFamilies"));
    auto* project = dialog.findChild<QTreeWidget*>(QStringLiteral("projectFontStatus"));
    auto* sources = dialog.findChild<QTreeWidget*>(QStringLiteral("fontSources"));
    auto* files = dialog.findChild<QTreeWidget*>(QStringLiteral("fontFiles"));
    auto* search = dialog.findChild<QLineEdit*>(QStringLiteral("fontFamilySearch"));
    auto* summary = dialog.findChild<QLabel*>(QStringLiteral("fontManagerSummary"));
    QVERIFY(families && project && sources && files && search && summary);
    QCOMPARE(files->topLevelItemCount(), 4);
    QCOMPARE(project->topLevelItemCount(), 2);
    QVERIFY(families->currentItem());
    // Opening the dialog initialises the manager, whose first scan shows in the summary.
    QCOMPARE(summary->text(), QStringLiteral("Detectando y cargando fuentes…"));
    QTRY_VERIFY_WITH_TIMEOUT(summary->text().startsWith(QStringLiteral("Familias: ")), 20000);

    search->setText(QStringLiteral("sans mo"));
    int visible = 0;
    for (int i = 0; i < families->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = families->topLevelItem(i);
        if (!item->isHidden()) {
            ++visible;
            QVERIFY(item->text(0).contains(QStringLiteral("sans mo"), Qt::CaseInsensitive));
        }
    }
    QVERIFY(visible >= 1);

    // The managed folder is automatic: it cannot be removed.
    QPushButton* remove = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Quitar ubicación seleccionada")) {
            remove = button;
        }
    }
    QVERIFY(remove);
    for (int i = 0; i < sources->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = sources->topLevelItem(i);
        sources->setCurrentItem(item);
        QCOMPARE(remove->isEnabled(), item->text(1) == QStringLiteral("Agregada"));
    }

    // "Agregar carpeta…" adds the chosen folder and rescans; the dialog follows.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Agregar carpeta…")) {
            button->click();
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_manager->isScanning(), 20000);
    QTRY_COMPARE(sources->topLevelItemCount(), 3);
    QVERIFY(m_manager->userSources().contains(QDir(chosenFolder).canonicalPath()));

    // Assigning a substitute for the SHX font changes the family used.
    project->setCurrentItem(project->topLevelItem(0));
    QCOMPARE(project->currentItem()->text(0), QStringLiteral("DejaVu Serif"));
    project->setCurrentItem(project->topLevelItem(1));
    QCOMPARE(project->currentItem()->text(0), QStringLiteral("romans.shx"));
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Asignar sustituta")) {
            button->click();
        }
    }
    QVERIFY(!m_manager->substitution(QStringLiteral("romans.shx")).isEmpty());
    m_manager->clearSubstitution(QStringLiteral("romans.shx"));
    Corva::fontManagerDialogChoosersRef() = {};
}

QTEST_MAIN(TestFontManagerDialog)
#include "tst_fontmanagerdialog.moc"
