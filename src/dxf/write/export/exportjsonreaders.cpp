// Export payload readers.
// The label point inside a lot is the project's own (model/lot/lotinteriorpoint.h).
#include "dxf/write/export/exportjsonreaders.h"

#include "core/fastrandomuuid.h"
#include "model/lot/lotinteriorpoint.h"

#include <QJsonArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

double num(const QJsonArray& a, qsizetype i)
{
    return (i < a.size() && a[i].isDouble()) ? a[i].toDouble() : 0.0;
}

std::optional<int> readAlpha(const QJsonValue& v)
{
    if (v.isDouble() && std::isfinite(v.toDouble()))
        return int(std::clamp(std::round(v.toDouble()), 0.0, 255.0));
    if (v.isString()) {
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok, 10);
        if (ok)
            return int(std::clamp<qlonglong>(n, 0, 255));
    }
    return std::nullopt;
}


} // namespace

QList<Corva::Vertex> parseVertices(const QJsonValue& value, QList<QPointF>* altPoints)
{
    if (altPoints)
        altPoints->clear();
    QList<Corva::Vertex> out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    QList<QPointF> alt;
    bool altComplete = true;
    for (const QJsonValue& entry : array) {
        const QJsonObject o = entry.toObject();
        Corva::Vertex v;
        v.qa_vertex_id = Corva::fastRandomUuid();
        const QJsonArray pos = o.value(QLatin1StringView("pos")).toArray();
        v.pos = {num(pos, 0), num(pos, 1), num(pos, 2)};
        v.bulge = o.value(QLatin1StringView("bulge")).toDouble(0.0);
        v.id = o.value(QLatin1StringView("id")).toString();
        const QJsonValue pre = o.value(QLatin1StringView("pos_pre_conversion"));
        if (pre.isArray() && pre.toArray().size() >= 2) {
            const QJsonArray p = pre.toArray();
            v.pos_pre_conversion = Corva::Vec3{num(p, 0), num(p, 1), p.size() >= 3 ? num(p, 2) : v.pos.z};
        }
        if (altPoints) {
            const QJsonArray a = o.value(QLatin1StringView("pos_alt")).toArray();
            if (a.size() >= 2 && a[0].isDouble() && a[1].isDouble() && std::isfinite(a[0].toDouble())
                && std::isfinite(a[1].toDouble()))
                alt.append(QPointF(a[0].toDouble(), a[1].toDouble()));
            else
                altComplete = false;
        }
        out.append(v);
    }
    if (altPoints && !array.isEmpty() && altComplete && alt.size() == out.size())
        *altPoints = alt;
    return out;
}

QString jsonToString(const QJsonValue& value, const QString& fallback)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        // Six significant digits (printf's %g) would turn a time stamp of 1712345678901 into
        // 1.71235e+12, and 1234567 m2 into 1.23457e+06: numbers keep every digit they have.
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) <= 9007199254740992.0)
            return QString::number(qint64(d));
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
        return QString::fromLatin1(buf, int(end - buf));
    }
    default:
        return fallback;
    }
}

QPointF averagePoint(const QList<Corva::Vertex>& ring)
{
    if (ring.isEmpty())
        return {};
    double sx = 0, sy = 0;
    for (const Corva::Vertex& v : ring) {
        sx += v.pos.x;
        sy += v.pos.y;
    }
    return {sx / double(ring.size()), sy / double(ring.size())};
}

bool pointInPolygonInclusive(const QPointF& point, const QList<QPointF>& ring)
{
    return Corva::pointOnRingBoundary(point, ring) || Corva::pointInRing(point, ring);
}

QPointF safeInteriorPoint(const QList<Corva::Vertex>& ring)
{
    if (ring.size() <= 2)
        return averagePoint(ring);
    QList<QPointF> points;
    points.reserve(ring.size());
    for (const Corva::Vertex& v : ring)
        points.append(QPointF(v.pos.x, v.pos.y));
    const Corva::Vec3 p = Corva::safeInteriorPoint(points);
    return {p.x, p.y};
}

namespace Corva {

QColor applySolidFillAlpha(const QColor& color, const QJsonObject& fill)
{
    if (!color.isValid())
        return color;
    QColor c = color;
    for (const char* key : {"a", "alpha"}) {
        if (const auto a = readAlpha(fill.value(QLatin1StringView(key))))
            c.setAlpha(*a);
    }
    return c;
}

QJsonValue valueCaseInsensitive(const QJsonObject& object, const QString& key)
{
    const auto exact = object.constFind(key);
    if (exact != object.constEnd())
        return exact.value();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QJsonValue(QJsonValue::Null);
}

} // namespace Corva
