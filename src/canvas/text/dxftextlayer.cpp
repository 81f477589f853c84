#include "canvas/text/dxftextlayer.h"

#include "cad/fonts/fontmanager.h"
#include "canvas/canvasgeometry.h"
#include "canvas/entities/canvasrtree.h"
#include "dxf/read/nativedxfreader.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Corva {

namespace {

constexpr double kSmallTextPx = 8.0;

QString resolvedFamily(const QString& family)
{
    if (FontManager* fm = FontManager::instance()) {
        const QString f = fm->resolve(family).family;
        if (!f.isEmpty())
            return f;
    }
    return family;
}

quint64 fontGeneration()
{
    FontManager* fm = FontManager::instance();
    return fm ? fm->generation() : 0;
}

QFont measuringFont(const QString& family, bool bold, bool italic, int pixelSize)
{
    QFont f;
    f.setFamilies({family});
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPixelSize(pixelSize);
    return f;
}

int roundHalfAway(double v)
{
    return static_cast<int>(std::clamp(std::round(v), -2.0e9, 2.0e9));
}

} // namespace

double fontCapRatioForFamily(const QString& family, bool bold, bool italic)
{
    thread_local QHash<QString, double> cache;
    thread_local quint64 generation = 0;
    if (generation != fontGeneration()) {
        cache.clear();
        generation = fontGeneration();
    }
    const QString key = family + (bold ? QLatin1String("|b") : QLatin1String("|r")) + (italic ? QLatin1String("i") : QLatin1String("n"));
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    const QFontMetricsF fm(measuringFont(family, bold, italic, 100));
    double ratio = fm.capHeight() / 100.0;
    if (!(ratio > 0.05) || !std::isfinite(ratio))
        ratio = 0.7;
    cache.insert(key, ratio);
    return ratio;
}

const CachedTextFont& acquireCachedTextFont(const QString& family, bool bold, bool italic, int pixelSize)
{
    struct LruEntry
    {
        CachedTextFont value;
        quint64 stamp = 0;
    };
    thread_local QHash<QString, LruEntry> cache;
    thread_local quint64 generation = 0;
    thread_local quint64 accessCounter = 0;
    if (generation != fontGeneration()) {
        cache.clear();
        generation = fontGeneration();
    }
    const QString resolved = resolvedFamily(family);
    const QString key = resolved + QLatin1Char('|') + (bold ? QLatin1Char('b') : QLatin1Char('r'))
                        + (italic ? QLatin1Char('i') : QLatin1Char('n')) + QLatin1Char('|') + QString::number(pixelSize);
    auto it = cache.find(key);
    if (it != cache.end()) {
        it->stamp = ++accessCounter;
        return it->value;
    }
    if (cache.size() >= 2048) {
        std::vector<std::pair<quint64, QString>> order;
        order.reserve(size_t(cache.size()));
        for (auto i = cache.cbegin(); i != cache.cend(); ++i)
            order.emplace_back(i->stamp, i.key());
        std::sort(order.begin(), order.end());
        const size_t drop = order.size() / 4;
        for (size_t i = 0; i < drop; ++i)
            cache.remove(order[i].second);
    }
    LruEntry e;
    e.value.font = measuringFont(resolved, bold, italic, std::max(pixelSize, 1));
    e.value.metrics = QFontMetricsF(e.value.font);
    e.value.lineSpacing = e.value.metrics.lineSpacing();
    e.stamp = ++accessCounter;
    return cache.insert(key, e)->value;
}

void drawStableText(QPainter& painter, const QRectF& box, int flags, const QString& text, const QFont& font,
                    const QColor& color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, flags, text);
}

DxfTextRenderCacheEntry dxfTextRenderCacheEntry(const DxfBridge::DxfText& t)
{
    DxfTextRenderCacheEntry e;
    QString text = t.text;
    text.replace(QLatin1String("\\P"), QLatin1String("\n"));
    text.remove(QLatin1Char('\r'));
    if (text.trimmed().isEmpty())
        return e;
    e.text = text;
    e.isText = t.entityType == QLatin1String("TEXT");
    e.isMText = t.entityType == QLatin1String("MTEXT");
    e.height = t.height > 0.0 && std::isfinite(t.height) ? t.height : 1.0;
    e.bold = t.bold;
    QString family = t.fontFamily.trimmed();
    if (family.isEmpty())
        family = NativeDxfReader::fontNameFromStyle(t.styleName, {});
    if (family.isEmpty() || family == QLatin1String("Standard"))
        family = QStringLiteral("Arial");
    e.fontFamily = resolvedFamily(family);
    e.italic = t.italic || (e.isText && std::abs(t.obliqueAngle) > 0.5);
    e.lines = text.split(QLatin1Char('\n'));
    qsizetype longest = 1;
    for (const QString& l : e.lines)
        longest = std::max(longest, l.size());
    e.widthFactor = e.isText && std::isfinite(t.widthFactor) && t.widthFactor >= 0.1 ? t.widthFactor : 1.0;
    bool mayWrap = false;
    if (e.isMText && t.referenceWidthSet && std::isfinite(t.widthFactor)) {
        e.wrapWidth = t.widthFactor > 1e-6 ? t.widthFactor : 0.0;
        mayWrap = t.widthFactor > 1e-6;
    }
    const QFont measure = measuringFont(e.fontFamily, e.bold, e.italic, 100);
    const QFontMetricsF fm(measure);
    const double C = std::max(fm.capHeight(), 1.0);
    double N = fm.horizontalAdvance(QStringLiteral("M"));
    for (const QString& l : e.lines)
        N = std::max(N, fm.horizontalAdvance(l.trimmed().isEmpty() ? QStringLiteral("M") : l));
    e.widthEm = N / C * e.widthFactor;
    e.minWrapEm = fm.horizontalAdvance(QStringLiteral("MM")) / C;
    if (mayWrap)
        e.wrapsToWidth = e.wrapWidth + std::max(0.25 * e.height, 0.03 * N / C * e.height) < N / C * e.height;

    QString word;
    if (e.isMText) {
        const int a = (t.attachment - 1) % 3;
        word = a == 1 ? QStringLiteral("center") : (a == 2 ? QStringLiteral("right") : QStringLiteral("left"));
    } else {
        const int h = t.horizontalAlignment;
        word = (h == 1 || h == 4) ? QStringLiteral("center") : (h == 2 ? QStringLiteral("right") : QStringLiteral("left"));
    }
    e.alignment = normalizedCadTextAlignment(word);
    if (e.alignment == QLatin1String("right")) {
        e.alignFlags = 34;
        e.anchorShiftX = -1.0;
    } else if (e.alignment == QLatin1String("center")) {
        e.alignFlags = 36;
        e.anchorShiftX = -0.5;
    } else {
        e.alignFlags = 33;
        e.anchorShiftX = 0.0;
    }
    if (e.isMText) {
        e.anchorShiftY = t.attachment >= 7 ? -1.0 : (t.attachment >= 4 ? -0.5 : 0.0);
    } else {
        const int v = t.verticalAlignment;
        e.anchorShiftY = v == 1 ? -1.0 : (v == 2 ? -0.5 : (v == 3 ? 0.0 : -0.85));
    }
    e.rotationDegrees = std::isfinite(t.rotation) ? t.rotation : 0.0;
    e.lightThemeColor = resolveVisibleDxfTextColor(t.trueColor, t.colorAci, false);
    e.darkThemeColor = resolveVisibleDxfTextColor(t.trueColor, t.colorAci, true);

    double W = 0.0;
    if (e.wrapsToWidth) {
        const double boxWidth = std::max(e.wrapWidth * C / std::max(e.height, 1e-6), fm.horizontalAdvance(QStringLiteral("MM")));
        const QRectF r = fm.boundingRect(QRectF(0, 0, boxWidth, 1'000'000.0), e.alignFlags | Qt::TextWordWrap, text);
        e.lineCount = std::max(1, roundHalfAway(r.height() / std::max(fm.lineSpacing(), 1.0)));
        W = std::max(e.wrapWidth, 2.0 * e.height);
    } else {
        e.lineCount = std::max<int>(int(e.lines.size()), 1);
        W = std::max(e.widthFactor * 0.9 * e.height * double(longest), e.height);
    }
    const double R = std::max(2.0 * std::hypot(W, 1.8 * e.height * e.lineCount), 8.0 * e.height);
    const QPointF p(t.position.x, t.position.y);
    e.indexBounds = QRectF(p.x() - R, p.y() - R, 2 * R, 2 * R);
    return e;
}

void DxfTextLayer::setTexts(const QList<DxfBridge::DxfText>* texts)
{
    m_texts = texts;
    invalidate();
}

void DxfTextLayer::invalidate()
{
    m_dirty = true;
}

void DxfTextLayer::rebuildIfNeeded() const
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_entries.clear();
    m_index = std::make_unique<RTree<int, double, 2, double, 8, 4>>();
    m_pixmapCount = 0;
    m_pixmapBytes = 0;
    if (!m_texts || m_texts->isEmpty())
        return;
    m_entries.resize(m_texts->size());
    for (int i = 0; i < m_texts->size(); ++i) {
        m_entries[i] = dxfTextRenderCacheEntry(m_texts->at(i));
        if (m_entries[i].text.isEmpty())
            continue;
        insertWorldRect(*m_index, m_entries[i].indexBounds, i);
    }
}

QList<int> DxfTextLayer::query(const QRectF& worldRect) const
{
    rebuildIfNeeded();
    if (!m_texts || m_texts->isEmpty() || !m_index)
        return {};
    return queryWorldRect(*m_index, worldRect);
}

const DxfTextRenderCacheEntry* DxfTextLayer::entry(int index) const
{
    rebuildIfNeeded();
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return &m_entries[index];
}

void DxfTextLayer::dropPixmap(DxfTextRenderCacheEntry& e) const
{
    if (e.pixmap.isNull())
        return;
    m_pixmapBytes -= qint64(e.pixmap.width()) * e.pixmap.height() * 4;
    --m_pixmapCount;
    e.pixmap = QPixmap();
    e.pixmapScale = -1.0;
    e.pixmapTheme = -1;
}

void DxfTextLayer::paint(QPainter& painter, const CanvasViewTransform& view, bool darkTheme, double dpr) const
{
    if (!m_texts || m_texts->isEmpty())
        return;
    rebuildIfNeeded();
    const QList<int> candidates = query(view.visibleWorldRect());
    if (candidates.isEmpty())
        return;
    const quint64 stamp = ++m_useCounter;
    const int dark = darkTheme ? 1 : 0;
    const double g = view.scale();
    // Pixmaps of another zoom, theme or pixel ratio are never drawn again at this view: free them now.
    for (DxfTextRenderCacheEntry& e : m_entries)
        if (!e.pixmap.isNull()
            && (e.pixmapScale != g || e.pixmapTheme != dark || std::abs(e.pixmap.devicePixelRatio() - dpr) > 1e-9))
            dropPixmap(e);

    painter.save();
    const QTransform base = painter.transform();
    for (int i : candidates) {
        if (i < 0 || i >= m_entries.size())
            continue;
        DxfTextRenderCacheEntry& e = m_entries[i];
        if (e.text.isEmpty() || e.lines.isEmpty())
            continue;
        const double h = e.height;
        const double m = std::max(g, 0.0) * std::max(h, 0.0);
        double o = 1.0;
        double t = g;
        if (m > 0.0 && m < kSmallTextPx) {
            o = std::max(m / kSmallTextPx, 1e-6);
            t = kSmallTextPx / h;
        }
        const double u = e.wrapsToWidth ? std::max(h * e.minWrapEm * t, std::max(t, 0.0) * e.wrapWidth)
                                        : h * e.widthEm * t + 2.0;
        const DxfBridge::DxfText& src = m_texts->at(i);
        const QPointF at = view.worldToScreen(QPointF(src.position.x, src.position.y));
        const double ratio = fontCapRatioForFamily(e.fontFamily, e.bold, e.italic);
        const int px = std::max(1, roundHalfAway(std::max(std::max(h, 0.0) * std::max(t, 0.0), 1e-6) / ratio));
        const CachedTextFont& font = acquireCachedTextFont(e.fontFamily, e.bold, e.italic, px);
        const double H = font.lineSpacing * e.lineCount + 2.0;
        const QRectF box(u * e.anchorShiftX, H * e.anchorShiftY, u, H);
        const int flags = e.alignFlags | (e.wrapsToWidth ? int(Qt::TextWordWrap) : 0);
        const QColor color = darkTheme ? e.darkThemeColor : e.lightThemeColor;

        QTransform local = base;
        local.translate(at.x(), at.y());
        if (std::abs(e.rotationDegrees) > 0.01)
            local.rotate(-e.rotationDegrees);

        if (e.pixmap.isNull() && m >= 4.0 && o >= 1.0 && u <= 4096.0 && H <= 4096.0) {
            const int lw = std::max(static_cast<int>(std::ceil(u + 4)), 1);
            const int lh = std::max(static_cast<int>(std::ceil(H + 4)), 1);
            QPixmap pm(std::max(1, roundHalfAway(lw * dpr)), std::max(1, roundHalfAway(lh * dpr)));
            pm.setDevicePixelRatio(dpr);
            pm.fill(Qt::transparent);
            {
                QPainter p(&pm);
                p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
                p.translate(2, 2);
                drawStableText(p, QRectF(0, 0, u, H), flags, e.text, font.font, color);
            }
            e.pixmap = pm;
            e.pixmapScale = g;
            e.pixmapTheme = dark;
            e.pixmapOffset = QPointF(u * e.anchorShiftX - 2, H * e.anchorShiftY - 2);
            ++m_pixmapCount;
            m_pixmapBytes += qint64(pm.width()) * pm.height() * 4;
        }
        if (!e.pixmap.isNull()) {
            painter.setTransform(local);
            painter.drawPixmap(e.pixmapOffset, e.pixmap);
            e.lastUsed = stamp;
            continue;
        }
        if (o < 1.0)
            local.scale(o, o);
        painter.setTransform(local);
        drawStableText(painter, box, flags, e.text, font.font, color);
    }
    painter.restore();
    if (m_pixmapCount > kPixmapCountLimit)
        evictPixmapsLRU(kPixmapCountBudget);
    if (m_pixmapBytes > kPixmapByteLimit) {
        // Keep the most recent pixmaps that fit three quarters of the byte limit.
        std::vector<std::pair<quint64, int>> order;
        for (int i = 0; i < m_entries.size(); ++i)
            if (!m_entries[i].pixmap.isNull())
                order.emplace_back(m_entries[i].lastUsed, i);
        std::sort(order.begin(), order.end());
        for (const auto& [used, i] : order) {
            if (m_pixmapBytes <= kPixmapByteLimit / 4 * 3)
                break;
            dropPixmap(m_entries[i]);
        }
    }
}

void DxfTextLayer::evictPixmapsLRU(int budget) const
{
    if (m_entries.isEmpty() || m_pixmapCount <= budget)
        return;
    std::vector<std::pair<quint64, int>> order;
    for (int i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].pixmap.isNull())
            order.emplace_back(m_entries[i].lastUsed, i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const qsizetype drop = qsizetype(order.size()) - budget;
    for (qsizetype k = 0; k < drop; ++k)
        dropPixmap(m_entries[order[size_t(k)].second]);
}

void DxfTextLayer::dropPixmapsForThemeChange() const
{
    for (DxfTextRenderCacheEntry& e : m_entries)
        dropPixmap(e);
    m_pixmapCount = 0;
    m_pixmapBytes = 0;
}

} // namespace Corva
