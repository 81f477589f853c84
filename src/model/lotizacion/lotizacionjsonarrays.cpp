#include "model/lotizacion/lotizacionjsonarrays.h"

#include "model/file/jsonfieldreaders.h"

#include <algorithm>
#include <cmath>

namespace Corva::LotizacionJson {

namespace {

template <typename T>
QJsonArray numbersToJson(const QList<T>& values)
{
    QJsonArray out;
    for (T v : values)
        out.append(v);
    return out;
}

} // namespace

QJsonArray vec3ArrayToJson(const QList<Vec3>& points)
{
    QJsonArray out;
    for (const Vec3& p : points)
        out.append(FileRead::vec3Array(p));
    return out;
}

QList<Vec3> vec3ArrayFromJson(const QJsonArray& array)
{
    QList<Vec3> out;
    out.reserve(array.size());
    for (const QJsonValue& v : array) {
        const std::optional<Vec3> p = FileRead::vec3(v);
        if (p && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z))
            out.append(*p);
    }
    return out;
}

QJsonArray doubleArrayToJson(const QList<double>& values)
{
    return numbersToJson(values);
}

QList<double> doubleArrayFromJson(const QJsonArray& array)
{
    QList<double> out;
    out.reserve(array.size());
    for (const QJsonValue& v : array)
        out.append(FileRead::numberValue(v, 0.0));
    return out;
}

QJsonArray intArrayToJson(const QList<int>& values)
{
    return numbersToJson(values);
}

QList<int> intArrayFromJson(const QJsonArray& array)
{
    QList<int> out;
    out.reserve(array.size());
    for (const QJsonValue& v : array)
        out.append(FileRead::integerValue(v, -1));
    return out;
}

QList<Vec3> cleanPointSequence(const QList<Vec3>& points)
{
    QList<Vec3> out;
    out.reserve(points.size());
    for (const Vec3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            continue;
        if (!out.isEmpty() && std::hypot(p.x - out.last().x, p.y - out.last().y) <= 1e-7)
            continue;
        out.append(p);
    }
    return out;
}

QList<int> normalizedEdgeIndices(const QList<int>& indices, qsizetype count)
{
    QList<int> out;
    if (count <= 0)
        return out;
    for (int i : indices) {
        if (i >= 0 && i < count)
            out.append(i);
    }
    // Sorting first makes dropping repeats linear; which copy of a repeat stays is invisible.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

QJsonArray ringsToJson(const QList<QList<Vec3>>& rings)
{
    QJsonArray out;
    for (const QList<Vec3>& ring : rings)
        out.append(vec3ArrayToJson(ring));
    return out;
}

QJsonArray planPointToJson(const Vec3& p)
{
    return FileRead::point2Array(QPointF(p.x, p.y));
}

} // namespace Corva::LotizacionJson
