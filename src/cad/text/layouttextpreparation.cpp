#include "cad/text/layouttextpreparation.h"

#include "cad/text/cadpapertext.h"
#include "core/guithread.h"

#include <QFontMetricsF>

namespace Corva::LayoutTextPreparation {

size_t qHash(const TextKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.font, key.text, key.dpi);
}

GlyphCache& glyphCache()
{
    thread_local GlyphCache cache;
    return cache;
}

PreparedGlyphPtr buildPreparedGlyph(const CadFont& font, const QString& text)
{
    auto glyph = std::make_shared<PreparedGlyph>();
    glyph->path.addText(0, 0, font.font(), text);
    glyph->path.setFillRule(Qt::WindingFill);
    glyph->bounds = glyph->path.boundingRect();
    return glyph;
}

PreparedGlyphPtr preparedGlyph(const CadFont& font, const QString& text)
{
    if (!isGuiThread())
        return buildPreparedGlyph(font, text);
    GlyphCache& cache = glyphCache();
    refreshFontCache(cache, cache.generation);
    const TextKey key{font, text, QFontMetricsF(font.font()).fontDpi()};
    if (const PreparedGlyphPtr* hit = cache.cache.object(key))
        return *hit;
    PreparedGlyphPtr glyph = buildPreparedGlyph(font, text);
    if (!glyph->path.isEmpty() && text.size() <= 512) {
        const qint64 cost = (2 * qint64(text.size()) + 44 * qint64(glyph->path.elementCount()) + 1791) / 1024;
        if (cost <= GlyphCache::Capacity)
            cache.cache.insert(key, glyph, int(cost));
    }
    return glyph;
}

} // namespace Corva::LayoutTextPreparation
