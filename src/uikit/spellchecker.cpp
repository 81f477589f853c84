#include "uikit/spellchecker.h"

#include <hunspell/hunspell.hxx>

#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <array>

// Resources of a static library must be registered by name, outside any namespace.
static void initSpellingResources()
{
    Q_INIT_RESOURCE(spelling);
}

namespace Corva::Ui {

namespace {

constexpr int kMaxWordLength = 96;
constexpr int kMaxCachedVerdicts = 8192;
constexpr int kMaxSuggestions = 6;

QString wordKey(const QString& word)
{
    return word.normalized(QString::NormalizationForm_C).toCaseFolded();
}

const QSet<QString>& builtInWords()
{
    static const QSet<QString> set = [] {
        QSet<QString> s;
        for (const char* w : {"utm", "wgs", "psad", "gnss", "rtk", "dxf", "dwg", "cad", "pdf",
                              "dni", "ruc", "corvantis", "mcp", "ha", "mm", "cm", "km"})
            s.insert(wordKey(QString::fromLatin1(w)));
        return s;
    }();
    return set;
}

const QRegularExpression& tokenPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "(?:https?://|www\\.)\\S+|[\\p{L}\\p{N}_.+\\-]+@[\\p{L}\\p{N}.\\-]+|\\{\\{[^}]*\\}\\}|"
        "[\\p{L}\\p{M}\\p{N}_]+(?:['\u2019][\\p{L}\\p{M}]+)*"));
    return pattern;
}

bool checkable(const QString& token)
{
    if (token.size() < 2 || token.size() > kMaxWordLength)
        return false;
    for (const QChar c : token) {
        const char16_t u = c.unicode();
        if (u == u'@' || u == u'/' || u == u'.' || u == u'{' || u == u'_')
            return false;
        if (u >= u'0' && u <= u'9')
            return false;
        if (u > 0x7F && c.isNumber())
            return false;
    }
    return true;
}

QString languageFromApplication()
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return QStringLiteral("es");
    return app->property("cvqUiLanguage").toString() == QLatin1String("en") ? QStringLiteral("en")
                                                                            : QStringLiteral("es");
}

bool sortCaseInsensitive(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QStringList sortedWords(const QSet<QString>& set)
{
    QStringList list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end(), sortCaseInsensitive);
    return list;
}

// Copies a resource into a real file; true only when every byte was written and flushed.
bool copyResource(const QString& resource, const QString& target)
{
    QFile in(resource);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = in.readAll();
    if (out.write(bytes) != in.size())
        return false;
    return out.flush();
}

} // namespace

struct SpellChecker::Private
{
    bool enabled = true;
    QString language = QStringLiteral("es");
    QTemporaryDir temporaryDirectory;
    std::array<std::unique_ptr<Hunspell>, 2> engines;
    std::array<bool, 2> loadAttempted{false, false};
    QSet<QString> ignoredWords;
    QHash<QString, bool> verdictCache;
    QSet<QString> personalWords;

    Hunspell* engine();
    void reloadWords();
    void savePersonalWords() const;
};

Hunspell* SpellChecker::Private::engine()
{
    const int slot = language == QLatin1String("en") ? 1 : 0;
    if (loadAttempted[slot])
        return engines[slot].get();
    loadAttempted[slot] = true;
    if (!temporaryDirectory.isValid())
        return nullptr;
    const QString base = slot == 1 ? QStringLiteral("en/en_US") : QStringLiteral("es/es_PE");
    const QString name = base.section(QLatin1Char('/'), 1);
    const QString aff = temporaryDirectory.filePath(name + QStringLiteral(".aff"));
    const QString dic = temporaryDirectory.filePath(name + QStringLiteral(".dic"));
    if (!copyResource(QStringLiteral(":/spelling/") + base + QStringLiteral(".aff"), aff))
        return nullptr;
    if (!copyResource(QStringLiteral(":/spelling/") + base + QStringLiteral(".dic"), dic))
        return nullptr;
    engines[slot] = std::make_unique<Hunspell>(aff.toUtf8().constData(), dic.toUtf8().constData());
    const std::string probe = slot == 1 ? "property" : "propiedad";
    if (!engines[slot]->spell(probe))
        engines[slot].reset();
    return engines[slot].get();
}

void SpellChecker::Private::reloadWords()
{
    personalWords.clear();
    const QStringList stored =
        QSettings().value(QStringLiteral("spelling/words/") + language).toStringList();
    for (const QString& word : stored)
        personalWords.insert(wordKey(word));
    verdictCache.clear();
}

void SpellChecker::Private::savePersonalWords() const
{
    QSettings().setValue(QStringLiteral("spelling/words/") + language, sortedWords(personalWords));
}

QList<SpellingError> words(const QString& text)
{
    QList<SpellingError> result;
    QRegularExpressionMatchIterator it = tokenPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString token = match.captured(0);
        if (!checkable(token))
            continue;
        result.append({int(match.capturedStart(0)), int(match.capturedLength(0)), token});
    }
    return result;
}

SpellChecker* SpellChecker::instance()
{
    static QMutex mutex;
    static QPointer<SpellChecker> checker;
    QMutexLocker lock(&mutex);
    if (!checker)
        checker = new SpellChecker();
    return checker;
}

SpellChecker::SpellChecker() : QObject(QCoreApplication::instance()), d(std::make_unique<Private>())
{
    initSpellingResources();
    QSettings settings;
    settings.remove(QStringLiteral("spelling/language"));
    d->enabled = settings.value(QStringLiteral("spelling/enabled"), true).toBool();
    d->language = languageFromApplication();
    d->reloadWords();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

SpellChecker::~SpellChecker() = default;

bool SpellChecker::enabled() const
{
    return d->enabled;
}

void SpellChecker::setEnabled(bool on)
{
    if (on == d->enabled)
        return;
    d->enabled = on;
    QSettings().setValue(QStringLiteral("spelling/enabled"), on);
    emit changed();
}

QString SpellChecker::language() const
{
    return d->language;
}

bool SpellChecker::available()
{
    return d->engine() != nullptr;
}

void SpellChecker::syncApplicationLanguage()
{
    const QString chosen = languageFromApplication();
    if (chosen == d->language)
        return;
    d->language = chosen;
    d->ignoredWords.clear();
    d->reloadWords();
    emit changed();
}

bool SpellChecker::isCorrect(const QString& word)
{
    const QString key = wordKey(word);
    if (key.size() < 2 || key.size() > kMaxWordLength)
        return true;
    if (builtInWords().contains(key) || d->personalWords.contains(key) ||
        d->ignoredWords.contains(key))
        return true;
    const auto cached = d->verdictCache.constFind(word);
    if (cached != d->verdictCache.cend())
        return cached.value();
    Hunspell* engine = d->engine();
    if (!engine)
        return true;
    const bool verdict = engine->spell(word.normalized(QString::NormalizationForm_C).toStdString());
    if (d->verdictCache.size() >= kMaxCachedVerdicts)
        d->verdictCache.clear();
    d->verdictCache.insert(word, verdict);
    return verdict;
}

QList<SpellingError> SpellChecker::errors(const QString& text)
{
    QList<SpellingError> result;
    if (!d->enabled)
        return result;
    const QList<SpellingError> candidates = words(text);
    for (const SpellingError& candidate : candidates) {
        if (!isCorrect(candidate.word))
            result.append(candidate);
    }
    return result;
}

QStringList SpellChecker::suggestions(const QString& word)
{
    if (word.isEmpty() || word.size() > kMaxWordLength)
        return {};
    Hunspell* engine = d->engine();
    if (!engine)
        return {};
    const std::vector<std::string> found =
        engine->suggest(word.normalized(QString::NormalizationForm_C).toStdString());
    QStringList result;
    for (const std::string& s : found) {
        if (result.size() >= kMaxSuggestions)
            break;
        result.append(QString::fromStdString(s));
    }
    return result;
}

void SpellChecker::ignoreWord(const QString& word)
{
    d->ignoredWords.insert(wordKey(word));
    emit changed();
}

void SpellChecker::addWord(const QString& word)
{
    const QList<SpellingError> found = words(word);
    if (found.size() != 1 || found.first().length != word.size())
        return;
    d->personalWords.insert(wordKey(word));
    d->savePersonalWords();
    emit changed();
}

void SpellChecker::removeWord(const QString& word)
{
    d->personalWords.remove(wordKey(word));
    d->savePersonalWords();
    emit changed();
}

QStringList SpellChecker::personalWords() const
{
    return sortedWords(d->personalWords);
}

int SpellChecker::cachedVerdicts() const
{
    return int(d->verdictCache.size());
}

bool SpellChecker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "cvqUiLanguage")
        syncApplicationLanguage();
    return QObject::eventFilter(watched, event);
}

} // namespace Corva::Ui
