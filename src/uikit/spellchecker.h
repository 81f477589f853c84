#pragma once

#include "uikit/spellingerror.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QMenu;
class QWidget;
class Hunspell;

namespace Corva::Ui {

// The candidate words of a text: web and e-mail addresses, {{placeholders}}, tokens
// with digits or underscores and words shorter than 2 or longer than 96 code units are
// never candidates.
QList<SpellingError> words(const QString& text);

// The program's one spell-checking service: Spanish (Peru) and American English Hunspell
// engines loaded lazily from the dictionaries carried as resources, chosen by the
// application's "cvqUiLanguage" property, with a personal dictionary per language kept
// in the application settings and words ignored for the session. GUI thread only.
class SpellChecker : public QObject
{
    Q_OBJECT

public:
    struct Private;

    static SpellChecker* instance();
    ~SpellChecker() override;

    bool enabled() const;
    void setEnabled(bool on);
    QString language() const;
    bool available();
    void syncApplicationLanguage();

    bool isCorrect(const QString& word);
    QList<SpellingError> errors(const QString& text);
    QStringList suggestions(const QString& word);

    void ignoreWord(const QString& word);
    void addWord(const QString& word);
    void removeWord(const QString& word);
    QStringList personalWords() const;

    // Adds the spelling entries (suggestions, ignore, add, and the "Ortografía" submenu)
    // to a context menu prepared by the widget; `replace` swaps the word for a suggestion.
    void addMenu(QMenu* menu, const QString& word,
                 const std::function<void(const QString&)>& replace);

    // The number of verdicts held in the cache (at most 8192).
    int cachedVerdicts() const;

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SpellChecker();
    std::unique_ptr<Private> d;
};

// The dictionaries dialog: the engine and dictionary notices, with a button that saves
// the engine's source archive.
void showLicenses(QWidget* parent);

// The plain text the dictionaries dialog shows.
QString spellingLicenseText();

} // namespace Corva::Ui
