#pragma once

#include "model/lot/lot.h"

#include <QPointF>

namespace CanvasFixtures {

// An axis-aligned square lot with its lower-left corner at (x, y).
inline Corva::Lot squareLot(double x, double y, double side)
{
    Corva::Lot lot;
    for (const QPointF& p : {QPointF(x, y), QPointF(x + side, y), QPointF(x + side, y + side),
                             QPointF(x, y + side)}) {
        Corva::Vertex v;
        v.pos = Corva::Vec3{p.x(), p.y(), 0.0};
        lot.vertices.append(v);
    }
    return lot;
}

} // namespace CanvasFixtures
