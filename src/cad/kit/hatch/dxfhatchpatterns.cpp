#include "cad/kit/hatch/dxfhatchpatterns.h"

#include "model/entities/dxfhatch.h"

#include <QPointF>
#include <QTransform>
#include <QtMath>

#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace Corva {

namespace {

struct FamilyDef
{
    double angle;
    double baseX;
    double shift;
    double spacing;
    std::vector<double> dashes;
};

struct PatternDef
{
    const char* name;
    std::vector<FamilyDef> families;
};

const std::vector<PatternDef>& table()
{
    static const std::vector<PatternDef> t = {
        {"SOLID", {}},
        {"ANSI31", {{45, 0, 0, 3.175, {}}}},
        {"ANSI32", {{45, 0, 0, 9.525, {}}, {45, 4.49013, 0, 9.525, {}}}},
        {"ANSI33", {{45, 0, 0, 6.35, {}}, {45, 4.49013, 0, 6.35, {3.175, -1.5875}}}},
        {"ANSI34",
         {{45, 0, 0, 19.05, {}},
          {45, 4.49013, 0, 19.05, {}},
          {45, 8.98026, 0, 19.05, {}},
          {45, 13.4704, 0, 19.05, {}}}},
        {"ANSI35",
         {{45, 0, 0, 6.35, {}}, {45, 4.49013, 0, 6.35, {7.9375, -1.5875, 0, -1.5875}}}},
        {"ANSI36", {{45, 0, 5.55625, 3.175, {7.9375, -1.5875, 0, -1.5875}}}},
        {"ANSI37", {{45, 0, 0, 3.175, {}}, {135, 0, 0, 3.175, {}}}},
        {"ANSI38", {{45, 0, 0, 3.175, {}}, {135, 0, 6.35, 3.175, {7.9375, -4.7625}}}},
    };
    return t;
}

QString normalized(const QString& name)
{
    return name.trimmed().toUpper();
}

const PatternDef* find(const QString& name)
{
    const QString n = normalized(name);
    for (const PatternDef& p : table()) {
        if (n == QLatin1String(p.name))
            return &p;
    }
    return nullptr;
}

QJsonArray pointValue(const QPointF& p)
{
    return QJsonArray{p.x(), p.y()};
}

// Linear part of a transform applied to a vector (row-vector convention of QTransform).
QPointF linear(const QTransform& t, const QPointF& v)
{
    return QPointF(t.m11() * v.x() + t.m21() * v.y(), t.m12() * v.x() + t.m22() * v.y());
}

QTransform linearPart(const QTransform& t)
{
    return QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
}

QPointF firstDirection(const QJsonObject& hatch, const QJsonArray& lines)
{
    const double a = qDegreesToRadians(lines.first().toObject().value(QLatin1String("angle")).toDouble());
    return linear(DxfHatch::matrix(hatch), QPointF(std::cos(a), std::sin(a)));
}

} // namespace

namespace DxfHatchPatterns {

QStringList names()
{
    QStringList out;
    for (const PatternDef& p : table())
        out.append(QLatin1String(p.name));
    return out;
}

bool supported(const QString& name)
{
    return find(name) != nullptr;
}

QJsonArray lines(const QString& name)
{
    QJsonArray out;
    const PatternDef* p = find(name);
    if (!p)
        return out;
    for (const FamilyDef& f : p->families) {
        const double a = qDegreesToRadians(f.angle);
        const double c = std::cos(a);
        const double s = std::sin(a);
        QJsonArray dashes;
        for (double d : f.dashes)
            dashes.append(d);
        out.append(QJsonObject{
            {QStringLiteral("angle"), f.angle},
            {QStringLiteral("base"), QJsonArray{f.baseX, 0.0}},
            {QStringLiteral("offset"),
             QJsonArray{f.shift * c - f.spacing * s, f.shift * s + f.spacing * c}},
            {QStringLiteral("dashes"), dashes}});
    }
    return out;
}

double repeatSpacing(const QString& name)
{
    const QJsonArray l = lines(name);
    if (l.isEmpty())
        return 1.0;
    const QJsonObject first = l.first().toObject();
    const double a = qDegreesToRadians(first.value(QLatin1String("angle")).toDouble());
    const QPointF o = DxfHatch::point(first.value(QLatin1String("offset")));
    return std::abs(std::cos(a) * o.y() - std::sin(a) * o.x());
}

} // namespace DxfHatchPatterns

namespace DxfHatch {

double paperAngle(const QJsonObject& hatch)
{
    const QJsonArray l = hatch.value(QLatin1String("lines")).toArray();
    if (l.isEmpty())
        return 45.0;
    const QPointF d = firstDirection(hatch, l);
    double deg = qRadiansToDegrees(std::atan2(-d.y(), d.x()));
    if (deg < 0.0)
        deg += 360.0;
    return deg;
}

double paperSpacing(const QJsonObject& hatch)
{
    const QJsonArray l = hatch.value(QLatin1String("lines")).toArray();
    if (l.isEmpty())
        return 1.0;
    const QPointF d = firstDirection(hatch, l);
    const double h = std::max(std::hypot(d.x(), d.y()), 1e-15);
    const QPointF u = d / h;
    const QPointF o = linear(matrix(hatch), point(l.first().toObject().value(QLatin1String("offset"))));
    return std::abs(u.x() * o.y() - o.x() * u.y());
}

QJsonObject paperPattern(QJsonObject hatch, const QString& name, double angle, double spacing)
{
    const QString n = normalized(name);
    if (!DxfHatchPatterns::supported(n))
        return hatch;
    if (n == QLatin1String("SOLID")) {
        hatch.insert(QStringLiteral("pattern"), n);
        hatch.insert(QStringLiteral("solid"), true);
        return hatch;
    }
    if (!std::isfinite(angle) || !std::isfinite(spacing) || !(spacing > 0.0))
        return hatch;
    const QTransform m = matrix(hatch);
    if (!m.isInvertible())
        return hatch;
    const QTransform lin = linearPart(m);
    const QJsonArray oldLines = hatch.value(QLatin1String("lines")).toArray();
    const QPointF base0 = oldLines.isEmpty()
                              ? QPointF()
                              : point(oldLines.first().toObject().value(QLatin1String("base")));
    const bool reuse = !oldLines.isEmpty() && !hatch.value(QLatin1String("solid")).toBool(false)
                       && hatch.value(QLatin1String("pattern")).toString().compare(n, Qt::CaseInsensitive) == 0;
    QTransform k;
    QJsonArray families;
    if (reuse) {
        const double s = paperSpacing(hatch);
        if (s <= 1e-12)
            return hatch;
        const double factor = spacing / s;
        QTransform turn;
        turn.rotate(paperAngle(hatch) - angle);
        turn.scale(factor, factor);
        k = lin * turn * lin.inverted();
        const double oldAngle = qDegreesToRadians(hatch.value(QLatin1String("angle")).toDouble());
        const double c = std::cos(oldAngle);
        const double sn = std::sin(oldAngle);
        hatch.insert(QStringLiteral("angle"),
                     qRadiansToDegrees(std::atan2(k.m12() * c + k.m22() * sn, k.m11() * c + k.m21() * sn)));
        hatch.insert(QStringLiteral("scale"), factor * hatch.value(QLatin1String("scale")).toDouble(1.0));
        families = oldLines;
    } else {
        families = DxfHatchPatterns::lines(n);
        const double factor = spacing / DxfHatchPatterns::repeatSpacing(n);
        const double th = qDegreesToRadians(angle - 45.0);
        const QTransform a(factor * std::cos(th), -factor * std::sin(th), -factor * std::sin(th),
                           -factor * std::cos(th), 0, 0);
        k = a * linearPart(m.inverted());
        hatch.insert(QStringLiteral("angle"), qRadiansToDegrees(std::atan2(k.m12(), k.m11())));
        hatch.insert(QStringLiteral("scale"), std::sqrt(std::abs(k.determinant())));
        hatch.insert(QStringLiteral("pattern_type"), 1);
        hatch.insert(QStringLiteral("double"), 0);
    }
    QJsonArray placed;
    for (const QJsonValue& fv : families) {
        QJsonObject f = fv.toObject();
        const double a = qDegreesToRadians(f.value(QLatin1String("angle")).toDouble());
        const QPointF d = linear(k, QPointF(std::cos(a), std::sin(a)));
        const double stretch = std::hypot(d.x(), d.y());
        f.insert(QStringLiteral("angle"), qRadiansToDegrees(std::atan2(d.y(), d.x())));
        const QPointF b = point(f.value(QLatin1String("base")));
        f.insert(QStringLiteral("base"),
                 pointValue(reuse ? base0 + linear(k, b - base0) : base0 + linear(k, b)));
        f.insert(QStringLiteral("offset"), pointValue(linear(k, point(f.value(QLatin1String("offset"))))));
        QJsonArray dashes;
        for (const QJsonValue& dv : f.value(QLatin1String("dashes")).toArray())
            dashes.append(dv.toDouble() * stretch);
        f.insert(QStringLiteral("dashes"), dashes);
        placed.append(f);
    }
    hatch.insert(QStringLiteral("pattern"), n);
    hatch.insert(QStringLiteral("solid"), false);
    hatch.insert(QStringLiteral("lines"), placed);
    return hatch;
}

} // namespace DxfHatch
} // namespace Corva
