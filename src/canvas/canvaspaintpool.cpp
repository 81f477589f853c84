#include "canvas/canvaspaintpool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>

namespace Corva {

namespace {
std::atomic<int> g_forcedFailures{0};
std::atomic<std::uint64_t> g_fallbacks{0};
} // namespace

int canvasPaintPoolThreadCount(int idealThreadCount)
{
    return std::clamp(idealThreadCount, 2, 8);
}

QThreadPool* canvasPaintPool()
{
    // Function-local static: initialised once, thread-safe; deliberately leaked so that no
    // painting job can outlive its pool during process exit.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(canvasPaintPoolThreadCount(QThread::idealThreadCount()));
        p->setExpiryTimeout(-1);
        return p;
    }();
    return pool;
}

void setForcedPaintThreadFailures(int n)
{
    g_forcedFailures.store(std::max(n, 0));
}

int forcedPaintThreadFailures()
{
    return g_forcedFailures.load();
}

void throwIfPaintThreadFailureForced()
{
    int pending = g_forcedFailures.load();
    while (pending > 0) {
        if (g_forcedFailures.compare_exchange_weak(pending, pending - 1))
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
}

void notePaintThreadFallback()
{
    g_fallbacks.fetch_add(1);
}

std::uint64_t paintThreadFallbackCount()
{
    return g_fallbacks.load();
}

namespace {

double imageRatio(const QImage& image)
{
    const double r = image.devicePixelRatio();
    return r > 0.0 ? r : 1.0;
}

QRect deviceRect(const QImage& image, const QRectF& rectPx)
{
    const double r = imageRatio(image);
    const QRectF dev(rectPx.left() * r, rectPx.top() * r, rectPx.width() * r, rectPx.height() * r);
    return dev.toAlignedRect().intersected(image.rect());
}

} // namespace

double sceneInkFraction(const QImage& scene, const QRectF& rectPx, const QColor& background)
{
    if (scene.isNull() || !(rectPx.width() > 0.0) || !(rectPx.height() > 0.0))
        return 0.0;
    const QRect dev = deviceRect(scene, rectPx);
    if (dev.isEmpty())
        return 0.0;
    const QImage part = scene.copy(dev).convertToFormat(QImage::Format_RGB32);
    const int step = std::max(1, static_cast<int>(std::round(imageRatio(scene))));
    const int br = background.red(), bg = background.green(), bb = background.blue();
    qint64 samples = 0, ink = 0;
    for (int y = 0; y < part.height(); y += step) {
        const auto* line = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        for (int x = 0; x < part.width(); x += step) {
            const QRgb p = line[x];
            ++samples;
            if (std::abs(qRed(p) - br) + std::abs(qGreen(p) - bg) + std::abs(qBlue(p) - bb) > 200)
                ++ink;
        }
    }
    return samples > 0 ? static_cast<double>(ink) / static_cast<double>(samples) : 0.0;
}

QImage sceneBackdrop(const QImage& scene, const QRect& rectPx)
{
    if (scene.isNull() || rectPx.isEmpty())
        return {};
    const QRect dev = deviceRect(scene, QRectF(rectPx));
    if (dev.isEmpty())
        return {};
    QImage out = scene.copy(dev);
    out.setDevicePixelRatio(imageRatio(scene));
    return out;
}

} // namespace Corva
