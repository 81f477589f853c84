#include "canvas/drawingcanvas.h"

#include "canvas/stroke/softscenestroke.h"
#include "cad/text/lotlabeltextmetrics.h"

#include <QPainter>

using namespace Corva;

bool DrawingCanvas::softStrokeFrameWanted() const
{
    return m_switches.softStrokeEnabled && !m_wheelZoomActive && devicePixelRatioF() >= m_softStrokeMinDpr;
}

void DrawingCanvas::paintSceneOnImage(QImage& image, bool softStroke)
{
    RasterClipHint& hint = rasterClipHint();
    const RasterClipHint saved = hint;
    hint.device = &image;
    hint.rects = {QRectF(0, 0, image.width(), image.height())};
    {
        SoftSceneStroke::FrameScope frame(softStroke);
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        drawCanvasScene(p);
    }
    hint = saved;
    if (softStroke)
        SoftSceneStroke::releaseThreadScratch();
}
