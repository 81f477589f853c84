#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QRectF>

namespace Corva {

// Vector content of one PDF page used as a raster source, in page units; shared read-only
// between render records. The PDF reader fills it.
struct PdfVectorPage
{
    struct Stroke
    {
        QPainterPath path;
        QColor color;
        double width = 0.0;
        bool filled = false;
    };

    QRectF page_rect;
    QList<Stroke> strokes;
};

} // namespace Corva
