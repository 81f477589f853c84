#pragma once

#include "cad/text/cadfont.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// Elevation labels of contour lines measured and painted with the CAD text engine, centred on
// the painter's origin; the caller places, rotates and scales the painter.
namespace Corva::ContourLabelText {

struct Geometry
{
    QPointF textTopLeft;
    QSizeF textSize;
    QRectF backgroundRect;
    double scale = 1.0;
};

// The family the font manager resolves for "Arial", no hinting, 100 pixels, line spacing
// style 1.
CadFont referenceFont();
Geometry geometry(const QString& text, double height);
// Nothing without a painter or for a blank text; the background box only when its colour is
// not fully transparent.
void paint(QPainter* painter, const Geometry& geometry, const QString& text, const QColor& textColour,
           const QColor& backgroundColour);

} // namespace Corva::ContourLabelText
