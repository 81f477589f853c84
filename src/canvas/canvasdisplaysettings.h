#pragma once

// Project-wide display settings of lot annotations and survey points that the model canvas
// holds, with their defaults and the normalisation each setter applies on store.

#include <QColor>
#include <QString>

namespace Corva {

struct CanvasLotLabelSettings
{
    bool showVertexLabels = true;
    double vertexTextHeight = 0.7;
    double vertexLabelDistance = 0.8;
    double vertexCircleRadius = 0.4;
    bool showSegmentLabels = true;
    double segmentTextHeight = 0.7;
    double segmentLabelDistance = 0.3;
    bool segmentLabelsOutside = false;
    bool useDirectrices = false;
    double directricesThreshold = 2.2;
    double directrixLength = 2.0;
    bool showBearingLabels = false;
    double bearingTextHeight = 0.6;
    double bearingLabelDistance = 0.3;
    bool showAngleLabels = false;
    double angleTextHeight = 0.0;
    double angleArcRadius = 0.0;
    double angleArrowSize = 0.0;
    double angleLeaderLength = 0.0;
    bool angleLeader = false;
    bool showPropietario = false;
    bool showLotName = true;
    bool showLotArea = true;
    bool showPerimeter = true;
    double ownerTextHeight = 0.9;
    double nameTextHeight = 0.9;
    double areaPerimeterTextHeight = 0.9;
    bool centralLabelsOutside = false;
    int centralCalloutStyle = 0; // 0 plain, 1 leader
    double centralCalloutGapFactor = 3.0;
    double centralCalloutArrowFactor = 0.7;
    double lotLabelRotation = 0.0;
    QString ownerLabelSingular = QStringLiteral("Propietario");
    QString ownerLabelPlural = QStringLiteral("Propietarios");
    QString areaPrefix;
    QString perimeterPrefix;
    bool showCentroid = false;
    double centroidSize = 1.2;
    QString centroidShape = QStringLiteral("circulo");
    double centroidTextHeight = 0.9;
    double manzanaTextHeight = 2.5;
    QString manzanaPrefix = QStringLiteral("Mz.");
    // Written directly by the main window.
    bool sharedVertices = false;
    QString vertexLabelPrefix = QStringLiteral("P");
    bool alphabeticVertexNaming = false;
    bool vertexCircleFill = false;
    QColor vertexCircleFillColor;
};

struct CanvasSurveyPointSettings
{
    bool showPoints = true;
    bool showLabels = true;
    bool colorByAttribute = true;
    double textHeight = 0.7;
    double radius = 0.4;
    QString shape = QStringLiteral("circulo_punto");
    QString labelType = QStringLiteral("numero_punto");
    QColor baseColor; // invalid: the theme colour
};

struct CanvasLotColors
{
    QColor poligono{0, 0, 165};
    QColor circulos{165, 0, 0};
    QColor vertices{0, 0, 165};
    QColor distancias{0, 0, 0};
    QColor rumbos{170, 0, 0};
    QColor angulos; // invalid: the bearing colour
    QColor etiquetas{0, 0, 165};
    QColor propietario{0, 0, 0};
    QColor nombreLote{0, 0, 165};
    QColor area{0, 50, 0};
    QColor perimetro{0, 50, 0};
    QColor contexto{0, 0, 0};
    QColor grilla{127, 95, 0};
    QColor manzana{170, 0, 127};
};

struct CanvasDisplayToggles
{
    bool lineweightDisplay = true;
    bool lotFocusMode = false;
    bool zoomHairlineMode = false;
    bool orthoMode = false;
};

// max(v, floor); NaN gives floor (also used for the 0-floored distances).
double atLeastOrFloor(double v, double floor);
// Central stack text heights: finite v → max(v, 0.1); otherwise 0.1.
double normalizeCentralTextHeight(double v);
// "linea", "leader", "mleader", "directriz" (trimmed, any case) → 1; anything else → 0.
int centralCalloutStyleFromId(const QString& id);
// Positive finite values clamped to [lo, hi]; 0, negatives, infinities and NaN → fallback.
double normalizeCalloutFactor(double v, double lo, double hi, double fallback);
// Non-finite → 0; [0, 360] kept; otherwise fmod into [0, 360).
double normalizeLotLabelRotation(double degrees);
QString normalizeSurveyPointLabelType(const QString& type);
// A valid colour made opaque; an invalid one unchanged.
QColor normalizeSurveyPointBaseColor(const QColor& c);

} // namespace Corva
