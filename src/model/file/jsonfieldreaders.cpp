#include "model/file/jsonfieldreaders.h"

#include <cmath>
#include <limits>

namespace Corva::FileRead {

QString string(const QJsonObject& o, const QString& key, const QString& def)
{
    const QJsonValue v = o.value(key);
    return v.isString() ? v.toString() : def;
}

double numberValue(const QJsonValue& v, double def)
{
    return v.isDouble() ? v.toDouble() : def;
}

double number(const QJsonObject& o, const QString& key, double def)
{
    return numberValue(o.value(key), def);
}

bool boolean(const QJsonObject& o, const QString& key, bool def)
{
    const QJsonValue v = o.value(key);
    return v.isBool() ? v.toBool() : def;
}

int integerValue(const QJsonValue& v, int def)
{
    if (!v.isDouble())
        return def;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d)
        return def;
    if (d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
        return def;
    return int(d);
}

int integer(const QJsonObject& o, const QString& key, int def)
{
    return integerValue(o.value(key), def);
}

QJsonObject object(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    return v.isObject() ? v.toObject() : QJsonObject();
}

QJsonArray array(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    return v.isArray() ? v.toArray() : QJsonArray();
}

std::optional<Vec3> vec3(const QJsonValue& v)
{
    if (!v.isArray())
        return std::nullopt;
    const QJsonArray a = v.toArray();
    if (a.size() < 2)
        return std::nullopt;
    Vec3 p;
    p.x = numberValue(a.at(0), 0.0);
    p.y = numberValue(a.at(1), 0.0);
    p.z = a.size() >= 3 ? numberValue(a.at(2), 0.0) : 0.0;
    return p;
}

std::optional<QPointF> point2(const QJsonValue& v)
{
    if (!v.isArray())
        return std::nullopt;
    const QJsonArray a = v.toArray();
    if (a.size() < 2)
        return std::nullopt;
    return QPointF(numberValue(a.at(0), 0.0), numberValue(a.at(1), 0.0));
}

QStringList stringList(const QJsonArray& a)
{
    QStringList out;
    out.reserve(a.size());
    for (const QJsonValue& v : a)
        out.append(v.isString() ? v.toString() : QString());
    return out;
}

QJsonArray vec3Array(const Vec3& p)
{
    return QJsonArray{p.x, p.y, p.z};
}

QJsonArray point2Array(const QPointF& p)
{
    return QJsonArray{p.x(), p.y()};
}

QString colorText(const QColor& c)
{
    return c.name(c.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb).toLower();
}

QString valueToText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return QString();
}

double clamp(double v, double lo, double hi)
{
    if (v > hi)
        return hi;
    if (v >= lo)
        return v;
    return lo; // below lo, or NaN
}

void IdRegistry::reserve(qsizetype n)
{
    m_used.reserve(n);
}

bool IdRegistry::contains(const QString& id) const
{
    return m_used.contains(id.toCaseFolded());
}

void IdRegistry::insert(const QString& id)
{
    m_used.insert(id.toCaseFolded());
}

QString IdRegistry::take(const QString& candidate, const QString& prefix, qsizetype index)
{
    QString id = candidate.trimmed();
    if (id.isEmpty() || contains(id)) {
        const QString base = prefix + QString::number(index + 1);
        id = base;
        // Each step adds one to the suffix; the set holds at most one entry per element read,
        // so a free suffix is found within size() + 2 steps.
        for (qsizetype n = 2; contains(id) && n <= m_used.size() + 2; ++n)
            id = base + QLatin1Char('_') + QString::number(n);
    }
    insert(id);
    return id;
}

} // namespace Corva::FileRead
