#pragma once

#include "model/layout/layoutentry.h"
#include "model/lot/vertexcirclefill.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace Corva {

// The style panel's lot annotation and survey point settings, as the project keeps them. Sizes
// are in drawing units; the setters of the applier bound them to the panel's control ranges.
struct LotAnnotationStyleState
{
    bool showVertexLabels = true;
    bool sharedVertexLabels = false;
    double vertexTextHeight = 2.5;
    double vertexLabelDistance = 1.0;
    double vertexCircleRadius = 0.5;
    VertexCircleFill vertexCircleFill;
    bool showSegmentLabels = true;
    double segmentTextHeight = 2.0;
    double segmentLabelDistance = 1.0;
    bool showBearingLabels = false;
    bool showAngleLabels = false;
    bool angleLeader = false;
    double bearingTextHeight = 2.0;
    double bearingLabelDistance = 1.0;
    double angleTextHeight = 1.2;
    double angleArcRadius = 0.0; // 0 = automatic
    double angleArrowSize = 0.0;
    double angleLeaderLength = 0.0;
    bool showOwner = true;
    bool showName = true;
    bool showArea = true;
    bool showPerimeter = true;
    double nameTextHeight = 3.0;
    double lotLabelSize = 3.0;
    double ownerTextHeight = 2.5;
    double areaPerimeterTextHeight = 2.5;
    double lotLabelRotation = 0.0;
    bool centralLabelsOutside = false;
    bool calloutFrame = true; // false: a leader line instead of the outer frame
    double calloutGapFactor = 3.0;
    double calloutArrowFactor = 0.7;
    QString ownerLabelSingular = QStringLiteral("Propietario");
    QString ownerLabelPlural = QStringLiteral("Propietarios");
    QString areaPrefix = QStringLiteral("Área");
    QString perimeterPrefix = QStringLiteral("Perímetro");
    bool showCentroid = false;
    double centroidSize = 1.0;
    QString centroidShape = QStringLiteral("circulo");
    double centroidTextHeight = 2.0;
    double surveyPointTextSize = 1.5;
    double surveyPointRadius = 0.5;
    QString surveyPointShape = QStringLiteral("x");
    bool showSurveyPoints = true;
    bool showSurveyPointLabels = true;
    bool colorByDescription = false;
    QString surveyPointLabelType;
    QColor surveyPointBaseColor; // invalid = none
    bool segmentLabelsOutside = false;
    bool useDirectrices = false;
    double directricesThreshold = 5.0;
    double directrixLength = 5.0;
    double blockTextHeight = 3.0;
    QString blockLabelPrefix = QStringLiteral("Mz.");
};

// Whether any of the project's sheets shows interior angles ("global_styles"."show_angle_labels");
// a project stored before the model canvas had the switch starts from the sheets' choice.
bool anySheetShowsAngleLabels(const QList<LayoutEntry>& sheets);

// Writes every key of the style panel (the legacy "invert_distances" never).
void writeLotAnnotationKeys(const LotAnnotationStyleState& style, QJsonObject& state);

// Reads the keys in the panel's order. Most missing or mistyped keys keep the current value;
// the angle leader, outside labels and the three automatic angle sizes go back to off and
// automatic, the vertex circle fill and survey point base colour to none, and the angle
// labels to whether any sheet of the project shows them.
void applyLotAnnotationKeys(const QJsonObject& state, bool anySheetShowsAngleLabels,
                            LotAnnotationStyleState& style);

} // namespace Corva
