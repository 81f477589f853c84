#pragma once

#include "cad/kit/survey/surveygrouping.h"
#include "core/vec3.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

// One survey point of the model-space exporter's "survey_points", as drawn in DXF.
struct ExportSurveyPoint
{
    QString name;
    QString description;
    Corva::Vec3 position;
    QString dxfLayerName = QStringLiteral("Puntos CSV");
    bool visible = true;
    QColor color;
    QColor labelColor;
    QString shapeId; // empty: the exporter's default shape
    double pointRadius = 0.0;
    double labelTextHeight = 0.0;
    // Label placement: slot 0..7 (-1 none) and an optional offset.
    int labelSlot = -1;
    bool labelHasOffset = false;
    QPointF labelOffset;
    qint32 descriptionColorIndex = -1;
    QJsonObject extraFields;
    // How the point takes part in label grouping, as the canvas groups it.
    Corva::SurveyPointGrouping::Item groupingItem;
};

// The visible points with a finite position, in array order.
QList<ExportSurveyPoint> parseSurveyPoints(const QJsonObject& options);
