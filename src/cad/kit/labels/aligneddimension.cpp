#include "cad/kit/labels/aligneddimension.h"

#include "cad/text/cadfontmetrics.h"
#include "cad/text/cadfontservices.h"
#include "cad/text/cadpapertext.h"

#include <QFontMetricsF>
#include <QHash>
#include <QtMath>

#include <cmath>

namespace Corva {

QList<DimPrimitive> buildAlignedDimensionPrimitives(const AlignedDimensionLayout& l)
{
    QList<DimPrimitive> out;
    if (l.suppressAll
        || (l.suppressExtension1 && l.suppressExtension2 && l.suppressDimLine1 && l.suppressDimLine2))
        return out;
    auto line = [&out](const QPointF& a, const QPointF& b, DimPart part) {
        if (std::hypot(b.x() - a.x(), b.y() - a.y()) <= 1e-12)
            return;
        DimPrimitive p;
        p.kind = 0;
        p.part = part;
        p.points = {a, b};
        out.append(p);
    };
    const double e = std::max(l.extensionOffset, 0.0);
    const double x = std::max(l.extensionBeyond, 0.0);
    const QPointF n = l.extensionDirection;
    auto extension = [&](const QPointF& dimPoint, const QPointF& defPoint, DimPart part) {
        const QPointF end = dimPoint + n * x;
        const QPointF start = l.fixedExtensionLength ? dimPoint - n * std::max(l.fixedExtensionLengthValue, 0.0)
                                                     : defPoint + n * e;
        line(start, end, part);
    };
    if (!l.suppressExtension1)
        extension(l.dimPoint1, l.defPoint1, DimPart::ExtLine1);
    if (!l.suppressExtension2)
        extension(l.dimPoint2, l.defPoint2, DimPart::ExtLine2);
    const double theta = qRadiansToDegrees(std::atan2(l.direction.y(), l.direction.x()));
    QPointF l1 = l.dimPoint1;
    QPointF l2 = l.dimPoint2;
    if (!l.suppressDimLine1)
        l1 = appendDimArrowPrimitives(out, l.arrowKind1, l.dimPoint1, theta + 180.0, l.arrowSize, DimPart::Arrow1);
    if (!l.suppressDimLine2)
        l2 = appendDimArrowPrimitives(out, l.arrowKind2, l.dimPoint2, theta, l.arrowSize, DimPart::Arrow2);
    if (l.dimLineExtension > 0.0) {
        if (isThroughLineArrow(l.arrowKind1))
            l1 = l.dimPoint1 - l.direction * l.dimLineExtension;
        if (isThroughLineArrow(l.arrowKind2))
            l2 = l.dimPoint2 + l.direction * l.dimLineExtension;
    }
    QPointF g1 = (l.dimPoint1 + l.dimPoint2) / 2.0;
    QPointF g2 = g1;
    if (l.breakAtText) {
        g1 = l.textCenter - l.direction * l.textGapHalfWidth;
        g2 = l.textCenter + l.direction * l.textGapHalfWidth;
    }
    if (!l.suppressDimLine1)
        line(l1, g1, DimPart::DimLine1);
    if (!l.suppressDimLine2)
        line(g2, l2, DimPart::DimLine2);
    return out;
}

double dimensionTextWidth(const QString& text, double height, const QString& fontFamily)
{
    const QString measured = text.isEmpty() ? QStringLiteral("M") : text;
    const QString trimmed = fontFamily.trimmed();
    const QString family = CadFontServices::resolvedFamily(trimmed.isEmpty() ? QStringLiteral("Arial") : trimmed);
    thread_local QHash<QString, QFont> fonts;
    auto it = fonts.find(family);
    if (it == fonts.end()) {
        if (fonts.size() >= 64)
            fonts.clear();
        QFont f;
        f.setFamilies({family});
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setPixelSize(100);
        it = fonts.insert(family, f);
    }
    const CadFont font(*it);
    const double scale = std::max(height, 1e-9) / std::max(paperFontCapHeight(font, QFontMetricsF(*it)), 1.0);
    const bool singleLine = !measured.contains(QLatin1Char('\n')) && !measured.contains(QLatin1Char('\t'));
    return CadPaperText::layout(font, measured, scale, 0, 1, QStringLiteral("center"), 1,
                                singleLine ? CadPaperText::Text : CadPaperText::MText)
        .width;
}

} // namespace Corva
