#include "model/entities/dimension/dimarrowprimitives.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Corva {

bool isThroughLineArrow(DimArrowKind kind)
{
    switch (kind) {
    case DimArrowKind::ArchitecturalTick:
    case DimArrowKind::Oblique:
    case DimArrowKind::DotSmall:
    case DimArrowKind::DotSmallBlank:
    case DimArrowKind::Integral:
    case DimArrowKind::None:
        return true;
    default:
        return false;
    }
}

QPointF appendDimArrowPrimitives(QList<DimPrimitive>& out, DimArrowKind kind, const QPointF& tip,
                                 double directionDegrees, double size, DimPart part)
{
    size = std::max(size, 0.0);
    const double a = qDegreesToRadians(directionDegrees);
    // d points the way the arrow points; back runs from the tip into the dimension line.
    const QPointF d(std::cos(a), std::sin(a));
    const QPointF n(-d.y(), d.x());
    const QPointF back = tip - d * size;
    const QPointF meets = isThroughLineArrow(kind) ? tip : back;
    if (kind == DimArrowKind::None || size <= 1e-12)
        return meets;
    auto add = [&](int primitiveKind, QList<QPointF> points, QPointF centre = QPointF(), double radius = 0.0) {
        DimPrimitive p;
        p.kind = primitiveKind;
        p.part = part;
        p.points = std::move(points);
        p.centre = centre;
        p.radius = radius;
        out.append(p);
    };
    const double h = 0.16439898372402537 * size;
    auto wedge = [&](double halfAngleDegrees) {
        const double t = std::tan(qDegreesToRadians(halfAngleDegrees)) * size;
        return QList<QPointF>{back + n * t, tip, back - n * t};
    };
    switch (kind) {
    case DimArrowKind::ClosedFilled:
        add(3, {tip, back + n * h, back - n * h});
        break;
    case DimArrowKind::ClosedBlank:
    case DimArrowKind::Closed:
        add(2, {tip, back + n * h, back - n * h});
        break;
    case DimArrowKind::Dot:
        add(5, {}, tip, size / 2.0);
        break;
    case DimArrowKind::DotBlank:
        add(4, {}, tip, size / 2.0);
        break;
    case DimArrowKind::DotSmall:
        add(5, {}, tip, size / 8.0);
        break;
    case DimArrowKind::DotSmallBlank:
        add(4, {}, tip, size / 8.0);
        break;
    case DimArrowKind::ArchitecturalTick:
    case DimArrowKind::Oblique: {
        const QPointF slash = (d + n) * (size / (2.0 * std::sqrt(2.0)));
        add(0, {tip - slash, tip + slash});
        break;
    }
    case DimArrowKind::Open:
        add(1, wedge(10.0));
        break;
    case DimArrowKind::Open30:
        add(1, wedge(15.0));
        break;
    case DimArrowKind::RightAngle:
        add(1, wedge(45.0));
        break;
    case DimArrowKind::OriginIndicator:
        add(4, {}, tip, size / 2.0);
        break;
    case DimArrowKind::OriginIndicator2:
        add(4, {}, tip, size / 2.0);
        add(4, {}, tip, size / 4.0);
        break;
    case DimArrowKind::Box:
    case DimArrowKind::BoxFilled: {
        const QPointF u = d * (size / 2.0);
        const QPointF v = n * (size / 2.0);
        add(kind == DimArrowKind::Box ? 2 : 3, {tip + u + v, tip - u + v, tip - u - v, tip + u - v});
        break;
    }
    case DimArrowKind::DatumTriangle:
    case DimArrowKind::DatumTriangleFilled:
        add(kind == DimArrowKind::DatumTriangle ? 2 : 3, {tip + n * (size / 2.0), back, tip - n * (size / 2.0)});
        break;
    case DimArrowKind::Integral: {
        const QPointF s = (d + n) * (size / (2.0 * std::sqrt(2.0)));
        add(1, {tip - s - n * (size / 8.0), tip - s, tip + s, tip + s + n * (size / 8.0)});
        break;
    }
    case DimArrowKind::None:
        break;
    }
    return meets;
}

} // namespace Corva
