#include "canvas/canvaslabelspritecache.h"

#include <QFont>
#include <QHashFunctions>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace Corva {

size_t qHash(const CanvasLabelSpriteCache::Key& k, size_t seed)
{
    return qHashMulti(seed, k.text, k.fontKey, k.rgba, k.m11, k.m12, k.m21, k.m22, k.dx, k.dy);
}

void CanvasLabelSpriteCache::beginFrame(bool reusable, bool exactSprites, const QSizeF& widgetSize,
                                        double dpr, quint64 fontGeneration)
{
    if (!reusable || m_exact != exactSprites) {
        m_sprites.clear();
        m_bytesUsed = 0;
        m_exact = exactSprites;
    }
    m_scratchBytes = 0;
    m_fontGeneration = fontGeneration;
    const double w = widgetSize.width() * dpr;
    const double h = widgetSize.height() * dpr;
    m_frameRect = QRectF(0, 0, w, h);
    m_interiorRect = QRect(QPoint(1, 1), QPoint(std::max(static_cast<int>(std::floor(w)), 2) - 2,
                                                 std::max(static_cast<int>(std::floor(h)), 2) - 2));
    ++m_frame;
}

void CanvasLabelSpriteCache::endFrame(bool reusable)
{
    if (reusable)
        retireUnused();
    m_scratch = QImage();
    m_scratchBytes = 0;
}

void CanvasLabelSpriteCache::retireUnused()
{
    for (auto it = m_sprites.begin(); it != m_sprites.end();) {
        if (it->lastUsedFrame != m_frame) {
            m_bytesUsed -= it->image.sizeInBytes();
            it = m_sprites.erase(it);
        } else {
            ++it;
        }
    }
}

bool CanvasLabelSpriteCache::fill(QPainter& painter, const QPainterPath& path, const QColor& color,
                                  const QFont& font, const QString& text)
{
    QPaintDevice* device = painter.device();
    const QPaintEngine* engine = painter.paintEngine();
    if (!device || !engine || engine->type() != QPaintEngine::Raster)
        return false;
    if (device->devType() != QInternal::Image && device->devType() != QInternal::Pixmap)
        return false;
    const QTransform dt = painter.deviceTransform();
    if (dt.type() > QTransform::TxRotate || painter.opacity() != 1.0 || painter.viewTransformEnabled()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const bool rotated = dt.type() == QTransform::TxRotate;
    if (painter.hasClipping()) {
        // Only a clip that covers the whole frame: strips and bands never use sprites.
        const QRectF clip = dt.mapRect(painter.clipBoundingRect());
        const double tol = rotated ? 0.001 : 1e-6;
        if (m_frameRect.isEmpty() || std::abs(clip.left() - m_frameRect.left()) > tol
            || std::abs(clip.top() - m_frameRect.top()) > tol
            || std::abs(clip.right() - m_frameRect.right()) > tol
            || std::abs(clip.bottom() - m_frameRect.bottom()) > tol)
            return false;
    }

    const Key key{text, font.key(), color.rgba(), dt.m11(), dt.m12(), dt.m21(), dt.m22(), dt.dx(), dt.dy()};
    auto it = m_sprites.find(key);
    if (it != m_sprites.end()) {
        ++m_hits;
    } else {
        const QRectF ink = dt.mapRect(path.boundingRect()).adjusted(-2, -2, 2, 2);
        if (!std::isfinite(ink.left()) || !std::isfinite(ink.top()) || !std::isfinite(ink.right())
            || !std::isfinite(ink.bottom()))
            return false;
        const double fx0 = std::floor(ink.left()), fy0 = std::floor(ink.top());
        const double fx1 = std::ceil(ink.right()), fy1 = std::ceil(ink.bottom());
        if (fx1 < fx0 || fy1 < fy0 || fx1 - fx0 + 1 > kMaxSpriteSide || fy1 - fy0 + 1 > kMaxSpriteSide)
            return false;
        const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
        const int w = static_cast<int>(fx1 - fx0) + 1, h = static_cast<int>(fy1 - fy0) + 1;
        if (m_bytesUsed + qint64(w) * h * 4 > kSpriteBytesCap)
            return false;
        const QRect spriteRect(x0, y0, w, h);
        if (painter.hasClipping() && !m_interiorRect.contains(spriteRect))
            return false;

        QImage image;
        // Size of the device in pixels (not in logical units).
        const QSize px = device->devType() == QInternal::Image ? static_cast<QImage*>(device)->size()
                                                                : static_cast<QPixmap*>(device)->size();
        const int pxW = px.width(), pxH = px.height();
        const QRect deviceRect(0, 0, pxW, pxH);
        if (m_exact && pxW > 0 && pxH > 0 && kScratchBudget >= qint64(pxW) * pxH * 4
            && deviceRect.contains(spriteRect)) {
            // Rasterised in place on a frame-sized scratch: the same pixels as painting in place.
            if (m_scratch.size() != QSize(pxW, pxH))
                m_scratch = QImage(pxW, pxH, QImage::Format_ARGB32_Premultiplied);
            m_scratchBytes = m_scratch.sizeInBytes();
            for (int y = y0; y < y0 + h; ++y)
                std::fill_n(reinterpret_cast<QRgb*>(m_scratch.scanLine(y)) + x0, w, QRgb(0));
            QPainter sp(&m_scratch);
            sp.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            sp.setTransform(dt);
            sp.fillPath(path, color);
            sp.end();
            image = m_scratch.copy(spriteRect);
            ++m_exactBuilt;
        }
        if (image.isNull()) {
            image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter sp(&image);
            sp.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            sp.setTransform(dt * QTransform::fromTranslate(-x0, -y0));
            sp.fillPath(path, color);
        }
        m_bytesUsed += image.sizeInBytes();
        ++m_built;
        it = m_sprites.insert(key, Sprite{image, QPoint(x0, y0), m_frame});
    }
    it->lastUsedFrame = m_frame;

    const double r = device->devicePixelRatioF() > 0 ? device->devicePixelRatioF() : 1.0;
    painter.save();
    painter.resetTransform();
    painter.scale(1.0 / r, 1.0 / r);
    if (painter.deviceTransform().isIdentity()) {
        painter.drawImage(it->origin, it->image);
        painter.restore();
        return true;
    }
    painter.restore();
    return false;
}

} // namespace Corva
