// Font manager: the family inventory, name resolution and the lookups the canvas, the sheets
// and the DXF writers use. `resolve` runs on the GUI thread and on paint threads: repeated
// questions are answered from a per-thread memo without the lock.

#include "cad/fonts/fontmanager.h"

#include "cad/fonts/fontnames.h"
#include "model/measure/cadfontfamily.h"

#include <QCollator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutexLocker>

#include <algorithm>

namespace Corva {

namespace {

constexpr int kMaxResolutionEntries = 4096;

struct Memo
{
    quint64 owner = 0; // serial of the manager the entries belong to
    quint64 generation = 0;
    QHash<QString, FontManager::Resolution> entries;
};

thread_local Memo memo;

QString lastPathComponent(const QString& name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString withoutLastExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

void collectFonts(const QJsonValue& value, QMap<QString, QString>& found)
{
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray()) {
            collectFonts(element, found);
        }
        return;
    }
    if (!value.isObject()) {
        return;
    }
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key().toLower().remove(QLatin1Char('_'));
        const bool fontKey = key.endsWith(QLatin1String("fontfamily")) ||
                             key.endsWith(QLatin1String("fontname")) ||
                             key == QLatin1String("fontfile");
        if (fontKey && it.value().isString()) {
            const QString name = it.value().toString().trimmed();
            if (!name.isEmpty()) {
                found.insert(foldFontName(name), name);
            }
            continue;
        }
        collectFonts(it.value(), found);
    }
}

} // namespace

void FontManager::ensureInventory() const
{
    QMutexLocker locker(&m_lock);
    if (!m_inventoryStale) {
        return;
    }
    m_inventoryStale = false;

    m_familyList = QFontDatabase::families();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::sort(m_familyList.begin(), m_familyList.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });

    m_familyIndex.clear();
    for (const QString& family : std::as_const(m_familyList)) {
        m_familyIndex.insert(foldFontName(family), family);
    }

    m_fileIndex.clear();
    for (const FontFile& file : m_catalog) {
        if (file.fontId < 0 || file.families.isEmpty()) {
            continue;
        }
        QString chosen;
        if (file.families.size() == 1) {
            chosen = file.families.first();
        } else {
            const QStringList faces = m_collectionFaces.value(file.path);
            const QString legacy = m_legacyFamilies.value(file.path);
            QString candidate = legacy;
            if (!faces.isEmpty() && !faces.first().isEmpty()) {
                candidate = faces.first();
            }
            for (const QString& family : file.families) {
                if (family.compare(candidate, Qt::CaseInsensitive) == 0) {
                    chosen = family;
                    break;
                }
            }
        }
        if (chosen.isEmpty()) {
            continue;
        }
        const QString fileName = QFileInfo(file.path).fileName();
        m_fileIndex.insert(foldFontName(fileName), chosen);
        m_fileIndex.insert(foldFontName(withoutLastExtension(fileName)), chosen);
    }
}

QStringList FontManager::families() const
{
    QMutexLocker locker(&m_lock);
    ensureInventory();
    return m_familyList;
}

FontManager::Resolution FontManager::resolve(const QString& name) const
{
    const QString key = foldFontName(name);
    const quint64 current = generation();
    if (memo.owner != m_serial || memo.generation != current) {
        memo.entries.clear();
        memo.owner = m_serial;
        memo.generation = current;
    }
    const auto hit = memo.entries.constFind(key);
    if (hit != memo.entries.constEnd()) {
        return hit.value();
    }

    QMutexLocker locker(&m_lock);
    ensureInventory();
    const auto shared = m_sharedResolutions.constFind(key);
    if (shared != m_sharedResolutions.constEnd()) {
        memo.entries.insert(key, shared.value());
        return shared.value();
    }

    Resolution resolution;
    resolution.requested = name.trimmed();
    const QString lookup =
        resolution.requested.isEmpty() ? QStringLiteral("Arial") : resolution.requested;
    const bool shx = lookup.endsWith(QLatin1String(".shx"), Qt::CaseInsensitive);

    QString family = m_familyIndex.value(foldFontName(lookup));
    Status status = Available;
    if (family.isEmpty() && !shx) {
        status = AvailableByFileName;
        family = m_fileIndex.value(foldFontName(lastPathComponent(lookup)));
        if (family.isEmpty()) {
            family = m_familyIndex.value(foldFontName(cadResolvedFontFamily(lookup, false)));
        }
    }
    if (family.isEmpty()) {
        status = Substituted;
        const QString substitute = m_substitutions.value(key);
        if (!substitute.isEmpty()) {
            family = m_familyIndex.value(foldFontName(substitute));
        }
    }
    if (family.isEmpty()) {
        status = AutomaticFallback;
        const QStringList chain = {cadResolvedFontFamily(lookup, false), QStringLiteral("Arial"),
                                   QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans"),
                                   QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
        for (const QString& candidate : chain) {
            family = m_familyIndex.value(foldFontName(candidate));
            if (!family.isEmpty()) {
                break;
            }
        }
        if (family.isEmpty()) {
            family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        }
    }
    if (shx) {
        status = ShxStroke;
    }
    resolution.family = family;
    resolution.status = status;

    if (m_sharedResolutions.size() > kMaxResolutionEntries) {
        m_sharedResolutions.clear();
    }
    m_sharedResolutions.insert(key, resolution);
    if (memo.entries.size() > kMaxResolutionEntries) {
        memo.entries.clear();
    }
    memo.entries.insert(key, resolution);
    return resolution;
}

QString FontManager::statusText(int status)
{
    switch (status) {
    case Available:
        return tr("Disponible");
    case AvailableByFileName:
        return tr("Disponible por nombre de archivo");
    case Substituted:
        return tr("Sustitución configurada");
    case AutomaticFallback:
        return tr("Falta la original · sustitución automática");
    case ShxStroke:
        return tr("SHX · trazos propios si el archivo está en el equipo");
    default:
        return {};
    }
}

QString FontManager::sourceFileForFamily(const QString& family, bool bold, bool italic) const
{
    QMutexLocker locker(&m_lock);
    ensureInventory();
    QString installed = m_familyIndex.value(foldFontName(family));
    if (installed.isEmpty()) {
        installed = m_fileIndex.value(foldFontName(lastPathComponent(family)));
    }
    if (installed.isEmpty()) {
        return {};
    }
    const FontFile* best = nullptr;
    int bestScore = -1;
    QString bestName;
    for (const FontFile& file : m_catalog) {
        if (file.fontId < 0 || !file.families.contains(installed, Qt::CaseInsensitive)) {
            continue;
        }
        const QStringList faces = m_collectionFaces.value(file.path);
        const QString legacy = m_legacyFamilies.value(file.path);
        const bool facesMatch = !faces.isEmpty() && faces.contains(installed, Qt::CaseInsensitive);
        const bool legacyMatch =
            faces.isEmpty() && legacy.compare(installed, Qt::CaseInsensitive) == 0;
        const bool bothEmpty = faces.isEmpty() && legacy.isEmpty();
        const int score = ((facesMatch || legacyMatch || bothEmpty) ? 4 : 0) +
                          (file.bold == bold ? 2 : 0) + (file.italic == italic ? 1 : 0);
        const QString name = QFileInfo(file.path).fileName();
        if (!best || score > bestScore ||
            (score == bestScore && name.compare(bestName, Qt::CaseInsensitive) < 0)) {
            best = &file;
            bestScore = score;
            bestName = name;
        }
    }
    return best ? bestName : QString();
}

QStringList FontManager::fontsInJson(const QJsonValue& value)
{
    QMap<QString, QString> found;
    collectFonts(value, found);
    return found.values();
}

} // namespace Corva
