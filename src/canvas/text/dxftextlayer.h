#pragma once

// Imported DXF/DWG texts (TEXT and MTEXT) on the model canvas. One entry per text holds what the
// pass needs without re-reading the record (content split into lines, resolved font family,
// alignment and anchor shifts, wrap width, colours of both themes); an R-tree over generous
// world squares around the insertion points finds the texts near the view; each text keeps one
// rendered pixmap while the zoom and theme stay the same.
//
// Pixmaps are bounded both in number (past 2500 the least recently drawn are dropped down to
// 2000) and in bytes (64 MiB of pixel data), and a pass drops every pixmap rendered at another
// zoom or for the other theme: such a pixmap is never drawn again until exactly that zoom comes
// back, so keeping it would only hold memory.
//
// Threads: GUI thread only (the scene passes). The font cache is per thread.

#include "canvas/canvasviewtransform.h"
#include "core/rtree.h"
#include "dxf/dxfbridge.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;

namespace Corva {

struct DxfTextRenderCacheEntry
{
    QRectF indexBounds;
    QString text;
    QStringList lines;
    QString fontFamily;
    bool isText = false;
    bool isMText = false;
    bool italic = false;
    bool bold = false;
    bool wrapsToWidth = false;
    double height = 1.0;
    double widthFactor = 1.0;
    double widthEm = 0.0;
    double minWrapEm = 0.0;
    double wrapWidth = 0.0;
    int lineCount = 1;
    QString alignment;
    int alignFlags = 0;
    double anchorShiftX = 0.0;
    double anchorShiftY = -0.85;
    double rotationDegrees = 0.0;
    QColor lightThemeColor;
    QColor darkThemeColor;
    QPixmap pixmap;
    double pixmapScale = -1.0;
    int pixmapTheme = -1;
    QPointF pixmapOffset;
    quint64 lastUsed = 0;
};

// The entry of one text (fresh, never drawn, when its content is blank).
DxfTextRenderCacheEntry dxfTextRenderCacheEntry(const DxfBridge::DxfText& text);

// Cap height of a family as a fraction of its pixel size (per-thread cache).
double fontCapRatioForFamily(const QString& family, bool bold, bool italic);

struct CachedTextFont
{
    QFont font;
    QFontMetricsF metrics{QFont()};
    double lineSpacing = 0.0;
};
// Per-thread font cache keyed by family, weight, slant and pixel size (2048 entries, the least
// recently used quarter dropped when full; emptied when the font inventory changes).
const CachedTextFont& acquireCachedTextFont(const QString& family, bool bold, bool italic, int pixelSize);

// Sets the font and colour and draws the text into the box: one line without wrap as a single
// run, otherwise through Qt's layout with the flags.
void drawStableText(QPainter& painter, const QRectF& box, int flags, const QString& text, const QFont& font,
                    const QColor& color);

class DxfTextLayer
{
public:
    static constexpr int kPixmapCountLimit = 2500;
    static constexpr int kPixmapCountBudget = 2000;
    static constexpr qint64 kPixmapByteLimit = 64LL * 1024 * 1024;

    void setTexts(const QList<DxfBridge::DxfText>* texts);
    void invalidate();
    void rebuildIfNeeded() const;
    QList<int> query(const QRectF& worldRect) const;
    const DxfTextRenderCacheEntry* entry(int index) const;

    // The pass: texts near the view, in index-visit order.
    void paint(QPainter& painter, const CanvasViewTransform& view, bool darkTheme, double dpr) const;
    void evictPixmapsLRU(int budget) const;
    void dropPixmapsForThemeChange() const;

    int pixmapCount() const { return m_pixmapCount; }
    qint64 pixmapBytes() const { return m_pixmapBytes; }

private:
    void dropPixmap(DxfTextRenderCacheEntry& e) const;

    const QList<DxfBridge::DxfText>* m_texts = nullptr;
    mutable QList<DxfTextRenderCacheEntry> m_entries;
    mutable std::unique_ptr<RTree<int, double, 2, double, 8, 4>> m_index;
    mutable bool m_dirty = true;
    mutable quint64 m_useCounter = 0;
    mutable int m_pixmapCount = 0;
    mutable qint64 m_pixmapBytes = 0;
};

} // namespace Corva
