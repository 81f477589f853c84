#include "uikit/dialogrunner.h"
#include "uikit/propertycardtitlebar.h"
#include "uikit/spellchecker.h"
#include "uikit/spellingchoosers.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QVBoxLayout>

#ifndef CORVA_HUNSPELL_VERSION
#define CORVA_HUNSPELL_VERSION "1.7"
#endif

namespace Corva::Ui {

namespace {

QString trQ(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

std::optional<QString> chooseItem(QWidget* parent, const QString& title, const QString& label,
                                  const QStringList& items)
{
    const SpellingChoosers& choosers = spellingChoosersRef();
    if (choosers.chooseItem)
        return choosers.chooseItem(parent, title, label, items);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, title, label, items, 0, false, &ok);
    if (!ok)
        return std::nullopt;
    return chosen;
}

QString chooseSavePath(QWidget* parent, const QString& caption, const QString& name,
                       const QString& filter)
{
    const SpellingChoosers& choosers = spellingChoosersRef();
    if (choosers.chooseSavePath)
        return choosers.chooseSavePath(parent, caption, name, filter);
    return QFileDialog::getSaveFileName(parent, caption, name, filter);
}

void warn(QWidget* parent, const QString& title, const QString& text)
{
    const SpellingChoosers& choosers = spellingChoosersRef();
    if (choosers.warn) {
        choosers.warn(parent, title, text);
        return;
    }
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

// Writes the engine's source archive through an atomic save file; a target that already
// existed stays untouched unless the whole archive was written.
bool saveSourceArchive(const QString& path)
{
    QFile in(QStringLiteral(":/spelling/hunspell-source.zip"));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (out.write(bytes) != in.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace

SpellingChoosers& spellingChoosersRef()
{
    static SpellingChoosers choosers;
    return choosers;
}

QString spellingLicenseText()
{
    const QString version = QStringLiteral(CORVA_HUNSPELL_VERSION);
    QString text = QStringLiteral("Hunspell %1\n").arg(version);
    text += QStringLiteral("https://github.com/hunspell/hunspell/tree/v%1\n").arg(version);
    text += trQ("Motor utilizado bajo MPL 1.1; fuentes y cambios incluidos en esta aplicación.") +
            QLatin1Char('\n');
    text += QLatin1Char('\n');
    text +=
        trQ("Diccionarios: paquetes hunspell-es y hunspell-en-us de Debian") + QLatin1Char('\n');
    text += QStringLiteral(
        "https://salsa.debian.org/libreoffice-team/libreoffice/libreoffice-dictionaries\n");
    text += QLatin1Char('\n');
    for (const char* resource : {":/spelling/es/README_hunspell_es.txt", ":/spelling/es/LICENSE.md",
                                 ":/spelling/es/MPL-1.1.txt", ":/spelling/en/README_en_US.txt"}) {
        QFile file(QString::fromLatin1(resource));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        text += QString::fromUtf8(file.readAll()) + QStringLiteral("\n\n");
    }
    return text;
}

void showLicenses(QWidget* parent)
{
    // On the heap: the parent may delete the dialog while it waits (see runGuardedDialog).
    const QPointer<QDialog> dialog = new QDialog(parent);
    const auto cleanup = qScopeGuard([&dialog] { delete dialog.data(); });
    QWidget* content =
        applyPropertyCardTitleBar(dialog, trQ("Diccionarios del corrector"), nullptr, "props");
    dialog->resize(620, 440);
    auto* layout = new QVBoxLayout(content);
    auto* browser = new QTextBrowser(content);
    browser->setObjectName(QStringLiteral("spellingLicenses"));
    browser->setReadOnly(true);
    browser->setPlainText(spellingLicenseText());
    layout->addWidget(browser);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, content);
    QPushButton* save =
        box->addButton(trQ("Guardar fuentes y licencias…"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("spellingSaveSources"));
    QObject::connect(box, &QDialogButtonBox::rejected, dialog.data(), &QDialog::reject);
    QDialog* dialogPointer = dialog.data();
    QObject::connect(save, &QPushButton::clicked, dialogPointer, [dialogPointer]() {
        const QString path = chooseSavePath(
            dialogPointer, trQ("Fuentes de Hunspell"),
            QStringLiteral("hunspell-%1-corvantis.zip").arg(QStringLiteral(CORVA_HUNSPELL_VERSION)),
            QStringLiteral("ZIP (*.zip)"));
        if (path.isEmpty())
            return;
        if (!saveSourceArchive(path))
            warn(dialogPointer, trQ("Guardar"), trQ("No se pudo guardar el archivo."));
    });
    layout->addWidget(box);
    runGuardedDialog(dialog);
}

void SpellChecker::addMenu(QMenu* menu, const QString& word,
                           const std::function<void(const QString&)>& replace)
{
    if (!menu)
        return;
    if (enabled() && !word.isEmpty() && !isCorrect(word)) {
        const QStringList found = suggestions(word);
        if (found.isEmpty()) {
            QAction* none = menu->addAction(tr("Sin sugerencias"));
            none->setEnabled(false);
        }
        for (const QString& suggestion : found) {
            QAction* action = menu->addAction(suggestion);
            action->setObjectName(QStringLiteral("spellingSuggestion"));
            connect(action, &QAction::triggered, menu, [replace, suggestion]() {
                if (replace)
                    replace(suggestion);
            });
        }
        menu->addSeparator();
        QAction* ignore = menu->addAction(tr("Ignorar durante esta sesión"));
        connect(ignore, &QAction::triggered, this, [this, word]() { ignoreWord(word); });
        QAction* add = menu->addAction(tr("Agregar al diccionario"));
        connect(add, &QAction::triggered, this, [this, word]() { addWord(word); });
    }

    QMenu* options = menu->addMenu(tr("Ortografía"));
    options->setObjectName(QStringLiteral("spellingOptions"));
    QAction* toggle = options->addAction(tr("Revisar mientras escribo"));
    toggle->setCheckable(true);
    toggle->setChecked(enabled());
    connect(toggle, &QAction::toggled, this, &SpellChecker::setEnabled);
    if (!available()) {
        QAction* missing = options->addAction(tr("No se pudo cargar el diccionario"));
        missing->setEnabled(false);
    }
    QAction* remove = options->addAction(tr("Quitar palabra guardada…"));
    remove->setEnabled(!personalWords().isEmpty());
    QPointer<QWidget> parent = menu->parentWidget();
    connect(remove, &QAction::triggered, this, [this, parent]() {
        const std::optional<QString> chosen =
            chooseItem(parent, tr("Diccionario personal"), tr("Palabra que volverá a revisarse:"),
                       personalWords());
        if (chosen)
            removeWord(*chosen);
    });
    QAction* about = options->addAction(tr("Acerca de los diccionarios…"));
    connect(about, &QAction::triggered, this, [parent]() { showLicenses(parent); });
}

} // namespace Corva::Ui
