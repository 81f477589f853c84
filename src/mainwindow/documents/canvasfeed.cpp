#include "mainwindow/documents/canvasfeed.h"

#include "canvas/drawingcanvas.h"

namespace Corva {

bool CanvasFeed::take(const Project& project, const QString& documentKey)
{
    const bool changed = !m_taken || documentKey != m_documentKey;
    m_lots = project.poligonos_data;
    m_baseGeometries = project.lineas_data;
    m_polylines = project.polylines_data;
    m_texts = project.textos_cad_data;
    m_dimensions = project.cotas_data;
    m_surveyPoints = project.puntos_topograficos;
    m_callouts = project.support_point_callouts_data;
    const int active = project.active_lot_index;
    m_activeLot = active >= 0 && active < m_lots.size() ? active : -1;
    m_documentKey = documentKey;
    m_taken = true;
    return changed;
}

void CanvasFeed::pushTo(DrawingCanvas& canvas) const
{
    canvas.setLots(&m_lots, m_activeLot);
    canvas.setBaseGeometries(&m_baseGeometries);
    canvas.setSurveyPoints(&m_surveyPoints);
    canvas.setPolylines(&m_polylines);
    canvas.setDxfTexts(nullptr);
    canvas.setProjectTexts(&m_texts);
    canvas.setProjectDimensions(&m_dimensions);
    canvas.setSupportPointCallouts(&m_callouts);
}

void CanvasFeed::clear()
{
    *this = CanvasFeed();
}

} // namespace Corva
