#pragma once

// The drawing input panel: while a drawing tool runs, a small dark panel near the cursor shows
// the live measures of what is being drawn, or the field the user is typing. Stateless painters
// that describe where they painted so that the numeric entry editor can lie over the value box.

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace Corva {

// Where the panel hangs: normally the cursor; the signs of `direction` put it left of or above
// the point. An invalid anchor means the cursor, down and to the right.
struct CadNumericInputAnchor
{
    QPointF point;
    QPointF direction{1.0, 1.0};
    bool valid = false;
};

namespace CadCommandUi {

// What a drawing tool tells the panel; world units are metres, angles degrees.
struct DrawingState
{
    int kind = 0;  // 1 radius, 2 diameter, 3 side, 4 width × height, 5 ellipse axis, 6 square radius
    int activeField = -1;
    QString typedText;
    double currentX = 0.0;
    double currentY = 0.0;
    double baseX = 0.0;
    double baseY = 0.0;
    int step = 0;
    bool hasXOverride = false;
    double xOverride = 0.0;
    bool hasAngleOverride = false;
    double angleOverride = 0.0;
    bool showAngle = false;
    bool ortho = false;
    QString orthoLabel;
    double ySign = 1.0;
    QString customLabel;
    QString customValue;
    QString customUnit;
    QString note;
    double rotation = 0.0;
};

struct DrawingInputLayout
{
    QRectF panel;
    QRectF activeRect;
    QString activeLabel;
    QString placeholder;
    QMap<int, QRectF> fieldRects;
    QMap<int, QString> fieldValues;
};

DrawingInputLayout drawDrawingInput(QPainter& painter, const QPointF& cursor, const DrawingState& state,
                                    const QSizeF& view, const CadNumericInputAnchor& anchor);
DrawingInputLayout drawScalarInput(QPainter& painter, const QSizeF& view, const QPointF& cursor, int activeField,
                                   const QString& label, const QString& value, const QString& unit,
                                   const CadNumericInputAnchor& anchor, const QString& note);
QPointF inputPanelOrigin(const QSizeF& panel, const QSizeF& view, const CadNumericInputAnchor& anchor);

// A number with its trailing zeros (and then a trailing point) dropped: 12.5000 → 12.5.
QString trimmedNumber(const QString& value);

} // namespace CadCommandUi

} // namespace Corva
