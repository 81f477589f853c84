#pragma once

#include "cad/text/admissioncache.h"
#include "cad/text/cadfont.h"

#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <memory>

namespace Corva::LayoutTextPreparation {

// A text drawn as platform text in a font, pen at (0, 0) on the baseline, font pixel units,
// y down, winding fill; and its bounds. Shared read-only.
struct PreparedGlyph
{
    QPainterPath path;
    QRectF bounds;
};

using PreparedGlyphPtr = std::shared_ptr<const PreparedGlyph>;

struct TextKey
{
    CadFont font;
    QString text;
    double dpi = 0.0;
    friend bool operator==(const TextKey& a, const TextKey& b)
    {
        return a.dpi == b.dpi && a.text == b.text && a.font == b.font;
    }
};

size_t qHash(const TextKey& key, size_t seed = 0) noexcept;

// The GUI thread's cache of prepared glyphs (capacity 98304 units of about 1 KiB), emptied
// when the font manager's generation changes.
struct GlyphCache
{
    static constexpr int Capacity = 98304;
    AdmissionCache<TextKey, PreparedGlyphPtr> cache{Capacity};
    quint64 generation = 0;
    void clear() { cache.clear(); }
};

GlyphCache& glyphCache();

// Never null. Cached only on the GUI thread, for non-empty paths of texts up to 512 units.
PreparedGlyphPtr preparedGlyph(const CadFont& font, const QString& text);
PreparedGlyphPtr buildPreparedGlyph(const CadFont& font, const QString& text);

} // namespace Corva::LayoutTextPreparation
