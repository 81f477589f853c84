#pragma once

#include "model/project/project.h"

#include <QList>
#include <QString>

class DrawingCanvas;

namespace Corva {

// What the model canvas draws of the active document. The canvas keeps pointers to the lists
// it is handed; handing it the project's own members would leave it pointing into a project
// that a document switch moves or a close destroys. The feed keeps shallow copies instead
// (implicitly shared, so taking them costs nothing until the project is next edited) and is
// refreshed at every synchronisation of the window.
class CanvasFeed
{
public:
    // Takes the drawable lists of `project`. Returns true when `documentKey` differs from the
    // previous call's (another document, or the same one saved under another name), which is
    // when the view should frame the new drawing.
    bool take(const Project& project, const QString& documentKey);
    // Hands the kept lists to the canvas, with the project's active lot.
    void pushTo(DrawingCanvas& canvas) const;
    // Forgets everything: the canvas draws nothing until the next take.
    void clear();

    const QList<Lot>& lots() const { return m_lots; }
    int activeLotIndex() const { return m_activeLot; }
    const QString& documentKey() const { return m_documentKey; }

private:
    QList<Lot> m_lots;
    QList<LineData> m_baseGeometries;
    QList<PolylineData> m_polylines;
    QList<TextData> m_texts;
    QList<DimensionData> m_dimensions;
    QList<SurveyPoint> m_surveyPoints;
    QList<SupportPointCallout> m_callouts;
    int m_activeLot = -1;
    QString m_documentKey;
    bool m_taken = false;
};

} // namespace Corva
