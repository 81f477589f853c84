#include "cad/kit/callout/calloutrow.h"

#include "cad/text/cadfontservices.h"
#include "cad/text/lotlabelfont.h"
#include "cad/text/lotlabeltextmetrics.h"
#include "model/measure/cadfontfamily.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTransform>

#include <algorithm>
#include <atomic>

namespace Corva::LotCentralCallout {

namespace {

std::atomic<qint64> g_processCost{0};

} // namespace

TextOutlineCache::TextOutlineCache() : m_cache(kThreadLimit) {}

TextOutlineCache::~TextOutlineCache()
{
    clear();
}

const CenteredTextOutline* TextOutlineCache::find(const QString& key)
{
    return m_cache.object(key);
}

void TextOutlineCache::insert(const QString& key, const CenteredTextOutline& outline, qint64 cost)
{
    if (cost > kThreadLimit || cost > kProcessLimit)
        return;
    const qint64 before = m_cache.totalCost();
    m_cache.insert(key, new CenteredTextOutline(outline), cost);
    g_processCost += m_cache.totalCost() - before;
    // Over the process budget: give back this thread's least recently used outlines.
    const qint64 excess = g_processCost.load() - kProcessLimit;
    if (excess > 0) {
        const qint64 held = m_cache.totalCost();
        const qint64 target = std::max<qint64>(0, held - excess);
        m_cache.setMaxCost(target);
        m_cache.setMaxCost(kThreadLimit);
        g_processCost += m_cache.totalCost() - held;
    }
}

void TextOutlineCache::clear()
{
    g_processCost -= m_cache.totalCost();
    m_cache.clear();
}

qint64 TextOutlineCache::totalCost() const
{
    return m_cache.totalCost();
}

qsizetype TextOutlineCache::size() const
{
    return m_cache.size();
}

qint64 TextOutlineCache::processCost()
{
    return g_processCost.load();
}

TextOutlineCache& textOutlineCache()
{
    thread_local TextOutlineCache cache;
    return cache;
}

CenteredTextOutline centeredTextOutline(const QString& text)
{
    const QString current = lotLabelFontFamilySlot();
    QFont font(cadResolvedFontFamily(current.isEmpty() ? QStringLiteral("Arial") : current, false));
    font.setPixelSize(1000);
    const QFontInfo info(font);
    const QString key = info.family() + QChar(0x1F) + info.styleName() + QChar(0x1F) + text;

    TextOutlineCache& cache = textOutlineCache();
    const std::uint64_t generation = CadFontServices::generation();
    if (cache.generation != generation) {
        cache.clear();
        cache.generation = generation;
    }
    if (const CenteredTextOutline* hit = cache.find(key)) {
        ++cache.hits;
        return *hit;
    }
    ++cache.misses;
    CenteredTextOutline outline;
    outline.path = CadPaperText::lineGlyphs(CadFont(font), text).path;
    outline.path.setFillRule(Qt::WindingFill);
    outline.centre = outline.path.boundingRect().center();
    outline.capHeight = QFontMetricsF(font).capHeight();
    const qint64 cost = std::max<qint64>(
        1, (4 * qint64(key.size()) + 48 * qint64(outline.path.elementCount()) + 1279) / 1024);
    cache.insert(key, outline, cost);
    return outline;
}

QPainterPath centeredTextPath(const Row& row, double angle)
{
    QString family = row.fontFamily;
    if (family.isEmpty())
        family = lotLabelFontFamilySlot();
    if (family.isEmpty())
        family = QStringLiteral("Arial");
    const LotLabelFontScope scope(family);
    const CenteredTextOutline outline = centeredTextOutline(row.text);
    const double k = row.height / std::max(outline.capHeight, 1.0);
    QTransform rotation;
    rotation.rotate(angle);
    const QTransform t = QTransform::fromTranslate(-outline.centre.x(), -outline.centre.y())
                         * QTransform::fromScale(k, -k) * rotation
                         * QTransform::fromTranslate(row.position.x(), row.position.y());
    return t.map(outline.path);
}

} // namespace Corva::LotCentralCallout
