#include "cad/kit/labels/aligneddimension.h"

#include <QGuiApplication>
#include <QTest>

#include <cmath>

using namespace Corva;

namespace {

// A horizontal dimension of (0, 0)-(10, 0) drawn 5 above.
AlignedDimensionLayout layout(DimArrowKind kind)
{
    AlignedDimensionLayout l;
    l.defPoint1 = QPointF(0, 0);
    l.defPoint2 = QPointF(10, 0);
    l.dimPoint1 = QPointF(0, 5);
    l.dimPoint2 = QPointF(10, 5);
    l.textCenter = QPointF(5, 5);
    l.direction = QPointF(1, 0);
    l.extensionDirection = QPointF(0, 1);
    l.extensionOffset = 0.5;
    l.extensionBeyond = 1;
    l.arrowKind1 = kind;
    l.arrowKind2 = kind;
    l.arrowSize = 1;
    return l;
}

QList<DimPrimitive> ofPart(const QList<DimPrimitive>& all, DimPart part)
{
    QList<DimPrimitive> out;
    for (const DimPrimitive& p : all)
        if (p.part == part)
            out.append(p);
    return out;
}

} // namespace

class TstAlignedDimension : public QObject
{
    Q_OBJECT

private slots:
    void suppression();
    void closedFilledStopsAtBase();
    void obliqueRunsThroughAndBeyond();
    void breakAtText();
    void zeroLengthExtensionsDropped();
    void fixedExtensionLength();
    void order();
    void textWidth();
};

void TstAlignedDimension::suppression()
{
    AlignedDimensionLayout l = layout(DimArrowKind::ClosedFilled);
    l.suppressAll = true;
    QVERIFY(buildAlignedDimensionPrimitives(l).isEmpty());
    l.suppressAll = false;
    l.suppressExtension1 = l.suppressExtension2 = l.suppressDimLine1 = l.suppressDimLine2 = true;
    QVERIFY(buildAlignedDimensionPrimitives(l).isEmpty());
    l.suppressDimLine2 = false;
    const QList<DimPrimitive> one = buildAlignedDimensionPrimitives(l);
    QVERIFY(ofPart(one, DimPart::Arrow1).isEmpty());
    QCOMPARE(ofPart(one, DimPart::DimLine2).size(), 1);
}

void TstAlignedDimension::closedFilledStopsAtBase()
{
    const QList<DimPrimitive> p = buildAlignedDimensionPrimitives(layout(DimArrowKind::ClosedFilled));
    const DimPrimitive half1 = ofPart(p, DimPart::DimLine1).first();
    QCOMPARE(half1.points, (QList<QPointF>{QPointF(1, 5), QPointF(5, 5)}));
    const DimPrimitive arrow = ofPart(p, DimPart::Arrow1).first();
    QCOMPARE(arrow.kind, 3);
    QCOMPARE(arrow.points.first(), QPointF(0, 5));
    QVERIFY(std::abs(std::abs(arrow.points[1].y() - arrow.points[2].y()) - 2 * 0.16439898372402537) < 1e-12);
}

void TstAlignedDimension::obliqueRunsThroughAndBeyond()
{
    AlignedDimensionLayout l = layout(DimArrowKind::Oblique);
    QCOMPARE(ofPart(buildAlignedDimensionPrimitives(l), DimPart::DimLine2).first().points.last(), QPointF(10, 5));
    l.dimLineExtension = 0.75;
    const QList<DimPrimitive> p = buildAlignedDimensionPrimitives(l);
    QCOMPARE(ofPart(p, DimPart::DimLine1).first().points.first(), QPointF(-0.75, 5));
    QCOMPARE(ofPart(p, DimPart::DimLine2).first().points.last(), QPointF(10.75, 5));
    // Filled arrows ignore the extension.
    AlignedDimensionLayout f = layout(DimArrowKind::ClosedFilled);
    f.dimLineExtension = 0.75;
    QCOMPARE(ofPart(buildAlignedDimensionPrimitives(f), DimPart::DimLine1).first().points.first(), QPointF(1, 5));
}

void TstAlignedDimension::breakAtText()
{
    AlignedDimensionLayout l = layout(DimArrowKind::ClosedFilled);
    l.breakAtText = true;
    l.textGapHalfWidth = 2;
    QList<DimPrimitive> p = buildAlignedDimensionPrimitives(l);
    QCOMPARE(ofPart(p, DimPart::DimLine1).first().points.last(), QPointF(3, 5));
    QCOMPARE(ofPart(p, DimPart::DimLine2).first().points.first(), QPointF(7, 5));
    // A gap wider than the line makes the halves run backwards; they are still drawn.
    l.textGapHalfWidth = 8;
    p = buildAlignedDimensionPrimitives(l);
    QCOMPARE(ofPart(p, DimPart::DimLine1).first().points, (QList<QPointF>{QPointF(1, 5), QPointF(-3, 5)}));
}

void TstAlignedDimension::zeroLengthExtensionsDropped()
{
    AlignedDimensionLayout l = layout(DimArrowKind::ClosedFilled);
    l.dimPoint1 = l.defPoint1;
    l.dimPoint2 = l.defPoint2;
    l.extensionOffset = 0;
    l.extensionBeyond = 0;
    const QList<DimPrimitive> p = buildAlignedDimensionPrimitives(l);
    QVERIFY(ofPart(p, DimPart::ExtLine1).isEmpty());
    QVERIFY(ofPart(p, DimPart::ExtLine2).isEmpty());
}

void TstAlignedDimension::fixedExtensionLength()
{
    AlignedDimensionLayout l = layout(DimArrowKind::ClosedFilled);
    l.fixedExtensionLength = true;
    l.fixedExtensionLengthValue = 2;
    const DimPrimitive e = ofPart(buildAlignedDimensionPrimitives(l), DimPart::ExtLine1).first();
    QCOMPARE(e.points, (QList<QPointF>{QPointF(0, 3), QPointF(0, 6)}));
}

void TstAlignedDimension::order()
{
    const QList<DimPrimitive> p = buildAlignedDimensionPrimitives(layout(DimArrowKind::ClosedFilled));
    QList<DimPart> parts;
    for (const DimPrimitive& d : p)
        parts.append(d.part);
    QCOMPARE(parts, (QList<DimPart>{DimPart::ExtLine1, DimPart::ExtLine2, DimPart::Arrow1, DimPart::Arrow2,
                                    DimPart::DimLine1, DimPart::DimLine2}));
}

void TstAlignedDimension::textWidth()
{
    const double m = dimensionTextWidth(QString(), 2.5, QString());
    QCOMPARE(m, dimensionTextWidth(QStringLiteral("M"), 2.5, QStringLiteral(" Arial ")));
    QVERIFY(m > 0);
    QVERIFY(std::abs(dimensionTextWidth(QStringLiteral("12.50"), 5, QString())
                     - 2 * dimensionTextWidth(QStringLiteral("12.50"), 2.5, QString()))
            < 1e-6 * m);
    // A height of 0 counts as 1e-9: the layout keeps only its least width.
    QVERIFY(dimensionTextWidth(QStringLiteral("M"), 0, QString()) <= 0.01 + 1e-12);
    QVERIFY(dimensionTextWidth(QStringLiteral("12.50\n1"), 2.5, QString()) > 0);
}

QTEST_MAIN(TstAlignedDimension)
#include "tst_aligneddimension.moc"
