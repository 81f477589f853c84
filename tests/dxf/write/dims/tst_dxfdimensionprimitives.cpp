#include "cad/kit/labels/aligneddimension.h"
#include "common/dxfoutsidechecks.h"
#include "common/dxfpairtext.h"
#include "dxf/write/dims/dxfdimensionprimitives.h"
#include "dxf/write/dxfdrawing.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Corva;

namespace {

struct Recorder
{
    QStringList types;
    QList<QPair<int, QString>> pairs;
};

Recorder emitted(const QList<DimPrimitive>& prims, bool markers)
{
    Recorder r;
    emitDimensionPrimitivesDxf(
        prims, [&](const QString& type, DimPart) { r.types.append(type); r.pairs.append({0, type}); },
        [&](int code, const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, QString>)
                r.pairs.append({code, v});
            else
                r.pairs.append({code, QString::number(v)});
        },
        markers);
    return r;
}

QStringList values(const Recorder& r, int code)
{
    QStringList out;
    for (const auto& p : r.pairs)
        if (p.first == code)
            out.append(p.second);
    return out;
}

DimPrimitive prim(int kind, const QList<QPointF>& pts = {}, DimPart part = DimPart::DimLine1)
{
    DimPrimitive p;
    p.kind = kind;
    p.points = pts;
    p.part = part;
    return p;
}

} // namespace

class TestDxfDimensionPrimitives : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
    }

    void filledCorners()
    {
        Recorder r = emitted({prim(3, {{0, 0}, {4, 0}, {4, 4}, {0, 4}})}, true);
        QCOMPARE(r.types, QStringList{"SOLID"});
        QCOMPARE(values(r, 12), QStringList{"0"}); // the fourth polygon point (0, 4)
        QCOMPARE(values(r, 22), QStringList{"4"});
        QCOMPARE(values(r, 13), QStringList{"4"}); // the third (4, 4)
        r = emitted({prim(3, {{0, 0}, {4, 0}, {2, 3}})}, true);
        QCOMPARE(values(r, 12), values(r, 13));
        QVERIFY(emitted({prim(3, {{0, 0}, {4, 0}})}, true).types.isEmpty());
        // a concave quadrilateral is never one SOLID painting outside it
        r = emitted({prim(3, {{0, 0}, {4, 2}, {0, 4}, {1, 2}})}, true);
        QCOMPARE(r.types, (QStringList{"SOLID", "SOLID"}));
    }

    void polylinesBySwitch()
    {
        const DimPrimitive tri = prim(2, {{0, 0}, {4, 0}, {2, 3}});
        QCOMPARE(emitted({tri}, false).types, (QStringList{"LINE", "LINE", "LINE"}));
        Recorder r = emitted({tri}, true);
        QCOMPARE(r.types, QStringList{"LWPOLYLINE"});
        QCOMPARE(values(r, 70), QStringList{"1"});
        QCOMPARE(values(r, 90), QStringList{"3"});
        QVERIFY(emitted({prim(1, {{0, 0}})}, true).types.isEmpty());
        QCOMPARE(emitted({prim(1, {{0, 0}, {1, 1}})}, false).types, QStringList{"LINE"});
        DimPrimitive wide = prim(7, {{0, 0}, {5, 0}});
        wide.width = 0.3;
        QCOMPARE(values(emitted({wide}, true), 43), QStringList{"0.3"});
    }

    void dotsAndArcs()
    {
        DimPrimitive dot = prim(5);
        dot.centre = {10, 10};
        dot.radius = 2;
        Recorder r = emitted({dot}, true);
        QCOMPARE(r.types, QStringList{"LWPOLYLINE"});
        QCOMPARE(values(r, 42), (QStringList{"1", "1"}));
        QCOMPARE(values(r, 43), QStringList{"2"});
        QCOMPARE(values(r, 10), (QStringList{"9", "11"}));
        QCOMPARE(emitted({dot}, false).types, QStringList{"CIRCLE"});
        DimPrimitive arc = prim(6);
        arc.radius = 3;
        arc.startAngle = 10;
        arc.endAngle = 80;
        QCOMPARE(values(emitted({arc}, true), 100), (QStringList{"AcDbCircle", "AcDbArc"}));
        QVERIFY(values(emitted({arc}, false), 100).isEmpty());
        DimPrimitive bad = prim(0, {{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}});
        QVERIFY(emitted({bad}, true).types.isEmpty());
    }

    // Each part with its own look, and the block read back by ezdxf and GDAL.
    void blockGeometryReadsBack()
    {
        AlignedDimensionLayout l;
        l.defPoint1 = {0, 0};
        l.defPoint2 = {10, 0};
        l.dimPoint1 = {0, 5};
        l.dimPoint2 = {10, 5};
        l.textCenter = {5, 5};
        l.direction = {1, 0};
        l.extensionDirection = {0, 1};
        l.extensionOffset = 0.6;
        l.extensionBeyond = 1.2;
        l.arrowSize = 1;
        l.arrowKind2 = DimArrowKind::Dot;
        const QList<DimPrimitive> prims = buildAlignedDimensionPrimitives(l);
        QVERIFY(!prims.isEmpty());

        DxfAlignedDimension d;
        d.layerName = QStringLiteral("COTAS");
        d.colorAci = 3;
        d.linesArrows.ext_line_color = QStringLiteral("#FF0000");
        d.linesArrows.dim_line_lineweight = 35;
        d.linesArrows.ext_line_1_linetype = QStringLiteral("DASHED");
        const QString t = writtenDxf([&](QTextStream& s) { writeDxfAlignedDimensionBlockGeometry(s, d, prims); });
        QVERIFY(dxfValues(t, 420).contains(QStringLiteral("16711680"))); // extension lines red
        QVERIFY(dxfValues(t, 370).contains(QStringLiteral("35")));       // dimension line weight
        QVERIFY(!dxfValues(t, 6).isEmpty());                             // first extension linetype

        QTemporaryDir dir;
        DxfDrawing drawing;
        drawing.defineDimStyle(QStringLiteral("EstiloCotaCorvantis"), dimStyleExportItems(DimStyleExportVars{}, 1, {}));
        d.blockName = QStringLiteral("*D1");
        d.start = {0, 0};
        d.end = {10, 0};
        d.dimensionPoint = {5, 5};
        drawing.addBlock(d.blockName, [&](QTextStream& s) { writeDxfAlignedDimensionBlockGeometry(s, d, prims); });
        writeDxfAlignedDimensionEntity(drawing.entities(), d, d.layerName, d.colorAci);
        const DxfOutsideCheck check = checkDxfBytes(drawing.finish(), dir.path());
        QVERIFY2(check.ok, qPrintable(check.message));
        QCOMPARE(check.entityCounts.value(QStringLiteral("DIMENSION")), 1);
    }
};

QTEST_MAIN(TestDxfDimensionPrimitives)
#include "tst_dxfdimensionprimitives.moc"
