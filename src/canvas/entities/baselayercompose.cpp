#include "canvas/entities/baselayercompose.h"

#include "canvas/canvaspaintpool.h"
#include "cad/text/lotlabeltextmetrics.h"

#include <QFuture>
#include <QPainter>
#include <QRegion>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace Corva {

namespace {

struct ComposeRect
{
    int left;
    int top;
    int right;  // inclusive
    int bottom; // inclusive
};

inline quint32 scaleChannels(quint32 pair, quint32 f)
{
    // Two 8-bit channels held 16 bits apart, each multiplied by f/255 with rounding.
    quint32 t = (pair & 0x00ff00ffu) * f;
    t = (t + ((t >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8;
    return t & 0x00ff00ffu;
}

void composeRows(uchar* bits, qsizetype bpl, const std::vector<QImage>& layers, const QList<ComposeRect>& rects,
                 int a, int b)
{
    for (const ComposeRect& r : rects) {
        const int y0 = std::max(r.top, a);
        const int y1 = std::min(r.bottom + 1, b);
        for (int y = y0; y < y1; ++y) {
            auto* dst = reinterpret_cast<quint32*>(bits + y * bpl);
            for (const QImage& layer : layers) {
                if (layer.isNull())
                    continue;
                const auto* src = reinterpret_cast<const quint32*>(layer.constScanLine(y));
                for (int x = r.left; x <= r.right; ++x) {
                    const quint32 s = src[x];
                    if (s == 0)
                        continue;
                    dst[x] = blendPremultipliedOver(s, dst[x]);
                }
            }
        }
    }
}

bool nearWhole(double v)
{
    return std::abs(v - std::round(v)) <= 1e-6;
}

} // namespace

quint32 blendPremultipliedOver(quint32 s, quint32 d)
{
    const quint32 alpha = s >> 24;
    if (alpha == 255)
        return s;
    const quint32 inv = 255 - alpha;
    return s + (scaleChannels(d, inv) | (scaleChannels(d >> 8, inv) << 8));
}

bool composeBaseLayersOnSceneImage(QPainter& painter, const std::vector<QImage>& layers, int maxBands)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* image = static_cast<QImage*>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform dt = painter.deviceTransform();
    const double r = image->devicePixelRatio();
    if (dt.type() > QTransform::TxScale || std::abs(dt.dx()) > 1e-9 || std::abs(dt.dy()) > 1e-9
        || std::abs(dt.m11() - r) > 1e-9 || std::abs(dt.m22() - r) > 1e-9)
        return false;
    for (const QImage& layer : layers) {
        if (layer.isNull())
            continue;
        if (layer.format() != QImage::Format_ARGB32_Premultiplied || layer.width() != image->width()
            || layer.height() != image->height() || std::abs(layer.devicePixelRatio() - r) > 1e-9)
            return false;
    }
    QList<ComposeRect> rects;
    const QRect whole = image->rect();
    // A single clip rectangle that covers the whole image clips nothing.
    bool clipped = painter.hasClipping();
    if (clipped) {
        const QRegion region = painter.clipRegion();
        clipped = !(region.rectCount() == 1 && dt.mapRect(QRectF(region.boundingRect())).contains(QRectF(whole)));
    }
    if (!clipped) {
        rects.append({0, 0, whole.width() - 1, whole.height() - 1});
    } else {
        const RasterClipHint& hint = rasterClipHint();
        if (hint.device != device || hint.rects.isEmpty())
            return false;
        const QRectF clip = dt.mapRect(painter.clipBoundingRect());
        for (const QRectF& h : hint.rects) {
            const QRectF cut = h.intersected(clip).intersected(QRectF(whole));
            if (cut.isEmpty())
                continue;
            if (!nearWhole(cut.left()) || !nearWhole(cut.top()) || !nearWhole(cut.right()) || !nearWhole(cut.bottom()))
                return false;
            const int l = static_cast<int>(std::round(cut.left()));
            const int t = static_cast<int>(std::round(cut.top()));
            const int rr = static_cast<int>(std::round(cut.right())) - 1;
            const int bb = static_cast<int>(std::round(cut.bottom())) - 1;
            if (rr >= l && bb >= t)
                rects.append({l, t, rr, bb});
        }
        if (rects.isEmpty())
            return true;
    }
    // Writes the scene's pixels in place: bits() on the painter's own image does not detach it
    // while the painter holds it.
    uchar* bits = image->bits();
    const qsizetype bpl = image->bytesPerLine();
    const int h = image->height();
    const int n = std::min(h / 64, maxBands);
    if (n > 1) {
        QList<QFuture<void>> jobs;
        for (int i = 0; i < n; ++i) {
            const int a = i * h / n;
            const int b = (i + 1) * h / n;
            try {
                throwIfPaintThreadFailureForced();
                jobs.append(QtConcurrent::run(canvasPaintPool(),
                                              [=, &layers, &rects] { composeRows(bits, bpl, layers, rects, a, b); }));
            } catch (const std::system_error&) {
                notePaintThreadFallback();
                composeRows(bits, bpl, layers, rects, a, b);
            }
        }
        // Blocks without processing events.
        for (QFuture<void>& job : jobs)
            job.waitForFinished();
    } else {
        composeRows(bits, bpl, layers, rects, 0, h);
    }
    return true;
}

bool basePassManyVertices(const BasePassStrategyInputs& in)
{
    return in.candidates > 63 && in.totalVertices > 99'999;
}

bool basePassHeavy(const BasePassStrategyInputs& in)
{
    return in.candidates <= 2999 && !basePassManyVertices(in) && in.coverage >= 20'000.0;
}

bool basePassParallel(const BasePassStrategyInputs& in)
{
    if (in.interactive || in.hairline)
        return false;
    if (!basePassHeavy(in) && !basePassManyVertices(in) && in.candidates < 3000)
        return false;
    return true;
}

QList<int> baseChunkBoundaries(const QList<double>& prefix, int chunks)
{
    const int n = static_cast<int>(prefix.size());
    const int c = std::max(chunks, 1);
    QList<int> b(c + 1, 0);
    b[c] = n;
    const double total = n > 0 ? prefix.last() : 0.0;
    for (int k = 1; k < c; ++k) {
        const double limit = total * k / c;
        const int below = static_cast<int>(std::lower_bound(prefix.begin(), prefix.end(), limit) - prefix.begin());
        b[k] = std::clamp(below, b[k - 1], n);
    }
    return b;
}

int baseChunkCount(double totalCost, int threads)
{
    const double byCost = std::floor(std::max(totalCost, 0.0) / 8000.0) + 1.0;
    return std::max(1, static_cast<int>(std::min<double>(threads, byCost)));
}

} // namespace Corva
