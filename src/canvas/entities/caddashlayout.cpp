#include "canvas/entities/caddashlayout.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

constexpr int kLayoutCacheLimit = 16384;

CadDashSegmentLayout solidLayout()
{
    CadDashSegmentLayout l;
    l.solid = true;
    return l;
}

int in64ths(double v)
{
    const double r = std::round(v * 64.0);
    if (!std::isfinite(r))
        return 0;
    return static_cast<int>(std::clamp(r, -2.0e9, 2.0e9));
}

} // namespace

double clampedCadLinetypeScale(double scale)
{
    if (!std::isfinite(scale) || scale <= 0.0)
        return 1.0;
    return std::clamp(scale, 0.05, 100.0);
}

QList<CadDashPiece> cadDashPieces(const QList<double>& pattern, double linetypeScale, double viewScale)
{
    const double s = clampedCadLinetypeScale(linetypeScale);
    const double v = std::isfinite(viewScale) ? std::max(viewScale, 1e-9) : 1e-9;
    QList<CadDashPiece> pieces;
    pieces.reserve(pattern.size());
    for (int i = 0; i < pattern.size(); ++i) {
        CadDashPiece p;
        p.on = i % 2 == 0;
        p.dot = std::abs(pattern[i]) <= 1e-12;
        p.length = p.dot ? 0.0 : v * s * std::abs(pattern[i]);
        pieces.append(p);
    }
    return pieces;
}

double cadDashPeriod(const QList<CadDashPiece>& pieces)
{
    double p = 0.0;
    for (const CadDashPiece& piece : pieces)
        p += piece.length;
    return p;
}

CadDashSegmentLayout cadTypeASegmentDashLayout(const QList<CadDashPiece>& pieces, double period,
                                               double length, double /*alignment*/)
{
    const double L = length;
    const double P = period;
    if (pieces.isEmpty() || !(P > 1e-9) || !(L > 1e-9) || !std::isfinite(P) || !std::isfinite(L))
        return solidLayout();
    CadDashSegmentLayout out;
    if (pieces.first().dot) {
        // Dots at both ends, the inner ones centred so that both end gaps are equal.
        out.dots.append(0.0);
        const double c = std::floor(L / P + 1e-9);
        const long long n = c >= 2.0 ? static_cast<long long>(c) - 1 : 0;
        const double k = c >= 2.0 ? c - 2.0 : -1.0;
        const double first = (L - k * P) / 2.0;
        for (long long i = 0; i < n; ++i)
            out.dots.append(first + double(i) * P);
        out.dots.append(L);
        return out;
    }
    const double whole = std::floor(L / P + 1e-9);
    if (whole < 1.0)
        return solidLayout();
    const long long n = static_cast<long long>(whole);
    const double d1 = pieces.first().length;
    const double e = (L - whole * P + d1) / 2.0;
    if (e <= 0.0)
        return solidLayout();
    out.dashes.append({0.0, e});
    double x = e;
    for (long long i = 0; i < n; ++i) {
        for (int j = 1; j < pieces.size(); ++j) {
            const CadDashPiece& piece = pieces[j];
            if (piece.on) {
                if (piece.dot)
                    out.dots.append(std::min(L, x));
                else
                    out.dashes.append({x, std::min(L, x + piece.length)});
            }
            x += piece.length;
        }
        if (i + 1 < n) {
            out.dashes.append({x, std::min(L, x + d1)});
            x += d1;
        }
    }
    out.dashes.append({std::max(L - e, 0.0), L});
    return out;
}

CadDashSegmentLayout cadClosedCurveDashLayout(const QList<CadDashPiece>& pieces, double period, double length)
{
    const double L = length;
    const double P = period;
    if (pieces.isEmpty() || !(L > 0.0) || !(P > 0.0) || !std::isfinite(P) || !std::isfinite(L))
        return solidLayout();
    const bool dotPattern = pieces.first().dot;
    const double least = dotPattern ? 1.0 : 2.0;
    if (!dotPattern && P > L)
        return solidLayout();
    const double k = std::max(std::round(L / P), least);
    const double f = L / (P * k);
    CadDashSegmentLayout out;
    double x = 0.0;
    for (long long r = 0; r < static_cast<long long>(k); ++r) {
        for (const CadDashPiece& piece : pieces) {
            const double end = x + f * piece.length;
            if (piece.on) {
                if (piece.dot)
                    out.dots.append(x);
                else
                    out.dashes.append({x, end});
            }
            x = end;
        }
    }
    return out;
}

size_t qHash(const CadDashLayoutCacheKey& key, size_t seed)
{
    const int first = key.pieces.isEmpty() ? 0 : in64ths(key.pieces.first().length);
    return qHashMulti(seed, in64ths(key.period), in64ths(key.length), first);
}

namespace {

QHash<CadDashLayoutCacheKey, CadDashSegmentLayout>& layoutCache()
{
    thread_local QHash<CadDashLayoutCacheKey, CadDashSegmentLayout> cache;
    return cache;
}

} // namespace

CadDashSegmentLayout cadTypeASegmentDashLayoutCached(const QList<CadDashPiece>& pieces, double period,
                                                     double length, double alignment)
{
    CadDashLayoutCacheKey key{pieces, period, length, in64ths(alignment)};
    auto& cache = layoutCache();
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    if (cache.size() > kLayoutCacheLimit)
        cache.clear();
    CadDashSegmentLayout layout = cadTypeASegmentDashLayout(pieces, period, length, alignment);
    cache.insert(std::move(key), layout);
    return layout;
}

int cadDashLayoutCacheSize()
{
    return static_cast<int>(layoutCache().size());
}

} // namespace Corva
