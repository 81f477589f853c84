#pragma once

#include "model/entities/dimension/dimarrowprimitives.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace Corva {

// An aligned dimension resolved by its users: measured points, dimension line ends, text
// centre, directions, gaps, suppression flags, arrows and style references.
struct AlignedDimensionLayout
{
    QPointF defPoint1;
    QPointF defPoint2;
    QPointF dimPoint1;
    QPointF dimPoint2;
    QPointF textCenter;
    QPointF direction;
    QPointF extensionDirection;
    double textGapHalfWidth = 0.0;
    bool breakAtText = false;
    double extensionOffset = 0.0;
    double extensionBeyond = 0.0;
    bool suppressAll = false;
    bool suppressExtension1 = false;
    bool suppressExtension2 = false;
    bool suppressDimLine1 = false;
    bool suppressDimLine2 = false;
    DimArrowKind arrowKind1 = DimArrowKind::ClosedFilled;
    DimArrowKind arrowKind2 = DimArrowKind::ClosedFilled;
    double arrowSize = 0.0;
    QString dimLineColor = QStringLiteral("BYBLOCK");
    QString extLineColor = QStringLiteral("BYBLOCK");
    int dimLineWeight = -2;
    int extLineWeight = -1;
    QString dimLineLinetype = QStringLiteral("BYBLOCK");
    QString extLine1Linetype = QStringLiteral("BYBLOCK");
    QString extLine2Linetype = QStringLiteral("BYBLOCK");
    double dimLineExtension = 0.0;
    bool fixedExtensionLength = false;
    double fixedExtensionLengthValue = 1.0;
};

// Extension lines, arrowheads and the two halves of the dimension line, in drawing order.
QList<DimPrimitive> buildAlignedDimensionPrimitives(const AlignedDimensionLayout& layout);
// Width of the laid-out text when its cap height is `height`, in the units of `height`.
double dimensionTextWidth(const QString& text, double height, const QString& fontFamily);

} // namespace Corva
