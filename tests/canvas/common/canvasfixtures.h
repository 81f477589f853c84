#pragma once

#include "model/entities/linedata.h"
#include "model/lot/lot.h"

#include <QColor>
#include <QImage>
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

// A base geometry through the points (bulges 0), visible, with the default record's values.
inline Corva::LineData lineThrough(const QList<QPointF>& points)
{
    Corva::LineData line;
    for (const QPointF& p : points) {
        Corva::Vertex v;
        v.pos = Corva::Vec3{p.x(), p.y(), 0.0};
        line.vertices.append(v);
    }
    return line;
}

// Pixels of the image that differ from the background colour.
inline int inkPixels(const QImage& image, const QColor& background = QColor(255, 255, 255))
{
    int n = 0;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) != background)
                ++n;
    return n;
}

} // namespace CanvasFixtures
