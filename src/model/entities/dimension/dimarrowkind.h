#pragma once

#include <QList>
#include <QString>

namespace Corva {

// Arrowhead kinds of dimensions, 0..19 in catalogue order.
enum class DimArrowKind : int {
    ClosedFilled = 0,
    ClosedBlank = 1,
    Closed = 2,
    Dot = 3,
    ArchitecturalTick = 4,
    Oblique = 5,
    Open = 6,
    OriginIndicator = 7,
    OriginIndicator2 = 8,
    RightAngle = 9,
    Open30 = 10,
    DotSmall = 11,
    DotBlank = 12,
    DotSmallBlank = 13,
    Box = 14,
    BoxFilled = 15,
    DatumTriangle = 16,
    DatumTriangleFilled = 17,
    Integral = 18,
    None = 19,
};

struct DimArrowCatalogEntry
{
    DimArrowKind kind = DimArrowKind::Oblique;
    // JSON token, e.g. "oblique".
    QString token;
    // DXF arrow block name; empty for the closed filled arrow, which has none.
    QString dxfBlock;
    QString labelEs;
    QString labelEn;
};

// The 20 arrow kinds in kind order.
const QList<DimArrowCatalogEntry>& dimArrowCatalog();

} // namespace Corva
