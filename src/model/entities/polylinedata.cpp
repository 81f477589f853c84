#include "model/entities/polylinedata.h"

#include "core/fastrandomuuid.h"

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

constexpr double kStraightBulge = 1e-10;

} // namespace

QList<Vertex> PolylineData::vertexChain() const
{
    QList<Vertex> chain;
    const qsizetype n = points.size();
    chain.reserve(n);
    const bool withBulges = bulges.size() == n;
    for (qsizetype i = 0; i < n; ++i) {
        Vertex v;
        v.pos = points.at(i);
        v.qa_vertex_id = fastRandomUuid();
        v.bulge = (withBulges && i + 1 < n) ? bulges.at(i) : 0.0;
        chain.append(v);
    }
    return chain;
}

bool PolylineData::isStreetProjection() const
{
    return source_type == u"street_projection" || type == u"street_projection" ||
           type == u"street_projection_first";
}

bool PolylineData::isFirstCategoryProjection() const
{
    if (!isStreetProjection())
        return false;
    return projection_category == u"first" || type == u"street_projection_first";
}

QColor PolylineData::colorOverride() const
{
    if (color_r < 0 || color_g < 0 || color_b < 0)
        return QColor();
    if (color_r > 255 || color_g > 255 || color_b > 255)
        return QColor();
    return QColor(color_r, color_g, color_b, 255);
}

void PolylineData::normalizeBulges()
{
    if (bulges.isEmpty())
        return;
    if (bulges.size() != points.size()) {
        bulges.clear();
        return;
    }
    for (qsizetype i = 0; i + 1 < bulges.size(); ++i) {
        if (std::abs(bulges.at(i)) > kStraightBulge)
            return;
    }
    // NaN entries compare false above and so count as straight; the reader turns them into 0.
    bulges.clear();
}

void PolylineData::insertPoint(int index, const Vec3& point, double before, double after)
{
    const qsizetype n = points.size();
    const qsizetype b = bulges.size();
    const bool consistent = b > 0 && b == n;
    qsizetype i = index;
    if (i < 0)
        i = 0;
    if (i > n)
        i = n;
    points.insert(i, point);
    if (consistent) {
        bulges.insert(i, after);
        if (i >= 1)
            bulges[i - 1] = before;
        normalizeBulges();
    } else if (b > 0) {
        bulges.clear();
    }
}

void PolylineData::removePoint(int index)
{
    const qsizetype n = points.size();
    if (index < 0 || index >= n)
        return;
    const qsizetype b = bulges.size();
    const bool consistent = b > 0 && b == n;
    points.removeAt(index);
    if (consistent) {
        bulges.removeAt(index);
        if (index > 0 && index - 1 < bulges.size())
            bulges[index - 1] = 0.0;
        normalizeBulges();
    } else if (b > 0) {
        bulges.clear();
    }
}

void PolylineData::reversePoints()
{
    const qsizetype n = points.size();
    const qsizetype b = bulges.size();
    const bool consistent = b > 0 && b == n;
    std::reverse(points.begin(), points.end());
    if (consistent) {
        QList<double> reversed(n, 0.0);
        for (qsizetype k = 0; k + 1 < n; ++k)
            reversed[k] = -bulges.at(n - 2 - k);
        bulges = reversed;
    } else if (b > 0) {
        bulges.clear();
    }
}

void PolylineData::setBulgeAt(int index, double bulge)
{
    const qsizetype n = points.size();
    if (index < 0 || index + 1 >= n || !std::isfinite(bulge))
        return;
    if (bulges.size() != n)
        bulges = QList<double>(n, 0.0);
    bulges[index] = std::abs(bulge) <= kStraightBulge ? 0.0 : bulge;
    normalizeBulges();
}

} // namespace Corva
