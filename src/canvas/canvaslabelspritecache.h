#pragma once

// Device-pixel sprites of lot annotation texts. While the view does not change (a rebuild
// caused by a data or selection change), a label already rasterised in the previous rebuild is
// copied from its sprite instead of being filled again. Used only on the GUI thread, only for
// unclipped (or whole-frame clipped) raster painters without shear or projection; everything it
// refuses is filled normally by the caller.
//
// Memory caps: one sprite at most 4096 × 4096, all sprites together 32 MiB, the full-frame
// scratch image of the exact way 128 MiB.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>

class QFont;
class QPainter;
class QPainterPath;

namespace Corva {

class CanvasLabelSpriteCache
{
public:
    struct Key
    {
        QString text;
        QString fontKey;
        QRgb rgba = 0;
        double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Sprite
    {
        QImage image;
        QPoint origin; // device pixels
        quint64 lastUsedFrame = 0;
    };

    static constexpr qint64 kSpriteBytesCap = 33554432;   // 32 MiB
    static constexpr qint64 kScratchBudget = 134217728;   // 128 MiB
    static constexpr int kMaxSpriteSide = 4096;

    // Start of a scene rebuild: drops every sprite unless they are reusable (same view and font
    // generation), adopts the exact-sprite switch, and records the device frame.
    void beginFrame(bool reusable, bool exactSprites, const QSizeF& widgetSize, double dpr,
                    quint64 fontGeneration);
    // End of a rebuild: retires sprites this frame did not use (when reusable) and releases the
    // scratch image.
    void endFrame(bool reusable);

    // Draws the glyph path through a sprite; false means nothing was drawn.
    bool fill(QPainter& painter, const QPainterPath& path, const QColor& color, const QFont& font,
              const QString& text);
    void retireUnused();

    int spriteCount() const { return static_cast<int>(m_sprites.size()); }
    qint64 bytesUsed() const { return m_bytesUsed; }
    quint64 hits() const { return m_hits; }
    quint64 built() const { return m_built; }
    quint64 exactBuilt() const { return m_exactBuilt; }
    quint64 fontGeneration() const { return m_fontGeneration; }
    bool hasScratch() const { return !m_scratch.isNull(); }

private:
    QHash<Key, Sprite> m_sprites;
    qint64 m_bytesUsed = 0;
    quint64 m_frame = 0;
    quint64 m_fontGeneration = 0;
    quint64 m_hits = 0;
    quint64 m_built = 0;
    quint64 m_exactBuilt = 0;
    QImage m_scratch;
    bool m_exact = true;
    qint64 m_scratchBytes = 0;
    QRectF m_frameRect;
    QRect m_interiorRect;
};

size_t qHash(const CanvasLabelSpriteCache::Key& key, size_t seed = 0);

} // namespace Corva
