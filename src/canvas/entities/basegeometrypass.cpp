#include "canvas/entities/basegeometrypass.h"

#include "canvas/canvaspaintpool.h"
#include "canvas/entities/baselayercompose.h"
#include "canvas/entities/canvasstroke.h"
#include "model/entities/linedata.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

namespace Corva {

namespace {

bool perfCanvas()
{
    static const bool on = qEnvironmentVariableIsSet("CORVANTIS_PERF_CANVAS");
    return on;
}

void paintRange(const BasePassInputs& in, const QList<PreparedBaseEntity>& prepared, int first, int end,
                const QSize& deviceSize, double dpr, QImage& out)
{
    if (first >= end)
        return;
    CanvasPaintTaskScope task;
    QImage layer(deviceSize, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QTransform w2s = canvasWorldToScreen(in.ctx.view);
        for (int i = first; i < end; ++i)
            paintPreparedBaseEntity(in.ctx, p, prepared[i], w2s, false, in.hideGrips);
    }
    out = std::move(layer);
}

} // namespace

double baseCullMargin(double scale, double surveyPointRadius)
{
    return std::max({2.0 / std::max(scale, 1e-6), surveyPointRadius + 1.0, 1.0});
}

BasePassReport paintBaseGeometryPass(QPainter& painter, const BasePassInputs& in)
{
    BasePassReport report;
    const QList<LineData>* lines = in.ctx.lines;
    if (!lines || lines->isEmpty() || !in.cache || in.candidates.isEmpty())
        return report;
    const double scale = in.ctx.view.scale();
    const double dpr = in.ctx.dpr > 0.0 ? in.ctx.dpr : 1.0;
    const QTransform w2s = canvasWorldToScreen(in.ctx.view);
    const double perimeter = 2.0 * (in.widgetSize.width() + in.widgetSize.height()) * dpr;

    BasePassStrategyInputs s;
    s.candidates = static_cast<int>(in.candidates.size());
    s.interactive = in.interactive;
    if (in.liveEdit)
        for (int i : in.candidates)
            if (in.liveEdit(i)) {
                s.interactive = true;
                break;
            }
    s.hairline = in.hairline;
    for (int i : in.candidates)
        if (i >= 0 && i < lines->size())
            s.totalVertices += lines->at(i).vertices.size();
    if (s.candidates <= 2999 && !basePassManyVertices(s)) {
        for (int i : in.candidates) {
            const BaseGeometryRenderCacheEntry* e = in.cache->entry(i);
            if (!e || !e->prepared)
                continue;
            const double side = std::max(e->bounds.width(), e->bounds.height());
            s.coverage += std::min(perimeter, 2.0 * side * scale * dpr);
            if (s.coverage >= 20'000.0)
                break;
        }
    }
    const bool parallel = !in.forceSerial && (in.forceParallel || basePassParallel(s));

    painter.save();
    if (!parallel) {
        for (int i : in.candidates) {
            if (i < 0 || i >= lines->size())
                continue;
            const LineData& line = lines->at(i);
            if (const BaseLiveEdit* edit = in.liveEdit ? in.liveEdit(i) : nullptr) {
                report.prepared += paintLiveEditBaseGeometry(in.ctx, painter, i, *edit, in.query, 0.0, in.hideGrips) ? 1 : 0;
                continue;
            }
            const BaseGeometryRenderCacheEntry* e = in.cache->entry(i);
            if (!line.is_visible || line.vertices.isEmpty() || !e || !e->prepared || !e->bounds.intersects(in.query))
                continue;
            const PreparedBaseEntity p = prepareBaseEntity(in.ctx, i, e, nullptr);
            paintPreparedBaseEntity(in.ctx, painter, p, w2s, true, in.hideGrips);
            ++report.prepared;
        }
        painter.restore();
        return report;
    }

    report.parallel = true;
    QList<PreparedBaseEntity> prepared;
    QList<int> selected;
    QList<double> prefix;
    double total = 0.0;
    BaseLayerMemo memo;
    for (int i : in.candidates) {
        if (i < 0 || i >= lines->size())
            continue;
        const BaseGeometryRenderCacheEntry* e = in.cache->entry(i);
        if (!e || !e->prepared || !e->bounds.intersects(in.query) || lines->at(i).vertices.isEmpty())
            continue;
        if (in.ctx.isHighlighted(i)) {
            selected.append(i);
            continue;
        }
        prepared.append(prepareBaseEntity(in.ctx, i, e, &memo));
        const double side = std::max(e->bounds.width(), e->bounds.height()) * scale * dpr;
        double cost = 1.0;
        if (side >= 0.5) {
            const double g = std::min(perimeter, 2.0 * side);
            cost = 1.0 + 0.2 * double(e->worldPoints.size()) + 0.15 * g;
        }
        total += cost;
        prefix.append(total);
    }
    report.prepared = static_cast<int>(prepared.size());
    report.selected = static_cast<int>(selected.size());
    const int n = report.prepared;
    const bool heavy = basePassHeavy(s);
    const bool useThreads = in.forceParallel ? n > 0
                                             : ((heavy && n >= 1) || n > 2999 || (basePassManyVertices(s) && n > 63));
    if (!useThreads) {
        for (const PreparedBaseEntity& p : prepared)
            paintPreparedBaseEntity(in.ctx, painter, p, w2s, false, in.hideGrips);
    } else {
        const int chunks = baseChunkCount(total, std::clamp(in.threads, 2, 8));
        const QList<int> bounds = baseChunkBoundaries(prefix, chunks);
        report.chunks = chunks;
        const QSize device(std::max(1, static_cast<int>(std::round(in.widgetSize.width() * dpr))),
                           std::max(1, static_cast<int>(std::round(in.widgetSize.height() * dpr))));
        std::vector<QImage> images(static_cast<size_t>(chunks));
        QList<QFuture<void>> jobs;
        for (int c = 0; c < chunks; ++c) {
            const int first = bounds[c];
            const int end = bounds[c + 1];
            QImage* slot = &images[static_cast<size_t>(c)];
            try {
                throwIfPaintThreadFailureForced();
                jobs.append(QtConcurrent::run(canvasPaintPool(), [&in, &prepared, first, end, device, dpr, slot] {
                    paintRange(in, prepared, first, end, device, dpr, *slot);
                }));
            } catch (const std::system_error&) {
                notePaintThreadFallback();
                paintRange(in, prepared, first, end, device, dpr, *slot);
            }
        }
        // Blocks without processing events: nothing may change what the chunks read.
        for (QFuture<void>& job : jobs)
            job.waitForFinished();
        report.composed = in.parallelLayerCompose && composeBaseLayersOnSceneImage(painter, images, chunks);
        if (!report.composed)
            for (const QImage& img : images)
                if (!img.isNull())
                    painter.drawImage(QPointF(0, 0), img);
    }
    for (int i : selected) {
        const PreparedBaseEntity p = prepareBaseEntity(in.ctx, i, in.cache->entry(i), nullptr);
        paintPreparedBaseEntity(in.ctx, painter, p, w2s, true, in.hideGrips);
    }
    painter.restore();
    if (perfCanvas())
        qInfo().noquote() << QStringLiteral("[PerfCanvas] base: candidatos=%1 preparados=%2 seleccionados=%3 hilos=%4")
                                 .arg(in.candidates.size())
                                 .arg(report.prepared)
                                 .arg(report.selected)
                                 .arg(report.chunks);
    return report;
}

} // namespace Corva
