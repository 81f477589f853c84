#include "cad/fonts/variableinstance.h"

#include "cad/fonts/sfntassembly.h"
#include "cad/fonts/sfntbytes.h"
#include "cad/fonts/sfnttables.h"
#include "cad/fonts/staticinstance.h"

#include <QCryptographicHash>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

using detail::SfntAxis;
using detail::SfntNamedInstance;

constexpr qint64 kDefaultBudget = 64ll * 1024 * 1024;

struct Source
{
    QByteArray fontData;
    QMap<QByteArray, QByteArray> tables;
    QList<SfntAxis> axes;
    QList<SfntNamedInstance> instances;
    QString family;
    QByteArray fontKey;
};

struct Candidate
{
    QString name;
    QList<double> coordinates;
    int rank = 3;
};

// The answer cache: records by face key, least recently used first out once the bytes they
// hold pass the budget. Handed-out records are shared pointers, so eviction never frees a
// record a caller still reads.
class Cache
{
public:
    QSharedPointer<const DxfVariableInstance> find(const QString& key)
    {
        QMutexLocker locker(&m_mutex);
        const auto it = m_entries.find(key);
        if (it == m_entries.end()) {
            return {};
        }
        it->tick = ++m_tick;
        return it->record;
    }

    // Stores `record` unless another thread stored one for the key meanwhile; returns the one
    // kept, so every caller gets the same answer for a face.
    QSharedPointer<const DxfVariableInstance> store(const QString& key,
                                                    QSharedPointer<const DxfVariableInstance> record)
    {
        QMutexLocker locker(&m_mutex);
        const auto it = m_entries.find(key);
        if (it != m_entries.end()) {
            it->tick = ++m_tick;
            return it->record;
        }
        const qint64 cost = costOf(key, *record);
        m_entries.insert(key, {record, cost, ++m_tick});
        m_bytes += cost;
        evict();
        return record;
    }

    void setBudget(qint64 bytes)
    {
        QMutexLocker locker(&m_mutex);
        m_budget = bytes;
        evict();
    }
    qint64 bytes()
    {
        QMutexLocker locker(&m_mutex);
        return m_bytes;
    }
    int entries()
    {
        QMutexLocker locker(&m_mutex);
        return int(m_entries.size());
    }
    void clear()
    {
        QMutexLocker locker(&m_mutex);
        m_entries.clear();
        m_bytes = 0;
    }

private:
    struct Entry
    {
        QSharedPointer<const DxfVariableInstance> record;
        qint64 cost = 0;
        quint64 tick = 0;
    };

    static qint64 costOf(const QString& key, const DxfVariableInstance& record)
    {
        qint64 cost = 256 + 2 * (key.size() + record.family.size() + record.instanceName.size() +
                                 record.error.size());
        for (auto it = record.tables.cbegin(); it != record.tables.cend(); ++it) {
            cost += 32 + it.value().size();
        }
        return cost;
    }

    // The newest entry stays even when it alone passes the budget: it was just asked for.
    void evict()
    {
        while (m_bytes > m_budget && m_entries.size() > 1) {
            auto oldest = m_entries.begin();
            for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
                if (it->tick < oldest->tick) {
                    oldest = it;
                }
            }
            m_bytes -= oldest->cost;
            m_entries.erase(oldest);
        }
    }

    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qint64 m_bytes = 0;
    qint64 m_budget = kDefaultBudget;
    quint64 m_tick = 0;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

std::function<void()>& resolveHook()
{
    static std::function<void()> hook;
    return hook;
}

const QSharedPointer<const DxfVariableInstance>& defaultRecord()
{
    static const QSharedPointer<const DxfVariableInstance> record =
        QSharedPointer<const DxfVariableInstance>::create();
    return record;
}

QString fold(const QString& text)
{
    return text.simplified().toCaseFolded();
}

QList<Candidate> candidatesFor(const Source& source, const QRawFont& face)
{
    const QString f = fold(face.familyName());
    const QString s = fold(face.styleName());
    QList<Candidate> candidates;
    for (const SfntNamedInstance& instance : source.instances) {
        const QString n = fold(instance.name);
        int rank = 2;
        if (f == fold(source.family + QLatin1Char(' ') + instance.name) ||
            (f == fold(source.family) && s == n)) {
            rank = 0;
        } else if (s == n || f.endsWith(n)) {
            rank = 1;
        }
        candidates.append({instance.name, instance.coordinates, rank});
    }
    Candidate regular;
    regular.name = QStringLiteral("Regular");
    for (const SfntAxis& axis : source.axes) {
        regular.coordinates.append(axis.defaultValue);
    }
    regular.rank = 3;
    candidates.append(regular);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
    return candidates;
}

QList<QPainterPath::Element> essentialElements(const QPainterPath& path, double t)
{
    QList<QPainterPath::Element> kept;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!kept.isEmpty() && e.type == QPainterPath::LineToElement &&
            std::abs(e.x - kept.last().x) <= t && std::abs(e.y - kept.last().y) <= t) {
            continue;
        }
        kept.append(e);
    }
    return kept;
}

QList<quint32> sampleGlyphs(const QRawFont& face)
{
    QList<quint32> glyphs;
    for (const QChar c : QStringLiteral("AHOaeo0gW")) {
        for (quint32 g : face.glyphIndexesForString(QString(c))) {
            if (g != 0 && !glyphs.contains(g) && !face.pathForGlyph(g).isEmpty()) {
                glyphs.append(g);
            }
        }
    }
    if (glyphs.isEmpty()) {
        const QByteArray maxp = face.fontTable("maxp");
        if (maxp.size() >= 6) {
            const quint16 numGlyphs = detail::sfntU16(maxp, 4);
            for (quint32 g = 1; g < numGlyphs && glyphs.size() < 6; ++g) {
                if (!face.pathForGlyph(g).isEmpty()) {
                    glyphs.append(g);
                }
            }
        }
    }
    return glyphs;
}

// Accepts the first candidate whose outlines match the face's in their vertical coordinates.
bool matchCandidates(const QRawFont& face, const QList<Candidate>& candidates,
                     const Source& source, QHash<QByteArray, QByteArray>& built,
                     DxfVariableInstance& record)
{
    const QList<quint32> samples = sampleGlyphs(face);
    if (samples.isEmpty() || face.unitsPerEm() <= 0) {
        return false;
    }
    const double t = face.pixelSize() * 2.5 / face.unitsPerEm() + 0.000001;
    for (const Candidate& candidate : candidates) {
        const QByteArray bytes =
            detail::buildInstanceFont(source.fontData, source.axes, source.family, source.fontKey,
                                      candidate.name, candidate.coordinates, &built);
        if (bytes.isEmpty()) {
            continue;
        }
        const QRawFont instance(bytes, face.pixelSize(), QFont::PreferNoHinting);
        if (!instance.isValid()) {
            continue;
        }
        bool matches = true;
        for (quint32 g : samples) {
            const auto a = essentialElements(face.pathForGlyph(g), t);
            const auto b = essentialElements(instance.pathForGlyph(g), t);
            if (a.size() != b.size()) {
                matches = false;
                break;
            }
            for (qsizetype i = 0; i < a.size() && matches; ++i) {
                matches = a.at(i).type == b.at(i).type && std::abs(a.at(i).y - b.at(i).y) <= t;
            }
            if (!matches) {
                break;
            }
        }
        if (matches) {
            record.instanced = true;
            record.tables = detail::parseSfnt(bytes);
            record.instanceName = candidate.name;
            record.family = detail::nameRecord(record.tables.value("name"), 1);
            return true;
        }
    }
    return false;
}

QString faceKey(const QRawFont& face, const QByteArray& fvar)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(fvar);
    hash.addData(face.fontTable("name"));
    const QChar sep(0x1f);
    return face.familyName() + sep + face.styleName() + sep + QString::number(face.weight()) +
           sep + QString::number(int(face.style())) + sep +
           QString::number(face.unitsPerEm(), 'g', 12) + sep +
           QString::fromLatin1(hash.result().toHex());
}

void resolve(const QRawFont& face, DxfVariableInstance& record)
{
    Source source;
    const QByteArray& tags = dxfSfntTableTags();
    for (qsizetype i = 0; i + 4 <= tags.size(); i += 5) {
        const QByteArray tag = tags.mid(i, 4);
        const QByteArray table = face.fontTable(tag.constData());
        if (!table.isEmpty()) {
            source.tables.insert(tag, table);
        }
    }
    source.fontData = dxfAssembleSfnt(source.tables);
    const detail::SfntFvar fvar =
        detail::parseFvar(source.tables.value("fvar"), source.tables.value("name"));
    source.axes = fvar.axes;
    source.instances = fvar.instances;
    source.family = detail::nameRecord(source.tables.value("name"), 16);
    if (source.family.isEmpty()) {
        source.family = detail::nameRecord(source.tables.value("name"), 1);
    }
    if (source.family.isEmpty()) {
        source.family = face.familyName();
    }
    if (source.axes.isEmpty()) {
        record.error = QStringLiteral("La tabla de variaciones de %1 no es legible.")
                           .arg(face.familyName());
        return;
    }
    source.fontKey = QCryptographicHash::hash(source.fontData, QCryptographicHash::Sha256);

    // Candidate builds live for this resolution only, so the second attempt re-uses those of
    // the first without the cache keeping fonts that were never accepted.
    QHash<QByteArray, QByteArray> built;
    if (matchCandidates(face, candidatesFor(source, face), source, built, record)) {
        return;
    }
    QFont regular;
    regular.setFamilies({face.familyName()});
    regular.setStyle(face.style());
    regular.setWeight(QFont::Normal);
    regular.setHintingPreference(QFont::PreferNoHinting);
    regular.setPixelSize(qMax(1, int(std::lround(face.pixelSize()))));
    const QRawFont face2 = QRawFont::fromFont(regular, QFontDatabase::Any);
    if (face2.isValid() && face2.fontTable("fvar") == face.fontTable("fvar") &&
        face2.glyphIndexesForString(QStringLiteral("A")) ==
            face.glyphIndexesForString(QStringLiteral("A")) &&
        matchCandidates(face2, candidatesFor(source, face2), source, built, record)) {
        return;
    }
    record.error =
        QStringLiteral("No se pudo identificar qué instancia de la fuente variable %1 pinta "
                       "Designer.")
            .arg(face.familyName());
}

} // namespace

bool dxfVariableInstancingAvailable()
{
    return true;
}

QSharedPointer<const DxfVariableInstance> dxfVariableInstance(const QRawFont& face)
{
    if (!face.isValid()) {
        return defaultRecord();
    }
    const QByteArray fvar = face.fontTable("fvar");
    if (fvar.isEmpty()) {
        return defaultRecord();
    }
    const QString key = faceKey(face, fvar);
    if (auto known = cache().find(key)) {
        return known;
    }
    // Built without the cache's lock: HarfBuzz builds and outline comparisons take long, and
    // callers asking about other faces must not wait for them.
    if (const std::function<void()> hook = resolveHook()) {
        hook();
    }
    auto record = QSharedPointer<DxfVariableInstance>::create();
    record->variable = true;
    resolve(face, *record);
    return cache().store(key, record);
}

QByteArray dxfFaceTable(const QRawFont& face, const char* tag)
{
    if (!face.fontTable("fvar").isEmpty()) {
        const auto record = dxfVariableInstance(face);
        if (record->instanced) {
            return record->tables.value(QByteArray(tag, 4));
        }
    }
    return face.fontTable(tag);
}

namespace detail {
void setVariableInstanceCacheBudget(qint64 bytes)
{
    cache().setBudget(bytes);
}
qint64 variableInstanceCacheBytes()
{
    return cache().bytes();
}
int variableInstanceCacheEntries()
{
    return cache().entries();
}
void clearVariableInstanceCache()
{
    cache().clear();
}
void setVariableInstanceResolveHook(std::function<void()> hook)
{
    resolveHook() = std::move(hook);
}
} // namespace detail

} // namespace Corva
