#pragma once

// Survey points on the canvas: one symbol and one label per group of nearby points that share
// a description, the label measured in world units so its layout does not change with zoom.
// Pure values and functions; the canvas keeps the group list and the slot memos.

#include "canvas/points/surveylabelplacement.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace Corva {

struct SurveyPoint;
struct CanvasSurveyPointSettings;
class CanvasViewTransform;

struct SurveyPointGroupCache
{
    QList<int> memberIndices;
    QPointF anchor;
    QString name;
    QString description;
    QString layer;
    QString shape;
    QColor color;
    QColor labelColor;
    double radius = 0.0;
    double textHeight = 0.0;
    QString labelText;
    int labelSlot = 0;
    bool manualLabel = false;
    QPointF manualOffset;
    QPointF centroidOffset;
};

struct SurveyLabelMetrics
{
    QSizeF glyphSize;  // px
    double fontScale = 1.0;
    QSizeF boxSizePx;
    QSizeF boxSizeWorld;
    double gap = 0.0;    // world
    double margin = 0.0; // world
};
// The label box of a text of height h (world) beside a symbol of radius r at pixel scale s.
SurveyLabelMetrics surveyLabelMetrics(const QString& text, double textHeight, double radius, double pixelScale);

// The groups of the point list with their resolved style (shape, colours, sizes, label text).
QList<SurveyPointGroupCache> buildSurveyPointGroups(const QList<SurveyPoint>& points,
                                                    const CanvasSurveyPointSettings& settings,
                                                    const QColor& baseColour);
// The label text of a group: the label type's text of its first point (or its name and
// description), followed by " (n)" for a group of n ≥ 2.
QString surveyGroupLabelText(const QList<SurveyPoint>& points, const SurveyPointGroupCache& group,
                             const QString& labelType);
// The placement candidates of the groups, measured at the placement scale 16 / (1.2 h).
QList<SurveyLabelCandidate> surveyLabelCandidates(const QList<SurveyPoint>& points,
                                                  const QList<SurveyPointGroupCache>& groups,
                                                  const CanvasSurveyPointSettings& settings);

struct SurveyPassInputs
{
    const QList<SurveyPoint>* points = nullptr;
    const QList<SurveyPointGroupCache>* groups = nullptr;
    const CanvasSurveyPointSettings* settings = nullptr;
    const CanvasViewTransform* view = nullptr;
    const QSet<int>* selected = nullptr;
    bool manySelected = false;
    int draggedLabelPoint = -1; // its group's label is drawn by the drag overlay
    bool dark = false;
    QRectF viewportPx;
};
void paintSurveyPoints(QPainter& painter, const SurveyPassInputs& in);

// The dragged label: a dashed line from the group's anchor to a dashed box around the text
// centred at the drag position.
void paintSurveyLabelDrag(QPainter& painter, const SurveyPointGroupCache& group, const CanvasSurveyPointSettings& settings,
                          const CanvasViewTransform& view, const QPointF& dragWorld);

// Draws a survey point symbol of radius R px at the screen point with the pen's colour.
void paintSurveyPointSymbol(QPainter& painter, const QPointF& centre, double radius, const QString& shape);

} // namespace Corva
