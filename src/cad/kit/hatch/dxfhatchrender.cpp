#include "cad/kit/hatch/dxfhatchrender.h"

#include "cad/kit/hatch/dxfhatchgeometry.h"
#include "cad/kit/hatch/dxfhatchpatterns.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

#include <cmath>
#include <limits>

namespace Corva::DxfHatch {

namespace {

Q_LOGGING_CATEGORY(lcHatch, "corva.cad.hatch")

constexpr int kSourceCacheKiB = 4096;
constexpr int kPatternCacheKiB = 12288;
constexpr int kPatternEntryMaxKiB = 4096;
constexpr int kReportedFailures = 128;

using SourcePtr = std::shared_ptr<const renderDetail::Source>;
using PatternPtr = std::shared_ptr<const renderDetail::Pattern>;

QCache<QJsonObject, SourcePtr>& sourceCache()
{
    thread_local QCache<QJsonObject, SourcePtr> cache(kSourceCacheKiB);
    return cache;
}

QCache<renderDetail::PatternKey, PatternPtr>& patternCache()
{
    thread_local QCache<renderDetail::PatternKey, PatternPtr> cache(kPatternCacheKiB);
    return cache;
}

RenderFailure& failureRecord()
{
    thread_local RenderFailure record;
    return record;
}

int clampCost(double cost)
{
    const double maxInt = static_cast<double>(std::numeric_limits<int>::max());
    return cost >= maxInt ? std::numeric_limits<int>::max() : static_cast<int>(cost);
}

double limited(double v)
{
    return std::clamp(v, -1e100, 1e100);
}

bool finitePoint(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

QPointF linear(const QTransform& t, const QPointF& v)
{
    return QPointF(t.m11() * v.x() + t.m21() * v.y(), t.m12() * v.x() + t.m22() * v.y());
}

// The pattern strokes of `source` under `t` over the area `r`.
renderDetail::Status generateStrokes(const renderDetail::Source& source, const QTransform& t,
                                     const QRectF& clipBounds, const QRectF& r,
                                     QList<renderDetail::Stroke>& strokes)
{
    using renderDetail::Status;
    for (double v : {clipBounds.left(), clipBounds.top(), clipBounds.right(), clipBounds.bottom(),
                     r.left(), r.top(), r.right(), r.bottom()}) {
        if (!std::isfinite(v))
            return Status::Unrepresentable;
    }
    if (source.solid || source.boundary.isEmpty() || r.width() <= 0.0 || r.height() <= 0.0
        || source.families.isEmpty())
        return Status::Ok;
    const QPointF corners[4] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    int steps = 0;
    for (const renderDetail::Family& f : source.families) {
        const QPointF d = linear(t, QPointF(f.cosAngle, f.sinAngle));
        const double a = std::hypot(d.x(), d.y());
        if (!std::isfinite(a))
            return Status::Unrepresentable;
        if (a < 1e-12)
            continue;
        const QPointF o = t.map(f.base);
        const QPointF v = linear(t, f.offset);
        if (!finitePoint(o) || !finitePoint(v))
            return Status::Unrepresentable;
        const QPointF u = d / a;
        const double cross = u.x() * v.y() - u.y() * v.x();
        if (!std::isfinite(cross))
            return Status::Unrepresentable;
        if (std::abs(cross) < 1e-10)
            continue;
        double kmin = std::numeric_limits<double>::infinity();
        double kmax = -std::numeric_limits<double>::infinity();
        for (const QPointF& q : corners) {
            const double k = limited((u.x() * (q.y() - o.y()) - u.y() * (q.x() - o.x())) / cross);
            kmin = std::min(kmin, k);
            kmax = std::max(kmax, k);
        }
        if (!std::isfinite(kmin) || !std::isfinite(kmax))
            return Status::Unrepresentable;
        if (kmax - kmin > renderDetail::kMaxLinesPerFamily)
            return Status::TooComplex;
        if (std::abs(kmin) > 9e15 || std::abs(kmax) > 9e15)
            return Status::Unrepresentable;
        double sumDash = 0.0;
        for (double dash : f.dashes)
            sumDash += std::abs(dash);
        const double period = a * sumDash;
        if (!std::isfinite(period))
            return Status::Unrepresentable;
        const auto first = static_cast<std::int64_t>(std::floor(kmin)) - 1;
        const auto last = static_cast<std::int64_t>(std::ceil(kmax)) + 1;
        for (std::int64_t i = first; i <= last; ++i) {
            const QPointF oi = o + static_cast<double>(i) * v;
            double tmin = std::numeric_limits<double>::infinity();
            double tmax = -std::numeric_limits<double>::infinity();
            for (const QPointF& q : corners) {
                const double tq = limited(u.x() * (q.x() - oi.x()) + u.y() * (q.y() - oi.y()));
                tmin = std::min(tmin, tq);
                tmax = std::max(tmax, tq);
            }
            if (!std::isfinite(tmin) || !std::isfinite(tmax))
                return Status::Unrepresentable;
            if (period < 1e-12) {
                if (steps >= renderDetail::kMaxDashSteps)
                    return Status::TooComplex;
                strokes.append({QLineF(oi + tmin * u, oi + tmax * u), false});
                ++steps;
                continue;
            }
            double s = period * std::floor(tmin / period);
            while (s < tmax) {
                if (!std::isfinite(s) || !(s + period > s))
                    return Status::Unrepresentable;
                const double next = s + period;
                for (double dash : f.dashes) {
                    if (steps >= renderDetail::kMaxDashSteps)
                        return Status::TooComplex;
                    const double w = a * dash;
                    const double e = s + std::abs(w);
                    if (w > 0.0 && e >= tmin && s <= tmax) {
                        strokes.append({QLineF(oi + std::max(s, tmin) * u,
                                               oi + std::min(e, tmax) * u),
                                        false});
                    } else if (w == 0.0 && tmin <= s && s <= tmax) {
                        const QPointF p = oi + s * u;
                        strokes.append({QLineF(p, p), true});
                    }
                    s = e;
                    ++steps;
                }
                s = next;
            }
        }
    }
    return Status::Ok;
}

} // namespace

namespace renderDetail {

bool PatternKey::operator==(const PatternKey& other) const
{
    return source == other.source && transform.m11() == other.transform.m11()
           && transform.m12() == other.transform.m12() && transform.m13() == other.transform.m13()
           && transform.m21() == other.transform.m21() && transform.m22() == other.transform.m22()
           && transform.m23() == other.transform.m23() && transform.m31() == other.transform.m31()
           && transform.m32() == other.transform.m32() && transform.m33() == other.transform.m33()
           && rect == other.rect && clipped == other.clipped;
}

size_t qHash(const PatternKey& key, size_t seed)
{
    QtPrivate::QHashCombine combine;
    size_t h = seed;
    h = combine(h, reinterpret_cast<quintptr>(key.source));
    for (double v : {key.transform.m11(), key.transform.m12(), key.transform.m21(),
                     key.transform.m22(), key.transform.dx(), key.transform.dy(), key.rect.x(),
                     key.rect.y(), key.rect.width(), key.rect.height()})
        h = combine(h, v);
    return combine(h, key.clipped);
}

std::shared_ptr<const Source> prepareSource(QJsonObject hatch)
{
    hatch.remove(QStringLiteral("transform"));
    auto& cache = sourceCache();
    if (SourcePtr* hit = cache.object(hatch))
        return *hit;
    auto src = std::make_shared<Source>();
    src->boundary = boundaryUncached(hatch, false);
    src->solid = hatch.value(QLatin1String("solid")).toBool(false);
    src->pattern = hatch.value(QLatin1String("pattern")).toString();
    src->sourceHash = ::qHash(hatch, 0);
    qsizetype dashCount = 0;
    for (const QJsonValue& lv : hatch.value(QLatin1String("lines")).toArray()) {
        const QJsonObject l = lv.toObject();
        Family f;
        const double a = qDegreesToRadians(l.value(QLatin1String("angle")).toDouble());
        f.cosAngle = std::cos(a);
        f.sinAngle = std::sin(a);
        f.base = point(l.value(QLatin1String("base")));
        f.offset = point(l.value(QLatin1String("offset")));
        for (const QJsonValue& dv : l.value(QLatin1String("dashes")).toArray())
            f.dashes.append(dv.toDouble());
        dashCount += f.dashes.size();
        src->families.append(f);
    }
    const double json = static_cast<double>(QJsonDocument(hatch).toJson(QJsonDocument::Compact).size());
    src->costKiB = clampCost(std::floor((1535.0 + 8.0 * static_cast<double>(dashCount) + 2.0 * json
                                         + 32.0 * src->boundary.elementCount()
                                         + 96.0 * static_cast<double>(src->families.size()))
                                        / 1024.0));
    SourcePtr result = src;
    if (src->costKiB <= cache.maxCost())
        cache.insert(hatch, new SourcePtr(result), src->costKiB);
    return result;
}

std::shared_ptr<const Pattern> preparePattern(const std::shared_ptr<const Source>& source,
                                              const QTransform& transform, const QRectF& rect,
                                              bool clipped)
{
    const PatternKey key{source.get(), transform, rect, clipped};
    auto& cache = patternCache();
    if (PatternPtr* hit = cache.object(key)) {
        // The key names the source by address: a hit must hold that very source.
        if ((*hit)->source == source)
            return *hit;
        cache.remove(key);
    }
    auto pattern = std::make_shared<Pattern>();
    pattern->source = source;
    pattern->clipPath = transform.map(source->boundary);
    const QRectF bounds = pattern->clipPath.boundingRect();
    const QRectF area = clipped ? bounds.intersected(rect) : bounds;
    pattern->status = generateStrokes(*source, transform, bounds, area, pattern->strokes);
    if (pattern->status != Status::Ok)
        pattern->strokes = QList<Stroke>();
    const int cost = clampCost(std::floor((32.0 * pattern->clipPath.elementCount()
                                           + 40.0 * static_cast<double>(pattern->strokes.capacity())
                                           + 1024.0 * source->costKiB + 1535.0)
                                          / 1024.0));
    PatternPtr result = pattern;
    if (cost <= kPatternEntryMaxKiB)
        cache.insert(key, new PatternPtr(result), cost);
    return result;
}

QRectF visibleRegion(QPainter* painter, double penWidth, const QRectF& rect)
{
    QPaintDevice* device = painter ? painter->device() : nullptr;
    bool invertible = false;
    const QTransform inverse = painter ? painter->deviceTransform().inverted(&invertible) : QTransform();
    if (!device || !invertible)
        return rect;
    QRectF v = inverse.mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter->hasClipping())
        v = v.intersected(painter->clipBoundingRect());
    if (v.width() <= 0.0 || v.height() <= 0.0)
        return QRectF();
    const double margin = 2.0 * std::max(std::hypot(inverse.m11(), inverse.m12()),
                                         std::hypot(inverse.m21(), inverse.m22()))
                          + std::max(penWidth, 0.0) / 2.0;
    return v.adjusted(-margin, -margin, margin, margin).intersected(rect);
}

void reportFailure(const Source& source, Status status)
{
    RenderFailure& record = failureRecord();
    ++record.serial;
    record.sourceHash = source.sourceHash;
    record.pattern = source.pattern;
    record.unrepresentable = status == Status::Unrepresentable;

    thread_local QCache<QPair<quint64, int>, bool> reported(kReportedFailures);
    const QPair<quint64, int> key(source.sourceHash, static_cast<int>(status));
    if (reported.object(key))
        return;
    reported.insert(key, new bool(true), 1);
    const QString message = status == Status::Unrepresentable
                                ? QStringLiteral("coordenadas no representables; sombreado omitido íntegramente")
                                : QStringLiteral("límite de complejidad visible excedido; sombreado omitido íntegramente");
    qCWarning(lcHatch).noquote() << QStringLiteral("[HATCH] %1 %2").arg(source.pattern, message);
}

int sourceCacheSize()
{
    return static_cast<int>(sourceCache().size());
}

int patternCacheSize()
{
    return static_cast<int>(patternCache().size());
}

} // namespace renderDetail

QPainterPath boundary(const QJsonObject& hatch, bool mapped)
{
    const QPainterPath local = renderDetail::prepareSource(hatch)->boundary;
    return mapped ? matrix(hatch).map(local) : local;
}

bool paint(QPainter* painter, const QJsonObject& hatch, const QColor& colour, double penWidth)
{
    using renderDetail::Status;
    if (!painter || !painter->isActive())
        return false;
    const auto src = renderDetail::prepareSource(hatch);
    const QTransform m = matrix(hatch);
    auto pattern = renderDetail::preparePattern(src, m, QRectF(), false);
    if (pattern->status == Status::TooComplex) {
        const QRectF vis = renderDetail::visibleRegion(painter, penWidth,
                                                       pattern->clipPath.boundingRect());
        if (vis.isEmpty())
            return true;
        pattern = renderDetail::preparePattern(src, m, vis, true);
    }
    if (pattern->status != Status::Ok) {
        renderDetail::reportFailure(*src, pattern->status);
        return false;
    }
    if (pattern->clipPath.isEmpty())
        return false;
    painter->save();
    if (src->solid) {
        painter->fillPath(pattern->clipPath, QBrush(colour, Qt::SolidPattern));
    } else {
        painter->setClipPath(pattern->clipPath, Qt::IntersectClip);
        QPen pen(QBrush(colour, Qt::SolidPattern), penWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
        const bool pdf = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Pdf;
        if (penWidth == 0.0 && pdf) {
            pen.setWidthF(1.0);
            pen.setCosmetic(true);
        }
        QPen dotPen = pen;
        dotPen.setCapStyle(Qt::RoundCap);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(pen);
        for (const renderDetail::Stroke& s : pattern->strokes) {
            if (s.dot) {
                painter->setPen(dotPen);
                painter->drawPoint(s.line.p1());
                painter->setPen(pen);
            } else {
                painter->drawLine(s.line);
            }
        }
    }
    painter->restore();
    return true;
}

const RenderFailure& renderFailureState()
{
    return failureRecord();
}

} // namespace Corva::DxfHatch

namespace Corva {

QIcon hatchPatternIcon(const QString& name, const QPalette& palette)
{
    if (!DxfHatchPatterns::supported(name))
        return QIcon();
    QImage image(72, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette.color(QPalette::Base));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QJsonObject rect{
            {QStringLiteral("vertices"),
             QJsonArray{QJsonArray{0, 0}, QJsonArray{30, 0}, QJsonArray{30, 20}, QJsonArray{0, 20}}}};
        QJsonObject hatch = DxfHatch::fromPolyline(rect, QSizeF(30, 20));
        hatch = DxfHatch::paperPattern(hatch, name, 45.0, 0.75 * DxfHatchPatterns::repeatSpacing(name));
        p.translate(2, 2);
        p.scale(68.0 / 30.0, 44.0 / 20.0);
        DxfHatch::paint(&p, hatch, palette.color(QPalette::Text), 0.2);
    }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace Corva
